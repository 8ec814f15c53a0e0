/*
 * Runs every SQL statement of the program on the one connection held by TGlAdoCn_mod, and groups
 * statements into nested transactions. Reads go through runQuery or keptQuery and writes through
 * execSQL. Each of them first asks ready(), which on the server reopens a broken connection when
 * no transaction is open. Every failure ends in reportFailure or reportLost, which count it in
 * m_failures and pass it to the reporter, or to the debug log when there is none.
 * m_transactionDepth is raised and lowered only by Transaction; it forbids reopening or re-running
 * work in the middle of a transaction and, on the server, evicting cached statements.
 */
#include "dataset.h"

#include "connection.h"
#include "engine.h"
#include "reporter.h"
#include "sqliteengine.h"

#include "domain/sqlvalues.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlRecord>

namespace {

const QString NoConnection = QStringLiteral("Brak połączenia z bazą danych");

// Prepares the statement and binds each value in order, after converting it with
// sqliteengine::toEngineValue. The result is false when preparing or running fails, and the error
// is then left in q.lastError().
bool bindAndRun(QSqlQuery& q, const QString& sql, const QVariantList& binds)
{
    // Without values the statement runs as it stands: the server's driver would wrap it in
    // PREPARE, which transaction and lock statements do not take.
    if (binds.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : binds)
        q.addBindValue(sqliteengine::toEngineValue(v));
    return q.exec();
}

// Reads a column by its name. An invalid value, such as a missing column or NULL, gives an empty
// string.
QString text(const QSqlQuery& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

// Reads a column by its name. An invalid value gives 0.
int integer(const QSqlQuery& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toInt();
}

} // namespace

TGlAdoDs_mod::TGlAdoDs_mod(TGlAdoCn_mod& connection, StoreReporter* reporter, const ProgramFolder& folder)
    : m_cn(connection)
    , m_reporter(reporter)
    , m_folder(folder)
{
    // The company data and VAT rates are loaded only when the connection opened; otherwise they
    // keep their defaults (an empty TFirma and an empty list).
    if (!m_cn.jest_polaczenie())
        return;
    loadFirma();
    loadVatRates();
}

// The file engine is ready exactly when its file is open and is never reported as lost. On the
// server, a connection that is neither marked lost nor found broken is ready if it is open.
// Otherwise it is marked lost and reopened, except inside a transaction, where it is refused.
// *lost stays true when the reopen was refused or failed.
bool TGlAdoDs_mod::ready(QString* why, bool* lost)
{
    *lost = false;
    if (!m_cn.jest_serwer())
        return m_cn.plik_otwarty();
    if (!m_cn.utracone() && !engine::connectionLost(m_cn.get_glCn()))
        return m_cn.jest_polaczenie();
    m_cn.oznacz_utrate();
    *lost = true;
    if (m_transactionDepth > 0) {
        *why = QStringLiteral("połączenie przerwane w trakcie zapisu");
        return false;
    }
    if (!m_cn.polacz_ponownie(why))
        return false;
    *lost = false;
    return true;
}

bool TGlAdoDs_mod::lostNow()
{
    // Only the server's connection can be lost. Marking it makes the next ready() reopen it.
    if (!m_cn.jest_serwer() || !engine::connectionLost(m_cn.get_glCn()))
        return false;
    m_cn.oznacz_utrate();
    return true;
}

// Counted like reportFailure, but the kind is fixed to LostConnection, so the cause reads as a
// broken connection whatever the engine said.
void TGlAdoDs_mod::reportLost(const QString& sql, const QString& why)
{
    StoreFailure f;
    f.statement = sql;
    f.engineError = why;
    f.kind = engine::Failure::LostConnection;
    f.cause = engine::describe(f.kind, m_cn.sciezka_bazy(), why);
    ++m_failures;
    if (m_reporter)
        m_reporter->statementFailed(f);
    else
        qWarning().noquote() << f.cause << "-" << sql;
}

// When report is false (probe's path), failures are neither told nor counted, but a failed query
// still comes back inactive with its error. nullptr is returned only when ready() refused.
std::unique_ptr<QSqlQuery> TGlAdoDs_mod::runQuery(const QString& sql, const QVariantList& binds, bool report)
{
    QString why;
    bool lost = false;
    if (!ready(&why, &lost)) {
        if (lost && report)
            reportLost(sql, why);
        return nullptr;
    }
    auto q = std::make_unique<QSqlQuery>(m_cn.get_glCn());
    q->setForwardOnly(true);
    if (bindAndRun(*q, sql, binds))
        return q;
    // A read that failed only because the server went away is asked once more of a new
    // connection; it changes nothing, so repeating it is safe.
    if (lostNow() && m_transactionDepth == 0) {
        // If the reopen fails, the first query is returned (inactive, with its original error),
        // and both errors go into one report, joined by "; ".
        QString again;
        if (!m_cn.polacz_ponownie(&again)) {
            if (report)
                reportLost(sql, q->lastError().databaseText().trimmed() + QStringLiteral("; ") + again.trimmed());
            return q;
        }
        // A fresh query on the reopened connection. If it fails too, its error is the one reported
        // below.
        q = std::make_unique<QSqlQuery>(m_cn.get_glCn());
        q->setForwardOnly(true);
        if (bindAndRun(*q, sql, binds))
            return q;
    }
    if (report)
        reportFailure(sql, q->lastError());
    return q;
}

std::unique_ptr<QSqlQuery> TGlAdoDs_mod::get_DataSet(const QString& sql, const QVariantList& binds)
{
    return runQuery(sql, binds, true);
}

std::unique_ptr<QSqlQuery> TGlAdoDs_mod::get_lista_slownika(ListaSlownika lista)
{
    // Maps each list to its table and sort column. The return after the switch serves a value
    // outside the enum.
    const auto [tabela, pole] = [lista]() -> std::pair<const char*, const char*> {
        switch (lista) {
        case ListaSlownika::SymboleFormularzaUs: return {"symbolformularzaus", "symbol"};
        case ListaSlownika::Tytuly: return {"tb_slowtyt", "slow_tytulem"};
        case ListaSlownika::Waluty: return {"waluty", "symbol"};
        case ListaSlownika::Uzytkownicy: return {"tb_uzytkownicy", "uz_login"};
        }
        return {"waluty", "symbol"};
    }();
    // The table and column names come only from the fixed pairs above, never from the caller. They
    // are pasted into the text because identifiers cannot be bound.
    return get_DataSet(QStringLiteral("SELECT * FROM %1 ORDER BY %2 COLLATE %3")
                           .arg(QLatin1String(tabela), QLatin1String(pole), QLatin1String(sqliteengine::Collation)));
}

QString TGlAdoDs_mod::kolumny_listy_kontrahentow()
{
    return QStringLiteral("ID1, znacznik, skrot, nazwa, nip, Miejscowosc, ulica, kod");
}

std::unique_ptr<QSqlQuery> TGlAdoDs_mod::get_lista_kontrahentow(const QString& warunek, const QVariantList& binds,
                                                                const QString& porzadek)
{
    // Key order unless sorted: what the file engine gives by itself, the server only when asked.
    return get_DataSet(QStringLiteral("SELECT %1 FROM kontrach").arg(kolumny_listy_kontrahentow()) + warunek
                           + (porzadek.isEmpty() ? QStringLiteral(" ORDER BY ID1") : porzadek),
                       binds);
}

std::unique_ptr<QSqlQuery> TGlAdoDs_mod::get_przelewy_listy(const QString& warunek, const QVariantList& binds)
{
    // warunek follows the trailing space. An empty one selects every row in the order the engine
    // gives.
    return get_DataSet(QStringLiteral("SELECT * FROM kartoteka ") + warunek, binds);
}

std::unique_ptr<QSqlQuery> TGlAdoDs_mod::probe(const QString& sql, const QVariantList& binds)
{
    return runQuery(sql, binds, false);
}

bool TGlAdoDs_mod::readComplete(const QSqlQuery& q, const QString& sql)
{
    // A query that stopped at a failed row carries a valid lastError, which is reported and
    // counted here.
    if (!q.lastError().isValid())
        return true;
    reportFailure(sql, q.lastError());
    return false;
}

bool TGlAdoDs_mod::readComplete(const StatementCache::Loan& q, const QString& sql)
{
    // A loan without a statement gives false without a report, since the lending path has already
    // handled it. A statement that holds an error is reported.
    if (!q.hasStatement() || !q.hasError())
        return q.hasStatement();
    reportFailure(sql, q.error());
    return false;
}

QDateTime TGlAdoDs_mod::nowToTheSecond()
{
    // The QDateTime is rebuilt only when the whole second changes. For example, 12345678 ms and
    // 12345999 ms both give second 12345 and reuse m_now, with the milliseconds dropped.
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second != m_nowSecond) {
        m_nowSecond = second;
        m_now = QDateTime::fromMSecsSinceEpoch(second * 1000);
    }
    return m_now;
}

StatementCache::Loan TGlAdoDs_mod::keptQuery(const QString& sql, const QVariantList& binds)
{
    // Without values this is a plain get_DataSet query, wrapped in a loan that owns it. nullptr
    // becomes an empty loan.
    if (binds.isEmpty()) {
        std::unique_ptr<QSqlQuery> q = get_DataSet(sql);
        return q ? StatementCache::Loan(std::move(q)) : StatementCache::Loan();
    }
    QString why;
    bool lost = false;
    if (!ready(&why, &lost)) {
        if (lost)
            reportLost(sql, why);
        return {};
    }
    // prepared() is false when the cached statement could not be prepared. hasStatement() is false
    // when no statement could be lent at all; that loan is returned as it is, without a report.
    StatementCache::Loan q = lend(sql);
    if (q.prepared() && q.exec(binds.constData(), binds.size()))
        return q;
    if (!q.hasStatement())
        return q;
    q.failed();
    if (lostNow() && m_transactionDepth == 0) {
        const QString first = q.error().databaseText().trimmed();
        // The first error text is taken before release() gives the statement back, because
        // reopening empties the statement cache.
        q.release();
        if (!m_cn.polacz_ponownie(&why)) {
            reportLost(sql, first + QStringLiteral("; ") + why.trimmed());
            return q;
        }
        // A second loan on the new connection. If it fails, its error is the one reported.
        q = lend(sql);
        if (q.prepared() && q.exec(binds.constData(), binds.size()))
            return q;
        q.failed();
    }
    reportFailure(sql, q.error());
    return q;
}

bool TGlAdoDs_mod::execSQL(const QString& sql, const QVariantList& binds)
{
    return execSQL(sql, binds.constData(), binds.size());
}

bool TGlAdoDs_mod::execSQL(const QString& sql, const QVariant* binds, qsizetype count)
{
    // A write is never run again by itself: whether it reached the server before the break is
    // unknown. The user is told and saves again.
    QString why;
    bool lost = false;
    if (!ready(&why, &lost)) {
        if (lost)
            reportLost(sql, why);
        else
            reportFailure(sql, QSqlError(NoConnection, QString(), QSqlError::ConnectionError));
        return false;
    }
    // Without values the statement runs as it stands and is not kept in the cache, just like
    // bindAndRun's empty case.
    if (count == 0) {
        QSqlQuery q(m_cn.get_glCn());
        if (!bindAndRun(q, sql, {})) {
            reportFailure(sql, q.lastError());
            return false;
        }
        return true;
    }
    StatementCache::Loan q = lend(sql);
    if (!q.hasStatement()) {
        reportFailure(sql, QSqlError(NoConnection, QString(), QSqlError::ConnectionError));
        return false;
    }
    // A statement that could not be prepared is reported with the loan's error, in the same way as
    // one that failed to run.
    if (!q.prepared() || !q.exec(binds, count)) {
        q.failed();
        reportFailure(sql, q.error());
        return false;
    }
    return true;
}

StatementCache::Loan TGlAdoDs_mod::lend(const QString& sql)
{
    // A full cache makes room only outside transactions on the server: freeing a statement
    // there fails once an error has spoilt the transaction.
    const bool mayEvict = m_transactionDepth == 0 || !m_cn.jest_serwer();
    return m_cn.statements().lend(sql, mayEvict, [this] { return m_cn.get_glCn(); });
}

bool TGlAdoDs_mod::runTransactionStatementOnce(const QString& sql, QSqlError* error)
{
    // On the server the text always runs unprepared. On the file engine it is kept prepared and
    // run with no values.
    if (m_cn.jest_serwer()) {
        QSqlQuery q(m_cn.get_glCn());
        if (q.exec(sql))
            return true;
        *error = q.lastError();
        return false;
    }
    StatementCache::Loan q = lend(sql);
    if (!q.hasStatement()) {
        *error = QSqlError(NoConnection, QString(), QSqlError::ConnectionError);
        return false;
    }
    if (q.prepared() && q.exec(nullptr, 0))
        return true;
    q.failed();
    *error = q.error();
    return false;
}

bool TGlAdoDs_mod::runTransactionStatement(const QString& sql, bool quiet)
{
    QString why;
    bool lost = false;
    QSqlError error;
    if (!ready(&why, &lost)) {
        if (lost && !quiet)
            reportLost(sql, why);
        else if (!quiet)
            reportFailure(sql, QSqlError(NoConnection, QString(), QSqlError::ConnectionError));
        return false;
    }
    if (runTransactionStatementOnce(sql, &error))
        return true;
    // The first BEGIN on a connection the server dropped while the program stood idle: nothing
    // has been written yet, so a new connection may take it.
    if (lostNow() && m_transactionDepth == 0 && sql == engine::beginStatement(engineKind(), 0)) {
        if (m_cn.polacz_ponownie(&why) && runTransactionStatementOnce(sql, &error))
            return true;
        // Both errors are reported. why is empty when the reopen succeeded and only the second run
        // failed.
        if (!quiet)
            reportLost(sql, error.databaseText().trimmed() + (why.isEmpty() ? QString() : QStringLiteral("; ") + why.trimmed()));
        return false;
    }
    // The quiet path logs the engine's error, but does not count it and does not tell the user.
    if (quiet)
        qWarning().noquote() << sql << "-" << error.text();
    else
        reportFailure(sql, error);
    return false;
}

void TGlAdoDs_mod::reportFailure(const QString& sql, const QSqlError& error)
{
    // A statement that failed because the server went away is told as that, whatever the error.
    if (lostNow()) {
        reportLost(sql, error.databaseText());
        return;
    }
    // Only failures that are not lost connections reach this point. They are classified by engine
    // kind. The cause uses the engine's own text (databaseText), falling back to the full text
    // when that is empty.
    StoreFailure f;
    f.statement = sql;
    f.engineError = error.text();
    f.kind = engine::classify(engineKind(), error);
    f.cause = engine::describe(f.kind, m_cn.sciezka_bazy(), error.databaseText().isEmpty() ? error.text() : error.databaseText());
    ++m_failures;
    if (m_reporter)
        m_reporter->statementFailed(f);
    else
        qWarning().noquote() << "Statement failed:" << f.cause << "-" << sql << "-" << f.engineError;
}

void TGlAdoDs_mod::loadFirma()
{
    // The reset comes first, so that a missing table or no current row leaves the default TFirma.
    m_firma = TFirma();
    // Before the upgrade an old database may lack the table: quietly nothing, as it always was.
    auto q = probe(QStringLiteral("SELECT * FROM tb_firma WHERE firma_aktualna = ?"), {1});
    if (!q)
        return;
    // Every row is copied, so with several current rows the last one wins.
    while (q->next()) {
        TFirma f;
        f.firma_id = integer(*q, "firma_id");
        f.firma_nazwa = text(*q, "firma_nazwa");
        f.firma_nip = text(*q, "firma_nip");
        f.firma_regon = text(*q, "firma_regon");
        f.firma_nazwabank1 = text(*q, "firma_nazwabank1");
        f.firma_lk1 = text(*q, "firma_lk1");
        f.firma_bank1 = text(*q, "firma_bank1");
        f.firma_konto1 = text(*q, "firma_konto1");
        f.firma_nazwabank2 = text(*q, "firma_nazwabank2");
        f.firma_lk2 = text(*q, "firma_lk2");
        f.firma_bank2 = text(*q, "firma_bank2");
        f.firma_konto2 = text(*q, "firma_konto2");
        f.firma_plat_vat = qint16(integer(*q, "firma_plat_vat"));
        f.firma_typ_rozl_vat = qint16(integer(*q, "firma_typ_rozl_vat"));
        f.firma_kodp = text(*q, "firma_kodp");
        f.firma_miejscowosc = text(*q, "firma_miejscowosc");
        f.firma_adres = text(*q, "firma_adres");
        f.firma_www = text(*q, "firma_www");
        f.firma_email = text(*q, "firma_email");
        f.firma_wojewodztwo = text(*q, "firma_wojewodztwo");
        f.firma_uwagi = text(*q, "firma_uwagi");
        f.firma_kontorazem1 = text(*q, "firma_kontorazem1");
        f.firma_kontorazem2 = text(*q, "firma_kontorazem2");
        f.firma_aktualna = integer(*q, "firma_aktualna");
        m_firma = f;
    }
}

void TGlAdoDs_mod::loadVatRates()
{
    m_stVatList.clear();
    auto q = probe(QStringLiteral("SELECT svat_id, svat_proc, svat_nazwa, svat_symbol, svat_anul FROM tb_svat "
                                        "WHERE svat_anul = ? ORDER BY svat_id"),
                         {0});
    if (!q)
        return;
    // Values are read by column position, which must match the order of the SELECT list. svat_proc
    // goes through moneyFromEngine.
    while (q->next()) {
        TSvat s;
        s.svat_id = q->value(0).toInt();
        s.svat_proc = sqliteengine::moneyFromEngine(q->value(1));
        s.svat_nazwa = q->value(2).toString();
        s.svat_symbol = q->value(3).toString();
        s.svat_anul = q->value(4).toInt();
        m_stVatList.append(s);
    }
}

QList<OpisZnacznika> TGlAdoDs_mod::get_opisy_znacznikow(int kategoria)
{
    QList<OpisZnacznika> rows;
    const QString sql = QStringLiteral("SELECT nr_znacznika, opis_znacznika FROM opis_znacznikow "
                                       "WHERE kategoria_znacznika = ? ORDER BY nr_znacznika ASC");
    auto q = get_DataSet(sql, {kategoria});
    if (!q || !q->isActive())
        return rows; // the user has been told why
    while (q->next())
        rows.append({q->value(0).toInt(), q->value(1).toString()});
    // Rows read before a failing row are still returned. readComplete only reports the failure
    // here, and its result is ignored.
    readComplete(*q, sql);
    return rows;
}

bool TGlAdoDs_mod::zapisz_opis_znacznika(int kategoria, int nr_znacznika, const QString& opis)
{
    return execSQL(QStringLiteral("UPDATE opis_znacznikow SET opis_znacznika = ? WHERE kategoria_znacznika = ? AND nr_znacznika = ?"),
                   {opis, kategoria, nr_znacznika});
}

QString TGlAdoDs_mod::get_plik_ukladu_grida(const QString& login, const QString& formName, const QString& gridName) const
{
    // For example, login "a/b", form "F" and grid "G" give "a_b_F_G.tmp".
    QString name = login + u'_' + formName + u'_' + gridName + QStringLiteral(".tmp");
    // The login is typed by users: it must not name a file outside tmp/.
    for (QChar& c : name) {
        // Control characters and the characters that Windows forbids in file names are replaced
        // one by one, so the name keeps its length.
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return m_folder.tmpDir() + u'/' + name;
}

void TGlAdoDs_mod::usun_pliki_tmp(const QString& fragment) const
{
    if (fragment.isEmpty())
        return; // every name contains "": that would empty tmp/, archives included
    const QDir dir(m_folder.tmpDir());
    // Only files, hidden ones included, are matched; subfolders are left alone. The result of each
    // QFile::remove is ignored.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (f.fileName().contains(fragment, Qt::CaseInsensitive))
            QFile::remove(f.absoluteFilePath());
    }
}

QString TGlAdoDs_mod::get_warunek_dat(int mode, const QDate& from, const QDate& to)
{
    if (mode != 0)
        return {};
    // The dates are pasted as text between "#" marks, in the form sql_date_mdy gives. The result
    // starts with a space so that it can follow WHERE.
    return QStringLiteral(" data BETWEEN ") + QStringLiteral(" #") + sql_date_mdy(from) + QStringLiteral("# ")
        + QStringLiteral(" AND ") + QStringLiteral(" #") + sql_date_mdy(to) + QStringLiteral("# ") + QStringLiteral(" ");
}

QString TGlAdoDs_mod::get_warunek_dat_bind(int mode, const QDate& from, const QDate& to, QVariantList* binds)
{
    if (mode != 0)
        return {};
    // from is appended before to, matching the order of the two placeholders. binds must not be
    // null in mode 0.
    binds->append(from);
    binds->append(to);
    return QStringLiteral(" data BETWEEN ? AND ? ");
}

void TGlAdoDs_mod::zapisz_rejestr(const QString& name, const QString& value) const
{
    // The value is written to the per-user settings and synced at once, so it is stored before the
    // call returns.
    QSettings s(QStringLiteral("Veldmar"), QStringLiteral("Blankor 2017"));
    s.beginGroup(QStringLiteral("mdb"));
    s.setValue(name, value);
    s.endGroup();
    s.sync();
}

engine::Kind TGlAdoDs_mod::engineKind() const
{
    // The connection is the server's exactly when its address names one.
    return m_cn.jest_serwer() ? engine::Kind::PostgreSQL : engine::Kind::SQLite;
}

// --- Transaction ---

Transaction::Transaction(TGlAdoDs_mod& ds)
    : m_ds(ds)
    , m_depth(ds.m_transactionDepth)
{
    // Without a connection at all nothing is said here (the start has said it); a lost server
    // connection is opened again, or reported, by the statement itself.
    if (!m_ds.m_cn.jest_polaczenie() && !m_ds.m_cn.utracone() && !m_ds.m_cn.jest_serwer())
        return;
    // m_depth is the depth before this transaction, so the outermost one runs the engine's
    // statement for depth 0 and inner ones get the nested form. The depth rises only when that
    // statement succeeds; otherwise m_active stays false.
    if (m_ds.runTransactionStatement(engine::beginStatement(m_ds.engineKind(), m_depth), false)) {
        m_active = true;
        ++m_ds.m_transactionDepth;
    }
}

Transaction::~Transaction()
{
    // A transaction that was not committed is rolled back when it goes out of scope. After a
    // commit or a failed start this does nothing.
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // A failed commit is rolled back at once, so the depth is restored before false is returned.
    if (!m_ds.runTransactionStatement(engine::commitStatement(m_ds.engineKind(), m_depth), false)) {
        rollback();
        return false;
    }
    m_active = false;
    --m_ds.m_transactionDepth;
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // The depth is lowered before any statement runs, so a rollback that fails still leaves the
    // counter matching the transactions that are open.
    m_active = false;
    --m_ds.m_transactionDepth;
    // A broken connection has rolled back on the server by itself.
    if (!m_ds.m_cn.jest_polaczenie() || m_ds.lostNow())
        return;
    // Quietly: after some errors the engine has already rolled back by itself.
    for (const QString& s : engine::rollbackStatements(m_ds.engineKind(), m_depth))
        m_ds.runTransactionStatement(s, true);
}
