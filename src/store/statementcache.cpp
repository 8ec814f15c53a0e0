/*
 * Keeps prepared statements per SQL text and lends each one out for a single run at a time. lend()
 * looks the text up: an idle, usable, non-stale entry is lent as it is, and otherwise a new Entry
 * is prepared on the connection from the callback. That entry is kept (marked lent and stamped
 * with the clock) or handed wholly to the Loan when preparing failed, the text is already lent, or
 * the cache is full and may not evict. A Loan forwards every call to whichever of the native
 * statement or the QSqlQuery exists, and its release() finishes a kept statement and clears the
 * lent flag. clear() closes native statements before dropping the entries.
 */
#include "statementcache.h"

#include "sqliteengine.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <utility>

// Held by shared_ptr in both the map and the Loan, so an entry erased from the map (evicted, or
// replaced after failing) lives on until the loan that holds it ends.
struct StatementCache::Entry {
    // One of the two: the file engine's statement, or the server's prepared query.
    std::unique_ptr<sqliteengine::Statement> native;
    std::unique_ptr<QSqlQuery> query;
    // Only entries whose preparing succeeded are kept in the map.
    bool prepared = false;
    // True while a Loan holds the entry; lend() then prepares a second statement of the same text
    // for one run only.
    bool lent = false;
    bool stale = false; // its last run failed: prepared anew before the next
    // The m_clock value at the last lend; among idle entries the smallest one is evicted first.
    quint64 lastUsed = 0;

    Entry(const QSqlDatabase& db, const QString& sql)
    {
        // The driver name picks the path: QSQLITE runs on the engine's own handle, and every other
        // driver gets a QSqlQuery.
        if (db.driverName() == u"QSQLITE") {
            native = std::make_unique<sqliteengine::Statement>(db, sql);
            prepared = native->isPrepared();
        } else {
            query = std::make_unique<QSqlQuery>(db);
            // Set before prepare(), since the loan only ever reads rows forward with next().
            query->setForwardOnly(true);
            prepared = query->prepare(sql);
        }
    }

    // Still prepared on an open connection, the one it was made on.
    bool usable() const
    {
        if (native)
            return native->isUsable();
        // A query entry is usable only while its driver exists and is open; a null driver gives
        // false.
        return query && query->driver() && query->driver()->isOpen();
    }
};

// ---- Loan ----

StatementCache::Loan::Loan() = default;

// The loan owns the query and m_query points into it; m_entry stays empty, so release() only
// destroys the query.
StatementCache::Loan::Loan(std::unique_ptr<QSqlQuery> own)
    : m_query(own.get())
    , m_ownQuery(std::move(own))
{
}

// The moved-from loan's pointers become null, so its later release() neither finishes the
// statement nor clears the entry's lent flag.
StatementCache::Loan::Loan(Loan&& other) noexcept
    : m_query(std::exchange(other.m_query, nullptr))
    , m_native(std::exchange(other.m_native, nullptr))
    , m_prepared(std::exchange(other.m_prepared, false))
    , m_entry(std::move(other.m_entry))
    , m_ownQuery(std::move(other.m_ownQuery))
    , m_ownNative(std::move(other.m_ownNative))
{
}

StatementCache::Loan& StatementCache::Loan::operator=(Loan&& other) noexcept
{
    if (this != &other) {
        // The loan held before is ended first, so a kept statement it had is finished and given
        // back before the other's is taken over.
        release();
        m_query = std::exchange(other.m_query, nullptr);
        m_native = std::exchange(other.m_native, nullptr);
        m_prepared = std::exchange(other.m_prepared, false);
        m_entry = std::move(other.m_entry);
        m_ownQuery = std::move(other.m_ownQuery);
        m_ownNative = std::move(other.m_ownNative);
    }
    return *this;
}

StatementCache::Loan::~Loan()
{
    release();
}

// The native statement binds and converts by itself; for a query each value is converted with
// toEngineValue and bound by zero-based position. An empty loan gives false.
bool StatementCache::Loan::exec(const QVariant* values, qsizetype count)
{
    if (m_native)
        return m_native->exec(values, count);
    if (!m_query)
        return false;
    for (qsizetype i = 0; i < count; ++i)
        m_query->bindValue(int(i), sqliteengine::toEngineValue(values[i]));
    return m_query->exec();
}

bool StatementCache::Loan::isActive() const
{
    if (m_native)
        return m_native->isActive();
    return m_query && m_query->isActive();
}

bool StatementCache::Loan::next()
{
    if (m_native)
        return m_native->next();
    return m_query && m_query->next();
}

QVariant StatementCache::Loan::value(int column) const
{
    if (m_native)
        return m_native->value(column);
    return m_query ? m_query->value(column) : QVariant();
}

QString StatementCache::Loan::errorText() const
{
    if (m_native)
        return m_native->errorText();
    return m_query ? m_query->lastError().text() : QString();
}

QSqlError StatementCache::Loan::error() const
{
    if (m_native)
        return m_native->error();
    return m_query ? m_query->lastError() : QSqlError();
}

bool StatementCache::Loan::hasError() const
{
    if (m_native)
        return m_native->hasError();
    return m_query && m_query->lastError().isValid();
}

// Only a kept entry is marked; a statement of the loan's own has nothing to mark and goes away
// with the loan.
void StatementCache::Loan::failed()
{
    if (m_entry)
        m_entry->stale = true;
}

// Can be called more than once: the second call finds no entry and only resets pointers that are
// already empty.
void StatementCache::Loan::release()
{
    if (m_entry) {
        // Back to a statement that holds no rows and no lock, ready for its next run.
        if (m_entry->native)
            m_entry->native->finish();
        else if (m_entry->query)
            m_entry->query->finish();
        // Cleared only after finish(), so the entry is lent again only when it holds no rows.
        m_entry->lent = false;
        // Dropping the shared pointer destroys an entry that was erased from the map while lent.
        m_entry.reset();
    }
    m_ownQuery.reset();
    m_ownNative.reset();
    m_query = nullptr;
    m_native = nullptr;
    m_prepared = false;
}

// ---- StatementCache ----

StatementCache::StatementCache(int capacity)
    : m_capacity(capacity)
{
}

// Empties the cache, so the native statements are closed here at the latest.
StatementCache::~StatementCache()
{
    clear();
}

StatementCache::Loan StatementCache::lend(const QString& sql, bool mayEvict,
                                          const std::function<QSqlDatabase()>& database)
{
    bool outOnLoan = false;
    const auto found = m_entries.constFind(sql);
    if (found != m_entries.constEnd()) {
        const std::shared_ptr<Entry>& e = found.value();
        // The map holds one entry per text and this one is in use; remembered so the new statement
        // is not kept over it.
        if (e->lent) {
            outOnLoan = true;
        } else if (e->usable() && !e->stale) {
            e->lent = true;
            // Pre-increment: the first stamp is 1, so it sorts after nothing that was never used.
            e->lastUsed = ++m_clock;
            Loan loan;
            loan.m_native = e->native.get();
            loan.m_query = e->query.get();
            loan.m_prepared = true;
            loan.m_entry = e;
            return loan;
        } else {
            // Its run failed, or its connection went away: prepared anew below.
            m_entries.erase(found);
        }
    }

    // Reached only on a miss, a lent text, or a dropped entry, so the callback is not asked when a
    // kept statement is lent.
    const QSqlDatabase db = database();
    if (!db.isOpen())
        return {};
    auto e = std::make_shared<Entry>(db, sql);
    Loan loan;
    loan.m_native = e->native.get();
    loan.m_query = e->query.get();
    loan.m_prepared = e->prepared;
    bool keep = e->prepared && !outOnLoan;
    // Example: capacity 200 with 200 entries; the idle entry with the smallest lastUsed is erased.
    // When every entry is lent, or mayEvict is false and the loop never runs, oldest stays at
    // end() and the new statement is not kept.
    if (keep && m_entries.size() >= m_capacity) {
        auto oldest = m_entries.end();
        quint64 age = std::numeric_limits<quint64>::max();
        for (auto it = m_entries.begin(); mayEvict && it != m_entries.end(); ++it) {
            if (!it.value()->lent && it.value()->lastUsed < age) {
                age = it.value()->lastUsed;
                oldest = it;
            }
        }
        if (oldest != m_entries.end())
            m_entries.erase(oldest);
        else
            keep = false;
    }
    if (!keep) {
        // The borrower's for this run only.
        loan.m_ownNative = std::move(e->native);
        loan.m_ownQuery = std::move(e->query);
        return loan;
    }
    e->lent = true;
    e->lastUsed = ++m_clock;
    loan.m_entry = e;
    // Never replaces a lent entry: keep is false whenever the text was out on loan.
    m_entries.insert(sql, std::move(e));
    return loan;
}

void StatementCache::clear()
{
    // Native statements are closed even while lent, so their loans read no more rows; a lent query
    // entry lives on in its loan's shared pointer after the map is cleared.
    for (const std::shared_ptr<Entry>& e : std::as_const(m_entries))
        if (e->native)
            e->native->close();
    m_entries.clear();
}
