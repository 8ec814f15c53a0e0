// The database schema of version 50 as data: every table, column, type, width, key and index,
// and the rows a new database holds. This is the one place where the Access column types map to
// the engine's types; the upgrade translates its Access DDL through accessTypeToEngine.
//
// Storage forms (SQLite):
//   Integer, Byte        INTEGER
//   Money                INTEGER holding ten-thousandths (Money::raw); the record access layer
//                        rounds to two decimals before writing, as the program always has
//   Number               REAL
//   Date, Date-time      TEXT 'yyyy-MM-dd' / 'yyyy-MM-dd HH:mm:ss' (sorts and compares as text)
//   Text(n), Text, Memo  TEXT; the width stays in this description only (the program never
//                        cuts texts, and SQLite cannot widen a declared width anyway)
//   Blob                 BLOB (bytes kept as they are: the compressed XML of a received invoice)
// No column is declared with a name such as "date" or "money": SQLite would give it numeric
// affinity and turn '0123' into 123.
#pragma once

#include "store/engine.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace schema {

constexpr int Version = 50;

enum class ColumnType { Integer, Byte, Money, Number, Date, DateTime, Text, Memo, Blob };

struct Column {
    QString name;
    ColumnType type = ColumnType::Integer;
    int width = 0;       // Text(n); 0 for Text of open width, Memo and the other types
    bool key = false;    // the table's key, declared as its primary key
};

struct Table {
    QString name;
    QList<Column> columns;

    // The key column, or nullptr for the tables without one.
    const Column* keyColumn() const;
    // Found without regard to letter case, as the engine finds it.
    const Column* column(const QString& name) const;
};

// The 30 tables of version 50, columns in the order of the program's insert statements.
const QList<Table>& tables();
const Table* table(const QString& name);

// An index besides the tables' keys. A unique one is the key of a table keyed by several
// columns at once.
struct Index {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
};
const QList<Index>& indexes();
QString createIndexStatement(const Index& index, engine::Kind kind = engine::Kind::SQLite);

// The engine's declared type for a column type. The server keeps money in BIGINT (the same
// ten-thousandths), dates in DATE and TIMESTAMP(0), bytes in BYTEA.
QString engineType(ColumnType type, engine::Kind kind = engine::Kind::SQLite);
// An Access DDL type ("integer", "integer1", "money", "date", "time", "memo", "text(150)",
// "text", "longbinary", and the usual Jet synonyms) as the engine's declared type; a null string
// when unknown.
QString accessTypeToEngine(const QString& accessType, engine::Kind kind = engine::Kind::SQLite);

QString createTableStatement(const Table& table, engine::Kind kind = engine::Kind::SQLite);
// Creates every table and index of version 50 in an empty database.
bool createSchema(QSqlDatabase& db, QString* error = nullptr);
// The rows a new database holds (version row, Admin, markers, ZUS accounts, VAT rates,
// document kinds, the seller row and the root of the contractor groups).
bool insertInitialRows(QSqlDatabase& db, QString* error = nullptr);
// Writes a new database file of version 50 with its initial rows; fails if the file exists.
bool createEmptyDatabase(const QString& path, QString* error = nullptr);

// What a server database holds, read from the catalogue, whatever the role may use. With
// `lockForSetup` (inside the caller's transaction) it is read under the lock every workstation
// takes before making an empty database the program's, so two of them never both see it
// empty. ok false: *error says why.
struct ServerContents {
    bool ok = false;
    bool programs = false; // the program's version table is in the current schema
    // What else the database holds: tables, views, materialized views, sequences and functions
    // in any schema but the system's (pg_catalog, information_schema, pg_toast*, pg_temp*) and
    // those that hold a program database of their own (one server database may keep several,
    // each in its own schema, chosen by the address's search_path).
    qint64 tables = 0;
    QString firstForeign; // the first of them, e.g. "tabela public.faktury"
    QString role, schemaName, database; // current_user, current_schema(), current_database()
    bool canCreate = false; // the role may create tables in the current schema
};
ServerContents inspectServer(QSqlDatabase& db, bool lockForSetup, QString* error = nullptr);
// Why the program will not make the database its own (not empty, no schema to work in, no
// right to create tables there), in Polish; empty when it may. Asked only of a database that
// is not the program's yet.
QString setupRefusal(const ServerContents& contents);

// What a database actually holds, for comparing an upgraded file with a new one.
struct ColumnInfo {
    QString name;
    QString type;       // declared type, upper case
    bool primaryKey = false;
};
struct TableInfo {
    QString name;
    QList<ColumnInfo> columns;
};
// User tables of an open database, by name; columns in table order.
QList<TableInfo> describeDatabase(const QSqlDatabase& db);
// The same description for the schema of version 50.
QList<TableInfo> describeSchema(engine::Kind kind = engine::Kind::SQLite);
// Human-readable differences (missing or extra tables and columns, other types or keys),
// names compared without regard to case and column order ignored; empty when they match.
QStringList schemaDifferences(const QList<TableInfo>& actual, const QList<TableInfo>& expected,
                              bool compareTypes = true);

} // namespace schema
