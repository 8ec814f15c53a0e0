#include "connection.h"

#include "engine.h"
#include "reporter.h"
#include "schema.h"
#include "sqliteengine.h"
#include "statementcache.h"

#include "domain/adresserwera.h"
#include "domain/inifile.h"
#include "domain/lockfile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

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

// Passwords typed for server addresses, for this run only.
struct Hasla {
    QMutex mutex;
    QHash<QString, QString> podane;
    TGlAdoCn_mod::HasloSerwera pytanie;
};
Hasla& hasla()
{
    static Hasla h;
    return h;
}

// An empty database on the server becomes Blankor's: the schema and the initial rows in one
// transaction, under a lock, so two workstations starting at once make it once.
bool przygotuj_baze_serwera(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    auto blad = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (!q.exec(QStringLiteral("BEGIN")))
        return blad(q.lastError().text());
    auto wycofaj = [&](const QString& e) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return blad(e);
    };
    QString why;
    const schema::ServerContents zawartosc = schema::inspectServer(db, true, &why);
    if (!zawartosc.ok)
        return wycofaj(why);
    if (zawartosc.programs)
        return QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    // Not empty (also what the role may not see), or the role may not create tables there:
    // said as such rather than as whatever statement would fail.
    const QString odmowa = schema::setupRefusal(zawartosc);
    if (!odmowa.isEmpty())
        return wycofaj(odmowa);
    if (!schema::createSchema(db, &why) || !schema::insertInitialRows(db, &why))
        return wycofaj(why);
    if (!QSqlQuery(db).exec(QStringLiteral("COMMIT")))
        return blad(db.lastError().text());
    return true;
}

} // namespace

const QString TGlAdoCn_mod::MsgNiePolaczono =
    QStringLiteral("Nie można się połączyć z bazą danych - zobacz czy ścieżka do bazy jest prawidłowa");

TGlAdoCn_mod::TGlAdoCn_mod(const ProgramFolder& folder, StoreReporter* reporter)
    : m_folder(folder)
    , m_reporter(reporter)
    , m_name(nextConnectionName())
    , m_namePg(m_name + QStringLiteral("_pg"))
    , m_statements(std::make_unique<StatementCache>())
{
    QSqlDatabase::addDatabase(Provider, m_name);
    polacz();
}

TGlAdoCn_mod::~TGlAdoCn_mod()
{
    rozlacz();
    QSqlDatabase::removeDatabase(m_name);
    if (QSqlDatabase::contains(m_namePg))
        QSqlDatabase::removeDatabase(m_namePg);
}

void TGlAdoCn_mod::ustaw_pytanie_o_haslo(HasloSerwera pytanie)
{
    QMutexLocker l(&hasla().mutex);
    hasla().pytanie = std::move(pytanie);
}

QString TGlAdoCn_mod::haslo_serwera(const QString& adres)
{
    QMutexLocker l(&hasla().mutex);
    return hasla().podane.value(engine::withoutPassword(adres));
}

void TGlAdoCn_mod::zapamietaj_haslo(const QString& adres, const QString& haslo)
{
    QMutexLocker l(&hasla().mutex);
    hasla().podane.insert(engine::withoutPassword(adres), haslo);
}

std::optional<QString> TGlAdoCn_mod::zapytaj_o_haslo(const QString& adres, const QString& blad)
{
    HasloSerwera pytanie;
    {
        QMutexLocker l(&hasla().mutex);
        pytanie = hasla().pytanie;
    }
    if (!pytanie)
        return std::nullopt;
    return pytanie(engine::withoutPassword(adres), blad);
}

QString TGlAdoCn_mod::plik_bazy(const ProgramFolder& folder)
{
    QString path = czytaj_ini(folder, SettingsFile, Section, QStringLiteral("sciezka_bazy"), folder.defaultDatabasePath());
    if (engine::isServerAddress(path))
        return path.trimmed();
    // A relative path means the program folder, not whatever the working folder happens to be.
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QDir(folder.root()).absoluteFilePath(path);
    return path;
}

int TGlAdoCn_mod::polacz()
{
    rozlacz();
    m_polaczenieKomunikat.clear();
    m_ostrzezenie.clear();

    // Both former providers ("0" Jet 4.0, "1" ACE 12.0) now mean the one engine; any other
    // value leaves no provider and the opening fails, as it always did.
    const QString jet = czytaj_ini(m_folder, SettingsFile, Section, QStringLiteral("jet"), QStringLiteral("0"));
    const QString provider = (jet == u"0" || jet == u"1") ? Provider : QString();
    const QString path = plik_bazy(m_folder);
    m_serwer = engine::isServerAddress(path);
    m_path = m_serwer ? engine::withoutPassword(path) : path;
    // A password in the settings (an earlier version saved it as typed) serves this run and
    // leaves the file.
    if (m_serwer && ma_haslo(path)
        && !zapisz_ini(m_folder, SettingsFile, Section, QStringLiteral("sciezka_bazy"), m_path))
        qWarning().noquote() << "The password of" << m_path << "could not be taken out of" << SettingsFile;
    m_sPolaczenie = QStringLiteral("Provider=") + (m_serwer && !provider.isEmpty() ? QStringLiteral("QPSQL") : provider)
        + SourceKey + m_path + Tail;
    m_polaczenieKomunikat = m_sPolaczenie;

    if (m_serwer && !provider.isEmpty() && !QSqlDatabase::contains(m_namePg))
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_namePg);
    QSqlDatabase db = QSqlDatabase::database(m_serwer ? m_namePg : m_name, false);
    if (provider.isEmpty() || path.isEmpty() || !db.isValid()) {
        fail(MsgNiePolaczono);
        return 0;
    }
    if (m_serwer)
        polacz_serwer(db, path);
    else
        polacz_plik(db, path);
    return 0;
}

bool TGlAdoCn_mod::polacz_plik(QSqlDatabase db, const QString& path)
{
    // The file is judged by its first bytes before the engine sees it: the engine would take
    // a missing or empty file for a new database and make one.
    const sqliteengine::FileCheck check = sqliteengine::inspectFile(path);
    if (check.kind == sqliteengine::FileKind::Access) {
        fail(QStringLiteral("Plik bazy danych jest w formacie Access (%1). Uruchom raz program Blankor, aby go przekształcił "
                            "do formatu tej wersji programu.\n")
                 .arg(check.format)
             + MsgNiePolaczono);
        return false;
    }
    if (check.kind != sqliteengine::FileKind::SQLite) {
        fail(MsgNiePolaczono);
        return false;
    }
    QString why;
    if (!sqliteengine::open(db, path, sqliteengine::OpenMode::ExistingOnly, &why)) {
        qWarning().noquote() << "Database" << path << "not opened:" << why;
        // The cause first: the path is right, the file is what stops it.
        const QFileInfo plik(path);
        QString przyczyna;
        if (plik.exists() && !plik.isWritable())
            przyczyna = QStringLiteral("Plik bazy danych %1 jest tylko do odczytu (brak prawa zapisu) - program zapisuje w nim "
                                       "każdą zmianę. Zmień uprawnienia pliku.")
                            .arg(QDir::toNativeSeparators(path));
        else if (plik.exists() && !plik.isReadable())
            przyczyna = QStringLiteral("Brak prawa odczytu pliku bazy danych %1.").arg(QDir::toNativeSeparators(path));
        else if (why.contains(QLatin1String("database is locked")))
            przyczyna = QStringLiteral("Plik bazy danych %1 jest zajęty przez inny program (%2). Zamknij go i uruchom "
                                       "program ponownie.")
                            .arg(QDir::toNativeSeparators(path), why);
        else if (why.contains(QLatin1String("malformed")) || why.contains(QLatin1String("not a database")))
            przyczyna = QStringLiteral("Plik bazy danych %1 jest uszkodzony (%2).").arg(QDir::toNativeSeparators(path), why);
        else
            przyczyna = QStringLiteral("Nie można otworzyć pliku bazy danych %1 (%2).").arg(QDir::toNativeSeparators(path), why);
        fail(przyczyna + u'\n' + MsgNiePolaczono);
        return false;
    }

    // The engine writes its journal beside the file: a folder that takes no new file lets the
    // program read but never save.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isWritable())
        m_ostrzezenie = QStringLiteral("Folder bazy danych %1 jest tylko do odczytu (brak prawa zapisu): program pokaże "
                                       "dane, ale nie zapisze żadnej zmiany, a inne programy nie dowiedzą się, że baza jest "
                                       "otwarta. Zmień uprawnienia folderu i uruchom program ponownie.")
                            .arg(QDir::toNativeSeparators(folder));
    m_plikOtwarty = true;
    m_lock = std::make_unique<LockFile>(path);
    if (!m_lock->acquire()) {
        qWarning().noquote() << "Lock file" << m_lock->path() << "could not be written";
        if (m_ostrzezenie.isEmpty())
            m_ostrzezenie = QStringLiteral("Nie można zapisać pliku %1, po którym inne programy poznają, że baza jest otwarta. "
                                           "Program Migralon może wtedy uznać, że Blankor nie jest uruchomiony.")
                                .arg(QDir::toNativeSeparators(m_lock->path()));
    }
    return true;
}

bool TGlAdoCn_mod::otworz_serwer(QSqlDatabase& db, const QString& address, int pytania, QString* blad)
{
    const QString adres = engine::withoutPassword(address);
    QString haslo = haslo_serwera(adres);
    // An address typed with its password (never saved so) gives it for this run.
    if (haslo.isEmpty())
        haslo = engine::passwordOf(address);
    QString why;
    // The address as given: a keyword it must not carry is refused, not dropped unseen.
    bool ok = engine::openServer(db, address, haslo, &why);
    // libpq only warns on standard error when it skips a password file others may read: the
    // user hears why the password is asked for and how to mend it.
    const QString plikHasel = !ok && engine::needsPassword(why) ? engine::passwordFileProblem() : QString();
    for (int proba = 0; !ok && proba < pytania && engine::needsPassword(why); ++proba) {
        QStringList powod;
        if (proba > 0 || !haslo.isEmpty())
            powod << why.trimmed();
        if (!plikHasel.isEmpty())
            powod << plikHasel;
        const std::optional<QString> podane = zapytaj_o_haslo(adres, powod.join(u'\n'));
        if (!podane)
            break;
        haslo = *podane;
        ok = engine::openServer(db, address, haslo, &why);
    }
    if (ok && !haslo.isEmpty())
        zapamietaj_haslo(adres, haslo);
    if (!ok && blad) {
        *blad = why.trimmed();
        if (engine::needsPassword(why)) {
            const QString brak = why.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive)
                ? QStringLiteral("Serwer bazy danych %1 wymaga hasła, a nie podano go.")
                : QStringLiteral("Serwer bazy danych %1 nie przyjął hasła.");
            *blad = brak.arg(adres) + u'\n' + *blad + (plikHasel.isEmpty() ? QString() : u'\n' + plikHasel);
        }
    }
    return ok;
}

bool TGlAdoCn_mod::polacz_serwer(QSqlDatabase db, const QString& address)
{
    const QString adres = engine::withoutPassword(address);
    QString why;
    if (!otworz_serwer(db, address, 3, &why)) {
        qWarning().noquote() << "Database" << adres << "not opened:" << why;
        // A server that asks for a password was found at the address: the path is not the question.
        fail(engine::needsPassword(why) ? why : why + u'\n' + MsgNiePolaczono);
        return false;
    }
    // The server answered at this address: what stops the program now is the database itself
    // (not empty, no rights), not the address.
    if (!przygotuj_baze_serwera(db, &why)) {
        db.close();
        qWarning().noquote() << "Database" << adres << "not made the program's:" << why;
        fail(why);
        return false;
    }
    return true;
}

bool TGlAdoCn_mod::polacz_ponownie(QString* why)
{
    if (!m_serwer)
        return jest_polaczenie();
    m_statements->clear();
    QSqlDatabase db = get_glCn();
    if (!db.isValid())
        return false;
    db.close();
    // The address of this run (the settings may name another from the next start).
    const bool ok = otworz_serwer(db, m_path, 0, why);
    m_utracone = !ok;
    return ok;
}

void TGlAdoCn_mod::rozlacz()
{
    m_utracone = false;
    m_plikOtwarty = false;
    // Kept statements go first, while their connection can still free them.
    m_statements->clear();
    for (const QString& n : {m_name, m_namePg}) {
        QSqlDatabase db = QSqlDatabase::database(n, false);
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
    return get_glCn().isOpen();
}

QSqlDatabase TGlAdoCn_mod::get_glCn() const
{
    return QSqlDatabase::database(m_serwer ? m_namePg : m_name, false);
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
