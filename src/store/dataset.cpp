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

QString text(const QSqlQuery& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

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
    if (!m_cn.jest_polaczenie())
        return;
    loadFirma();
    loadVatRates();
}

std::unique_ptr<QSqlQuery> TGlAdoDs_mod::get_DataSet(const QString& sql, const QVariantList& binds)
{
    if (!m_cn.jest_polaczenie())
        return nullptr;
    auto q = std::make_unique<QSqlQuery>(m_cn.get_glCn());
    q->setForwardOnly(true);
    bindAndRun(*q, sql, binds);
    return q;
}

QDateTime TGlAdoDs_mod::nowToTheSecond()
{
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second != m_nowSecond) {
        m_nowSecond = second;
        m_now = QDateTime::fromMSecsSinceEpoch(second * 1000);
    }
    return m_now;
}

StatementCache::Loan TGlAdoDs_mod::keptQuery(const QString& sql, const QVariantList& binds)
{
    if (binds.isEmpty()) {
        std::unique_ptr<QSqlQuery> q = get_DataSet(sql);
        return q ? StatementCache::Loan(std::move(q)) : StatementCache::Loan();
    }
    StatementCache::Loan q = lend(sql);
    if (q.prepared() && !q.exec(binds.constData(), binds.size()))
        q.failed();
    return q;
}

bool TGlAdoDs_mod::execSQL(const QString& sql, const QVariantList& binds)
{
    return execSQL(sql, binds.constData(), binds.size());
}

bool TGlAdoDs_mod::execSQL(const QString& sql, const QVariant* binds, qsizetype count)
{
    if (count == 0) {
        if (!m_cn.jest_polaczenie()) {
            reportFailure(sql, NoConnection);
            return false;
        }
        QSqlQuery q(m_cn.get_glCn());
        if (!bindAndRun(q, sql, {})) {
            reportFailure(sql, q.lastError().text());
            return false;
        }
        return true;
    }
    StatementCache::Loan q = lend(sql);
    if (!q.hasStatement()) {
        reportFailure(sql, NoConnection);
        return false;
    }
    if (!q.prepared() || !q.exec(binds, count)) {
        q.failed();
        reportFailure(sql, q.errorText());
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

bool TGlAdoDs_mod::runTransactionStatement(const QString& sql, bool quiet)
{
    QString error;
    if (m_cn.jest_serwer()) {
        if (!m_cn.jest_polaczenie()) {
            error = NoConnection;
        } else {
            QSqlQuery q(m_cn.get_glCn());
            if (q.exec(sql))
                return true;
            error = q.lastError().text();
        }
    } else {
        StatementCache::Loan q = lend(sql);
        if (!q.hasStatement()) {
            error = NoConnection;
        } else if (q.prepared() && q.exec(nullptr, 0)) {
            return true;
        } else {
            q.failed();
            error = q.errorText();
        }
    }
    if (quiet)
        qWarning().noquote() << sql << "-" << error;
    else
        reportFailure(sql, error);
    return false;
}

void TGlAdoDs_mod::reportFailure(const QString& sql, const QString& error)
{
    if (m_reporter)
        m_reporter->statementFailed(sql, error);
    else
        qWarning().noquote() << "Statement failed:" << sql << "-" << error;
}

void TGlAdoDs_mod::loadFirma()
{
    m_firma = TFirma();
    auto q = get_DataSet(QStringLiteral("SELECT * FROM tb_firma WHERE firma_aktualna = ?"), {1});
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
    auto q = get_DataSet(QStringLiteral("SELECT svat_id, svat_proc, svat_nazwa, svat_symbol, svat_anul FROM tb_svat "
                                        "WHERE svat_anul = ? ORDER BY svat_id"),
                         {0});
    if (!q)
        return;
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
    if (!q)
        return rows;
    if (!q->isActive()) {
        // The windows have nothing to show either way; the user learns why.
        reportFailure(sql, q->lastError().text());
        return rows;
    }
    while (q->next())
        rows.append({q->value(0).toInt(), q->value(1).toString()});
    return rows;
}

QString TGlAdoDs_mod::get_plik_ukladu_grida(const QString& login, const QString& formName, const QString& gridName) const
{
    QString name = login + u'_' + formName + u'_' + gridName + QStringLiteral(".tmp");
    // The login is typed by users: it must not name a file outside tmp/.
    for (QChar& c : name) {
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
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (f.fileName().contains(fragment, Qt::CaseInsensitive))
            QFile::remove(f.absoluteFilePath());
    }
}

QString TGlAdoDs_mod::get_warunek_dat(int mode, const QDate& from, const QDate& to)
{
    if (mode != 0)
        return {};
    return QStringLiteral(" data BETWEEN ") + QStringLiteral(" #") + sql_date_mdy(from) + QStringLiteral("# ")
        + QStringLiteral(" AND ") + QStringLiteral(" #") + sql_date_mdy(to) + QStringLiteral("# ") + QStringLiteral(" ");
}

QString TGlAdoDs_mod::get_warunek_dat_bind(int mode, const QDate& from, const QDate& to, QVariantList* binds)
{
    if (mode != 0)
        return {};
    binds->append(from);
    binds->append(to);
    return QStringLiteral(" data BETWEEN ? AND ? ");
}

void TGlAdoDs_mod::zapisz_rejestr(const QString& name, const QString& value) const
{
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
    if (!m_ds.m_cn.jest_polaczenie())
        return;
    if (m_ds.runTransactionStatement(engine::beginStatement(m_ds.engineKind(), m_depth), false)) {
        m_active = true;
        ++m_ds.m_transactionDepth;
    }
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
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
    m_active = false;
    --m_ds.m_transactionDepth;
    if (!m_ds.m_cn.jest_polaczenie())
        return;
    // Quietly: after some errors the engine has already rolled back by itself.
    for (const QString& s : engine::rollbackStatements(m_ds.engineKind(), m_depth))
        m_ds.runTransactionStatement(s, true);
}
