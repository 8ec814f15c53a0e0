// The four shapes of the record access layer (read one, read a list, save, delete) written
// once over the tables of dw_mapping.h. Private to the dw_*.cpp files.
//
// The layer's statements run on statements kept prepared on the connection (StatementCache);
// their rows are read by position, the columns standing in the order of the table's list.
#pragma once

#include "dataset.h"
#include "datawspolne.h"
#include "dw_mapping.h"

#include "reporter.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace dw {

inline Stamp stampNow(TGlAdoDs_mod& ds)
{
    return {ds.nowToTheSecond(), ds.get_login_zalogowanego()};
}

// A query that a write depends on (a counter read): its failure is shown like a failed
// statement, and no query comes back.
inline StatementCache::Loan queryForWrite(TGlAdoDs_mod& ds, const QString& sql, const QVariantList& binds)
{
    StatementCache::Loan q = ds.keptQuery(sql, binds);
    if (q.hasStatement() && !q.isActive())
        return {}; // keptQuery has told the user

    return q;
}

// Every row copied into `r` in turn, so the last one wins; `r` stays as given when the query
// fails or finds nothing. `sql` selects the columns of `cols` in their order.
template <class R>
R readOne(TGlAdoDs_mod& ds, const Cols<R>& cols, const QString& sql, const QVariantList& binds, R r = R())
{
    StatementCache::Loan q = ds.keptQuery(sql, binds);
    if (!q.isActive())
        return r;
    while (q.next())
        readRow(q, cols, r);
    ds.readComplete(q, sql);
    return r;
}

template <class R>
int readList(TGlAdoDs_mod& ds, const Cols<R>& cols, const QString& sql, const QVariantList& binds,
             QList<R>& lista, const R& init = R())
{
    lista.clear();
    StatementCache::Loan q = ds.keptQuery(sql, binds);
    if (!q.isActive())
        return 0;
    while (q.next()) {
        R& r = lista.emplace_back(init);
        readRow(q, cols, r);
    }
    // Rows read up to a damaged page are not the list.
    if (!ds.readComplete(q, sql)) {
        lista.clear();
        return 0;
    }
    return int(lista.size());
}

// "SELECT <columns> FROM <table> <clause>", the shape of the "..._where" readers.
template <class R>
QString selectWhere(const Table<R>& t, const QString& clause)
{
    return t.select + u' ' + clause;
}

template <class R>
R readByKey(TGlAdoDs_mod& ds, const Table<R>& t, int key, R init = R())
{
    return readOne(ds, t.cols, t.selectByKey, {key}, std::move(init));
}

// The key allocation of a save, inside the save's own transaction.
struct Keys {
    static int next(TdataWspolne& dw, const QString& counter) { return dw.przydziel_klucze(counter, 1); }
};

// Insert under a new key from the counter named after the table when the key is 0, else
// update by key. A failed insert gives the key back (0): no key may name a row that was not
// written.
template <class R>
bool saveRecord(TdataWspolne& dw, const Table<R>& t, R& r)
{
    TGlAdoDs_mod& ds = dw.ds();
    const Stamp st = stampNow(ds);
    int& key = keyOf(r, t.cols);
    if (key != 0) {
        const Values values = updateValues(r, t.cols, st);
        return ds.execSQL(t.update, values.constData(), values.size());
    }
    // The key and its row are written together: one commit per new row, and a failed insert
    // gives its key back.
    Transaction tx(ds);
    if (!tx.isActive())
        return false;
    const int id = Keys::next(dw, t.name);
    if (id <= 0)
        return false;
    key = id;
    const Values values = insertValues(r, t.cols, st);
    if (!ds.execSQL(t.insert, values.constData(), values.size()) || !tx.commit()) {
        key = 0;
        return false;
    }
    return true;
}

// Insert under the key the record already holds (taken from a block of keys).
template <class R>
bool insertWithKey(TdataWspolne& dw, const Table<R>& t, R& r)
{
    TGlAdoDs_mod& ds = dw.ds();
    const Values values = insertValues(r, t.cols, stampNow(ds));
    return ds.execSQL(t.insert, values.constData(), values.size());
}

template <class R>
bool deleteByKey(TGlAdoDs_mod& ds, const Table<R>& t, int key)
{
    return ds.execSQL(t.remove, {key});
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

// Where the columns of kartoteka stand in the open query that get_przelew_from_ds last read:
// found once per query, not on every row.
struct TdataWspolne::KolumnyZapytania {
    const QSqlResult* wynik = nullptr;
    QString sql;
    std::optional<dw::RowReader<TPrzelew>> czytnik;
    int nrId = -1;
};
