#include "connection.h"

#include "reporter.h"
#include "sqliteengine.h"

#include "domain/inifile.h"
#include "domain/lockfile.h"

#include <QDebug>
#include <QDir>

#include <atomic>

namespace {

const QString SettingsFile = QStringLiteral("ust_przelew.ini");
const QString Section = QStringLiteral("program");
const QString Provider = QStringLiteral("QSQLITE");
const QString SourceKey = QStringLiteral(";Data Source=");
const QString Tail = QStringLiteral(";Persist Security Info=False");

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("blankor_cn_%1").arg(++counter);
}

} // namespace

const QString TGlAdoCn_mod::MsgNiePolaczono =
    QStringLiteral("Nie można się połączyć z bazą danych - zobacz czy ścieżka do bazy jest prawidłowa");

TGlAdoCn_mod::TGlAdoCn_mod(const ProgramFolder& folder, StoreReporter* reporter)
    : m_folder(folder)
    , m_reporter(reporter)
    , m_name(nextConnectionName())
{
    QSqlDatabase::addDatabase(Provider, m_name);
    polacz();
}

TGlAdoCn_mod::~TGlAdoCn_mod()
{
    rozlacz();
    QSqlDatabase::removeDatabase(m_name);
}

QString TGlAdoCn_mod::plik_bazy(const ProgramFolder& folder)
{
    QString path = czytaj_ini(folder, SettingsFile, Section, QStringLiteral("sciezka_bazy"), folder.defaultDatabasePath());
    // A relative path means the program folder, not whatever the working folder happens to be.
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QDir(folder.root()).absoluteFilePath(path);
    return path;
}

int TGlAdoCn_mod::polacz()
{
    rozlacz();
    m_polaczenieKomunikat.clear();

    // Both former providers ("0" Jet 4.0, "1" ACE 12.0) now mean the one engine; any other
    // value leaves no provider and the opening fails, as it always did.
    const QString jet = czytaj_ini(m_folder, SettingsFile, Section, QStringLiteral("jet"), QStringLiteral("0"));
    const QString provider = (jet == u"0" || jet == u"1") ? Provider : QString();
    const QString path = plik_bazy(m_folder);
    m_path = path;
    m_sPolaczenie = QStringLiteral("Provider=") + provider + SourceKey + path + Tail;
    m_polaczenieKomunikat = m_sPolaczenie;

    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (provider.isEmpty() || path.isEmpty() || !db.isValid()) {
        fail(MsgNiePolaczono);
        return 0;
    }

    // The file is judged by its first bytes before the engine sees it: the engine would take
    // a missing or empty file for a new database and make one.
    const sqliteengine::FileCheck check = sqliteengine::inspectFile(path);
    if (check.kind == sqliteengine::FileKind::Access) {
        fail(QStringLiteral("Plik bazy danych jest w formacie Access (%1). Ta wersja programu nie może go jeszcze otworzyć.\n")
                 .arg(check.format)
             + MsgNiePolaczono);
        return 0;
    }
    if (check.kind != sqliteengine::FileKind::SQLite) {
        fail(MsgNiePolaczono);
        return 0;
    }
    QString why;
    if (!sqliteengine::open(db, path, sqliteengine::OpenMode::ExistingOnly, &why)) {
        qWarning().noquote() << "Database" << path << "not opened:" << why;
        fail(MsgNiePolaczono);
        return 0;
    }

    m_lock = std::make_unique<LockFile>(path);
    if (!m_lock->acquire())
        qWarning().noquote() << "Lock file" << m_lock->path() << "could not be written";
    return 0;
}

void TGlAdoCn_mod::rozlacz()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    if (m_lock) {
        m_lock->release();
        m_lock.reset();
    }
}

bool TGlAdoCn_mod::jest_polaczenie() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase TGlAdoCn_mod::get_glCn() const
{
    return QSqlDatabase::database(m_name, false);
}

QString TGlAdoCn_mod::pathFromConnectionString(const QString& connectionString)
{
    const qsizetype from = connectionString.indexOf(SourceKey);
    if (from < 0 || !connectionString.endsWith(Tail))
        return {};
    const qsizetype start = from + SourceKey.size();
    return connectionString.mid(start, connectionString.size() - Tail.size() - start);
}

void TGlAdoCn_mod::fail(const QString& message)
{
    if (m_reporter)
        m_reporter->connectionFailed(message);
    else
        qWarning().noquote() << message;
}
