// The two engines behind the one store: the embedded SQLite file (one workstation) and a
// PostgreSQL server (several). What differs between them is said here once; the rest of the
// store, the record access and the windows write one SQL for both.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace engine {

enum class Kind { SQLite, PostgreSQL };

Kind kindOf(const QSqlDatabase& db);

// A database location that names a server: libpq's URI form "postgresql://user@host:port/db"
// (also "postgres://"), read by AdresSerwera (domain/adresserwera.h). Anything else is a file path.
bool isServerAddress(const QString& location);

// The address without a password, for messages, settings, logs and child processes: the
// password never leaves memory, whatever was typed (see adres_bez_hasla).
QString withoutPassword(const QString& address);

// The password typed into the address itself; empty when none.
QString passwordOf(const QString& address);

// Why the program will not open a server address, in Polish: it cannot be read, names no
// database, or carries a keyword the program does not pass on to libpq (only the connection
// settings a user of the program needs are taken: sslmode, application_name, options, ...;
// host, dbname, user, password and the like belong in the address's own parts). Empty when
// it may be opened. Never quotes the password.
QString addressProblem(const QString& address);

// Opens `db` (a QPSQL connection, not yet open) on the server address. The password, when
// not empty, is used for this opening only; else the address's own; else libpq looks in
// ~/.pgpass (or PGPASSFILE). Each keyword of the address reaches libpq as one quoted value.
// On failure the connection stays closed and *error says why (without the password).
bool openServer(QSqlDatabase& db, const QString& address, const QString& password, QString* error = nullptr);

// True when the server refused for want of a password (asking the user makes sense).
bool needsPassword(const QString& error);

// libpq skips a password file (PGPASSFILE, else ~/.pgpass) that others may read, saying so on
// standard error only: the sentence telling the user why and how to mend it, or empty when
// the file is absent or usable.
QString passwordFileProblem();

// Transaction statements for nesting depth `depth` (0 = outermost).
QString beginStatement(Kind kind, int depth);
QString commitStatement(Kind kind, int depth);
QStringList rollbackStatements(Kind kind, int depth);

// Appended to a SELECT whose rows a transaction then changes: the server locks them, the file
// engine already holds the write lock from BEGIN.
QString forUpdate(Kind kind);

// "column LIKE ?" without regard to letter case, Polish letters included; ESCAPE '\'.
QString likeNoCase(Kind kind, const QString& column);

// A statement written with Access-style [bracketed] names, for the engine (the server takes
// plain names; the file engine takes both).
QString plainNames(Kind kind, const QString& statement);

// An identifier as the engine finds it: the server keeps quoted names as written and folds
// plain ones to lower case, so names are created and quoted in lower case there.
QString quotedName(Kind kind, const QString& identifier);

// Why a statement failed, as the user needs to hear it: the engine's own words are for whoever
// debugs, the cause comes first and in Polish.
enum class Failure {
    Other,
    LostConnection, // the server went away (stopped, restarted, the network)
    Busy,           // another workstation holds the rows or the file (a lock wait ran out)
    Timeout,        // the server stopped a statement that ran too long
    DiskFull,
    ReadOnly,       // the file or its folder may not be written
    NoRights,       // the role or the system user lacks a right
    Damaged,        // the database file (or a server page) is damaged
    DuplicateKey,
};

// The cause of an engine error, from its code (the file engine's result code, the server's
// SQLSTATE) and, failing that, its text. A lost connection is judged by connectionLost(),
// not here: a statement's text says nothing reliable about the connection.
Failure classify(Kind kind, const QSqlError& error);

// Whether the driver's connection to the server is broken (libpq's connection state); the
// file engine never loses its connection this way. libpq learns of a server that closed the
// connection only when it reads from it: the waiting input is taken in first (no statement
// may be running on the connection then).
bool connectionLost(const QSqlDatabase& db);

// The first words of a failure message, in Polish. `where` is the database's address or path
// (a server's without its password), `reason` the engine's own words.
QString describe(Failure failure, const QString& where, const QString& reason);

// Limits every server connection of the program runs under: a save that waits for another
// workstation's row lock gives up and says so instead of waiting without end.
inline constexpr int LockTimeoutMs = 15000;
inline constexpr int StatementTimeoutMs = 300000;

} // namespace engine
