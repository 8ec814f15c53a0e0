/*
 * Prepares and removes each test's database on either engine. On the file engine, an empty
 * template is built once per process and copied into the folder. On the server, a fresh schema is
 * created through one shared admin connection and recorded against the folder's root, so
 * usun_baze_testowa can drop it later. The folder's ini is pointed at that schema by a search_path
 * option. odmowa and bez_odmowy build the engine-specific trigger statements that make a chosen
 * statement fail.
 */
#include "bazatestowa.h"

#include "domain/inifile.h"
#include "store/engine.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const QString Admin = QStringLiteral("blankor_test_admin");

QString adres_serwera()
{
    return qEnvironmentVariable("BLANKOR_TEST_PG").trimmed();
}

// Registered under its own name once and reused by every later call; an unreachable server ends
// the run.
QSqlDatabase polaczenie_admina()
{
    if (QSqlDatabase::contains(Admin))
        return QSqlDatabase::database(Admin);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), Admin);
    QString blad;
    if (!engine::openServer(db, adres_serwera(), QString(), &blad))
        qFatal("test server not reached: %s", qPrintable(blad));
    return db;
}

// Maps a folder's root to the schema made for it; a file-engine folder has no entry, so
// usun_baze_testowa returns at once for it.
QHash<QString, QString>& schematy()
{
    static QHash<QString, QString> s;
    return s;
}

} // namespace

bool test_na_serwerze()
{
    return qEnvironmentVariable("BLANKOR_TEST_ENGINE") == u"pg";
}

bool kopiuj_pusty_plik_bazy(const QString& path)
{
    static QTemporaryDir dir;
    // Made on the first call and kept for the process; if making it failed, the empty path stays
    // and every call returns false.
    static const QString szablon = [] {
        const QString p = dir.filePath(QStringLiteral("szablon.mdb"));
        QString error;
        if (!schema::createEmptyDatabase(p, &error)) {
            qWarning("empty database not made: %s", qPrintable(error));
            return QString();
        }
        return p;
    }();
    if (szablon.isEmpty())
        return false;
    // QFile::copy does not overwrite an existing file, so any old one goes first.
    QFile::remove(path);
    return QFile::copy(szablon, path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool przygotuj_baze_testowa(const ProgramFolder& folder)
{
    if (!test_na_serwerze())
        return kopiuj_pusty_plik_bazy(folder.defaultDatabasePath());
    if (adres_serwera().isEmpty()) {
        std::fprintf(stderr, "BLANKOR_TEST_PG is not set: no PostgreSQL server for this test, skipped\n");
        std::exit(77);
    }
    static int licznik = 0;
    // The process id plus a counter keeps schemas apart across parallel test processes and across
    // several databases in one process, e.g. t_4312_1 then t_4312_2.
    const QString schemat = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++licznik);
    QSqlQuery q(polaczenie_admina());
    // Dropping first clears a schema left behind by an earlier process with the same id.
    if (!q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schemat))
        || !q.exec(QStringLiteral("CREATE SCHEMA %1").arg(schemat))) {
        qWarning("test schema not made: %s", qPrintable(q.lastError().text()));
        return false;
    }
    schematy().insert(folder.root(), schemat);
    const QString adres = adres_serwera();
    // Appended with & when the address already has a query, ? otherwise; %3D is the encoded '='.
    const QString adresSchematu = adres + (adres.contains(u'?') ? u'&' : u'?')
        + QStringLiteral("options=-csearch_path%3D") + schemat;
    return zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                      adresSchematu);
}

void usun_baze_testowa(const ProgramFolder& folder)
{
    const QString schemat = schematy().take(folder.root());
    if (schemat.isEmpty())
        return;
    QSqlQuery q(polaczenie_admina());
    if (!q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schemat)))
        qWarning("test schema %s not dropped: %s", qPrintable(schemat), qPrintable(q.lastError().text()));
}

QStringList odmowa(engine::Kind silnik, const QString& nazwa, const QString& zdarzenie, const QString& tabela,
                   const QString& warunek)
{
    // SQLite takes one statement with an inline WHEN; PostgreSQL needs the function created first
    // and the condition in parentheses, so two statements are returned in that order.
    if (silnik == engine::Kind::SQLite)
        return {QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, 'odmowa'); END")
                    .arg(nazwa, zdarzenie, tabela, warunek.isEmpty() ? QString() : QStringLiteral("WHEN ") + warunek)};
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1_f() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'odmowa'; END $$")
                .arg(nazwa),
            QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1_f()")
                .arg(nazwa, zdarzenie, tabela, warunek.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(warunek))};
}

QString bez_odmowy(engine::Kind silnik, const QString& nazwa, const QString& tabela)
{
    // A PostgreSQL trigger belongs to its table, so its DROP names the table too.
    return silnik == engine::Kind::SQLite ? QStringLiteral("DROP TRIGGER %1").arg(nazwa)
                                          : QStringLiteral("DROP TRIGGER %1 ON %2").arg(nazwa, tabela);
}
