// Everything that is particular to SQLite: recognising a database file by its first bytes,
// opening a connection without ever creating a file by accident, the Polish text functions
// registered on each connection, transaction statements, and the storage form of bound values.
// The rest of the store speaks plain SQL and Qt types.
#pragma once

#include "domain/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;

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

// Column values read back. NULL gives an invalid date, zero money.
QDate dateFromEngine(const QVariant& value);
QDateTime dateTimeFromEngine(const QVariant& value);
Money moneyFromEngine(const QVariant& value);

} // namespace sqliteengine
