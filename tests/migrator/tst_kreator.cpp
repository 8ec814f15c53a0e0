// Migralon's window on a made-up installation: the program folder beside a 2010 folder holding
// the real 2010 Access database. The checks of each option, the copy into the file Blankor
// opens (atomic, refused while Blankor runs, a stale lock not counted, over a database with data
// only when the user agrees, which keeps it as a dated copy), the settings change.
#include "testsupport.h"

#include "domain/inifile.h"
#include "domain/lockfile.h"
#include "domain/kopiapliku.h"
#include "migrator/kreator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QToolButton>

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/") + name;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

class Uslugi : public UslugiKreatora {
public:
    struct Komunikat {
        Rodzaj rodzaj;
        QString tytul;
        QString tekst;
    };
    void komunikat(QWidget*, Rodzaj rodzaj, const QString& tytul, const QString& tekst) override
    {
        komunikaty.append({rodzaj, tytul, tekst});
    }
    bool otworz(const QString& sciezka) override
    {
        otwarte << sciezka;
        return true;
    }
    bool pytanie(QWidget*, const QString&, const QString& tekst) override
    {
        pytania << tekst;
        return tak;
    }
    QString wybierz_plik(QWidget*, const QString&, const QString& filtr) override
    {
        filtry << filtr;
        return wybor;
    }
    QString ostatni() const { return komunikaty.isEmpty() ? QString() : komunikaty.last().tekst; }

    QList<Komunikat> komunikaty;
    QStringList pytania;
    bool tak = false;
    QStringList otwarte;
    QStringList filtry;
    QString wybor;
};

// root/program (the program folder, with data/) and root/2010/data/przDb.mdb.
struct Instalacja {
    Instalacja()
    {
        QDir(root.path()).mkpath(QStringLiteral("program/data"));
        writeBytes(baza2010(), bytes(fixture(QStringLiteral("v2010_przDb.mdb"))));
    }
    QString program() const { return root.filePath(QStringLiteral("program")); }
    QString baza2010() const { return root.filePath(QStringLiteral("2010/data/przDb.mdb")); }
    QString baza2017() const { return root.filePath(QStringLiteral("program/data/przDB.mdb")); }
    QString ini() const { return root.filePath(QStringLiteral("program/ust_przelew.ini")); }

    QTemporaryDir root;
};

// A database file of the engine with that many transfers, contractors and own companies.
void baza2017(const QString& path, int przelewy, int kontrahenci, int firmy)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("baza2017"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        const QList<QPair<QString, int>> tabele{{"kartoteka", przelewy}, {"kontrach", kontrahenci}, {"my", firmy}};
        for (const auto& [tabela, wiersze] : tabele) {
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE %1 (ID1 INTEGER PRIMARY KEY)").arg(tabela)));
            for (int i = 0; i < wiersze; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabela)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("baza2017"));
}

template <class W>
W* find(QWidget& w, const char* name)
{
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    if (!c)
        qWarning() << "no control" << name;
    return c;
}

QString text(TKreatorMainForm& w, const char* name)
{
    if (auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return e->text();
    return find<QLabel>(w, name)->text();
}

void wybierz(TKreatorMainForm& w, int opcja)
{
    const char* nazwy[] = {"RadioButtonSkopiuj", "RadioButtonSkopiujZInnejLokalizacji",
                           "RadioButtonWskazBazeDanychIPodlaczProgram", "RadioButtonNieRobNic"};
    find<QRadioButton>(w, nazwy[opcja - 1])->setChecked(true);
}

// An entry of a process that has ended, as a crash leaves it.
void zostawMartwaBlokade(const QString& databasePath)
{
    writeBytes(LockFile::lockPathFor(databasePath),
               QStringLiteral("4194000\t0\t%1\n").arg(QSysInfo::machineHostName()).toUtf8());
}

const QString Naglowek = QStringLiteral("Nie można zapisać - błędne dane :");

} // namespace

class TestKreator : public QObject {
    Q_OBJECT
private slots:
    void openingShowsBothSides();
    void liczbaPrzelewow_data();
    void liczbaPrzelewow();
    void missing2010AndMissing2017Folder();
    void checks_data();
    void checks();
    void option2NoticesRunning2010OnlyAfterRefresh();
    void copyReplacesTheFileBlankorOpens_data();
    void copyReplacesTheFileBlankorOpens();
    void copyOverADatabaseWithDataAsksAndKeepsIt_data();
    void copyOverADatabaseWithDataAsksAndKeepsIt();
    void copyNameNeverTakesAnExistingFile();
    void copyRefusedWhileBlankorRunsStaleLockAllowed();
    void failedCopyIsReportedAndLeavesTarget();
    void option3PointsBlankorAtTheFile();
    void databaseOnAServer();
    void helpAndBrowse();
};

void TestKreator::openingShowsBothSides()
{
    Instalacja inst;
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    QCOMPARE(w.windowTitle(), QStringLiteral("Kreator przeniesienia bazy z wersji 2010 do wersji 2017"));
    QCOMPARE(QDir::fromNativeSeparators(text(w, "EditSciezkaBazy")), QDir::cleanPath(inst.baza2010()));
    QCOMPARE(text(w, "EditStatusIstnieje"), QStringLiteral("TAK"));
    QCOMPARE(find<QLineEdit>(w, "EditStatusIstnieje")->palette().color(QPalette::Text), QColor(0, 128, 0));
    QCOMPARE(text(w, "EditCzyJestUruchomiony2013"), QStringLiteral("NIE"));
    QCOMPARE(text(w, "EditLiczbaRekordow"), QStringLiteral("8"));
    QCOMPARE(text(w, "LabelStatusPolaczenia"), QString());
    QCOMPARE(QDir::fromNativeSeparators(text(w, "EditSciezka2017")), QDir::cleanPath(inst.program()) + "/data/");
    QCOMPARE(text(w, "LabelUruchomiony2017"), QString());
    QVERIFY(find<QLineEdit>(w, "EditSciezkaDanychProgramu2017")->isHidden());
    QVERIFY(find<QRadioButton>(w, "RadioButtonNieRobNic")->isChecked());
    QCOMPARE(find<QLineEdit>(w, "EditFileBazaWlasnaKopiuj")->maxLength(), 255);
    QCOMPARE(find<QLineEdit>(w, "EditFileBazaWlasnaPodlacz")->placeholderText(), QStringLiteral("Nie moge odczytać"));
    QCOMPARE(find<QPushButton>(w, "ButtonDzialaj")->text(), QStringLiteral("Działaj"));

    // Option 4: nothing but the word.
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.ostatni(), QStringLiteral("Koniec"));
}

void TestKreator::liczbaPrzelewow_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("liczba");
    QTest::addColumn<QString>("status");
    QTest::newRow("Access of 2010") << "v2010_przDb.mdb" << "8" << "";
    QTest::newRow("engine's own file") << "sqlite" << "3" << "";
    QTest::newRow("Access without transfers") << "empty_not_przdb.mdb" << "" << "Nie udało sie przeprowadzić połączenia";
    QTest::newRow("not a database") << "text" << "" << "Nie udało sie przeprowadzić połączenia";
    QTest::newRow("damaged Access of 2010") << "damaged" << "9995 z 10\u00a0000"
                                            << "Plik bazy danych wersji 2010 jest uszkodzony - części przelewów nie da "
                                               "się odczytać";
}

void TestKreator::liczbaPrzelewow()
{
    QFETCH(QString, plik);
    QFETCH(QString, liczba);
    QFETCH(QString, status);
    Instalacja inst;
    QFile::remove(inst.baza2010());
    if (plik == u"sqlite") {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v2017"));
            db.setDatabaseName(inst.baza2010());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE kartoteka (nr_id INTEGER)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO kartoteka VALUES (1), (2), (3)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("v2017"));
    } else if (plik == u"text") {
        QVERIFY(writeBytes(inst.baza2010(), "nie baza"));
    } else if (plik == u"damaged") {
        // Page 465 of the large 2010 file holds 5 of its 10 000 transfers.
        QByteArray b = bytes(fixture(QStringLiteral("v2010_large_przDb.mdb")));
        QVERIFY(writeBytes(inst.baza2010(), b.replace(465 * 4096, 4096, QByteArray(4096, '\0'))));
    } else {
        QVERIFY(writeBytes(inst.baza2010(), bytes(fixture(plik))));
    }
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    QCOMPARE(text(w, "EditStatusIstnieje"), QStringLiteral("TAK"));
    QCOMPARE(text(w, "EditLiczbaRekordow"), liczba);
    QCOMPARE(text(w, "LabelStatusPolaczenia"), status);
}

void TestKreator::missing2010AndMissing2017Folder()
{
    Instalacja inst;
    QFile::remove(inst.baza2010());
    QDir(inst.program()).rmdir(QStringLiteral("data"));
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    QCOMPARE(text(w, "EditStatusIstnieje"), QStringLiteral("NIE"));
    QCOMPARE(find<QLineEdit>(w, "EditStatusIstnieje")->palette().color(QPalette::Base), QColor(Qt::red));
    QCOMPARE(text(w, "EditSciezka2017"), QStringLiteral("Katalog bazy danych wersji 2017 nie istnieje - zainstaluj program"));
    QCOMPARE(find<QLineEdit>(w, "EditSciezka2017")->palette().color(QPalette::Text), QColor(Qt::red));
    wybierz(w, 2);
    find<QLineEdit>(w, "EditFileBazaWlasnaKopiuj")->setText(fixture(QStringLiteral("v2010_przDb.mdb")));
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.komunikaty.size(), 1);
    QCOMPARE(u.komunikaty.first().tytul, Naglowek);
    QCOMPARE(u.komunikaty.first().tekst, QStringLiteral("Brak katalogu docelowego"));
}

void TestKreator::checks_data()
{
    QTest::addColumn<int>("opcja");
    QTest::addColumn<QString>("blokada2010"); // "", "live", "stale"
    QTest::addColumn<bool>("blankor2017");     // Blankor holds the 2017 database open
    QTest::addColumn<QString>("plik");         // the option's file edit
    QTest::addColumn<bool>("ini");
    QTest::addColumn<QStringList>("bledy");

    const QString run2010 = QStringLiteral("Program Blankor 2010 jest uruchomiony");
    const QString run2017 = QStringLiteral("Program Blankor 2017 jest uruchomiony");
    QTest::newRow("1: 2010 runs, once") << 1 << "live" << false << "" << false << QStringList{run2010};
    QTest::newRow("1: stale 2010 lock does not count") << 1 << "stale" << false << "" << false << QStringList{};
    QTest::newRow("1: 2017 runs") << 1 << "" << true << "" << false << QStringList{run2017};
    QTest::newRow("2: no source") << 2 << "" << false << "" << false << QStringList{"Brak pliku źródłowego"};
    QTest::newRow("2: 2017 runs") << 2 << "" << true << "2010/data/przDb.mdb" << false << QStringList{run2017};
    QTest::newRow("3: no settings, no file, wrong name")
        << 3 << "" << false << "program/data/baza.mdb" << false
        << QStringList{"Brak pliku konfiguracji 2017", "Brak pliku bazy danych", "Wskazany plik jest nieprawidłowy"};
    QTest::newRow("3: name in any letter case") << 3 << "" << false << "2010/data/PRZDB.MDB" << true << QStringList{};
    QTest::newRow("3: other name") << 3 << "" << false << "2010/data/kopia.mdb" << true
                                   << QStringList{"Wskazany plik jest nieprawidłowy"};
    QTest::newRow("4: nothing to check") << 4 << "live" << true << "" << false << QStringList{};
}

void TestKreator::checks()
{
    QFETCH(int, opcja);
    QFETCH(QString, blokada2010);
    QFETCH(bool, blankor2017);
    QFETCH(QString, plik);
    QFETCH(bool, ini);
    QFETCH(QStringList, bledy);

    Instalacja inst;
    LockFile lock2010(inst.baza2010());
    LockFile lock2017(inst.baza2017());
    if (blokada2010 == u"live")
        QVERIFY(lock2010.acquire());
    else if (blokada2010 == u"stale")
        zostawMartwaBlokade(inst.baza2010());
    if (blankor2017)
        QVERIFY(lock2017.acquire());
    if (ini)
        QVERIFY(zapisz_ini_plik(inst.ini(), QStringLiteral("program"), QStringLiteral("jet"), QStringLiteral("0")));
    if (plik.startsWith(u"2010/data/") && plik != u"2010/data/przDb.mdb")
        QVERIFY(writeBytes(inst.root.filePath(plik), "x"));

    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    QCOMPARE(text(w, "EditCzyJestUruchomiony2013"), blokada2010 == u"live" ? QStringLiteral("TAK") : QStringLiteral("NIE"));
    if (blankor2017)
        QVERIFY(!text(w, "LabelUruchomiony2017").isEmpty());
    wybierz(w, opcja);
    if (!plik.isEmpty())
        find<QLineEdit>(w, opcja == 2 ? "EditFileBazaWlasnaKopiuj" : "EditFileBazaWlasnaPodlacz")
            ->setText(inst.root.filePath(plik));
    QCOMPARE(w.sprawdz(), bledy);
    if (!bledy.isEmpty()) {
        const QByteArray przed = bytes(inst.baza2017());
        find<QPushButton>(w, "ButtonDzialaj")->click();
        QCOMPARE(u.komunikaty.size(), 1);
        QCOMPARE(u.komunikaty.first().tytul, Naglowek);
        QCOMPARE(u.komunikaty.first().tekst, bledy.join(u'\n'));
        QCOMPARE(bytes(inst.baza2017()), przed);
    }
}

void TestKreator::option2NoticesRunning2010OnlyAfterRefresh()
{
    Instalacja inst;
    LockFile lock2010(inst.baza2010());
    QVERIFY(lock2010.acquire());
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    // The label is cleared once the window has opened: option 2 does not see the running program.
    QCOMPARE(text(w, "LabelBlankor2010Wlaczony"), QString());
    wybierz(w, 2);
    find<QLineEdit>(w, "EditFileBazaWlasnaKopiuj")->setText(QDir::toNativeSeparators(inst.baza2010()));
    QCOMPARE(w.sprawdz(), QStringList());
    find<QPushButton>(w, "Button2")->click();
    QCOMPARE(text(w, "LabelBlankor2010Wlaczony"), QStringLiteral("Wyłącz program Blankor 2010"));
    QCOMPARE(w.sprawdz(), QStringList{QStringLiteral("Program Blankor 2010 jest uruchomiony")});
}

void TestKreator::copyReplacesTheFileBlankorOpens_data()
{
    QTest::addColumn<QString>("sciezkaBazy"); // sciezka_bazy in ust_przelew.ini; "" none
    QTest::addColumn<QString>("cel");         // the file Blankor opens, under the root
    QTest::newRow("default data/przDB.mdb") << "" << "program/data/przDB.mdb";
    QTest::newRow("relative path set") << "data/Firma.mdb" << "program/data/Firma.mdb";
}

void TestKreator::copyReplacesTheFileBlankorOpens()
{
    QFETCH(QString, sciezkaBazy);
    QFETCH(QString, cel);
    Instalacja inst;
    if (!sciezkaBazy.isEmpty())
        QVERIFY(zapisz_ini_plik(inst.ini(), QStringLiteral("program"), QStringLiteral("sciezka_bazy"), sciezkaBazy));
    // A database without transfers, contractors or own companies is replaced without a question.
    baza2017(inst.root.filePath(cel), 0, 0, 0);

    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    wybierz(w, 1);
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QVERIFY(u.pytania.isEmpty());
    QCOMPARE(u.ostatni(), QStringLiteral("Plik został skopiowany"));
    QCOMPARE(bytes(inst.root.filePath(cel)), bytes(fixture(QStringLiteral("v2010_przDb.mdb"))));
    // Only that file: no lower-case twin, nothing temporary left.
    QCOMPARE(QDir(inst.program() + "/data").entryList(QDir::Files), QStringList{QFileInfo(cel).fileName()});
}

void TestKreator::copyOverADatabaseWithDataAsksAndKeepsIt_data()
{
    QTest::addColumn<QString>("baza"); // what the file Blankor opens holds
    QTest::newRow("transfers") << "przelewy";
    QTest::newRow("a contractor") << "kontrahent";
    QTest::newRow("an own company") << "firma";
    QTest::newRow("Access file of 2010") << "access";
    QTest::newRow("not readable") << "tekst";
}

// Asked before anything is done: No leaves the file as it was and makes no copy; Yes keeps the
// old file beside the new one under a dated name, and the final message names it.
void TestKreator::copyOverADatabaseWithDataAsksAndKeepsIt()
{
    QFETCH(QString, baza);
    Instalacja inst;
    if (baza == u"access")
        QVERIFY(writeBytes(inst.baza2017(), bytes(fixture(QStringLiteral("v2010_przDb.mdb")))));
    else if (baza == u"tekst")
        QVERIFY(writeBytes(inst.baza2017(), "nie baza"));
    else
        baza2017(inst.baza2017(), baza == u"przelewy" ? 2 : 0, baza == u"kontrahent" ? 1 : 0, baza == u"firma" ? 1 : 0);
    const QByteArray stara = bytes(inst.baza2017());
    const QDir data(inst.program() + "/data");

    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    wybierz(w, 1);
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.pytania.size(), 1);
    QVERIFY2(u.pytania.first().contains(QDir::toNativeSeparators(inst.baza2017())), qPrintable(u.pytania.first()));
    QVERIFY(u.komunikaty.isEmpty());
    QCOMPARE(bytes(inst.baza2017()), stara);
    QCOMPARE(data.entryList(QDir::Files), QStringList{QStringLiteral("przDB.mdb")});

    u.tak = true;
    const QString przed = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    find<QPushButton>(w, "ButtonDzialaj")->click();
    const QString po = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    QCOMPARE(u.pytania.size(), 2);
    QCOMPARE(bytes(inst.baza2017()), bytes(fixture(QStringLiteral("v2010_przDb.mdb"))));
    const QStringList kopie = data.entryList({QStringLiteral("przDB_*.mdb.bak")}, QDir::Files);
    QCOMPARE(kopie.size(), 1);
    QVERIFY2(kopie.first() == "przDB_" + przed + ".mdb.bak" || kopie.first() == "przDB_" + po + ".mdb.bak",
             qPrintable(kopie.first()));
    QCOMPARE(bytes(data.filePath(kopie.first())), stara);
    QCOMPARE(data.entryList(QDir::Files).size(), 2);
    QCOMPARE(u.komunikaty.size(), 1);
    QCOMPARE(u.komunikaty.first().rodzaj, UslugiKreatora::Rodzaj::Informacja);
    QVERIFY2(u.ostatni().contains(QDir::toNativeSeparators(data.filePath(kopie.first()))), qPrintable(u.ostatni()));
}

void TestKreator::copyNameNeverTakesAnExistingFile()
{
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("przDB.mdb"));
    const QDateTime kiedy(QDate(2026, 12, 13), QTime(12, 30, 59));
    QCOMPARE(nazwa_kopii_zapasowej(baza, kiedy), dir.filePath(QStringLiteral("przDB_2026-12-13_1230.mdb.bak")));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("przDB_2026-12-13_1230.mdb.bak")), "1"));
    QCOMPARE(nazwa_kopii_zapasowej(baza, kiedy), dir.filePath(QStringLiteral("przDB_2026-12-13_1230_2.mdb.bak")));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("przDB_2026-12-13_1230_2.mdb.bak")), "2"));
    QCOMPARE(nazwa_kopii_zapasowej(baza, kiedy), dir.filePath(QStringLiteral("przDB_2026-12-13_1230_3.mdb.bak")));
}

void TestKreator::copyRefusedWhileBlankorRunsStaleLockAllowed()
{
    Instalacja inst;
    baza2017(inst.baza2017(), 0, 0, 0);
    const QByteArray pusta = bytes(inst.baza2017());
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    wybierz(w, 1);
    {
        LockFile blankor(inst.baza2017());
        QVERIFY(blankor.acquire());
        find<QPushButton>(w, "ButtonDzialaj")->click();
        QCOMPARE(u.ostatni(), QStringLiteral("Program Blankor 2017 jest uruchomiony"));
        QCOMPARE(bytes(inst.baza2017()), pusta);
    }
    // A lock left by a crash of Blankor does not block the copy.
    zostawMartwaBlokade(inst.baza2017());
    QCOMPARE(LockFile::state(inst.baza2017()), LockFile::State::Stale);
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.ostatni(), QStringLiteral("Plik został skopiowany"));
    QCOMPARE(bytes(inst.baza2017()), bytes(fixture(QStringLiteral("v2010_przDb.mdb"))));
}

void TestKreator::failedCopyIsReportedAndLeavesTarget()
{
    Instalacja inst;
    // A folder where the database should be: the copy cannot replace it.
    QVERIFY(QDir().mkpath(inst.baza2017()));
    QVERIFY(writeBytes(inst.baza2017() + "/plik", "x"));
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    wybierz(w, 1);
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.komunikaty.size(), 1);
    QCOMPARE(u.komunikaty.first().rodzaj, UslugiKreatora::Rodzaj::Blad);
    QVERIFY2(u.ostatni().startsWith(QStringLiteral("Nie udało się skopiować pliku")), qPrintable(u.ostatni()));
    QCOMPARE(bytes(inst.baza2017() + "/plik"), QByteArray("x"));
    QCOMPARE(QDir(inst.program() + "/data").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("przDB.mdb")});

    // The function itself: the old file stays whole when the source cannot be read.
    QVERIFY(writeBytes(inst.root.filePath("cel.mdb"), "stary"));
    QString blad;
    QVERIFY(!kopiuj_plik_atomowo(inst.root.filePath("nie_ma.mdb"), inst.root.filePath("cel.mdb"), &blad));
    QVERIFY(!blad.isEmpty());
    QCOMPARE(bytes(inst.root.filePath("cel.mdb")), QByteArray("stary"));
}

void TestKreator::option3PointsBlankorAtTheFile()
{
    Instalacja inst;
    QVERIFY(zapisz_ini_plik(inst.ini(), QStringLiteral("opcje_wydrukow"), QStringLiteral("x"), QStringLiteral("1")));
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    wybierz(w, 3);
    find<QLineEdit>(w, "EditFileBazaWlasnaPodlacz")->setText(QStringLiteral("  ") + inst.baza2010() + QStringLiteral("  "));
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.ostatni(), QStringLiteral("Zmieniono konfigurację"));
    QCOMPARE(czytaj_ini_plik(inst.ini(), QStringLiteral("program"), QStringLiteral("sciezka_bazy")), inst.baza2010());
    QCOMPARE(czytaj_ini_plik(inst.ini(), QStringLiteral("opcje_wydrukow"), QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(bytes(inst.baza2010()), bytes(fixture(QStringLiteral("v2010_przDb.mdb"))));

    // Blankor now opens the 2010 file itself: option 1 has nothing to copy and leaves it alone.
    find<QPushButton>(w, "Button2")->click();
    QCOMPARE(QDir::fromNativeSeparators(text(w, "EditSciezka2017")), QDir::cleanPath(inst.root.filePath("2010/data")) + u'/');
    wybierz(w, 1);
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.ostatni(), QStringLiteral("Nieprawidłowy plik źródłowy"));
    QCOMPARE(bytes(inst.baza2010()), bytes(fixture(QStringLiteral("v2010_przDb.mdb"))));
}

// Blankor set to a PostgreSQL database: no lock file tells whether it runs, and the wizard says
// so instead of checking; nothing is copied (options 1 and 2 are refused), and a password in the
// address is not shown.
void TestKreator::databaseOnAServer()
{
    Instalacja inst;
    const QString adres = QStringLiteral("postgresql://biuro:tajne@serwer.lan:5432/blankor");
    QVERIFY(zapisz_ini_plik(inst.ini(), QStringLiteral("program"), QStringLiteral("sciezka_bazy"), adres));
    // A running Blankor of the file beside it would block a copy into a file; not here.
    LockFile plik(inst.baza2017());
    QVERIFY(plik.acquire());
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    QCOMPARE(text(w, "EditSciezka2017"), QStringLiteral("postgresql://biuro@serwer.lan:5432/blankor"));
    QCOMPARE(text(w, "LabelUruchomiony2017"),
             QStringLiteral("Baza danych wersji 2017 jest na serwerze - sprawdzenie, czy program Blankor 2017 jest "
                            "uruchomiony, jej nie dotyczy"));
    const QString naSerwerze = QStringLiteral("Baza danych wersji 2017 jest na serwerze - kreator nie kopiuje do niej pliku bazy 2010");
    wybierz(w, 2);
    find<QLineEdit>(w, "EditFileBazaWlasnaKopiuj")->setText(inst.baza2010());
    QCOMPARE(w.sprawdz(), QStringList{naSerwerze});
    wybierz(w, 1);
    QCOMPARE(w.sprawdz(), QStringList{naSerwerze});
    find<QPushButton>(w, "ButtonDzialaj")->click();
    QCOMPARE(u.komunikaty.size(), 1);
    QCOMPARE(u.komunikaty.first().tekst, naSerwerze);
    QCOMPARE(QDir(inst.program() + "/data").entryList(QDir::Files), QStringList{QStringLiteral("przDB.ldb")});
    QCOMPARE(czytaj_ini_plik(inst.ini(), QStringLiteral("program"), QStringLiteral("sciezka_bazy")), adres);
    // The 2010 side is a file as before: its running program is still noticed.
    LockFile lock2010(inst.baza2010());
    QVERIFY(lock2010.acquire());
    find<QPushButton>(w, "Button2")->click();
    QCOMPARE(w.sprawdz(), (QStringList{naSerwerze, QStringLiteral("Program Blankor 2010 jest uruchomiony")}));
}

void TestKreator::helpAndBrowse()
{
    Instalacja inst;
    Uslugi u;
    TKreatorMainForm w(inst.program(), &u);
    find<QPushButton>(w, "Button5")->click();
    QCOMPARE(u.otwarte, QStringList{QDir(inst.program()).filePath("pomoc/przeniesienie-danych.html")});
    // The page ships with the program.
    QVERIFY(QFileInfo::exists(QStringLiteral(BLANKOR_SOURCE_DIR "/resources/pomoc/przeniesienie-danych.html")));

    u.wybor = inst.baza2010();
    find<QToolButton>(w, "EditFileBazaWlasnaKopiujPrzegladaj")->click();
    QCOMPARE(QDir::fromNativeSeparators(text(w, "EditFileBazaWlasnaKopiuj")), inst.baza2010());
    QVERIFY(u.filtry.first().contains(QStringLiteral("przDb.mdb")));
    u.wybor.clear(); // cancelled: the text stays
    find<QToolButton>(w, "EditFileBazaWlasnaKopiujPrzegladaj")->click();
    QCOMPARE(QDir::fromNativeSeparators(text(w, "EditFileBazaWlasnaKopiuj")), inst.baza2010());

    find<QPushButton>(w, "Button1")->click();
    QVERIFY(!w.isVisible());
}

BLANKOR_TEST_MAIN(TestKreator)
#include "tst_kreator.moc"
