// The database location window: what it shows, the file chooser, the restart reminder before
// the path is stored trimmed, and a write that fails saying so instead of closing; checking a
// file or a server address, and a typed password never stored.
#include "testsupport.h"

#include "bazatestowa.h"

#include "domain/inifile.h"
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
    QTest::newRow("the program's") << "baza" << false << "Plik jest bazą danych programu (wersja 48).";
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
    QCOMPARE(s.opis, QStringLiteral("Serwer odpowiada. Baza danych jest bazą programu (wersja 48)."));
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
