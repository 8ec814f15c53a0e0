// blankor-cli end to end on a test program folder: export writes the bytes the window's run
// writes, and tells by its exit code when it left transfers out or had nothing to write; list
// prints the transfers of a date range; print puts each transfer of a range on its own pages;
// failures exit non-zero with a message (print settings no page can hold, a full disk named as
// such).
#include "testsupport.h"

#include "blankorcli.h"
#include "malydysk.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "export_ui/listaprofiliexportu.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/upgrade.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QDateEdit>
#include <QProcess>
#include <QPushButton>

namespace {

// Returns the file's bytes, or the text "<missing>" when it cannot be opened, so a comparison with
// expected bytes fails visibly instead of matching an empty file.
QByteArray czytaj(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds an unsaved transfer at midnight of the given day; the amount comes in grosze and is
// multiplied by 100 for Money::fromRaw, so 150000 grosze is listed as "1500,00". The tab in the
// title and the Polish letters in the names exercise the list's tab replacement and the encoders.
TPrzelew przelew(QDate data, const QString& odbiorca, qint64 grosze)
{
    TPrzelew p;
    p.data = QDateTime(data, QTime(0, 0));
    p.kwota_money = Money::fromRaw(grosze * 100);
    p.my_nazwa = QStringLiteral("Firma Żółć");
    p.my_konto = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    p.dost_nazwa = odbiorca;
    p.dost_konto = QStringLiteral("98 7654 3210 9876 5432 1098 7654");
    p.dost_adres_miejscowosc = QStringLiteral("Łódź");
    p.tytulem = QStringLiteral("Faktura\t1");
    p.waluta = QStringLiteral("PLN");
    return p;
}

// The content stream of each page of a PDF the program wrote, in page order, as written: the
// same drawing gives the same bytes.
QList<QByteArray> strony_pdf(const QByteArray& pdf)
{
    // Each "/Type /Page\n" marker starts one page; "/Type /Pages" never matches because an "s"
    // follows "Page". The page's "/Contents N" names an object, and the bytes between "stream\n"
    // and "endstream" of "N 0 obj" are taken. Example: "/Contents 12 0 R" gives the object marker
    // "\n12 0 obj\n".
    QList<QByteArray> strony;
    for (qsizetype i = pdf.indexOf("/Type /Page\n"); i >= 0; i = pdf.indexOf("/Type /Page\n", i + 1)) {
        // 10 is the length of "/Contents ", so c points at the object number.
        const qsizetype c = pdf.indexOf("/Contents ", i) + 10;
        // The leading newline stops a search for "12 0 obj" from landing inside "112 0 obj".
        const QByteArray obiekt = '\n' + pdf.mid(c, pdf.indexOf(' ', c) - c) + " 0 obj\n";
        // 7 skips "stream\n", so the content starts at its first drawing byte.
        const qsizetype od = pdf.indexOf("stream\n", pdf.indexOf(obiekt)) + 7;
        strony << pdf.mid(od, pdf.indexOf("endstream", od) - od);
    }
    return strony;
}

} // namespace

// Registers QList<int> so QTest::addColumn can take it as the page column of
// wydrukKazdegoPrzelewu_data.
Q_DECLARE_METATYPE(QList<int>)

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportJakOkno();
    void lista();
    void bledy_data();
    void bledy();
    void staraBaza();
    void wydrukPdf();
    void wydrukZusUs_data();
    void wydrukZusUs();
    void wydrukKazdegoPrzelewu_data();
    void wydrukKazdegoPrzelewu();
    void eksportPominiete_data();
    void eksportPominiete();
    void wydrukZlychUstawien_data();
    void wydrukZlychUstawien();
    void eksportNaPelnyDysk();
    void cleanupTestCase() { m.reset(); }

private:
    // Shared by every test function; tests that save their own transfers delete them again so the
    // list and export ranges see only the transfers from initTestCase.
    std::unique_ptr<ModulyTestowe> m;
    // The transfers as read back after saving, in the order saved: 0 Nowak, 1 Kowalski, 2 the
    // April one, 3 the template.
    QList<TPrzelew> zapisane;
    // Root of the test program folder, passed to every command as --katalog.
    QString katalog;
};

void TestCli::initTestCase()
{
    m = std::make_unique<ModulyTestowe>();
    katalog = m->tpf.root();
    // 2147483648 grosze is one more than the largest signed 32-bit value; exportJakOkno looks for
    // those digits in the written file and lista expects "21474836,48". The April transfer lies
    // outside the March range every test uses.
    QList<TPrzelew> lista{przelew(QDate(2017, 3, 2), QStringLiteral("Nowak"), 150000),
                          przelew(QDate(2017, 3, 1), QStringLiteral("Kowalski"), 2147483648LL),
                          przelew(QDate(2017, 4, 1), QStringLiteral("Poza zakresem"), 100)};
    TPrzelew szablon = przelew(QDate(2017, 3, 1), QStringLiteral("Szablon"), 100);
    // A template dated inside the range; lista shows it is left out of the listing.
    szablon.cykliczne = 1;
    lista << szablon;
    // save_przelew_data fills nr_id, and reading the row back gives the stored fields the CLI will
    // read, not the values built here.
    for (TPrzelew& p : lista) {
        QVERIFY(m->dw->save_przelew_data(p));
        zapisane << m->dw->get_przelew_for_id(p.nr_id);
    }
    // The first profile writes format 1, encoding 0, to the fixed name okno.txt in tmp/.
    TProfilExp prof;
    prof.prof_nazwa = QStringLiteral("Bank Śląski");
    prof.prof_katalog_out = m->tpf.path("tmp/");
    prof.prof_nazwa_stala = QStringLiteral("okno.txt");
    prof.prof_rodzaj_formatu = 1;
    prof.prof_rodzaj_kodowania = 0;
    prof.prof_maks_w_pliku = QStringLiteral("0");
    QVERIFY(m->dw->save_profil_data(prof));
    // prof_id is reset to 0 so the save adds a second profile instead of overwriting the first;
    // its format 2 is the one eksportPominiete shows leaving split payments out.
    TProfilExp bzwbk = prof;
    bzwbk.prof_id = 0;
    bzwbk.prof_nazwa = QStringLiteral("BZ WBK");
    bzwbk.prof_rodzaj_formatu = 2;
    QVERIFY(m->dw->save_profil_data(bzwbk));
}

void TestCli::exportJakOkno()
{
    // The window over the two March transfers, in date order, with a chosen date.
    {
        RecordingMessageService messages;
        ScriptedDialogRunner runner;
        TfrmListaProfiliExportu okno(m->ctx);
        okno.set_lista_przelewow({zapisane.at(1), zapisane.at(0)});
        okno.show();
        okno.findChild<QDateEdit*>(QStringLiteral("dtpData"))->setDate(QDate(2017, 3, 15));
        okno.findChild<QPushButton*>(QStringLiteral("btnEksportuj"))->click();
        QCOMPARE(messages.texts(), QStringList{"Zapisano"});
        okno.findChild<QPushButton*>(QStringLiteral("btnWyjdz"))->click();
    }
    const QByteArray zOkna = czytaj(m->tpf.path("tmp/okno.txt"));
    QVERIFY(zOkna.contains("2147483648"));

    const QString wyjscie = m->tpf.path("tmp/cli.txt");
    // The profile is named in lower case yet found, so the name match ignores case, Polish letters
    // included.
    Wynik w = cli({"export", "--katalog", katalog, "--profil", "bank śląski", "--od", "2017-03-01", "--do", "2017-03-31",
                   "--data", "2017-03-15", "--wyjscie", wyjscie});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    // On success the command prints the written path and a newline to standard output.
    QCOMPARE(w.wyjscie, wyjscie + u'\n');
    QCOMPARE(czytaj(wyjscie), zOkna);

    // Explicit numbers, in the order given; the remembered profile from ep.ini.
    w = cli({"export", "--folder", katalog, "--nr", QStringLiteral("%1,%2").arg(zapisane.at(1).nr_id).arg(zapisane.at(0).nr_id),
             "--data", "2017-03-15", "--wyjscie", wyjscie});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    QCOMPARE(czytaj(wyjscie), zOkna);
}

void TestCli::lista()
{
    const Wynik w = cli({"list", "--katalog", katalog, "--od", "2017-03-01", "--do", "2017-03-31"});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    // One tab-separated header line, then one line per transfer.
    const QString naglowek = QStringLiteral("nr_id\tdata\trodzaj_przelewu\tbufor\tkwota\twaluta\tmy_nazwa\tdost_nazwa\t"
                                            "dost_konto\ttytulem\ttytulemcd\tznacznik\n");
    // rodzaj_przelewu, bufor and znacznik are 0 for every saved transfer, and the tab in
    // "Faktura\t1" comes out as a blank.
    const auto wiersz = [](const TPrzelew& p, const QString& kwota) {
        return QStringLiteral("%1\t%2\t0\t0\t%3\tPLN\tFirma Żółć\t%4\t98 7654 3210 9876 5432 1098 7654\tFaktura 1\t\t0\n")
            .arg(p.nr_id)
            .arg(p.data.date().toString(QStringLiteral("yyyy-MM-dd")), kwota, p.dost_nazwa);
    };
    // Date order, templates left out, tabs inside texts made blanks.
    QCOMPARE(w.wyjscie, naglowek + wiersz(zapisane.at(1), QStringLiteral("21474836,48"))
                            + wiersz(zapisane.at(0), QStringLiteral("1500,00")));
}

// Columns: the arguments, the expected exit code and a text standard error must contain. Argument
// mistakes exit 2, failures at run time exit 1 (a badly written date included), and a range with
// nothing to export exits 3.
void TestCli::bledy_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("no command") << QStringList{} << 2 << "Podaj polecenie";
    QTest::newRow("unknown command") << QStringList{"wyslij"} << 2 << "Nieznane polecenie: wyslij";
    QTest::newRow("unknown option") << QStringList{"list", "--zle"} << 2 << "--help";
    QTest::newRow("both date choices") << QStringList{"export", "--data", "2017-01-01", "--data-wystawienia"} << 2
                                       << "--data-wystawienia";
    QTest::newRow("unknown profile") << QStringList{"export", "--profil", "Brak", "--od", "2017-03-01"} << 1
                                     << "Nie ma profilu eksportu o nazwie Brak";
    QTest::newRow("no transfers") << QStringList{"export", "--profil", "Bank Śląski", "--od", "2010-01-01"} << 3
                                  << "Brak przelewów do eksportu";
    QTest::newRow("missing number") << QStringList{"list", "--nr", "99999"} << 1 << "Nie ma przelewu o numerze 99999";
    QTest::newRow("bad date") << QStringList{"list", "--od", "1.3.2017"} << 1 << "Błędna data w opcji --od";
    // The empty text is contained in any output, so this row checks only the exit code and that
    // standard error is not empty.
    QTest::newRow("no database") << QStringList{"list", "--katalog", "/nonexistent/blankor"} << 1 << "";
}

void TestCli::bledy()
{
    QFETCH(QStringList, argumenty);
    QFETCH(int, kod);
    QFETCH(QString, komunikat);
    // Only export and list rows without their own --katalog get the test folder, so the "no
    // database" row keeps its missing folder.
    if (!argumenty.contains(QStringLiteral("--katalog")) && QStringList{"export", "list"}.contains(argumenty.value(0)))
        argumenty << QStringLiteral("--katalog") << katalog;
    const Wynik w = cli(argumenty);
    QCOMPARE(w.kod, kod);
    // Every failure writes something to standard error and nothing to standard output.
    QVERIFY(!w.bledy.trimmed().isEmpty());
    QVERIFY2(w.bledy.contains(komunikat), qPrintable(w.bledy));
    QVERIFY(w.wyjscie.isEmpty());
}

void TestCli::staraBaza()
{
    // A separate test folder, so lowering the version row leaves the shared database untouched.
    ModulyTestowe stara;
    QVERIFY(stara.ds->execSQL(QStringLiteral("UPDATE tb_verdb SET ver_nbint = 45")));
    const Wynik w = cli({"list", "--katalog", stara.tpf.root()});
    QCOMPARE(w.kod, 1);
    QVERIFY2(w.bledy.contains(QStringLiteral("Uruchom raz program Blankor")), qPrintable(w.bledy));
}

void TestCli::wydrukPdf()
{
    const QString pdf = m->tpf.path("tmp/wydruk.pdf");
    const Wynik w = cli({"print", "--katalog", katalog, "--nr", QString::number(zapisane.at(0).nr_id), "--rodzaj", "1", "--raport", "1",
                         "--wyjscie", pdf});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    QVERIFY(czytaj(pdf).startsWith("%PDF"));
    // A --raport that names no report exits 2, the code of argument mistakes.
    QCOMPARE(cli({"print", "--katalog", katalog, "--nr", "1", "--raport", "nie ma takiego", "--wyjscie", pdf}).kod, 2);
}

void TestCli::wydrukZusUs_data()
{
    QTest::addColumn<QString>("rodzaj");
    // Of the four saved transfers, kinds 0, 1, 2 and 1, rodzaj 7 over the range gives one page per
    // kind-1 transfer (2) and rodzaj 8 one page for the single kind-2 transfer.
    QTest::addColumn<QString>("wybor"); // "zakres": May 2019; otherwise --nr of the transfer of that kind
    QTest::addColumn<int>("kod");
    QTest::addColumn<int>("strony");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("7: the range's ZUS transfers, a page each") << "7" << "zakres" << 0 << 2 << "";
    QTest::newRow("8: the range's tax transfer") << "8" << "zakres" << 0 << 1 << "";
    // "1" and "0" are indexes into nr, not transfer numbers: index 1 is a kind-1 transfer, index 0
    // the kind-0 one.
    QTest::newRow("2: a ZUS transfer by number, overprint") << "2" << "1" << 0 << 1 << "";
    QTest::newRow("3: a bank transfer is no tax transfer") << "3" << "0" << 2 << 0
                                                           << "nie jest przelewem podatkowym";
    // "pusty" chooses a range in which none were saved; the exit code 3 matches that of an export
    // with nothing to write.
    QTest::newRow("7: no ZUS transfer in the range") << "7" << "pusty" << 3 << 0 << "Brak przelewów do wydruku";
}

// The ZUS and tax forms print only transfers of their own kind.
void TestCli::wydrukZusUs()
{
    QFETCH(QString, rodzaj);
    QFETCH(QString, wybor);
    QFETCH(int, kod);
    QFETCH(int, strony);
    QFETCH(QString, komunikat);
    zapisz_brakujace_ustawienia_wydruku(m->folder);
    QVERIFY(zapisz_ini(m->folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("marginesy"),
                       QStringLiteral("zus_nadruk_top"), QStringLiteral("0")));
    QVERIFY(zapisz_ini(m->folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("marginesy"),
                       QStringLiteral("zus_nadruk_left"), QStringLiteral("0")));
    // Each save fills p.nr_id, collected in the order of the kinds 0, 1, 2, 1.
    QList<int> nr; // by kind 0, 1, 2
    for (int k : {0, 1, 2, 1}) {
        TPrzelew p = przelew(QDate(2019, 5, 1 + k), QStringLiteral("Rodzaj %1").arg(k), 1000);
        p.rodzaj_przelewu = k;
        QVERIFY(m->dw->save_przelew_data(p));
        nr << p.nr_id;
    }
    // Each data row writes its own file, named from its tag with ':' replaced by '_', a character
    // Windows paths do not allow.
    const QString pdf = m->tpf.path(QStringLiteral("tmp/zusus_%1.pdf").arg(QTest::currentDataTag()).replace(u':', u'_'));
    QStringList arg{"print", "--katalog", katalog, "--rodzaj", rodzaj, "--wyjscie", pdf};
    if (wybor == u"zakres")
        arg << "--od" << "2019-05-01" << "--do" << "2019-05-31";
    else if (wybor == u"pusty")
        arg << "--od" << "2019-06-01";
    else
        arg << "--nr" << QString::number(nr.at(wybor.toInt())) << "--raport" << "2";
    const Wynik w = cli(arg);
    // Deleted before any check, because a failing QCOMPARE returns at once and would leave the
    // transfers in the shared database for later tests.
    for (int id : nr)
        QVERIFY(m->dw->del_przelew_data(id));
    QCOMPARE(w.kod, kod);
    if (kod != 0) {
        QVERIFY2(w.bledy.contains(komunikat), qPrintable(w.bledy));
        // Each row has its own file name, so a PDF found here could only come from this failed
        // run.
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    const QByteArray bytes = czytaj(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // Page objects are counted with a newline, a carriage return or a blank after "/Type /Page";
    // "/Type /Pages" matches none of the three.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), qsizetype(strony));
}

void TestCli::wydrukKazdegoPrzelewu_data()
{
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QStringList>("wybor");
    // Values are indexes into the five transfers saved by the test; the test maps them to their
    // numbers.
    QTest::addColumn<QList<int>>("strony"); // the transfers of the pages, in order
    // July 2019: three bank transfers, then two tax transfers.
    QTest::newRow("1 over a range: each, in date order")
        << "1" << QStringList{"--od", "2019-07-01", "--do", "2019-07-03"} << QList<int>{0, 1, 2};
    QTest::newRow("1 by numbers: each, in the order given") << "1" << QStringList{"--nr", "2,0"} << QList<int>{2, 0};
    QTest::newRow("3 over a range: each tax transfer")
        << "3" << QStringList{"--od", "2019-07-01", "--do", "2019-07-05"} << QList<int>{3, 4};
    QTest::newRow("1 by one number") << "1" << QStringList{"--nr", "1"} << QList<int>{1};
}

// The reports of one transfer never print just the first of several: each one follows, on its
// own page, in the order of the transfers.
void TestCli::wydrukKazdegoPrzelewu()
{
    QFETCH(QString, rodzaj);
    QFETCH(QStringList, wybor);
    QFETCH(QList<int>, strony);
    zapisz_brakujace_ustawienia_wydruku(m->folder);
    QList<int> nr;
    // Five transfers on consecutive days; 1000 + 111 * i grosze gives each page a different
    // amount, the first three are of kind 0 and the last two of kind 2.
    for (int i = 0; i < 5; ++i) {
        TPrzelew p = przelew(QDate(2019, 7, 1 + i), QStringLiteral("Odbiorca %1").arg(i), 1000 + 111 * i);
        p.rodzaj_przelewu = i < 3 ? 0 : 2;
        QVERIFY(m->dw->save_przelew_data(p));
        nr << p.nr_id;
    }
    // For "--nr" rows the indexes become saved numbers: "2,0" becomes the third transfer's number,
    // a comma, then the first's.
    if (wybor.first() == u"--nr") {
        QStringList numery;
        for (const QString& i : wybor.last().split(u','))
            numery << QString::number(nr.at(i.toInt()));
        wybor.last() = numery.join(u',');
    }
    const QString pdf = m->tpf.path("tmp/kazdy.pdf");
    const QString pierwszy = m->tpf.path("tmp/pierwszy.pdf");
    const Wynik w = cli(QStringList{"print", "--katalog", katalog, "--rodzaj", rodzaj, "--wyjscie", pdf} + wybor);
    // The transfer expected on the first page, printed alone, gives the bytes the first page must
    // repeat.
    const Wynik sam = cli({"print", "--katalog", katalog, "--rodzaj", rodzaj, "--nr", QString::number(nr.at(strony.first())),
                           "--wyjscie", pierwszy});
    // Deleted before the checks, for the same reason as in wydrukZusUs.
    for (int id : nr)
        QVERIFY(m->dw->del_przelew_data(id));
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    QVERIFY2(sam.kod == 0, qPrintable(sam.bledy));
    const QList<QByteArray> s = strony_pdf(czytaj(pdf));
    QCOMPARE(s.size(), strony.size());
    // The first page is the first transfer's print; every page differs from the others.
    QCOMPARE(s.first(), strony_pdf(czytaj(pierwszy)).value(0));
    // Every pair is compared once: three pages give pages 1 and 2, 1 and 3, 2 and 3.
    for (qsizetype i = 0; i < s.size(); ++i)
        for (qsizetype j = i + 1; j < s.size(); ++j)
            QVERIFY2(s.at(i) != s.at(j), qPrintable(QStringLiteral("pages %1 and %2").arg(i + 1).arg(j + 1)));
}

void TestCli::eksportPominiete_data()
{
    QTest::addColumn<QString>("profil");
    // One letter a transfer of the day: z ordinary, m split payment, e one in EUR, v one with
    // VAT 0,00.
    QTest::addColumn<QString>("przelewy");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("pominiete"); // per transfer: x left out
    QTest::newRow("all written") << "Bank Śląski" << "zm" << 0 << "--";
    // The ordinary transfer is written and the three split payments left out, so the file is
    // written and the exit code is 4.
    QTest::newRow("some left out: no split payment in BZ WBK") << "BZ WBK" << "zmmm" << 4 << "-xxx";
    QTest::newRow("nothing to write: only split payments in BZ WBK") << "BZ WBK" << "mm" << 3 << "xx";
    // Both split payments, the one in EUR and the one with VAT 0,00, are left out; the ordinary
    // one is written, giving 4.
    QTest::newRow("EUR and VAT 0,00 left out") << "Bank Śląski" << "evz" << 4 << "xx-";
}

// A scheduled job tells by the exit code whether the bank got every transfer: 4 - the file
// without some (their numbers on standard error), 3 - nothing to write and no file.
void TestCli::eksportPominiete()
{
    QFETCH(QString, profil);
    QFETCH(QString, przelewy);
    QFETCH(int, kod);
    QFETCH(QString, pominiete);
    QList<TPrzelew> dnia;
    // All transfers share one day, and other tests delete theirs, so the range holds only these.
    for (qsizetype i = 0; i < przelewy.size(); ++i) {
        TPrzelew p = przelew(QDate(2018, 5, 2), QStringLiteral("Odbiorca %1").arg(i), 12300);
        const QChar k = przelewy.at(i);
        if (k != u'z') {
            p.mpp = 1;
            // Only 'v' gets VAT 0; every other split payment gets 23 units.
            p.mpp_kwota_vat = Money::fromUnits(k == u'v' ? 0 : 23);
            p.mpp_nip = QStringLiteral("1234563218");
            p.mpp_nr_faktury = QStringLiteral("FV %1").arg(i);
            if (k == u'e')
                p.waluta = QStringLiteral("EUR");
        }
        QVERIFY(m->dw->save_przelew_data(p));
        dnia << p;
    }
    // A file written beforehand shows that exit 3 leaves an existing file as it was.
    const QString wyjscie = m->tpf.path("tmp/pominiete.txt");
    {
        QFile f(wyjscie);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("stary plik\r\n");
    }
    const Wynik w = cli({"export", "--katalog", katalog, "--profil", profil, "--od", "2018-05-02", "--wyjscie", wyjscie});
    for (const TPrzelew& p : dnia)
        QVERIFY(m->dw->del_przelew_data(p.nr_id));
    QCOMPARE(w.kod, kod);
    QStringList nr;
    for (qsizetype i = 0; i < dnia.size(); ++i)
        if (pominiete.at(i) == u'x')
            nr << QString::number(dnia.at(i).nr_id);
    // The numbers of those left out; their reasons are the run's messages.
    const QString numery = nr.isEmpty() ? QStringLiteral("Pominięte przelewy")
                                        : QStringLiteral("Pominięte przelewy: nr %1 (").arg(nr.join(QStringLiteral(", ")));
    QVERIFY2(w.bledy.contains(numery) == !nr.isEmpty(), qPrintable(w.bledy));
    const QByteArray plik = czytaj(wyjscie);
    if (kod == 3) {
        QVERIFY(w.wyjscie.isEmpty());
        QCOMPARE(plik, QByteArray("stary plik\r\n"));
        return;
    }
    QCOMPARE(w.wyjscie, wyjscie + u'\n');
    for (qsizetype i = 0; i < dnia.size(); ++i)
        QVERIFY2(plik.contains(dnia.at(i).dost_nazwa.toLatin1()) == (pominiete.at(i) != u'x'), plik.constData());
}

void TestCli::wydrukZlychUstawien_data()
{
    QTest::addColumn<QString>("sekcja");
    QTest::addColumn<QString>("klucz");
    QTest::addColumn<QString>("wartosc");
    // The allowed range the message must quote after the value as written.
    QTest::addColumn<QString>("zakres");
    QTest::newRow("top far below the page") << "marginesy" << "bankowy_wydruk_top" << "99999999999"
                                            << "(dozwolone od -105 do 297 mm)";
    QTest::newRow("left not finite") << "marginesy" << "bankowy_wydruk_left" << "1e308" << "(dozwolone od -148 do 210 mm)";
    QTest::newRow("font size") << "font" << "font_size" << "100000" << "(dozwolone od 1 do 72 pt)";
}

// A setting no page can hold stops the print: exit 1, the key named, no PDF.
void TestCli::wydrukZlychUstawien()
{
    QFETCH(QString, sekcja);
    QFETCH(QString, klucz);
    QFETCH(QString, wartosc);
    QFETCH(QString, zakres);
    const QString ini = QStringLiteral("ust_przelew.ini");
    // A key not in the file is put back as its default.
    const QString bylo = czytaj_ini(m->folder, ini, sekcja, klucz, klucz == u"font_size" ? QStringLiteral("13") : QStringLiteral("0"));
    QVERIFY(zapisz_ini(m->folder, ini, sekcja, klucz, wartosc));
    const QString pdf = m->tpf.path(QStringLiteral("tmp/zle_ustawienia.pdf"));
    const Wynik w = cli({"print", "--katalog", katalog, "--nr", QString::number(zapisane.at(0).nr_id), "--rodzaj", "1",
                         "--raport", "1", "--wyjscie", pdf});
    // The old value goes back before any check, since a failing check returns at once and later
    // print tests read the same file.
    QVERIFY(zapisz_ini(m->folder, ini, sekcja, klucz, bylo));
    QCOMPARE(w.kod, 1);
    const QString komunikat =
        QStringLiteral("Ustawienie %1/%2 ma niepoprawną wartość: \"%3\" %4").arg(sekcja, klucz, wartosc, zakres);
    QVERIFY2(w.bledy.contains(komunikat), qPrintable(w.bledy));
    QVERIFY(w.wyjscie.isEmpty());
    QVERIFY(!QFile::exists(pdf));
}

// The export on a full disk names the cause and the file, and leaves nothing behind.
void TestCli::eksportNaPelnyDysk()
{
    MalyDysk dysk(MalyDysk::Pelny);
    // The test is skipped, with the stated reason, on systems where a full disk cannot be set up.
    if (!dysk.gotowy())
        QSKIP(qPrintable(dysk.powod()));
    const QString wyjscie = dysk.sciezka(QStringLiteral("eksport.txt"));
    // Hidden files are included, so a temporary file left behind by the export would show as a
    // difference.
    const QStringList przed = QDir(dysk.folder()).entryList(QDir::Files | QDir::Hidden);
    const Wynik w = cli({"export", "--katalog", katalog, "--profil", "Bank Śląski", "--od", "2017-03-01", "--do",
                         "2017-03-31", "--wyjscie", wyjscie});
    QCOMPARE(w.kod, 1);
    QVERIFY2(w.bledy.contains(QStringLiteral("Nie można zapisać pliku %1: brak miejsca na dysku").arg(wyjscie)),
             qPrintable(w.bledy));
    QVERIFY(w.wyjscie.isEmpty());
    QCOMPARE(QDir(dysk.folder()).entryList(QDir::Files | QDir::Hidden), przed);
}

BLANKOR_TEST_MAIN(TestCli)
#include "tst_cli.moc"
