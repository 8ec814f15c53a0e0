// The record access layer's one description of each table: which column holds which record
// field, in the order of the program's statements. SELECT, INSERT and UPDATE are all derived
// from these lists, so a column is named once. Private to the dw_*.cpp files.
#pragma once

#include "statementcache.h"

#include "domain/money.h"
#include "domain/records.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

#include <variant>
#include <vector>

class TGlAdoDs_mod;

namespace dw {

// How a column is stored; QDateTime fields say whether the column keeps the time of day.
enum class Kind { Int, Int16, Text, Money, Number, Date, DateTime };

enum Flag : unsigned {
    NoFlags = 0,
    Key = 1,         // the table's key (always the first column)
    AddedAt = 2,     // now on insert, left alone by update (data_dodania)
    AddedBy = 4,     // the logged-in login on insert, left alone by update (dodal)
    EditedAt = 8,    // now on every save (data_edycji)
    EditedBy = 16,   // the logged-in login on every save (edytowal)
    ReadOnly = 32,   // read, never written
};

template <class R>
struct Col {
    using Member = std::variant<int R::*, qint16 R::*, QString R::*, Money R::*, double R::*,
                                QDateTime R::*>;

    Col(const char* n, int R::*m, unsigned f = NoFlags) : name(n), member(m), kind(Kind::Int), flags(f) {}
    Col(const char* n, qint16 R::*m, unsigned f = NoFlags) : name(n), member(m), kind(Kind::Int16), flags(f) {}
    Col(const char* n, QString R::*m, unsigned f = NoFlags) : name(n), member(m), kind(Kind::Text), flags(f) {}
    Col(const char* n, Money R::*m, unsigned f = NoFlags) : name(n), member(m), kind(Kind::Money), flags(f) {}
    Col(const char* n, double R::*m, unsigned f = NoFlags) : name(n), member(m), kind(Kind::Number), flags(f) {}
    Col(const char* n, QDateTime R::*m, Kind k, unsigned f = NoFlags) : name(n), member(m), kind(k), flags(f) {}

    QString name;
    Member member;
    Kind kind;
    unsigned flags;
};

template <class R>
using Cols = std::vector<Col<R>>;

// The column lists, defined in dw_tables.cpp.
const Cols<TPrzelew>& kartoteka();
const Cols<TPrzKth>& kontrach();
const Cols<TPrzKth>& my();
const Cols<TRachBank>& rachbank();
const Cols<TWaluta>& waluty();
const Cols<TSymbolFormularzaUs>& symbole();
const Cols<TKontaZus>& kontaZus();
const Cols<TSlowTyt>& slowtyt();
const Cols<TProfilExp>& profilexp();
const Cols<TUzytkownicy>& uzytkownicy();
const Cols<TKanalTree>& kanaltree();
const Cols<TFirma>& firma();
const Cols<TTowar>& towary();
const Cols<TSvat>& svat();
const Cols<TJm_tow>& jm();
const Cols<TKtg>& ktg();
const Cols<TNagFakSprz>& doksp();
const Cols<TPosFak>& dokspPos();
const Cols<TRodzDok>& rodzdok();
const Cols<TKonfig>& konfig();

// ---- Values to and from the engine (one place, dw_mapping.cpp) ----

// Stored dates lose their time of day, money is rounded to two decimals, a Number to four.
QVariant bindInt(qint64 v);
QVariant bindText(const QString& s);
QVariant bindMoney(Money m);
QVariant bindNumber(double v);
QVariant bindDate(const QDateTime& d);
QVariant bindDateTime(const QDateTime& d);

// NULL reads as 0, empty or day 0 (30 December 1899), as the old engine gave them.
int readInt(const QVariant& v);
QString readText(const QVariant& v);
Money readMoney(const QVariant& v);
double readNumber(const QVariant& v);
QDateTime readDateTime(const QVariant& v);

// " COLLATE PL": texts compared and sorted without regard to case, the Polish way.
QString collatePL();

// Who and when for the audit columns of one save.
struct Stamp {
    QDateTime now;
    QString login;
};

// ---- Statement text from a column list ----

template <class R>
QString columnList(const Cols<R>& cols, const QString& qualifier = {})
{
    QStringList names;
    names.reserve(qsizetype(cols.size()));
    for (const auto& c : cols)
        names << (qualifier.isEmpty() ? c.name : qualifier + u'.' + c.name);
    return names.join(QStringLiteral(", "));
}

template <class R>
QString selectSql(const QString& table, const Cols<R>& cols)
{
    return QStringLiteral("SELECT ") + columnList(cols) + QStringLiteral(" FROM ") + table;
}

template <class R>
const QString& keyName(const Cols<R>& cols)
{
    return cols.front().name;
}

template <class R>
int& keyOf(R& r, const Cols<R>& cols)
{
    return r.*std::get<int R::*>(cols.front().member);
}

template <class R>
QVariant valueOf(const R& r, const Col<R>& c, const Stamp& st)
{
    if (c.flags & (AddedAt | EditedAt))
        return bindDateTime(st.now);
    if (c.flags & (AddedBy | EditedBy))
        return bindText(st.login);
    switch (c.kind) {
    case Kind::Int: return bindInt(r.*std::get<int R::*>(c.member));
    case Kind::Int16: return bindInt(r.*std::get<qint16 R::*>(c.member));
    case Kind::Text: return bindText(r.*std::get<QString R::*>(c.member));
    case Kind::Money: return bindMoney(r.*std::get<Money R::*>(c.member));
    case Kind::Number: return bindNumber(r.*std::get<double R::*>(c.member));
    case Kind::Date: return bindDate(r.*std::get<QDateTime R::*>(c.member));
    case Kind::DateTime: return bindDateTime(r.*std::get<QDateTime R::*>(c.member));
    }
    return {};
}

template <class R>
void setValue(R& r, const Col<R>& c, const QVariant& v)
{
    switch (c.kind) {
    case Kind::Int: r.*std::get<int R::*>(c.member) = readInt(v); break;
    case Kind::Int16: r.*std::get<qint16 R::*>(c.member) = qint16(readInt(v)); break;
    case Kind::Text: r.*std::get<QString R::*>(c.member) = readText(v); break;
    case Kind::Money: r.*std::get<Money R::*>(c.member) = readMoney(v); break;
    case Kind::Number: r.*std::get<double R::*>(c.member) = readNumber(v); break;
    case Kind::Date:
    case Kind::DateTime: r.*std::get<QDateTime R::*>(c.member) = readDateTime(v); break;
    }
}

// INSERT of every written column, the key included.
template <class R>
QString insertSql(const QString& table, const Cols<R>& cols)
{
    QStringList names, marks;
    for (const auto& c : cols) {
        if (c.flags & ReadOnly)
            continue;
        names << c.name;
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
}

// The values of one statement, on the stack: a whole record's values on the heap for every
// saved row is a request large enough to make the allocator sort its free memory each time.
using Values = QVarLengthArray<QVariant, 72>;

template <class R>
Values insertValues(const R& r, const Cols<R>& cols, const Stamp& st)
{
    Values values;
    for (const auto& c : cols)
        if (!(c.flags & ReadOnly))
            values << valueOf(r, c, st);
    return values;
}

// UPDATE of every written column but the key and the insert-only audit columns, by key.
template <class R>
QString updateSql(const QString& table, const Cols<R>& cols)
{
    QStringList sets;
    for (const auto& c : cols) {
        if (c.flags & (Key | ReadOnly | AddedAt | AddedBy))
            continue;
        sets << c.name + QStringLiteral(" = ?");
    }
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ") + cols.front().name + QStringLiteral(" = ?");
}

template <class R>
Values updateValues(const R& r, const Cols<R>& cols, const Stamp& st)
{
    Values values;
    for (const auto& c : cols)
        if (!(c.flags & (Key | ReadOnly | AddedAt | AddedBy)))
            values << valueOf(r, c, st);
    values << bindInt(r.*std::get<int R::*>(cols.front().member));
    return values;
}

// Copies a row of the layer's own SELECT (its columns in the order of `cols`) into a record.
template <class R>
void readRow(const StatementCache::Loan& q, const Cols<R>& cols, R& r)
{
    for (size_t i = 0; i < cols.size(); ++i)
        setValue(r, cols[i], q.value(int(i)));
}

// Copies a result row into a record by column name, for queries that others made (the lists
// that windows hold open, joins). Columns the query lacks leave the field as it was.
template <class R>
class RowReader {
public:
    RowReader(const QSqlRecord& rec, const Cols<R>& cols, const QStringList& skip = {})
        : m_cols(cols)
    {
        m_index.reserve(cols.size());
        for (const auto& c : cols)
            m_index.push_back(skip.contains(c.name, Qt::CaseInsensitive) ? -1 : rec.indexOf(c.name));
    }
    void read(const QSqlQuery& q, R& r) const
    {
        for (size_t i = 0; i < m_cols.size(); ++i)
            if (m_index[i] >= 0)
                setValue(r, m_cols[i], q.value(m_index[i]));
    }
    int index(const QString& name) const
    {
        for (size_t i = 0; i < m_cols.size(); ++i)
            if (m_cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return m_index[i];
        return -1;
    }

private:
    const Cols<R>& m_cols;
    std::vector<int> m_index;
};

// A table with its columns and the statements the layer runs on it, made once: the texts are
// the same on every call, and the statement cache finds its prepared statements by them.
template <class R>
struct Table {
    Table(const QString& tableName, Cols<R> columns)
        : name(tableName)
        , cols(std::move(columns))
        , select(selectSql(name, cols))
        , selectByKey(select + QStringLiteral(" WHERE ") + keyName(cols) + QStringLiteral(" = ?"))
        , insert(insertSql(name, cols))
        , update(updateSql(name, cols))
        , remove(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE ") + keyName(cols) + QStringLiteral(" = ?"))
    {
    }

    QString name;
    Cols<R> cols;
    QString select;      // SELECT <columns> FROM <table>
    QString selectByKey; // ... WHERE <key> = ?
    QString insert;      // every written column, the key included
    QString update;      // every written column but the key and the insert-only ones, by key
    QString remove;      // by key
};

// Named values (a row of an old database) into a record, for the columns named.
template <class R>
void readMap(R& r, const Cols<R>& cols, const QVariantMap& row)
{
    for (const auto& c : cols) {
        const auto it = row.constFind(c.name);
        if (it != row.constEnd())
            setValue(r, c, it.value());
    }
}

} // namespace dw
