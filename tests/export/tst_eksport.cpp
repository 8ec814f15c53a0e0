// The export run: file names of both name modes, the date choice overriding the profile, the
// BZ WBK header, the four encodings through to the bytes on disk, files split by the profile's
// limit, and a failed write that leaves every earlier file as it was.
#include "testsupport.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "domain/exportfile.h"
#include "export/eksport.h"
#include "export/warianty.h"

#include <QFile>

namespace {

QByteArray czytaj(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void zapisz(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TPrzelew przelew(const QString& nazwa, QDate data, qint64 grosze = 10000)
{
    TPrzelew p;
    p.data = QDateTime(data, QTime(0, 0));
    p.kwota_money = Money::fromRaw(grosze * 100);
    p.my_nazwa = QStringLiteral("Firma");
    p.my_konto = QStringLiteral("12345678901234567890123456");
    p.dost_nazwa = nazwa;
    p.dost_konto = QStringLiteral("98765432109876543210987654");
    p.tytulem = QStringLiteral("Tytuł");
    return p;
}

TProfilExp profil(const QString& katalog, int format = 0, int kodowanie = 0)
{
    TProfilExp prof;
    prof.prof_nazwa = QStringLiteral("Test");
    prof.prof_katalog_out = katalog;
    prof.prof_nazwa_stala = QStringLiteral("przelewy.txt");
    prof.prof_rodzaj_formatu = format;
    prof.prof_rodzaj_kodowania = kodowanie;
    prof.prof_maks_w_pliku = QStringLiteral("0");
    return prof;
}

QList<QByteArray> linie(const QByteArray& plik)
{
    QList<QByteArray> l = plik.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

class TestEksport : public QObject {
    Q_OBJECT
private slots:
    void nazwyPlikow_data();
    void nazwyPlikow();
    void sciezkiCzesci_data();
    void sciezkiCzesci();
    void wyborDaty();
    void naglowekBzwbkICrLf();
    void kodowania_data();
    void kodowania();
    void podzialNaPliki();
    void bladZapisuNieRuszaPlikow();
    void komunikatyIKolejnoscAdresu();
    void nieznanyFormat();
    void jedenWriterNaCalyBieg_data();
    void jedenWriterNaCalyBieg();
};

void TestEksport::nazwyPlikow_data()
{
    QTest::addColumn<int>("tryb");
    QTest::addColumn<QString>("katalog");
    QTest::addColumn<QString>("oczekiwana");
    QTest::newRow("fixed, folder with separator") << 0 << "/dane/bank/" << "/dane/bank/przelewy.txt";
    QTest::newRow("fixed, folder glued to the name") << 0 << "/dane/bank" << "/dane/bankprzelewy.txt";
    QTest::newRow("generated") << 1 << "/dane/" << "/dane/20170301_140509.txt";
    QTest::newRow("other mode") << 5 << "/dane/" << QDir::rootPath() + QStringLiteral("plik_przelew.txt");
}

void TestEksport::nazwyPlikow()
{
    QFETCH(int, tryb);
    QFETCH(QString, katalog);
    QFETCH(QString, oczekiwana);
    TProfilExp prof = profil(katalog);
    prof.prof_rodzaj_nazwy_pliku = tryb;
    prof.prof_nazwa_gen_rozsz = QStringLiteral("txt");
    QCOMPARE(sciezka_pliku_eksportu(prof, QDateTime(QDate(2017, 3, 1), QTime(14, 5, 9))), oczekiwana);
}

void TestEksport::sciezkiCzesci_data()
{
    QTest::addColumn<QString>("sciezka");
    QTest::addColumn<QStringList>("oczekiwane");
    QTest::newRow("extension") << "/a/przelewy.txt" << QStringList{"/a/przelewy.txt", "/a/przelewy_2.txt", "/a/przelewy_3.txt"};
    QTest::newRow("no extension, dotted folder") << "/a.b/plik" << QStringList{"/a.b/plik", "/a.b/plik_2", "/a.b/plik_3"};
    QTest::newRow("name is only an extension") << "/a/.txt" << QStringList{"/a/.txt", "/a/.txt_2", "/a/.txt_3"};
}

void TestEksport::sciezkiCzesci()
{
    QFETCH(QString, sciezka);
    QFETCH(QStringList, oczekiwane);
    QCOMPARE(sciezki_czesci(sciezka, 3), oczekiwane);
    QCOMPARE(sciezki_czesci(sciezka, 1), QStringList{sciezka});
}

void TestEksport::wyborDaty()
{
    TestProgramFolder dir;
    const ProgramFolder folder(dir.root());
    const QList<TPrzelew> lista{przelew(QStringLiteral("A"), QDate(2017, 1, 5)),
                                przelew(QStringLiteral("B"), QDate(2017, 2, 6))};
    // The profile's stored mode and date never count: the window's choice does.
    TProfilExp prof = profil(dir.path("tmp/"));
    prof.prof_rodzaj_daty = 1;
    prof.prof_data_do_wczytania = QDateTime(QDate(2000, 1, 1), QTime(0, 0));

    WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{WyborDaty::UstawDate, QDate(2017, 3, 15)}, folder);
    QVERIFY2(w.ok, qPrintable(w.blad));
    QCOMPARE(w.pliki, QStringList{dir.path("tmp/przelewy.txt")});
    QList<QByteArray> l = linie(czytaj(w.pliki.first()));
    QCOMPARE(l.size(), 2);
    for (const QByteArray& x : l)
        QVERIFY2(x.startsWith("110,20170315,10000,"), x.constData());

    prof.prof_rodzaj_daty = 0;
    w = wykonaj_eksport(lista, prof, WyborDaty{WyborDaty::DataWystawienia, QDate(2017, 3, 15)}, folder);
    QVERIFY(w.ok);
    l = linie(czytaj(w.pliki.first()));
    QVERIFY(l.at(0).startsWith("110,20170105,"));
    QVERIFY(l.at(1).startsWith("110,20170206,"));

    // BZ WBK's execution date follows the same choice.
    prof.prof_rodzaj_formatu = 2;
    w = wykonaj_eksport(lista, prof, WyborDaty{WyborDaty::UstawDate, QDate(2017, 3, 15)}, folder);
    QVERIFY(linie(czytaj(w.pliki.first())).at(1).endsWith("|15-03-2017|\r"));
}

void TestEksport::naglowekBzwbkICrLf()
{
    TestProgramFolder dir;
    const QList<TPrzelew> lista{przelew(QStringLiteral("A"), QDate(2017, 1, 5)),
                                przelew(QStringLiteral("B"), QDate(2017, 2, 6), 123450)};
    const WynikEksportu w = wykonaj_eksport(lista, profil(dir.path("tmp/"), 2, 1), WyborDaty{0, QDate(2017, 3, 1)},
                                            ProgramFolder(dir.root()));
    QVERIFY(w.ok);
    const QByteArray plik = czytaj(w.pliki.first());
    QCOMPARE(plik.count("\r\n"), 3);
    QVERIFY(plik.endsWith("\r\n"));
    const QList<QByteArray> l = linie(plik);
    QCOMPARE(l.size(), 3);
    QCOMPARE(l.at(0), QByteArray("3220106\r"));
    QVERIFY(l.at(2).startsWith("1|12345678901234567890123456|98765432109876543210987654|B||||1234,50|1|Tytuł|01-03-2017|"));
}

void TestEksport::kodowania_data()
{
    QTest::addColumn<int>("kodowanie");
    QTest::addColumn<QByteArray>("nazwa");
    const QString litery = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    QTest::newRow("Windows 1250") << 0 << QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF?");
    QTest::newRow("UTF 8") << 1 << (litery + QStringLiteral("中")).toUtf8();
    QTest::newRow("ISO 8859-2") << 2 << QByteArray("\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF\xB1\xE6\xEA\xB3\xF1\xF3\xB6\xBC\xBF?");
    QTest::newRow("without Polish letters") << 3 << QByteArray("ACELNOSZZacelnoszz?");
}

void TestEksport::kodowania()
{
    QFETCH(int, kodowanie);
    QFETCH(QByteArray, nazwa);
    TestProgramFolder dir;
    // A character outside the single-byte sets becomes "?", never the encoder's 0x1A.
    const QList<TPrzelew> lista{przelew(QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż中"), QDate(2017, 1, 5))};
    const WynikEksportu w = wykonaj_eksport(lista, profil(dir.path("tmp/"), 0, kodowanie), WyborDaty{},
                                            ProgramFolder(dir.root()));
    QVERIFY(w.ok);
    const QByteArray plik = czytaj(w.pliki.first());
    QVERIFY2(plik.contains("," + nazwa + "||"), plik.constData());
    QVERIFY(!plik.contains('\x1a'));
    QVERIFY(!plik.startsWith("\xEF\xBB\xBF"));
}

void TestEksport::podzialNaPliki()
{
    TestProgramFolder dir;
    QList<TPrzelew> lista;
    for (int i = 1; i <= 5; ++i)
        lista << przelew(QStringLiteral("K%1").arg(i), QDate(2017, 1, i));
    TProfilExp prof = profil(dir.path("tmp/"), 2, 0);
    prof.prof_maks_w_pliku = QStringLiteral("2");
    const WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(w.ok);
    QCOMPARE(w.pliki, (QStringList{dir.path("tmp/przelewy.txt"), dir.path("tmp/przelewy_2.txt"),
                                   dir.path("tmp/przelewy_3.txt")}));
    // Every file is a whole import file: the header, then at most two transfers, in order.
    const QList<QStringList> nazwy{{"K1", "K2"}, {"K3", "K4"}, {"K5"}};
    for (int c = 0; c < 3; ++c) {
        const QList<QByteArray> l = linie(czytaj(w.pliki.at(c)));
        QCOMPARE(l.size(), nazwy.at(c).size() + 1);
        QCOMPARE(l.first(), QByteArray("3220106\r"));
        for (int i = 0; i < nazwy.at(c).size(); ++i)
            QCOMPARE(l.at(i + 1).split('|').at(3), nazwy.at(c).at(i).toLatin1());
    }

    // Exactly the limit: one file, no suffix.
    prof.prof_maks_w_pliku = QStringLiteral("5");
    QCOMPARE(wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root())).pliki,
             QStringList{dir.path("tmp/przelewy.txt")});
}

void TestEksport::bladZapisuNieRuszaPlikow()
{
    TestProgramFolder dir;
    const QString pierwszy = dir.path("tmp/przelewy.txt");
    zapisz(pierwszy, "stary plik\r\n");
    // The second file's place is taken by a folder: nothing may be replaced.
    QVERIFY(QDir().mkpath(dir.path("tmp/przelewy_2.txt")));
    QList<TPrzelew> lista;
    for (int i = 1; i <= 3; ++i)
        lista << przelew(QStringLiteral("K%1").arg(i), QDate(2017, 1, i));
    TProfilExp prof = profil(dir.path("tmp/"));
    prof.prof_maks_w_pliku = QStringLiteral("2");
    WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(!w.ok);
    QVERIFY(w.pliki.isEmpty());
    QVERIFY2(w.blad.startsWith(QStringLiteral("Nie można zapisać pliku ")), qPrintable(w.blad));
    QCOMPARE(czytaj(pierwszy), QByteArray("stary plik\r\n"));
    QCOMPARE(QDir(dir.path("tmp")).entryList(QDir::Files), QStringList{"przelewy.txt"});

    // A folder that does not exist.
    w = wykonaj_eksport(lista, profil(dir.path("brak/")), WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(!w.ok);
    QVERIFY(!QFile::exists(dir.path("brak/przelewy.txt")));

    // The override path wins over the profile's.
    w = wykonaj_eksport(lista, profil(dir.path("brak/")), WyborDaty{}, ProgramFolder(dir.root()), dir.path("inny.txt"));
    QVERIFY(w.ok);
    QCOMPARE(w.pliki, QStringList{dir.path("inny.txt")});
    QCOMPARE(linie(czytaj(dir.path("inny.txt"))).size(), 3);
}

void TestEksport::komunikatyIKolejnoscAdresu()
{
    TestProgramFolder dir;
    const ProgramFolder folder(dir.root());
    TPrzelew zly = przelew(QStringLiteral("Zły"), QDate(2017, 1, 5));
    zly.dost_konto = QStringLiteral("123");
    TPrzelew dobry = przelew(QStringLiteral("Dobry"), QDate(2017, 1, 5));
    dobry.dost_adres_ulica = QStringLiteral("Polna 1");
    dobry.dost_adres_kodp = QStringLiteral("30-001");
    dobry.dost_adres_miejscowosc = QStringLiteral("Kraków");
    QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                       QStringLiteral("jaknazwacd"), QStringLiteral("1")));
    const WynikEksportu w = wykonaj_eksport({zly, dobry}, profil(dir.path("tmp/"), 0, 1), WyborDaty{}, folder);
    QVERIFY(w.ok);
    QCOMPARE(w.komunikaty, (QStringList{QStringLiteral("Przelew dla: Zły na kwotę: 100,00 BŁĘDNE KONTO ODBIORCY"),
                                        QStringLiteral("Przelew dla: Zły na kwotę: 100,00 BŁĘDNE KONTO ODBIORCY")}));
    QVERIFY(czytaj(w.pliki.first()).contains(",Dobry||30-001 Krak\xC3\xB3w Polna 1|,"));
}

void TestEksport::nieznanyFormat()
{
    TestProgramFolder dir;
    const WynikEksportu w = wykonaj_eksport({przelew(QStringLiteral("A"), QDate(2017, 1, 5))},
                                            profil(dir.path("tmp/"), 4), WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(!w.ok);
    QVERIFY(!w.blad.isEmpty());
    QVERIFY(!QFile::exists(dir.path("tmp/przelewy.txt")));
}

void TestEksport::jedenWriterNaCalyBieg_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rodzajDaty");
    for (int format = 0; format <= 3; ++format)
        for (int rodzaj : {WyborDaty::UstawDate, WyborDaty::DataWystawienia})
            QTest::addRow("format %d, date choice %d", format, rodzaj) << format << rodzaj;
}

// The run writes every transfer with one writer; nothing of one line may leak into the next
// (accounts, dates, messages), and the file holds exactly those lines in order, also when the
// list is long enough to be built in several runs side by side.
void TestEksport::jedenWriterNaCalyBieg()
{
    QFETCH(int, format);
    QFETCH(int, rodzajDaty);
    QList<TPrzelew> lista;
    const QStringList konta{QStringLiteral("12345678901234567890123456"), QStringLiteral("PL 11 2222 3333 4444 5555 6666 7777"),
                            QStringLiteral("123"), QString()};
    for (int i = 0; i < 4500; ++i) {
        TPrzelew p = przelew(QStringLiteral("Kontrahent %1").arg(i), QDate(2017, 1, 1).addDays(i % 24 * 40), 1000 + i);
        p.rodzaj_przelewu = i % 4;
        p.my_konto = konta.at(i % 3);
        p.dost_konto = konta.at((i / 2) % 4);
        p.dost_adres_ulica = i % 5 ? QStringLiteral("Polna %1").arg(i) : QStringLiteral("Aleja Bardzo Długiej Nazwy Ulicy 123/45");
        p.dost_adres_miejscowosc = QStringLiteral("Kraków");
        p.tytulem = i % 6 ? QStringLiteral("Faktura %1").arg(i) : QString(150, u'x');
        p.zus_typwplaty = QStringLiteral("S");
        p.us_typiduzup = QStringLiteral("N");
        p.us_iduzup = QStringLiteral("123-456-32-18");
        if (i == 7)
            p.data = QDateTime();
        lista << p;
    }
    TestProgramFolder dir;
    TProfilExp prof = profil(dir.path("tmp/"), format, 0);
    const WyborDaty wybor{rodzajDaty, QDate(2017, 3, 15)};

    QStringList oczekiwane;
    QStringList komunikatyOczekiwane;
    for (TPrzelew p : lista) {
        TProfilExp jeden = prof;
        if (rodzajDaty == WyborDaty::UstawDate) {
            jeden.prof_rodzaj_daty = 0;
            jeden.prof_data_do_wczytania = QDateTime(wybor.data, QTime(0, 0));
            p.data = jeden.prof_data_do_wczytania;
        } else {
            jeden.prof_rodzaj_daty = 1;
            jeden.prof_data_do_wczytania = p.data;
        }
        const auto w = elixir::utworz_writer(jeden, p, QStringLiteral("1"));
        oczekiwane << w->daj_linie_przelewu();
        if (!w->lista_komunikatow().isEmpty())
            komunikatyOczekiwane << w->lista_komunikatow().split(u'\n');
    }
    QStringList komunikaty;
    QCOMPARE(linie_eksportu(lista, prof, wybor, QStringLiteral("1"), &komunikaty), oczekiwane);
    QCOMPARE(komunikaty, komunikatyOczekiwane);

    const ProgramFolder folder(dir.root());
    QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                       QStringLiteral("jaknazwacd"), QStringLiteral("1")));
    const WynikEksportu wynik = wykonaj_eksport(lista, prof, wybor, folder);
    QVERIFY(wynik.ok);
    QCOMPARE(wynik.komunikaty, komunikatyOczekiwane);
    QStringList plik = oczekiwane;
    if (!elixir::naglowek_pliku(format).isEmpty())
        plik.prepend(elixir::naglowek_pliku(format));
    QCOMPARE(czytaj(wynik.pliki.first()), koduj_liste(plik, prof.prof_rodzaj_kodowania));
}

BLANKOR_TEST_MAIN(TestEksport)
#include "tst_eksport.moc"
