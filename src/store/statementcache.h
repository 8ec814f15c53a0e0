// Prepared statements kept on one connection for the next run of the same text. The record
// layer runs the same few statements over and over, and preparing one costs more than running
// it (on the server it is a round trip of its own, and another to free it). On the file engine
// a kept statement runs on the engine's own handle (sqliteengine::Statement), on the server it
// is a prepared QSqlQuery. The cache belongs to the connection (TGlAdoCn_mod), which empties it
// before it closes: a kept statement cannot outlive its connection. Single-threaded, like the
// connection.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlQuery;

namespace sqliteengine {
class Statement;
}

class StatementCache {
    struct Entry;

public:
    // One statement lent for one run. A kept statement is finished when the loan ends, so its
    // rows (and on the file engine its read lock) go with it.
    class Loan {
    public:
        Loan();
        // A query of the borrower's own that has run already (a statement that is not kept).
        explicit Loan(std::unique_ptr<QSqlQuery> own);
        Loan(Loan&& other) noexcept;
        Loan& operator=(Loan&& other) noexcept;
        ~Loan();

        // False when there was no connection to make the statement on.
        bool hasStatement() const { return m_query || m_native; }
        // Prepared and ready to run; if not, errorText() says why.
        bool prepared() const { return m_prepared; }
        // Binds the `count` values (as TGlAdoDs_mod::execSQL takes them; sqliteengine::
        // toEngineValue gives their stored forms) by position and runs the statement.
        bool exec(const QVariant* values, qsizetype count);
        // Whether it ran (a query with rows, or a statement that did its work).
        bool isActive() const;
        bool next();
        // A column of the current row, as QSqlQuery::value gives it.
        QVariant value(int column) const;
        QString errorText() const;
        // The last preparing, run or row that failed (not valid when none did).
        QSqlError error() const;
        bool hasError() const;
        // The run failed: a kept statement is prepared again before its next run, so a
        // statement the engine no longer takes (its table changed on the server) is not lent
        // again as it was.
        void failed();
        // Ends the loan now.
        void release();

    private:
        friend class StatementCache;

        QSqlQuery* m_query = nullptr;
        sqliteengine::Statement* m_native = nullptr;
        bool m_prepared = false;
        std::shared_ptr<Entry> m_entry;
        std::unique_ptr<QSqlQuery> m_ownQuery;
        std::unique_ptr<sqliteengine::Statement> m_ownNative;
    };

    explicit StatementCache(int capacity = 200);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // `sql` prepared (a forward-only query on the server). A kept one is lent again as it is;
    // otherwise it is prepared on database() and kept for the next loan, unless its preparing
    // failed, the same text is out on loan already (it is then prepared once more, for this run
    // only), or the cache is full and `mayEvict` is false (the least recently used statement
    // gives way otherwise). database() is asked only when a statement must be prepared.
    Loan lend(const QString& sql, bool mayEvict, const std::function<QSqlDatabase()>& database);

    // Frees every kept statement; on the file engine even those out on loan, which then find no
    // more rows: the engine's handle cannot close while one of its statements lives.
    void clear();
    int size() const { return int(m_entries.size()); }

private:
    QHash<QString, std::shared_ptr<Entry>> m_entries;
    quint64 m_clock = 0;
    int m_capacity;
};
