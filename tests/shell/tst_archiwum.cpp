// The archive window on a real database in a private program folder: archive names, what the
// zip holds, where it goes, failures that leave no file, the connection after every run, and
// the folder setting kept when the window closes; a full disk or a read-only folder named as
// such (on a real small disk when run as root). A database on the test server (BLANKOR_TEST_PG)
// is archived as a dump that pg_restore takes back.
#include "testsupport.h"

#include "malydysk.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "domain/lockfile.h"
#include "shell/frmarchiwum.h"
#include "shell/ziparchive.h"
#include "store/connection.h"
#include "store/engine.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <zip.h>

#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

// kBlad is the single error text every failed archive must show. kKoniec is the start of the
// success message, and the archive path follows it directly.
const QString kBlad = QStringLiteral("Błąd - zobaczy czy program nie jest uruchomiony na innych stanowiskach");
const QString kKoniec = QStringLiteral("Koniec - zapisano jako: ");

// The modules on a fresh database, and the database file's bytes.
struct Baza : ModulyTestowe {
    // Returns an empty array when the database file cannot be opened, so the archive test checks
    // for non-empty before comparing.
    QByteArray bajtyBazy() const
    {
        QFile f(folder.defaultDatabasePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One zip entry as read back: its stored name and its unpacked bytes.
struct Wpis {
    QString nazwa;
    QByteArray bajty;
};

// The entries of a zip file as libzip reads them back.
QList<Wpis> wpisyZip(const QString& path)
{
    // Returns an empty list when libzip cannot open the file. An entry whose stat fails is still
    // listed, with an empty name and no bytes, so the entry count stays true.
    QList<Wpis> out;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return out;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        Wpis w;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0) {
            w.nazwa = QString::fromUtf8(st.name);
            if (zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0)) {
                // Sized to the stored length, then trimmed to what zip_fread actually gave; a read
                // error leaves no bytes.
                w.bajty.resize(qsizetype(st.size));
                const zip_int64_t got = zip_fread(zf, w.bajty.data(), st.size);
                w.bajty.resize(got < 0 ? 0 : qsizetype(got));
                zip_fclose(zf);
            }
        }
        out.append(w);
    }
    zip_close(za);
    return out;
}

// Every file under a folder, hidden ones included, relative to it.
QStringList plikiW(const QString& dir)
{
    // Sorted paths relative to the folder, for example "data/przDB.ldb", so two listings taken
    // before and after a run compare equal when nothing changed.
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A program of the PostgreSQL client: on the path or beside the server.
QString programPg(const QString& nazwa)
{
    // PATH first, then /usr/lib/postgresql/<version>/bin, taking the first executable found; empty
    // when neither has it, and the caller then skips.
    const QString p = QStandardPaths::findExecutable(nazwa);
    if (!p.isEmpty())
        return p;
    QStringList wersje = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& w : wersje) {
        const QString kandydat = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(w, nazwa);
        if (QFileInfo(kandydat).isExecutable())
            return kandydat;
    }
    return {};
}

// Databases of this test on the test server, dropped when it ends.
class BazySerwera {
public:
    // Drops every database this object created, then closes and removes its admin connection so Qt
    // keeps no connection after the test.
    ~BazySerwera()
    {
        usun_wszystkie();
        QSqlDatabase::database(polaczenie(), false).close();
        QSqlDatabase::removeDatabase(polaczenie());
    }
    void usun_wszystkie()
    {
        // WITH (FORCE) makes PostgreSQL end other sessions on the database, so the drop works
        // while a connection to it is still open; archiwum_serwera_blad relies on this.
        for (const QString& n : m_nazwy)
            wykonaj(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
    }
    // The address of a new empty database.
    QString nowa()
    {
        // The static counter keeps names unique within one run and the process id keeps parallel
        // runs apart, for example "h1_archiwum_4711_1", then "_2".
        static int licznik = 0;
        const QString n = QStringLiteral("h1_archiwum_%1_%2").arg(QCoreApplication::applicationPid()).arg(++licznik);
        m_nazwy << n;
        // Dropping first clears a database left over with the same name.
        wykonaj(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
        wykonaj(QStringLiteral("CREATE DATABASE %1").arg(n));
        // The returned address is the server address from BLANKOR_TEST_PG with its path replaced
        // by the new database's name.
        QUrl u(qEnvironmentVariable("BLANKOR_TEST_PG").trimmed());
        u.setPath(u'/' + n);
        return u.toString();
    }

private:
    static QString polaczenie() { return QStringLiteral("tst_archiwum_admin"); }
    // Opens the admin connection on first use. Failures only warn, so a test then fails at its own
    // checks with the server's error in the log.
    void wykonaj(const QString& sql)
    {
        if (!QSqlDatabase::contains(polaczenie())) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), polaczenie());
            QString blad;
            if (!engine::openServer(db, qEnvironmentVariable("BLANKOR_TEST_PG"), QString(), &blad))
                qWarning("test server not reached: %s", qPrintable(blad));
        }
        QSqlQuery q(QSqlDatabase::database(polaczenie()));
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QStringList m_nazwy;
};

// Returns an empty string after clicking, or a text naming the missing button; callers compare it
// with QString() so a missing button shows by name.
QString klik(TfrmArchiwum& okno, const char* przycisk)
{
    auto* b = okno.findChild<QPushButton*>(QString::fromLatin1(przycisk));
    if (!b)
        return QStringLiteral("no button %1").arg(QString::fromLatin1(przycisk));
    b->click();
    return {};
}

} // namespace

class TestArchiwum : public QObject {
    Q_OBJECT

private slots:
    // Clears a queued folder-chooser answer that a test left unused.
    void cleanup() { FileDialogService::reset(); }

    void nazwa_archiwum_data()
    {
        // The folder goes into the name unchanged, followed by the date as yyyyMMdd and an
        // underscore.
        QTest::addColumn<QString>("katalog");
        QTest::addColumn<QDate>("dzien");
        QTest::addColumn<QString>("przedrostek");
        QTest::newRow("end of May") << "/arch/" << QDate(2017, 5, 31) << "/arch/20170531_";
        QTest::newRow("single-digit month and day") << "x/" << QDate(2020, 1, 2) << "x/20200102_";
    }
    void nazwa_archiwum()
    {
        QFETCH(QString, katalog);
        QFETCH(QDate, dzien);
        QFETCH(QString, przedrostek);
        // The pattern is not anchored, so the length check below makes the match cover the whole
        // name, from the prefix through ".zip".
        const QRegularExpression wzor(QRegularExpression::escape(przedrostek) + QStringLiteral("[0-8]{4}\\.zip"));
        QSet<QString> rozne;
        // Enough draws that a 9 would show up (each name has four chances in nine).
        for (int i = 0; i < 500; ++i) {
            const QString n = TfrmArchiwum::nazwa_archiwum(katalog, dzien);
            QVERIFY2(wzor.match(n).hasMatch() && wzor.match(n).capturedLength() == n.size(), qPrintable(n));
            rozne.insert(n);
        }
        // More than one distinct name in 500 shows the digits really vary.
        QVERIFY(rozne.size() > 1);
    }

    // The zip holds the database file alone, under its own name, byte for byte; the connection
    // is open again, and a second archive of the day gets other digits.
    void archiwizacja()
    {
        // Two archives in a row with the default folder: both must succeed, differ in name, land
        // in tmp, and each hold exactly the database file's bytes.
        Baza b;
        RecordingMessageService msg;
        TfrmArchiwum okno(b.folder, *b.cn);
        okno.set_opoznienie(0);
        // The folder field starts as the program's tmp folder with a trailing separator.
        QCOMPARE(okno.findChild<QLineEdit*>(QStringLiteral("path_arch_edt"))->text(), b.folder.tmpDir() + u'/');

        QCOMPARE(klik(okno, "archiwizuj_btn"), QString());
        QCOMPARE(klik(okno, "archiwizuj_btn"), QString());
        // Archiving gives up and then restores the database connection.
        QVERIFY(b.cn->jest_polaczenie());

        QCOMPARE(msg.entries().size(), 2);
        QStringList nazwy;
        for (const auto& e : msg.entries()) {
            QVERIFY2(e.text.startsWith(kKoniec), qPrintable(e.text));
            nazwy << e.text.mid(kKoniec.size());
        }
        QVERIFY(nazwy[0] != nazwy[1]);
        const QString dzis = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QRegularExpression wzor(QStringLiteral("^%1_[0-8]{4}\\.zip$").arg(dzis));
        for (const QString& n : nazwy) {
            const QFileInfo fi(n);
            QVERIFY2(wzor.match(fi.fileName()).hasMatch(), qPrintable(n));
            // The archive lands in the tmp folder, compared as absolute paths.
            QCOMPARE(fi.absolutePath(), QFileInfo(b.folder.tmpDir()).absoluteFilePath());
        }
        // Nothing else left in the folder, no half-written leftovers.
        QCOMPARE(plikiW(b.folder.tmpDir()).size(), 2);

        // The database bytes are read with the connection closed, then compared with each archived
        // copy.
        b.cn->rozlacz();
        const QByteArray baza = b.bajtyBazy();
        QVERIFY(!baza.isEmpty());
        for (const QString& n : nazwy) {
            const QList<Wpis> wpisy = wpisyZip(n);
            QCOMPARE(wpisy.size(), 1);
            // The entry is always named "przDB.mdb", whatever the archive is called.
            QCOMPARE(wpisy[0].nazwa, QStringLiteral("przDB.mdb"));
            QVERIFY(wpisy[0].bajty == baza);
        }
    }

    // Where the archive goes for what the folder field holds.
    void katalog_archiwum_data()
    {
        QTest::addColumn<QString>("pole");    // %1 is the program folder
        QTest::addColumn<QString>("katalog"); // the archive's folder in the program folder
        QTest::newRow("existing folder") << "%1/tmp/" << "tmp";
        QTest::newRow("missing folders are made") << "%1/arch/2017/maj/" << "arch/2017/maj";
        QTest::newRow("no trailing separator, blanks around") << "  %1/arch  " << "arch";
        QTest::newRow("empty field: the default folder") << "" << "tmp";
    }
    void katalog_archiwum()
    {
        QFETCH(QString, pole);
        QFETCH(QString, katalog);
        Baza b;
        RecordingMessageService msg;
        TfrmArchiwum okno(b.folder, *b.cn);
        okno.set_opoznienie(0);
        // Uses replace rather than arg so that the empty row stays empty and the blanks in the
        // third row are kept for the window to trim.
        okno.findChild<QLineEdit*>(QStringLiteral("path_arch_edt"))->setText(QString(pole).replace(QStringLiteral("%1"), b.tpf.root()));

        QCOMPARE(klik(okno, "archiwizuj_btn"), QString());
        QCOMPARE(msg.entries().size(), 1);
        QVERIFY2(msg.lastText().startsWith(kKoniec), qPrintable(msg.lastText()));
        const QFileInfo plik(msg.lastText().mid(kKoniec.size()));
        QVERIFY(plik.isFile());
        // Absolute paths make the trailing separator and surrounding blanks in the field
        // irrelevant.
        QCOMPARE(plik.absolutePath(), QFileInfo(b.tpf.path(katalog)).absoluteFilePath());
        QVERIFY(b.cn->jest_polaczenie());
    }

    // Every failure shows the one message, leaves no file behind and reopens the connection.
    void nieudane_archiwum_data()
    {
        QTest::addColumn<QString>("przypadek");
        // "polaczenie" is whether the connection must be open afterwards; only the missing
        // database leaves it closed.
        QTest::addColumn<bool>("polaczenie");
        QTest::newRow("folder field names a file") << "folder is a file" << true;
        QTest::newRow("rollback journal beside the database") << "journal" << true;
        QTest::newRow("write-ahead log beside the database") << "wal" << true;
        QTest::newRow("open on another workstation") << "lock" << true;
        QTest::newRow("database file missing") << "no database" << false;
    }
    void nieudane_archiwum()
    {
        QFETCH(QString, przypadek);
        QFETCH(bool, polaczenie);
        Baza b;
        RecordingMessageService msg;
        const QString db = b.folder.defaultDatabasePath();
        // By default the field names an existing empty folder, so only the case under test can
        // cause the failure.
        QString pole = b.tpf.path(QStringLiteral("arch/"));
        QDir().mkpath(pole);
        auto zapisz = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };

        // Each case sets up one obstacle: the field naming a regular file, an empty journal or WAL
        // file beside the database, a lock file written as if by another workstation, or an ini
        // pointing the database at a missing file.
        if (przypadek == u"folder is a file") {
            pole = b.tpf.path(QStringLiteral("arch/plik.txt"));
            QVERIFY(zapisz(pole, "x"));
        } else if (przypadek == u"journal") {
            QVERIFY(zapisz(db + QStringLiteral("-journal"), QByteArray()));
        } else if (przypadek == u"wal") {
            QVERIFY(zapisz(db + QStringLiteral("-wal"), QByteArray()));
        } else if (przypadek == u"lock") {
            QVERIFY(zapisz(LockFile::lockPathFor(db), "4242\t0\tinne-stanowisko\n"));
        } else if (przypadek == u"no database") {
            QVERIFY(zapisz_ini(b.folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                               QStringLiteral("sciezka_bazy"), b.tpf.path(QStringLiteral("data/brak.mdb"))));
        }
        // The listing is taken before the window exists, so any file the failed run adds or
        // removes shows up below.
        const QStringList przed = plikiW(b.tpf.root());

        TfrmArchiwum okno(b.folder, *b.cn);
        okno.set_opoznienie(0);
        okno.findChild<QLineEdit*>(QStringLiteral("path_arch_edt"))->setText(pole);
        QCOMPARE(klik(okno, "archiwizuj_btn"), QString());

        QCOMPARE(msg.texts(), QStringList{kBlad});
        QCOMPARE(msg.entries().constFirst().kind, MessageKind::Error);
        QCOMPARE(b.cn->jest_polaczenie(), polaczenie);
        // The connection's own lock file comes and goes with it.
        QStringList po = plikiW(b.tpf.root());
        // The connection's lock file is left out of both lists, since its presence follows the
        // connection's state.
        po.removeAll(QStringLiteral("data/przDB.ldb"));
        QStringList oczekiwane = przed;
        oczekiwane.removeAll(QStringLiteral("data/przDB.ldb"));
        QCOMPARE(po, oczekiwane);
    }

    // A cause the user can act on comes first, instead of the guess about other workstations;
    // nothing is left on the disk and the connection is open again.
    void dysk_pelny_lub_tylko_do_odczytu_data()
    {
        QTest::addColumn<bool>("pelny");
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only folder") << false;
    }
    void dysk_pelny_lub_tylko_do_odczytu()
    {
        QFETCH(bool, pelny);
        // Prepares a small disk that is either full or read-only; when it cannot be prepared, the
        // test is skipped with the reason it gives.
        MalyDysk dysk(pelny ? MalyDysk::Pelny : MalyDysk::TylkoDoOdczytu);
        if (!dysk.gotowy())
            QSKIP(qPrintable(dysk.powod()));
        Baza b;
        RecordingMessageService msg;
        const QStringList przed = plikiW(dysk.folder());
        TfrmArchiwum okno(b.folder, *b.cn);
        okno.set_opoznienie(0);
        okno.findChild<QLineEdit*>(QStringLiteral("path_arch_edt"))->setText(dysk.folder());
        QCOMPARE(klik(okno, "archiwizuj_btn"), QString());

        // The expected text is the cause with its first letter raised, then the fixed phrase, then
        // the absolute path of the archive folder on that disk.
        QString przyczyna = pelny ? QStringLiteral("brak miejsca na dysku") : dysk.przyczynaTylkoDoOdczytu();
        przyczyna[0] = przyczyna[0].toUpper();
        QCOMPARE(msg.texts(), QStringList{przyczyna + QStringLiteral(" - nie można zapisać archiwum w folderze ")
                                          + QFileInfo(dysk.sciezka(QStringLiteral("x"))).absolutePath()});
        QCOMPARE(msg.entries().constFirst().kind, MessageKind::Error);
        // Nothing was added to or removed from the disk's folder.
        QCOMPARE(plikiW(dysk.folder()), przed);
        QVERIFY(b.cn->jest_polaczenie());
    }

    // The folder chooser: its answer, trimmed and ending with a separator, replaces the field;
    // cancelling empties it. The field, trimmed, is what the window keeps when it closes.
    void wybor_katalogu_data()
    {
        // "wybrany" is the chooser's answer and "pole" the field afterwards; an empty answer means
        // the user cancelled, and the field is then emptied.
        QTest::addColumn<QString>("wybrany");
        QTest::addColumn<QString>("pole");
        QTest::newRow("cancelled") << "" << "";
        QTest::newRow("folder") << "/srv/archiwa" << "/srv/archiwa/";
        QTest::newRow("folder with separator and blanks") << " /srv/archiwa/ " << "/srv/archiwa/";
    }
    void wybor_katalogu()
    {
        QFETCH(QString, wybrany);
        QFETCH(QString, pole);
        Baza b;
        RecordingMessageService msg;
        const QString ini = QStringLiteral("ust_przelew.ini");
        {
            TfrmArchiwum okno(b.folder, *b.cn);
            // The answer is queued before the click that opens the chooser.
            FileDialogService::setNextDirectory(wybrany);
            QCOMPARE(klik(okno, "sciezka_wybor_btn"), QString());
            QCOMPARE(okno.findChild<QLineEdit*>(QStringLiteral("path_arch_edt"))->text(), pole);
            // Closing the window writes the field to section "archiwum", key "sciezka".
            QCOMPARE(klik(okno, "BitBtn1"), QString());
        }
        QCOMPARE(czytaj_ini(b.folder, ini, QStringLiteral("archiwum"), QStringLiteral("sciezka"), QStringLiteral("<none>")),
                 pole);
        // A new window loads the saved folder into its field.
        TfrmArchiwum ponownie(b.folder, *b.cn);
        QCOMPARE(ponownie.findChild<QLineEdit*>(QStringLiteral("path_arch_edt"))->text(), pole);
        QVERIFY(msg.entries().isEmpty());
    }

    // A server database: its custom-format dump in the dated zip, said so in the message, and
    // pg_restore brings it back into a new database; the connection was never given up.
    void archiwum_serwera()
    {
        // Needs both a server address in BLANKOR_TEST_PG and pg_restore; without either the test
        // is skipped.
        if (qEnvironmentVariable("BLANKOR_TEST_PG").trimmed().isEmpty())
            QSKIP("BLANKOR_TEST_PG is not set: no PostgreSQL server for this test");
        const QString pgRestore = programPg(QStringLiteral("pg_restore"));
        if (pgRestore.isEmpty())
            QSKIP("pg_restore is not installed");
        BazySerwera bazy;
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        // Pointing the database path at a server address makes the connection a server one, as
        // checked just below.
        QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                           bazy.nowa()));
        RecordingReporter reporter;
        TGlAdoCn_mod cn(folder, &reporter);
        QVERIFY(cn.jest_polaczenie() && cn.jest_serwer());
        // A row with non-ASCII characters shows whether the text survives the dump and restore
        // unchanged.
        QVERIFY(QSqlQuery(cn.get_glCn()).exec(QStringLiteral("INSERT INTO waluty (nr_id, symbol, domyslna) VALUES (7, 'ZŁ€', 1)")));
        // The connection's name is kept to prove later that the same connection stays in use.
        const QString polaczenie = cn.get_glCn().connectionName();

        RecordingMessageService msg;
        TfrmArchiwum okno(folder, cn);
        okno.set_opoznienie(0);
        QCOMPARE(klik(okno, "archiwizuj_btn"), QString());
        QCOMPARE(msg.entries().size(), 1);
        QCOMPARE(msg.entries().constFirst().kind, MessageKind::Information);
        // The message has exactly two lines: the success text with the path, then the note about
        // the server copy.
        const QStringList linie = msg.lastText().split(u'\n');
        QCOMPARE(linie.size(), 2);
        QVERIFY2(linie.at(0).startsWith(kKoniec), qPrintable(msg.lastText()));
        QVERIFY2(linie.at(1).contains(QStringLiteral("kopię bazy danych z serwera")), qPrintable(msg.lastText()));
        QVERIFY(cn.jest_polaczenie());
        QCOMPARE(cn.get_glCn().connectionName(), polaczenie);
        // No lock file appears beside the default local database path during a server archive.
        QVERIFY(!QFileInfo::exists(LockFile::lockPathFor(folder.defaultDatabasePath())));

        const QString archiwum = linie.at(0).mid(kKoniec.size());
        QVERIFY(QRegularExpression(QStringLiteral("/\\d{8}_[0-8]{4}\\.zip$")).match(archiwum).hasMatch());
        const QList<Wpis> wpisy = wpisyZip(archiwum);
        QCOMPARE(wpisy.size(), 1);
        QCOMPARE(wpisy[0].nazwa, QStringLiteral("przDB.dump"));
        // pg_dump's custom format starts with the "PGDMP" header.
        QVERIFY(wpisy[0].bajty.startsWith("PGDMP"));
        // pg_restore reads a file, so the entry is written out first.
        const QString dump = tpf.path(QStringLiteral("przDB.dump"));
        {
            QFile f(dump);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(wpisy[0].bajty);
        }

        QProcess lista;
        // The dump's table of contents must include the data of table kartoteka.
        lista.start(pgRestore, {QStringLiteral("--list"), dump});
        QVERIFY(lista.waitForFinished(60000));
        QCOMPARE(lista.exitCode(), 0);
        QVERIFY(QString::fromUtf8(lista.readAllStandardOutput()).contains(QStringLiteral("TABLE DATA public kartoteka")));

        const QString nowa = bazy.nowa();
        QProcess odtworzenie;
        // --no-owner lets the restoring role differ from the original owner; --exit-on-error turns
        // any failure into a non-zero exit code.
        odtworzenie.start(pgRestore, {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                                      QStringLiteral("--dbname=") + nowa, dump});
        QVERIFY(odtworzenie.waitForFinished(60000));
        QVERIFY2(odtworzenie.exitCode() == 0, odtworzenie.readAllStandardError().constData());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("tst_archiwum_odtworzona"));
        QString blad;
        QVERIFY2(engine::openServer(db, nowa, QString(), &blad), qPrintable(blad));
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT symbol FROM waluty WHERE nr_id = 7")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ZŁ€"));
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM opis_znacznikow")) && q.next());
            // The rows of opis_znacznikow come back in the restored database, not just its schema.
            QCOMPARE(q.value(0).toInt(), 40);
        }
        // The handle is closed and released before removeDatabase, because Qt warns when a
        // connection is removed while a QSqlDatabase still refers to it.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst_archiwum_odtworzona"));
        QCOMPARE(reporter.statements, QStringList());
    }

    // pg_dump failing (here: the database is gone) takes the one error path and leaves no file.
    void archiwum_serwera_blad()
    {
        // The database is dropped while the connection is open, so pg_dump fails; the run must
        // show kBlad as an error and leave tmp empty.
        if (qEnvironmentVariable("BLANKOR_TEST_PG").trimmed().isEmpty())
            QSKIP("BLANKOR_TEST_PG is not set: no PostgreSQL server for this test");
        BazySerwera bazy;
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                           bazy.nowa()));
        RecordingReporter reporter;
        TGlAdoCn_mod cn(folder, &reporter);
        QVERIFY(cn.jest_polaczenie() && cn.jest_serwer());
        // The forced drop ends this connection's session on the server too.
        bazy.usun_wszystkie();

        RecordingMessageService msg;
        TfrmArchiwum okno(folder, cn);
        QCOMPARE(klik(okno, "archiwizuj_btn"), QString());
        QCOMPARE(msg.texts(), QStringList{kBlad});
        QCOMPARE(msg.entries().constFirst().kind, MessageKind::Error);
        // No partial zip is left behind.
        QCOMPARE(plikiW(folder.tmpDir()), QStringList());
    }

    // The zip writer alone: it never replaces an archive and leaves nothing when it fails.
    void zip_bez_nadpisywania_data()
    {
        // Two ways for the zip writer to fail: the target already exists, or the source file is
        // missing.
        QTest::addColumn<bool>("archiwumIstnieje");
        QTest::addColumn<bool>("zrodloIstnieje");
        QTest::newRow("archive already there") << true << true;
        QTest::newRow("source missing") << false << false;
    }
    void zip_bez_nadpisywania()
    {
        QFETCH(bool, archiwumIstnieje);
        QFETCH(bool, zrodloIstnieje);
        QTemporaryDir dir;
        const QString zrodlo = dir.filePath(QStringLiteral("baza.mdb"));
        const QString cel = dir.filePath(QStringLiteral("out/a.zip"));
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        if (zrodloIstnieje) {
            QFile f(zrodlo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("dane");
        }
        if (archiwumIstnieje) {
            QFile f(cel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("stare");
        }
        const QStringList przed = plikiW(dir.filePath(QStringLiteral("out")));

        QString blad;
        // On failure zipOneFile returns false and fills in the error text.
        QVERIFY(!zipOneFile(cel, zrodlo, QStringLiteral("baza.mdb"), &blad));
        QVERIFY(!blad.isEmpty());
        // The output folder is unchanged, and an existing archive still holds its old bytes
        // "stare".
        QCOMPARE(plikiW(dir.filePath(QStringLiteral("out"))), przed);
        if (archiwumIstnieje) {
            QFile f(cel);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("stare"));
        }
    }
};

BLANKOR_TEST_MAIN(TestArchiwum)
#include "tst_archiwum.moc"
