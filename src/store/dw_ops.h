// The four shapes of the record access layer (read one, read a list, save, delete) written
// once over the column lists of dw_mapping.h. Private to the dw_*.cpp files.
#pragma once

#include "dataset.h"
#include "datawspolne.h"
#include "dw_mapping.h"

#include "reporter.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace dw {

inline Stamp stampNow(TGlAdoDs_mod& ds)
{
    return {QDateTime::currentDateTime(), ds.get_login_zalogowanego()};
}

// A query that a write depends on (a counter read): its failure is shown like a failed
// statement, and nullptr comes back.
inline std::unique_ptr<QSqlQuery> queryForWrite(TGlAdoDs_mod& ds, const QString& sql, const QVariantList& binds)
{
    auto q = ds.get_DataSet(sql, binds);
    if (q && !q->isActive()) {
        if (ds.reporter())
            ds.reporter()->statementFailed(sql, q->lastError().text());
        return nullptr;
    }
    return q;
}

// Every row copied into `r` in turn, so the last one wins; `r` stays as given when the query
// fails or finds nothing.
template <class R>
R readOne(TGlAdoDs_mod& ds, const Cols<R>& cols, const QString& sql, const QVariantList& binds, R r = R())
{
    auto q = ds.get_DataSet(sql, binds);
    if (!q || !q->isActive())
        return r;
    const RowReader<R> reader(q->record(), cols);
    while (q->next())
        reader.read(*q, r);
    return r;
}

template <class R>
int readList(TGlAdoDs_mod& ds, const Cols<R>& cols, const QString& sql, const QVariantList& binds,
             QList<R>& lista, const R& init = R())
{
    lista.clear();
    auto q = ds.get_DataSet(sql, binds);
    if (!q || !q->isActive())
        return 0;
    const RowReader<R> reader(q->record(), cols);
    while (q->next()) {
        R r = init;
        reader.read(*q, r);
        lista.append(r);
    }
    return int(lista.size());
}

// "SELECT <columns> FROM <table> <clause>", the shape of the "..._where" readers.
template <class R>
QString selectWhere(const QString& table, const Cols<R>& cols, const QString& clause)
{
    return selectSql(table, cols) + u' ' + clause;
}

template <class R>
QString selectByKey(const QString& table, const Cols<R>& cols)
{
    return selectSql(table, cols) + QStringLiteral(" WHERE ") + cols.front().name + QStringLiteral(" = ?");
}

template <class R>
R readByKey(TGlAdoDs_mod& ds, const QString& table, const Cols<R>& cols, int key, R init = R())
{
    return readOne(ds, cols, selectByKey(table, cols), {key}, std::move(init));
}

// Insert under a new key from `counter` when the key is 0, else update by key. A failed
// insert gives the key back (0): no key may name a row that was not written.
template <class R>
bool saveRecord(TdataWspolne& dw, const QString& table, const QString& counter, const Cols<R>& cols, R& r)
{
    TGlAdoDs_mod& ds = dw.ds();
    const Stamp st = stampNow(ds);
    int& key = keyOf(r, cols);
    if (key != 0)
        return ds.execSQL(updateSql(table, cols), updateValues(r, cols, st));
    // The key and its row are written together: one commit per new row, and a failed insert
    // gives its key back.
    Transaction tx(ds);
    if (!tx.isActive())
        return false;
    const int id = dw.get_next_id(counter);
    if (id <= 0)
        return false;
    key = id;
    if (!ds.execSQL(insertSql(table, cols), insertValues(r, cols, st)) || !tx.commit()) {
        key = 0;
        return false;
    }
    return true;
}

// Insert under the key the record already holds (taken from a block of keys).
template <class R>
bool insertWithKey(TdataWspolne& dw, const QString& table, const Cols<R>& cols, R& r)
{
    TGlAdoDs_mod& ds = dw.ds();
    return ds.execSQL(insertSql(table, cols), insertValues(r, cols, stampNow(ds)));
}

template <class R>
bool deleteByKey(TGlAdoDs_mod& ds, const QString& table, const Cols<R>& cols, int key)
{
    return ds.execSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + cols.front().name
                          + QStringLiteral(" = ?"),
                      {key});
}

// A subset of a table's columns, by name, for the readers and writers that touch only some.
template <class R>
Cols<R> only(const Cols<R>& cols, const QStringList& names)
{
    Cols<R> out;
    for (const QString& n : names)
        for (const auto& c : cols)
            if (c.name == n)
                out.push_back(c);
    return out;
}

} // namespace dw
