// How the store tells the user about failures without knowing about windows: the program
// shows a failed statement in a message box and puts it on the clipboard, tests record it.
#pragma once

#include <QDebug>

#include <QString>
#include <QStringList>

class StoreReporter {
public:
    virtual ~StoreReporter();
    // A statement the engine refused; `statement` is its text exactly as it was run.
    virtual void statementFailed(const QString& statement, const QString& engineError) = 0;
    // The database could not be opened; `message` is the whole text for the user.
    virtual void connectionFailed(const QString& message) = 0;
};

// Keeps what was reported, for tests.
class RecordingReporter : public StoreReporter {
public:
    void statementFailed(const QString& statement, const QString& engineError) override
    {
        statements.append(statement);
        engineErrors.append(engineError);
        // Seen in the test log when a test did not expect it.
        qInfo().noquote() << "statement failed:" << statement << "-" << engineError;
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
        connectionMessages.clear();
    }

    QStringList statements;
    QStringList engineErrors;
    QStringList connectionMessages;
};
