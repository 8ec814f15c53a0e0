// Everything that is particular to SQLite: recognising a database file by its first bytes,
// opening a connection without ever creating a file by accident, the Polish text functions
// registered on each connection, transaction statements, the storage form of bound values, and
// the statements the record layer runs on the engine's own handle (Statement). The rest of the
// store speaks plain SQL and Qt types.
#pragma once

#include "domain/money.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QSqlDatabase;
class QSqlDriver;
struct sqlite3;
struct sqlite3_stmt;

namespace sqliteengine {

// Compares and sorts texts the Polish way, without regard to letter case:
// "... ORDER BY nazwa COLLATE PL", "uz_login = ? COLLATE PL".
inline constexpr char Collation[] = "PL";

enum class FileKind {
    Missing,    // no such file
    Unreadable, // a folder, or no permission to read
    SQLite,     // a whole SQLite 3 file, as far as its header tells
    Damaged,    // SQLite header present, but the file is cut short or the header is wrong
    Access,     // a Jet or ACE (Microsoft Access) file
    Foreign,    // anything else, an empty file included
};

struct FileCheck {
    FileKind kind = FileKind::Missing;
    QString format; // for Access files: "Jet 3", "Jet 4.0", "ACE 12" ...
};

FileCheck inspectFile(const QString& path);

enum class OpenMode {
    ExistingOnly, // the file must exist and be writable; it is never created
    CreateNew,    // a new file is made (only for building an empty database)
};

// Opens `db` (a QSQLITE connection, not yet open) on `path`, sets up the connection
// (busy timeout, journal mode, functions) and checks that the file can be read and written.
// On failure the connection is left closed and *error says why.
bool open(QSqlDatabase& db, const QString& path, OpenMode mode, QString* error = nullptr);

// Registers the PL collation and the Unicode-aware like(), lower() and upper() on an open
// connection. open() does this itself; exposed for connections opened elsewhere.
bool installFunctions(QSqlDatabase& db);

// A value as it is bound: QDate → 'yyyy-MM-dd', QDateTime → 'yyyy-MM-dd HH:mm:ss' (invalid
// ones → NULL), Money → its ten-thousandths, bool → 0/1, a null QString → '' (texts are
// never stored as NULL by accident). An invalid QVariant binds NULL.
QVariant toEngineValue(const QVariant& value);
// Whether toEngineValue gives the value back as it is.
bool isEngineValue(const QVariant& value);
// The same for one type, without a QVariant of it first.
QVariant storedDate(const QDate& date);
QVariant storedDateTime(const QDateTime& dateTime);
QVariant storedMoney(Money money);

// Column values read back. NULL gives an invalid date, zero money.
QDate dateFromEngine(const QVariant& value);
QDateTime dateTimeFromEngine(const QVariant& value);
Money moneyFromEngine(const QVariant& value);

// A statement prepared on the sqlite3 handle of a QSQLITE connection and run on it directly,
// without the driver's bookkeeping on every run (its table of bound values, a column record
// built anew for each run, every value of a row copied into a cache): the statements that
// StatementCache keeps on the file engine. It shares the connection, and so its transactions,
// with the driver's own queries. Values are bound and rows read as the driver binds and reads
// them, and failures carry the driver's error texts, so a statement behaves as it would
// through QSqlQuery. It must be finalised before its connection closes (close()).
class Statement {
public:
    // Prepares `sql` on the connection's handle; isPrepared() and errorText() tell how it went.
    Statement(const QSqlDatabase& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isPrepared() const { return m_stmt != nullptr; }
    // Still prepared on the connection's current handle, and the connection open.
    bool isUsable() const;
    // Binds the `count` values by position, in their stored forms (toEngineValue) and then as
    // the driver binds them, and runs the statement up to its first row.
    bool exec(const QVariant* values, qsizetype count);
    bool isActive() const { return m_active; }
    // The next row (the first one after exec()); false at the end or on an error.
    bool next();
    // A column of the current row as the driver gives it: qint64, double, QString, QByteArray,
    // or a null QString for NULL.
    QVariant value(int column) const;
    // Ends the run: the rows and the read lock go, the statement is ready for the next run.
    void finish();
    // Finalises the statement now (its connection is about to close).
    void close();
    QString errorText() const { return m_error.text(); }
    // Empty (not valid) unless the last preparing, run or row failed.
    QSqlError error() const { return m_error; }
    // The same question without a copy of the error (asked after every reading).
    bool hasError() const { return m_error.isValid(); }

private:
    bool fetch();
    void fail(const char* what, int code);

    QPointer<QSqlDriver> m_driver;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QVariantList m_values; // values bound for the run (see exec())
    QSqlError m_error;
    bool m_active = false;
    bool m_onRow = false;
    bool m_firstRowWaiting = false;
    bool m_done = false;
};

} // namespace sqliteengine
