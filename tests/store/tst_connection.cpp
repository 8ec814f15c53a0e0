// Finding and opening the database (TGlAdoCn_mod) and running statements on it (TGlAdoDs_mod).
#include "testsupport.h"

#include "emptydb_support.h"

#include "domain/inifile.h"
#include "domain/lockfile.h"
#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Each value chooses how failures() prepares the database file before the open is tried. Locked
// also holds an exclusive transaction open on a second connection, and Access puts a fixture file
// at the default path.
enum class Setup { Missing, EmptyPath, RandomAfterHeader, DamagedFirstPage, Truncated, PlainText, EmptyFile, Access, Jet2, Locked };

// Lists regular files, hidden ones included, sorted by name, but no folders. failures() and
// lockFileWhileConnected() compare these listings, so a journal or lock file left behind shows up
// as an extra entry.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The file is created or truncated. A failed open records the failure, and QVERIFY then returns
// only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fills n bytes, each drawn from 0 to 255 by the global generator. It is not seeded here, so the
// damage differs from run to run.
QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

} // namespace

// QTest::addColumn<Setup> and QFETCH can only carry the enum once it is declared as a metatype.
Q_DECLARE_METATYPE(Setup)

class TestConnection : public QObject {
    Q_OBJECT

private:
    // This folder lives as long as the test object. initTestCase points the user-scope QSettings
    // paths at it, and registryValues checks that the settings file really lands under its path.
    QTemporaryDir m_settingsDir;

private slots:
    // Runs once before every other slot. Both the native and the ini format are redirected, so
    // whichever format QSettings picks for the user scope writes into the temporary folder.
    void initTestCase()
    {
        // zapisz_rejestr must not write into the real user settings.
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    }

    // With no ust_przelew.ini, the connection falls back to folder.defaultDatabasePath(). The
    // connection string is built from that path, and the copied empty database must carry the
    // current schema::Version.
    void defaultPathWithoutSettingsFile()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QVERIFY(copyEmptyDatabase(folder.defaultDatabasePath()));
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("ust_przelew.ini"))));
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        QVERIFY(cn.jest_polaczenie());
        QCOMPARE(rep.connectionMessages, QStringList());
        const QString expected = QStringLiteral("Provider=QSQLITE;Data Source=") + folder.defaultDatabasePath()
            + QStringLiteral(";Persist Security Info=False");
        QCOMPARE(cn.get_string_polaczenia(), expected);
        QCOMPARE(cn.get_polaczenie_komunikat(), expected);
        // The round trip must give back exactly the path, with no provider or option text still
        // attached.
        QCOMPARE(TGlAdoCn_mod::pathFromConnectionString(expected), folder.defaultDatabasePath());
        QSqlQuery q(cn.get_glCn());
        QVERIFY(q.exec(QStringLiteral("SELECT ver_nbint FROM tb_verdb")) && q.next());
        QCOMPARE(q.value(0).toInt(), schema::Version);
    }

    void settingsChoosePathAndProvider_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::newRow("jet 0") << "0";
        QTest::newRow("jet 1") << "1";
    }
    // Both jet settings, 0 and 1, are accepted when the database lives outside the program folder.
    // The chosen path is used as written, and no database is made at the default path.
    void settingsChoosePathAndProvider()
    {
        QFETCH(QString, jet);
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        // Spaces, Polish letters, '%', '#' and '?' are characters that could be misread if the
        // path were put into a connection string or URL without care.
        const QString path = tpf.path(QStringLiteral("gdzie indziej/Baza Łódź 100% #1?.mdb"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(copyEmptyDatabase(path));
        QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"), path));
        QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("jet"), jet));
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        QVERIFY(cn.jest_polaczenie());
        QCOMPARE(cn.sciezka_bazy(), path);
        QVERIFY(!QFile::exists(folder.defaultDatabasePath()));
    }

    // accessNote is the cause text expected just before MsgNiePolaczono. An empty note means the
    // message only has to end with MsgNiePolaczono.
    void failures_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("accessNote");
        QTest::newRow("missing file") << Setup::Missing << QString();
        QTest::newRow("empty path") << Setup::EmptyPath << QString();
        QTest::newRow("random bytes after the header") << Setup::RandomAfterHeader << QString();
        QTest::newRow("first page damaged") << Setup::DamagedFirstPage << QString();
        QTest::newRow("truncated") << Setup::Truncated << QString();
        QTest::newRow("plain text") << Setup::PlainText << QString();
        QTest::newRow("empty file") << Setup::EmptyFile << QString();
        QTest::newRow("Access file")
            << Setup::Access
            << "Plik bazy danych jest w formacie Access (Jet 4.0). Uruchom raz program Blankor, aby go przekształcił do "
               "formatu tej wersji programu.\n";
        QTest::newRow("jet 2") << Setup::Jet2 << QString();
        QTest::newRow("locked by another connection") << Setup::Locked << QString();
    }
    // For every setup the connection must fail with exactly one message and must create or change
    // no file. A data layer built on that failed connection must then refuse queries and writes
    // and fall back to empty company data and an empty VAT list.
    void failures()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, accessNote);
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        const QString path = folder.defaultDatabasePath();
        // Writes the given key into the [program] section of ust_przelew.ini in the program
        // folder.
        auto setting = [&](const char* key, const QString& value) {
            QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QString::fromLatin1(key), value));
        };
        // A named connection, so that it can be closed and removed once the tested connection is
        // gone.
        const QString lockConnection = QStringLiteral("tst_locker");
        switch (setup) {
        // Nothing is written, so the default path does not exist.
        case Setup::Missing: break;
        case Setup::EmptyPath:
            QVERIFY(copyEmptyDatabase(path));
            setting("sciezka_bazy", QString());
            break;
        // The 16-byte SQLite file magic comes first, so the file looks like a database. The 8192
        // random bytes after it make its pages garbage.
        case Setup::RandomAfterHeader: writeFile(path, QByteArray("SQLite format 3\0", 16) + randomBytes(8192)); break;
        case Setup::DamagedFirstPage: {
            QVERIFY(copyEmptyDatabase(path));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Keeps the 100-byte SQLite file header and overwrites bytes 100 to 4095 with random
            // data.
            f.seek(100);
            f.write(randomBytes(3996));
            break;
        }
        case Setup::Truncated:
            QVERIFY(copyEmptyDatabase(path));
            // Cutting the file to 10000 bytes leaves it shorter than the pages it describes.
            QVERIFY(QFile::resize(path, 10000));
            break;
        // A settings-like text file sits where the database is expected.
        case Setup::PlainText: writeFile(path, "[program]\nsciezka_bazy=C:\\przDB.mdb\n"); break;
        case Setup::EmptyFile: writeFile(path, QByteArray()); break;
        case Setup::Access:
            QVERIFY(QFile::copy(QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/v2010_przDb.mdb"), path));
            // QFile::copy carries over the fixture's permissions, so the copy is explicitly made
            // read-write for its owner.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            break;
        case Setup::Jet2:
            QVERIFY(copyEmptyDatabase(path));
            setting("jet", QStringLiteral("2"));
            break;
        case Setup::Locked: {
            QVERIFY(copyEmptyDatabase(path));
            // BEGIN EXCLUSIVE takes the file's lock on this second connection. The transaction
            // stays open after the query object goes out of scope, until the connection is closed
            // after the test block.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockConnection);
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            break;
        }
        }
        // The listing and the bytes are taken after the setup, so only what the open itself does
        // is compared. For Missing, contentBefore is empty because the file cannot be opened.
        const QStringList before = filesIn(folder.dataDir());
        const QByteArray contentBefore = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        // The reporter is declared outside the block so that it outlives cn and ds.
        RecordingReporter rep;
        {
            TGlAdoCn_mod cn(folder, &rep);
            QVERIFY(!cn.jest_polaczenie());
            // The cause first (where there is one to name), then the usual words.
            QCOMPARE(rep.connectionMessages.size(), 1);
            // QVERIFY2 prints the whole message when the ending does not match, which shows the
            // cause text actually produced.
            QVERIFY2(rep.connectionMessages.first().endsWith(accessNote + TGlAdoCn_mod::MsgNiePolaczono),
                     qPrintable(rep.connectionMessages.first()));
            if (setup == Setup::DamagedFirstPage)
                QVERIFY(rep.connectionMessages.first().contains(QStringLiteral(" jest uszkodzony")));
            if (setup == Setup::Locked)
                QVERIFY(rep.connectionMessages.first().contains(QStringLiteral(" jest zajęty przez inny program")));
            // Nothing made: no database, no journal, no lock file; the file itself untouched.
            QCOMPARE(filesIn(folder.dataDir()), before);
            QFile f(path);
            QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), contentBefore);

            // The data layer is built on a connection that never opened.
            TGlAdoDs_mod ds(cn, &rep, folder);
            QVERIFY(!ds.get_DataSet(QStringLiteral("SELECT 1")));
            QVERIFY(!ds.execSQL(QStringLiteral("DELETE FROM waluty")));
            // Only the failed execSQL is recorded. The null get_DataSet and the two getters add no
            // statement.
            QCOMPARE(rep.statements, QStringList{"DELETE FROM waluty"});
            QCOMPARE(ds.get_dane_firmy().firma_id, 0);
            QVERIFY(ds.get_st_vat_list().isEmpty());
        }
        // The locking connection is closed only after cn and ds have been destroyed in the block
        // above, and it is removed only after closing.
        if (setup == Setup::Locked) {
            QSqlDatabase::database(lockConnection).close();
            QSqlDatabase::removeDatabase(lockConnection);
        }
    }

    // While the connection is open, a przDB.ldb file sits next to the database and LockFile
    // reports it as Live. rozlacz removes it, polacz makes it again, and destroying the connection
    // removes it for good.
    void lockFileWhileConnected()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        const QString path = folder.defaultDatabasePath();
        QVERIFY(copyEmptyDatabase(path));
        const QString lock = tpf.path(QStringLiteral("data/przDB.ldb"));
        RecordingReporter rep;
        {
            TGlAdoCn_mod cn(folder, &rep);
            QVERIFY(cn.jest_polaczenie());
            QVERIFY(QFile::exists(lock));
            QCOMPARE(LockFile::state(path), LockFile::State::Live);
            cn.rozlacz();
            QVERIFY(!cn.jest_polaczenie());
            QVERIFY(!QFile::exists(lock));
            QCOMPARE(LockFile::state(path), LockFile::State::None);
            cn.rozlacz(); // closing twice is harmless
            cn.polacz();
            QVERIFY(cn.jest_polaczenie());
            QVERIFY(QFile::exists(lock));
        }
        QVERIFY(!QFile::exists(lock));
        // The database itself stays one file between runs.
        QCOMPARE(filesIn(folder.dataDir()), QStringList{"przDB.mdb"});
    }

    // Covers four cases: a statement that does not parse, two statements in one text, a failing
    // query, and a failing probe.
    void failingStatementIsReported()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QVERIFY(copyEmptyDatabase(folder.defaultDatabasePath()));
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);

        // "WHER" makes the statement fail. The text is recorded with its '?' placeholders, as it
        // was given.
        const QString bad = QStringLiteral("UPDATE waluty SET symbol = ? WHER nr_id = ?");
        QVERIFY(!ds.execSQL(bad, {QStringLiteral("EUR"), 1}));
        QCOMPARE(rep.statements, QStringList{bad});
        QVERIFY(!rep.engineErrors.first().isEmpty());

        rep.clear();
        QVERIFY(ds.execSQL(QStringLiteral("INSERT INTO waluty (nr_id, symbol, domyslna) VALUES (?, ?, ?)"),
                           {1, QStringLiteral("PLN"), 1}));
        // Two statements in one text are refused, not run halfway.
        const QString two = QStringLiteral("DELETE FROM waluty; DELETE FROM tb_uzytkownicy");
        // The count of 1 below proves that the first DELETE was not run either.
        QVERIFY(!ds.execSQL(two));
        QCOMPARE(rep.statements, QStringList{two});
        auto q = ds.get_DataSet(QStringLiteral("SELECT count(*) FROM waluty"));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toInt(), 1);

        // A failing query comes back inactive and is reported (a reader must not show it as an
        // empty result); a probe is not.
        rep.clear();
        // The query is returned non-null but inactive. Its failure is reported, while probe() on
        // the same text records nothing.
        auto failed = ds.get_DataSet(QStringLiteral("SELECT * FROM nie_ma_takiej"));
        QVERIFY(failed);
        QVERIFY(!failed->isActive());
        QVERIFY(!failed->next());
        QCOMPARE(rep.statements, QStringList{QStringLiteral("SELECT * FROM nie_ma_takiej")});
        rep.clear();
        auto probed = ds.probe(QStringLiteral("SELECT * FROM nie_ma_takiej"));
        QVERIFY(probed && !probed->isActive());
        QCOMPARE(rep.statements, QStringList());
    }

    // Company data and the VAT list are read when the data layer is constructed. The rows are
    // changed through the raw connection before it is built.
    void loadedAtCreation()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QVERIFY(copyEmptyDatabase(folder.defaultDatabasePath()));
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        {
            QSqlQuery q(cn.get_glCn());
            QVERIFY(q.exec(QStringLiteral("UPDATE tb_firma SET firma_nazwa = 'Żagiel', firma_plat_vat = 1")));
            // The second company has firma_aktualna 0, so the data layer still picks company 1.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO tb_firma (firma_id, firma_nazwa, firma_aktualna) VALUES (2, 'Dawna', 0)")));
        }
        TGlAdoDs_mod ds(cn, &rep, folder);
        const TFirma f = ds.get_dane_firmy();
        QCOMPARE(f.firma_id, 1);
        QCOMPARE(f.firma_nazwa, QStringLiteral("Żagiel"));
        QCOMPARE(f.firma_plat_vat, qint16(1));
        QCOMPARE(f.firma_aktualna, 1);

        QList<int> ids;
        for (const TSvat& s : ds.get_st_vat_list()) {
            ids << s.svat_id;
            QCOMPARE(s.svat_anul, 0);
        }
        // Six VAT rates with ids 1 to 6, all with svat_anul 0; the first is 23% and is named
        // "23%".
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(ds.get_st_vat_list().first().svat_proc, Money::fromUnits(23));
        QCOMPARE(ds.get_st_vat_list().first().svat_nazwa, QStringLiteral("23%"));

        QCOMPARE(ds.get_login_zalogowanego(), QString());
        TUzytkownicy u;
        u.uz_id = 1;
        u.uz_login = QStringLiteral("Admin");
        ds.set_zalogowany(u);
        QCOMPARE(ds.get_login_zalogowanego(), QStringLiteral("Admin"));
        QCOMPARE(ds.get_zalogowany().uz_id, 1);
        // Reading this data and setting the logged-in user record no statement.
        QCOMPARE(rep.statements, QStringList());
    }

    // Marker category 1 starts with 20 descriptions, numbered up to "Znacznik 20". After the
    // deletes, category 0 keeps numbers 1, 2 and 5 in order with the edited text, and category 7
    // has none.
    void markers()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QVERIFY(copyEmptyDatabase(folder.defaultDatabasePath()));
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        const QList<OpisZnacznika> all = ds.get_opisy_znacznikow(1);
        QCOMPARE(all.size(), 20);
        QCOMPARE(all.first().nr_znacznika, 1);
        QCOMPARE(all.last().opis_znacznika, QStringLiteral("Znacznik 20"));

        QVERIFY(ds.execSQL(QStringLiteral("DELETE FROM opis_znacznikow WHERE kategoria_znacznika = 0 AND nr_znacznika NOT IN (1, 2, 5)")));
        QVERIFY(ds.execSQL(QStringLiteral("UPDATE opis_znacznikow SET opis_znacznika = ? WHERE kategoria_znacznika = 0 AND nr_znacznika = 5"),
                           {QStringLiteral("Pilne – zadzwonić")}));
        QList<int> numbers;
        for (const OpisZnacznika& m : ds.get_opisy_znacznikow(0))
            numbers << m.nr_znacznika;
        QCOMPARE(numbers, (QList<int>{1, 2, 5}));
        QCOMPARE(ds.get_opisy_znacznikow(0).last().opis_znacznika, QStringLiteral("Pilne – zadzwonić"));
        QVERIFY(ds.get_opisy_znacznikow(7).isEmpty());
    }

    // Each '/', '\', ':', '*' and '?' in the login becomes '_', while dots and Polish letters
    // stay. For example, "a\b:c*?" gives "a_b_c__", and "_Tprzelewy_frm_grid1.tmp" follows it.
    void gridLayoutFile_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "Admin" << "Admin_Tprzelewy_frm_grid1.tmp";
        QTest::newRow("Polish letters") << "Łucja" << "Łucja_Tprzelewy_frm_grid1.tmp";
        QTest::newRow("climbing out") << "../../etc/x" << ".._.._etc_x_Tprzelewy_frm_grid1.tmp";
        QTest::newRow("Windows names") << "a\\b:c*?" << "a_b_c___Tprzelewy_frm_grid1.tmp";
    }
    // The name is login, form and grid joined by '_' with ".tmp", placed in folder.tmpDir().
    void gridLayoutFile()
    {
        QFETCH(QString, login);
        QFETCH(QString, fileName);
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        QCOMPARE(ds.get_plik_ukladu_grida(login, QStringLiteral("Tprzelewy_frm"), QStringLiteral("grid1")),
                 folder.tmpDir() + u'/' + fileName);
    }

    // An empty login deletes nothing, so all 5 files stay. With "admin", the three .tmp files that
    // have "admin" in any letter case go. Jan_Tlista_grid.tmp, the .zip and the subfolder stay.
    void deletingTmpFiles()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        for (const char* name : {"Admin_Tlista_grid.tmp", "ADMIN_inne.tmp", "jan_admin.tmp", "Jan_Tlista_grid.tmp",
                                 "archiwum_2017-03-31.zip"})
            writeFile(folder.tmpDir() + u'/' + QString::fromLatin1(name), "x");
        QDir(folder.tmpDir()).mkdir(QStringLiteral("admin_folder"));

        ds.usun_pliki_tmp(QString());
        QCOMPARE(filesIn(folder.tmpDir()).size(), 5);
        ds.usun_pliki_tmp(QStringLiteral("admin"));
        QCOMPARE(filesIn(folder.tmpDir()), (QStringList{"Jan_Tlista_grid.tmp", "archiwum_2017-03-31.zip"}));
        QVERIFY(QFileInfo(folder.tmpDir() + QStringLiteral("/admin_folder")).isDir());
    }

    // Mode -1 gives no condition. Mode 0 gives a BETWEEN with #M/D/YYYY# dates, padded with
    // spaces.
    void dateCondition()
    {
        QCOMPARE(TGlAdoDs_mod::get_warunek_dat(-1, QDate(2017, 3, 1), QDate(2017, 3, 31)), QString());
        QCOMPARE(TGlAdoDs_mod::get_warunek_dat(0, QDate(2017, 3, 1), QDate(2017, 3, 31)),
                 QStringLiteral(" data BETWEEN  #3/1/2017#  AND  #3/31/2017#  "));

        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QVERIFY(copyEmptyDatabase(folder.defaultDatabasePath()));
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        int id = 0;
        for (const QDate& d : {QDate(2017, 2, 28), QDate(2017, 3, 1), QDate(2017, 3, 31), QDate(2017, 4, 1)})
            QVERIFY(ds.execSQL(QStringLiteral("INSERT INTO kartoteka (nr_id, data) VALUES (?, ?)"), {++id, d}));
        QVariantList binds;
        // The bind form returns placeholders and appends both dates to binds. It is pasted between
        // "WHERE" and "ORDER BY" with no added spaces, so it must carry its own padding. BETWEEN
        // is inclusive: of the rows dated Feb 28, Mar 1, Mar 31 and Apr 1, only 2 and 3 match.
        const QString where = TGlAdoDs_mod::get_warunek_dat_bind(0, QDate(2017, 3, 1), QDate(2017, 3, 31), &binds);
        auto q = ds.get_DataSet(QStringLiteral("SELECT nr_id FROM kartoteka WHERE") + where + QStringLiteral("ORDER BY nr_id"), binds);
        QList<int> found;
        while (q && q->next())
            found << q->value(0).toInt();
        QCOMPARE(found, (QList<int>{2, 3}));
        QVariantList none;
        QCOMPARE(TGlAdoDs_mod::get_warunek_dat_bind(-1, QDate(), QDate(), &none), QString());
        QVERIFY(none.isEmpty());
    }

    // zapisz_rejestr stores the value under the "mdb" group of these user settings, in the folder
    // redirected by initTestCase.
    void registryValues()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        ds.zapisz_rejestr(QStringLiteral("katalog"), folder.root());
        QSettings s(QStringLiteral("Veldmar"), QStringLiteral("Blankor 2017"));
        QVERIFY(s.fileName().startsWith(m_settingsDir.path()));
        QCOMPARE(s.value(QStringLiteral("mdb/katalog")).toString(), folder.root());
    }

    // A commit keeps the rows, and a Transaction destroyed without commit discards them. A nested
    // rollback drops only GBP, and a nested commit keeps CHF until the outer commit.
    void transactions()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QVERIFY(copyEmptyDatabase(folder.defaultDatabasePath()));
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        const QString insert = QStringLiteral("INSERT INTO waluty (nr_id, symbol, domyslna) VALUES (?, ?, 0)");
        auto symbols = [&] {
            QStringList out;
            auto q = ds.get_DataSet(QStringLiteral("SELECT symbol FROM waluty ORDER BY nr_id"));
            while (q && q->next())
                out << q->value(0).toString();
            return out;
        };
        {
            Transaction tx(ds);
            QVERIFY(tx.isActive());
            QVERIFY(ds.execSQL(insert, {1, QStringLiteral("PLN")}));
            QVERIFY(tx.commit());
            QVERIFY(!tx.isActive());
        }
        {
            Transaction tx(ds); // left without commit
            QVERIFY(ds.execSQL(insert, {2, QStringLiteral("EUR")}));
        }
        QCOMPARE(symbols(), QStringList{"PLN"});
        {
            Transaction outer(ds);
            QVERIFY(ds.execSQL(insert, {3, QStringLiteral("USD")}));
            {
                Transaction inner(ds);
                QVERIFY(inner.isActive());
                QVERIFY(ds.execSQL(insert, {4, QStringLiteral("GBP")}));
                inner.rollback();
            }
            {
                Transaction inner(ds);
                QVERIFY(ds.execSQL(insert, {5, QStringLiteral("CHF")}));
                QVERIFY(inner.commit());
            }
            QVERIFY(outer.commit());
        }
        QCOMPARE(symbols(), (QStringList{"PLN", "USD", "CHF"}));
        // A failure inside leaves nothing behind once the caller gives up.
        {
            Transaction tx(ds);
            QVERIFY(ds.execSQL(insert, {6, QStringLiteral("SEK")}));
            // The duplicate nr_id fails, and leaving the scope discards SEK as well. The reporter
            // was never cleared, yet it holds only this insert, so successful statements are not
            // recorded.
            QVERIFY(!ds.execSQL(insert, {1, QStringLiteral("duplicate key")}));
        }
        QCOMPARE(symbols(), (QStringList{"PLN", "USD", "CHF"}));
        QCOMPARE(rep.statements, QStringList{insert});
    }
};

BLANKOR_TEST_MAIN(TestConnection)
#include "tst_connection.moc"
