// The database location window: what it shows, the file chooser, the restart reminder before
// the path is stored trimmed, and a write that fails saying so instead of closing; checking a
// file or a server address, and a typed password never stored.
#include "testsupport.h"

#include "bazatestowa.h"
#include "blankorcli.h"

#include "domain/adresserwera.h"
#include "domain/inifile.h"
#include "shell/frmarchiwum.h"
#include "shell/frmbazadanych.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/sprawdzeniebazy.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kPrzypomnienie =
    QStringLiteral("Jeśli zmieniłeś ustawienia bazy danych pamiętaj aby zrestartować program");

QString sciezka(const ProgramFolder& f)
{
    return czytaj_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                      QStringLiteral("<brak>"));
}

QLineEdit* edit1(QWidget& w)
{
    return w.findChild<QLineEdit*>(QStringLiteral("Edit1"));
}

void klik(QWidget& w, const char* name)
{
    w.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Everything the program logs (qWarning and the like) while it lives.
class Dziennik {
public:
    Dziennik() { s_poprzedni = qInstallMessageHandler(&Dziennik::zapisz); }
    ~Dziennik()
    {
        qInstallMessageHandler(s_poprzedni);
        s_linie.clear();
    }
    QString tekst() const { return s_linie.join(u'\n'); }

private:
    static void zapisz(QtMsgType typ, const QMessageLogContext& kontekst, const QString& linia)
    {
        s_linie << linia;
        if (s_poprzedni)
            s_poprzedni(typ, kontekst, linia);
    }
    static inline QtMessageHandler s_poprzedni = nullptr;
    static inline QStringList s_linie;
};

// Environment variables set for one case and put back after it.
class Srodowisko {
public:
    void ustaw(const char* nazwa, const QByteArray& wartosc)
    {
        m_dawne.append({nazwa, qEnvironmentVariableIsSet(nazwa) ? std::optional(qgetenv(nazwa)) : std::nullopt});
        qputenv(nazwa, wartosc);
    }
    ~Srodowisko()
    {
        for (const auto& [nazwa, wartosc] : m_dawne) {
            if (wartosc)
                qputenv(nazwa, *wartosc);
            else
                qunsetenv(nazwa);
        }
    }

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> m_dawne;
};

QByteArray zawartosc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestBazaDanych : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileDialogService::reset(); }
    void pokazujeSciezke();
    void wyborPliku();
    void zapisPrzycietej();
    void wyjdzNieZapisuje();
    void nieudanyZapis();
    void sprawdzeniePliku_data();
    void sprawdzeniePliku();
    void sprawdzenieSerwera();
    void hasloNieZapisywane();
    void hasloNigdzie_data();
    void hasloNigdzie();
    void przeniesienieNaSerwer();
};

void TestBazaDanych::pokazujeSciezke()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    {
        TfrmBazaDanych okno(f);
        QCOMPARE(okno.windowTitle(), QStringLiteral("Baza danych"));
        QCOMPARE(okno.findChild<QTabWidget*>()->tabText(0), QStringLiteral("Konfiguracja Bazy"));
        QCOMPARE(okno.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Ścieżka do bazy"));
        QCOMPARE(okno.findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("......"));
        QCOMPARE(edit1(okno)->text(), f.defaultDatabasePath());
    }
    QVERIFY(zapisz_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                       QStringLiteral("/srv/biuro/przDB.mdb")));
    TfrmBazaDanych okno(f);
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/srv/biuro/przDB.mdb"));
}

void TestBazaDanych::wyborPliku()
{
    TestProgramFolder tpf;
    TfrmBazaDanych okno{ProgramFolder(tpf.root())};
    okno.show();
    FileDialogService::setNextFileName(QStringLiteral("/mnt/kopia/baza.mdb"));
    klik(okno, "Button1");
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/mnt/kopia/baza.mdb"));
    // Cancelled: the text stays.
    FileDialogService::setNextFileName(QString());
    klik(okno, "Button1");
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/mnt/kopia/baza.mdb"));
}

void TestBazaDanych::zapisPrzycietej()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    RecordingMessageService messages;
    TfrmBazaDanych okno(f);
    okno.show();
    edit1(okno)->setText(QStringLiteral("  /srv/biuro/przDB.mdb \t"));
    // Esc is a label only.
    QTest::keyClick(edit1(okno), Qt::Key_Escape);
    QVERIFY(okno.isVisible());
    klik(okno, "save_btn");
    QCOMPARE(messages.texts(), QStringList{kPrzypomnienie});
    QVERIFY(!okno.isVisible());
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    QCOMPARE(sciezka(f), QStringLiteral("/srv/biuro/przDB.mdb"));
}

void TestBazaDanych::wyjdzNieZapisuje()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    RecordingMessageService messages;
    TfrmBazaDanych okno(f);
    okno.show();
    edit1(okno)->setText(QStringLiteral("/inna.mdb"));
    klik(okno, "esc_btn");
    QVERIFY(!okno.isVisible());
    QCOMPARE(sciezka(f), QStringLiteral("<brak>"));
    QVERIFY(messages.texts().isEmpty());
}

void TestBazaDanych::nieudanyZapis()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    // A folder where the settings file should be: it cannot be written, whoever runs the test.
    QVERIFY(QDir(tpf.root()).mkdir(QStringLiteral("ust_przelew.ini")));
    RecordingMessageService messages;
    TfrmBazaDanych okno(f);
    okno.show();
    edit1(okno)->setText(QStringLiteral("/srv/nowa.mdb"));
    klik(okno, "save_btn");
    QCOMPARE(messages.entries().size(), 2);
    QCOMPARE(messages.entries()[0].text, kPrzypomnienie);
    QCOMPARE(messages.entries()[1].kind, MessageKind::Error);
    QVERIFY(messages.entries()[1].text.startsWith(QStringLiteral("Nie można zapisać ścieżki do bazy")));
    QVERIFY(okno.isVisible());
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/srv/nowa.mdb"));
}

void TestBazaDanych::sprawdzeniePliku_data()
{
    QTest::addColumn<QString>("rodzaj"); // what the file is
    QTest::addColumn<bool>("ostrzezenie");
    QTest::addColumn<QString>("komunikat"); // %1: the file's path
    QTest::newRow("the program's") << "baza" << false << "Plik jest bazą danych programu (wersja 50).";
    QTest::newRow("missing") << "brak" << true << "Nie ma pliku %1.";
    QTest::newRow("foreign") << "tekst" << true << "Plik %1 nie jest bazą danych programu.";
}

// "Sprawdź połączenie" on a file: opened read-only, answered by the version row.
void TestBazaDanych::sprawdzeniePliku()
{
    QFETCH(QString, rodzaj);
    QFETCH(bool, ostrzezenie);
    QFETCH(QString, komunikat);
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    const QString plik = tpf.path("inna.mdb");
    if (rodzaj == u"baza")
        QVERIFY(kopiuj_pusty_plik_bazy(plik));
    if (rodzaj == u"tekst") {
        QFile t(plik);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("nie baza");
    }
    RecordingMessageService msg;
    TfrmBazaDanych okno(f);
    edit1(okno)->setText(plik);
    klik(okno, "btnSprawdz");
    QCOMPARE(msg.texts(), QStringList{komunikat.contains(u'%') ? komunikat.arg(plik) : komunikat});
    QCOMPARE(msg.entries().first().kind, ostrzezenie ? MessageKind::Warning : MessageKind::Information);
}

// On the server: an empty database is said to be made the program's on the first connection,
// which then makes it so; a server that does not answer says why.
void TestBazaDanych::sprawdzenieSerwera()
{
    if (!test_na_serwerze())
        QSKIP("needs the test server (pg/ run)");
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    QVERIFY(przygotuj_baze_testowa(f));
    const QString adres = TGlAdoCn_mod::plik_bazy(f);
    QCOMPARE(sprawdz_baze(adres).rodzaj, StanBazy::Rodzaj::Pusta);
    {
        RecordingReporter rep;
        TGlAdoCn_mod cn(f, &rep);
        QVERIFY(cn.jest_polaczenie());
        QVERIFY(cn.jest_serwer());
    }
    const StanBazy s = sprawdz_baze(adres);
    QCOMPARE(s.rodzaj, StanBazy::Rodzaj::Blankora);
    QCOMPARE(s.opis, QStringLiteral("Serwer odpowiada. Baza danych jest bazą programu (wersja 50)."));
    usun_baze_testowa(f);

    const StanBazy brak = sprawdz_baze(QStringLiteral("postgresql://blankor@127.0.0.1:1/nic"));
    QCOMPARE(brak.rodzaj, StanBazy::Rodzaj::Niedostepna);
    QVERIFY2(brak.opis.startsWith(QStringLiteral("Nie można połączyć się z serwerem: ")), qPrintable(brak.opis));
}

// A password typed into the address serves the run and is never written to the settings.
void TestBazaDanych::hasloNieZapisywane()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    RecordingMessageService msg;
    TfrmBazaDanych okno(f);
    edit1(okno)->setText(QStringLiteral(" postgresql://ksiegowa:tajne@serwer:5432/blankor "));
    klik(okno, "save_btn");
    QCOMPARE(sciezka(f), QStringLiteral("postgresql://ksiegowa@serwer:5432/blankor"));
    QFile ini(f.path(QStringLiteral("ust_przelew.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(!ini.readAll().contains("tajne"));
    QCOMPARE(TGlAdoCn_mod::haslo_serwera(QStringLiteral("postgresql://ksiegowa@serwer:5432/blankor")), QStringLiteral("tajne"));
}

// A password typed into the address, whatever its characters, never reaches the settings file,
// a message, the log, the command line of copy-db's output or of pg_dump (only its environment):
// typed into the window, found in the settings by the next start (as an earlier version saved
// it), given to blankor-cli, and - on the test server - used by the run and by the archive.
void TestBazaDanych::hasloNigdzie_data()
{
    QTest::addColumn<QString>("adres");     // %1: the password as typed
    QTest::addColumn<QString>("haslo");
    QTest::addColumn<QString>("odczytane"); // the password the server gets
    QTest::addColumn<QString>("znacznik");  // a part of it that must show nowhere
    QTest::addColumn<QString>("zapisany");  // what the window saves; empty: refused
    const QString zwykly = QStringLiteral("postgresql://kasia:%1@127.0.0.1:1/blk");
    const QString czysty = QStringLiteral("postgresql://kasia@127.0.0.1:1/blk");
    QTest::newRow("#") << zwykly << "Tajne#Haslo-4821" << "Tajne#Haslo-4821" << "Tajne" << czysty;
    QTest::newRow("? = &") << zwykly << "Tj9?x=1&y" << "Tj9?x=1&y" << "Tj9" << czysty;
    QTest::newRow("/ and ..") << zwykly << "Tj9/../blk" << "Tj9/../blk" << "Tj9" << czysty;
    QTest::newRow("@ twice") << zwykly << "Tj9@obcy@x" << "Tj9@obcy@x" << "Tj9" << czysty;
    QTest::newRow("% not an escape") << zwykly << "Tj9%zz 50%" << "Tj9%zz 50%" << "Tj9" << czysty;
    QTest::newRow("% escape") << zwykly << "Tj9%3Ax" << "Tj9:x" << "Tj9" << czysty;
    QTest::newRow(":") << zwykly << "Tj9:a:b" << "Tj9:a:b" << "Tj9" << czysty;
    QTest::newRow("spaces") << zwykly << "Tj9 ze spacją" << "Tj9 ze spacją" << "Tj9" << czysty;
    QTest::newRow("IPv6 host") << "postgresql://kasia:%1@[::1]:1/blk" << "Tj9#v6" << "Tj9#v6" << "Tj9"
                               << "postgresql://kasia@[::1]:1/blk";
    QTest::newRow("no user") << "postgresql://:%1@127.0.0.1:1/blk" << "Tj9#x" << "Tj9#x" << "Tj9"
                             << "postgresql://127.0.0.1:1/blk";
    QTest::newRow("password keyword") << "postgresql://kasia@127.0.0.1:1/blk?password=%1" << "Tj9#kw" << QString() << "Tj9"
                                      << QString();
    QTest::newRow("address that cannot be read") << "postgresql://kasia:%1@127.0.0.1:x/blk" << "Tj9#zly" << QString() << "Tj9"
                                                 << QString();
}

void TestBazaDanych::hasloNigdzie()
{
    QFETCH(QString, adres);
    QFETCH(QString, haslo);
    QFETCH(QString, odczytane);
    QFETCH(QString, znacznik);
    QFETCH(QString, zapisany);
    const QString wpisany = QString(adres).replace(QStringLiteral("%1"), haslo);
    const QString ini = QStringLiteral("ust_przelew.ini");
#define NIGDZIE(gdzie, tekst)                                                                        \
    do {                                                                                             \
        const QString t_ = (tekst);                                                                  \
        QVERIFY2(!t_.contains(znacznik), qPrintable(QStringLiteral(gdzie " shows the password: ") + t_)); \
    } while (false)

    // The window: saved without it (or refused), kept in memory for the run.
    {
        TestProgramFolder tpf;
        ProgramFolder f(tpf.root());
        RecordingMessageService msg;
        Dziennik log;
        TfrmBazaDanych okno(f);
        edit1(okno)->setText(wpisany);
        klik(okno, "save_btn");
        QCOMPARE(sciezka(f), zapisany.isEmpty() ? QStringLiteral("<brak>") : zapisany);
        NIGDZIE("the settings file", QString::fromUtf8(zawartosc(f.path(ini))));
        NIGDZIE("a message", msg.texts().join(u'\n'));
        NIGDZIE("the log", log.tekst());
        if (!zapisany.isEmpty()) {
            QCOMPARE(edit1(okno)->text(), zapisany);
            QCOMPARE(TGlAdoCn_mod::haslo_serwera(zapisany), odczytane);
        }
    }

    // The next start, the password in the settings: it fails (nothing listens there) without
    // showing or logging it, and takes it out of the file.
    {
        TestProgramFolder tpf;
        ProgramFolder f(tpf.root());
        QVERIFY(zapisz_ini(f, ini, QStringLiteral("program"), QStringLiteral("sciezka_bazy"), wpisany));
        Dziennik log;
        RecordingReporter rep;
        TGlAdoCn_mod cn(f, &rep);
        QVERIFY(!cn.jest_polaczenie());
        QCOMPARE(rep.connectionMessages.size(), 1);
        NIGDZIE("the start's message", rep.connectionMessages.join(u'\n'));
        NIGDZIE("the log", log.tekst());
        NIGDZIE("the connection string", cn.get_string_polaczenia() + cn.sciezka_bazy());
        NIGDZIE("the settings file after the start", QString::fromUtf8(zawartosc(f.path(ini))));
    }

    // blankor-cli copy-db: refused, the address not repeated with it.
    {
        TestProgramFolder tpf;
        QVERIFY(kopiuj_pusty_plik_bazy(ProgramFolder(tpf.root()).defaultDatabasePath()));
        const Wynik w = cli({QStringLiteral("copy-db"), QStringLiteral("--katalog"), tpf.root(), QStringLiteral("--to"), wpisany});
        QVERIFY2(w.kod == 2, qPrintable(QString::number(w.kod) + w.bledy));
        NIGDZIE("copy-db's output", w.wyjscie + w.bledy);
    }

    // On the test server (which lets every role in without a password): the run uses it, the
    // archive hands it to pg_dump in the environment only.
    if (!test_na_serwerze() || odczytane.isEmpty() || !adres.startsWith(QStringLiteral("postgresql://kasia:")))
        return;
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    QVERIFY(przygotuj_baze_testowa(f));
    const QString czysty = TGlAdoCn_mod::plik_bazy(f);
    const QString uzytkownik = AdresSerwera::odczytaj(czysty).uzytkownik;
    QString zHaslem = czysty;
    zHaslem.replace(QStringLiteral("postgresql://%1@").arg(uzytkownik), QStringLiteral("postgresql://%1:%2@").arg(uzytkownik, haslo));
    QVERIFY(zHaslem != czysty);
    QVERIFY(zapisz_ini(f, ini, QStringLiteral("program"), QStringLiteral("sciezka_bazy"), zHaslem));

    QTemporaryDir bin;
    QFile skrypt(bin.filePath(QStringLiteral("pg_dump")));
    QVERIFY(skrypt.open(QIODevice::WriteOnly));
    skrypt.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$BLANKOR_TEST_ARGUMENTY\"\n"
                 "printf '%s' \"$PGPASSWORD\" > \"$BLANKOR_TEST_HASLO\"\nexit 1\n");
    skrypt.close();
    QVERIFY(skrypt.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Srodowisko env;
    env.ustaw("PATH", QFile::encodeName(bin.path()) + ':' + qgetenv("PATH"));
    env.ustaw("BLANKOR_TEST_ARGUMENTY", QFile::encodeName(bin.filePath(QStringLiteral("argumenty"))));
    env.ustaw("BLANKOR_TEST_HASLO", QFile::encodeName(bin.filePath(QStringLiteral("haslo"))));
    {
        Dziennik log;
        RecordingReporter rep;
        TGlAdoCn_mod cn(f, &rep);
        QVERIFY2(cn.jest_polaczenie(), qPrintable(rep.connectionMessages.join(u'\n')));
        QCOMPARE(cn.sciezka_bazy(), czysty);
        NIGDZIE("the settings file after the start", QString::fromUtf8(zawartosc(f.path(ini))));
        RecordingMessageService msg;
        TfrmArchiwum okno(f, cn);
        okno.set_opoznienie(0);
        klik(okno, "archiwizuj_btn");
        const QString argumenty = QString::fromUtf8(zawartosc(bin.filePath(QStringLiteral("argumenty"))));
        QVERIFY2(argumenty.contains(QStringLiteral("--dbname=") + czysty + u'\n'), qPrintable(argumenty));
        NIGDZIE("pg_dump's command line", argumenty);
        QCOMPARE(QString::fromUtf8(zawartosc(bin.filePath(QStringLiteral("haslo")))), odczytane);
        NIGDZIE("a message", msg.texts().join(u'\n'));
        NIGDZIE("the log", log.tekst() + rep.connectionMessages.join(u'\n'));
    }
    usun_baze_testowa(f);
#undef NIGDZIE
}

// "Przenieś bazę na serwer": the program's file copied into the empty server database typed,
// the comparison shown, and the program pointed at the server when the user agrees; the file
// stays as it was.
void TestBazaDanych::przeniesienieNaSerwer()
{
    if (!test_na_serwerze())
        QSKIP("needs the test server (pg/ run)");
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    QVERIFY(kopiuj_pusty_plik_bazy(f.defaultDatabasePath()));
    {
        RecordingReporter rep;
        TGlAdoCn_mod cn(f, &rep);
        TGlAdoDs_mod ds(cn, &rep, f);
        TdataWspolne dw(ds);
        TPrzelew p;
        p.dost_nazwa = QStringLiteral("Łąka Sp. z o.o.");
        p.kwota_money = Money::fromUnits(12);
        QVERIFY(dw.save_przelew_data(p));
    }
    QFile plik(f.defaultDatabasePath());
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QByteArray przed = plik.readAll();
    plik.close();

    TestProgramFolder tpfCel;
    ProgramFolder cel(tpfCel.root());
    QVERIFY(przygotuj_baze_testowa(cel)); // an empty database on the server
    const QString adres = TGlAdoCn_mod::plik_bazy(cel);

    RecordingMessageService msg;
    msg.setDefaultAnswer(true);
    TfrmBazaDanych okno(f);
    edit1(okno)->setText(adres);
    klik(okno, "btnPrzenies");
    QCOMPARE(sciezka(f), adres);
    const QStringList teksty = msg.texts();
    QVERIFY2(teksty.size() == 3 && teksty.at(1).endsWith(QStringLiteral("Pracować na bazie na serwerze od następnego "
                                                                          "uruchomienia programu?")),
             qPrintable(teksty.join(u'|')));
    QVERIFY(plik.open(QIODevice::ReadOnly));
    QCOMPARE(plik.readAll(), przed);
    {
        RecordingReporter rep;
        TGlAdoCn_mod cn(f, &rep);
        QVERIFY(cn.jest_serwer());
        TGlAdoDs_mod ds(cn, &rep, f);
        TdataWspolne dw(ds);
        QCOMPARE(dw.get_przelew_for_id(1).dost_nazwa, QStringLiteral("Łąka Sp. z o.o."));
        QCOMPARE(dw.get_przelew_for_id(1).kwota_money, Money::fromUnits(12));
    }

    // Once more into the same database: refused, nothing asked.
    msg.clear();
    zapisz_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
               f.defaultDatabasePath());
    klik(okno, "btnPrzenies");
    QCOMPARE(msg.entries().size(), 1);
    QVERIFY(msg.lastText().startsWith(QStringLiteral("Dane można przenieść tylko do pustej bazy danych.")));
    usun_baze_testowa(cel);
}

BLANKOR_TEST_MAIN(TestBazaDanych)
#include "tst_bazadanych.moc"
