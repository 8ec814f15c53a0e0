// How the store tells the user about failures without knowing about windows: the program
// shows a failed statement in a message box (its cause first, in Polish, then the statement,
// which also goes to the clipboard), tests record it.
#pragma once

#include "engine.h"

#include <QDebug>

#include <QString>
#include <QStringList>

// One failed statement.
struct StoreFailure {
    QString statement;   // its text exactly as it was run
    QString engineError; // the engine's own words
    engine::Failure kind = engine::Failure::Other;
    QString cause;       // what the user reads first, in Polish
};

class StoreReporter {
public:
    virtual ~StoreReporter();
    // A statement the engine refused, or a read or write that could not reach the database.
    virtual void statementFailed(const StoreFailure& failure) = 0;
    // The database could not be opened; `message` is the whole text for the user.
    virtual void connectionFailed(const QString& message) = 0;
};

// Keeps what was reported, for tests.
class RecordingReporter : public StoreReporter {
public:
    void statementFailed(const StoreFailure& failure) override
    {
        statements.append(failure.statement);
        engineErrors.append(failure.engineError);
        causes.append(failure.cause);
        kinds.append(failure.kind);
        // Seen in the test log when a test did not expect it.
        qInfo().noquote() << "statement failed:" << failure.statement << "-" << failure.engineError;
    }
    void connectionFailed(const QString& message) override
    {
        connectionMessages.append(message);
        qInfo().noquote() << "connection failed:" << message;
    }
    void clear()
    {
        statements.clear();
        engineErrors.clear();
        causes.clear();
        kinds.clear();
        connectionMessages.clear();
    }

    QStringList statements;
    QStringList engineErrors;
    QStringList causes;
    QList<engine::Failure> kinds;
    QStringList connectionMessages;
};
