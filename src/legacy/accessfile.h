// Access database files (Jet 3, Jet 4, ACE) of the earlier program generations, opened read
// only: their tables, columns and rows, for the migration tool and the imports.
//
// Values of a row, by column type:
//   Integer, Byte, Boolean  int (a Boolean is 0 or 1); NULL gives a null QVariant
//   Currency                Money, exact; NULL gives a null QVariant (value<Money>() is then 0)
//   Double                  double
//   DateTime                QDateTime from the stored day count; NULL gives a null QVariant
//   Text, Memo              QString; an empty text and NULL both give the same empty, non-null
//                           QString (libmdb cannot tell them apart)
//   Other                   Numeric and Replication ID as text, Binary as QByteArray, the rest null
// Table and column names are found without regard to letter case.
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

struct AccessColumn {
    enum class Type { Integer, Byte, Boolean, Currency, Double, DateTime, Text, Memo, Other };

    QString name;
    Type type = Type::Other;
    // Text: the most characters it holds; every other type: bytes of storage (0 for Memo).
    int size = 0;
};

// One row of AccessFile::readCells, its cells read from the file only when asked for.
class AccessRow {
public:
    int size() const;
    // The cell as readRows gives it.
    QVariant value(int column) const;
    // A Text or Memo cell as UTF-8 (an empty text and NULL both give ""), without a QString on
    // the way; other types give their value as text. A text stays valid until the row's end,
    // another type's until the next call.
    QByteArrayView utf8(int column) const;
    // A DateTime cell as its day and time of day; false for NULL or another type.
    bool dateTime(int column, QDate* date, QTime* time) const;

private:
    friend class AccessFile;
    struct Impl;
    explicit AccessRow(Impl& impl) : m(impl) {}
    Impl& m;
};

// A column whose definition cannot be trusted, for the user: what it should be and what the
// file has. An empty column names the whole table.
struct AccessColumnFault {
    QString column;
    QString expected;
    QString found;

    bool operator==(const AccessColumnFault&) const = default;
};

// What one whole reading of a table got, against what the file says the table holds. libmdb
// passes over a page it cannot use (zeroed, beyond the end of a cut file, another table's) and
// over a row it cannot take apart with no more than a line on standard error, so the rows are
// counted here, from the table's definition and from its own pages.
struct AccessTableRead {
    QString table;
    qint64 declared = 0; // the row count kept in the table's definition
    qint64 stored = 0;   // rows found on the pages the table's page map names
    qint64 read = 0;     // rows the reading delivered
    // Pages the table's page map names that the reading could not use, whole or in part
    // (a page of the map itself included), ascending.
    QList<quint32> skippedPages;
    // Columns stored where no column's data can lie (over another column, past the fixed part
    // of the rows): every value read from them is another's bytes. Whoever knows what the
    // table should hold adds the columns missing or of another type.
    QList<AccessColumnFault> columnFaults;

    qint64 expected() const { return std::max(declared, stored); }
    bool complete() const { return read >= expected() && skippedPages.isEmpty() && columnFaults.isEmpty(); }
};

// True when the file starts like an Access database; reads only the first bytes.
bool isAccessFile(const QString& path);

class AccessFile {
public:
    // Checks the file and reads the definitions of all its tables. A file that is not an Access
    // database, or is damaged, gives nullptr and the reason in *error (Polish, for the user).
    // Damaged means that the list of tables or the definition of one of them cannot be read
    // whole; rows missing from a table, and columns stored where their data cannot lie, are told
    // by the reading of that table (AccessTableRead).
    static std::unique_ptr<AccessFile> open(const QString& path, QString* error = nullptr);
    ~AccessFile();

    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    QString path() const;

    // User tables in the order the file lists them.
    QStringList tables() const;
    bool hasTable(const QString& table) const;
    QList<AccessColumn> columns(const QString& table) const;
    // Position of the column in a row, or -1.
    int columnIndex(const QString& table, const QString& column) const;
    // The columns of the table's primary key; nullopt when it has none.
    std::optional<QStringList> primaryKey(const QString& table) const;

    // Rows actually stored (counted, not the table header's figure, which an Access that was not
    // closed properly leaves stale); -1 with *error set when the table cannot be read.
    qint64 rowCount(const QString& table, QString* error = nullptr, AccessTableRead* check = nullptr) const;

    // Streams the rows one by one in storage order; one row is held at a time. onRow returns
    // false to stop early, which is not an error. onRow must not read this file again.
    // *check is filled when the reading went to the end of the table.
    bool readRows(const QString& table, const std::function<bool(const QVariantList& row)>& onRow,
                  QString* error = nullptr, AccessTableRead* check = nullptr) const;
    // The same, for copying rows elsewhere: each cell is read only when asked for.
    bool readCells(const QString& table, const std::function<bool(const AccessRow& row)>& onRow,
                   QString* error = nullptr, AccessTableRead* check = nullptr) const;

private:
    friend struct AccessRow::Impl;
    struct Private;
    explicit AccessFile(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
