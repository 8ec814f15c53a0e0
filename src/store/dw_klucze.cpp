// The id counters of tb_key: one row per table, holding the next key to hand out.
#include "dw_ops.h"

#include "engine.h"
#include "schema.h"

#include "connection.h"


const QString TdataWspolne::KanalTreeKontrahenci = QStringLiteral("tb_kanaltree");
const QString TdataWspolne::KanalTreeTowary = QStringLiteral("tb_kanaltree_towary");

TdataWspolne::TdataWspolne(TGlAdoDs_mod& ds)
    : m_ds(ds)
{
}

TdataWspolne::~TdataWspolne() = default;

int TdataWspolne::get_next_id(const QString& nazwa)
{
    return get_next_ids(nazwa, 1);
}

int TdataWspolne::get_next_ids(const QString& nazwa, int ile)
{
    if (ile < 1)
        return 0;
    // Read and increment in one transaction, so two workstations never get the same key.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return 0;
    const int n = przydziel_klucze(nazwa, ile);
    if (n <= 0 || !tx.commit())
        return 0;
    return n;
}

int TdataWspolne::przydziel_klucze(const QString& nazwa, int ile)
{
    const engine::Kind kind = m_ds.engineKind();
    static const QString selectPlik = QStringLiteral("SELECT tb_nr FROM tb_key WHERE tb_nazwa = ?");
    static const QString selectSerwer = selectPlik + engine::forUpdate(engine::Kind::PostgreSQL);
    const QString& select = kind == engine::Kind::PostgreSQL ? selectSerwer : selectPlik;
    StatementCache::Loan q = dw::queryForWrite(m_ds, select, {nazwa});
    if (!q.hasStatement())
        return 0;
    bool found = q.next();
    if (!found && kind == engine::Kind::PostgreSQL) {
        // No counter row to lock yet: the table itself, so that two workstations add it once.
        q.release();
        if (!m_ds.execSQL(QStringLiteral("LOCK TABLE tb_key IN SHARE ROW EXCLUSIVE MODE")))
            return 0;
        q = dw::queryForWrite(m_ds, select, {nazwa});
        if (!q.hasStatement())
            return 0;
        found = q.next();
    }
    int n = found ? qMax(1, dw::readInt(q.value(0))) : 1;
    q.release();
    if (!found) {
        // A table that has rows but no counter (a file of an older generation kept a profile
        // without one): the first key handed out comes after the keys already there.
        const schema::Table* t = schema::table(nazwa);
        const schema::Column* key = t ? t->keyColumn() : nullptr;
        if (key) {
            StatementCache::Loan m = dw::queryForWrite(m_ds, QStringLiteral("SELECT MAX(%1) FROM %2").arg(engine::quotedName(kind, key->name), engine::quotedName(kind, t->name)), {});
            if (!m.hasStatement())
                return 0; // the keys already there are unknown: handing one out could double one
            if (m.next())
                n = qMax(1, dw::readInt(m.value(0)) + 1);
        }
    }
    const bool ok = found
        ? m_ds.execSQL(QStringLiteral("UPDATE tb_key SET tb_nr = ? WHERE tb_nazwa = ?"), {n + ile, nazwa})
        : m_ds.execSQL(QStringLiteral("INSERT INTO tb_key (tb_nazwa, tb_nr) VALUES (?, ?)"), {nazwa, n + ile});
    return ok ? n : 0;
}
