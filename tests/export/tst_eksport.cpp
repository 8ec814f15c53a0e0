// The export run: file names of both name modes, the date choice overriding the profile, the
// BZ WBK header, the four encodings through to the bytes on disk, files split by the profile's
// limit, a failed write that leaves every earlier file as it was, the account number warnings,
// transfers left out (split payments in a layout without their form, or not in złoty or
// without VAT) with no file when nothing is left, and the messages grouped by kind.
#include "testsupport.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "domain/exportfile.h"
#include "domain/nrb.h"
#include "export/eksport.h"
#include "export/warianty.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so a missing file
// fails a byte comparison with a readable value instead of matching an expected empty file.
QByteArray czytaj(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// Overwrites the file with the bytes exactly as given, with no newline conversion; the tests use
// it to plant an old export that a failed or empty run must leave untouched. A failed open is
// recorded as a test failure.
void zapisz(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds an ordinary transfer with a valid issuer and recipient account. The amount is given in
// grosze and scaled by 100 into Money's raw units: the default 10000 grosze shows as "100,00" in
// the messages and as 10000 in the PKO BP line.
TPrzelew przelew(const QString& nazwa, QDate data, qint64 grosze = 10000)
{
    TPrzelew p;
    p.data = QDateTime(data, QTime(0, 0));
    p.kwota_money = Money::fromRaw(grosze * 100);
    p.my_nazwa = QStringLiteral("Firma");
    p.my_konto = QStringLiteral("60102010260000042270201111");
    p.dost_nazwa = nazwa;
    p.dost_konto = QStringLiteral("17114020044000360212345678");
    p.tytulem = QStringLiteral("Tytuł");
    return p;
}

// Writes to the given folder under the fixed name przelewy.txt. Format and encoding default to 0,
// which the rows below use for PKO BP and Windows 1250, and a limit of "0" keeps every transfer in
// one file.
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

// A mixed set as an office exports it: every transfer kind, split payments, accounts typed
// every way (grouped, too short, too long, foreign, blank), names and titles of every length
// with Polish letters, characters outside the code pages and the characters that clash with
// the layouts' separators, amounts that round, dates of other lengths and none.
QList<TPrzelew> zestaw_biurowy()
{
    const QStringList konta{QStringLiteral("60102010260000042270201111"), QStringLiteral("PL60 1020 1026 0000 0422 7020 1111"),
                            QStringLiteral("17 1140 2004 4000 3602 1234 5678"), QStringLiteral("83101010230000261395100000"),
                            QStringLiteral("12345678901234567890123456"), QStringLiteral("123"), QString(),
                            QStringLiteral("601020102600000422702011110"), QStringLiteral("DE89 3704 0044 0532 0130 00"),
                            QStringLiteral("   ")};
    const QStringList nazwy{QStringLiteral("Jan Kowalski"), QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe \"Żółw\" Sp. z o.o."),
                            QStringLiteral("  ŁĄKA, Ćma | Ślęża  "), QStringLiteral("Firma\r\nz podziałem wiersza"),
                            QStringLiteral("Spółdzielnia Mieszkaniowa Lokatorsko-Własnościowa \"Przyszłość\" w Częstochowie oddział 2"),
                            QStringLiteral("中文 😀 Café"), QString()};
    const QStringList ulice{QStringLiteral("ul. Długa 5"), QString(), QStringLiteral("Aleja Marszałka Józefa Piłsudskiego 123/45"),
                            QStringLiteral("Polna 1, lok. \"B\" | tył")};
    const QStringList kody{QStringLiteral("00-950"), QString(), QStringLiteral("30-001 ")};
    const QStringList miasta{QStringLiteral("Łódź"), QStringLiteral("Kraków"), QString(), QStringLiteral("Bielsko-Biała")};
    const QStringList tytuly{QStringLiteral("Faktura 1/2017"), QString(35, u'T'), QStringLiteral("Zapłata za fakturę VAT nr FV/123/2017, \"towar\" | usługa"),
                             QString(139, u'x'), QString(150, u'ż'), QStringLiteral("  wpłata\r\n  ")};
    const QStringList dalej{QString(), QStringLiteral("za styczeń"), QStringLiteral("część druga tytułu, która jest dość długa i nie zmieści się cała")};
    const qint64 kwoty[] = {12345000, 50, 150, 1, 0, 999999999999, 214748364800, 10000, 15000000, -12345600, 123456789};
    const QDate daty[] = {QDate(2017, 3, 1), QDate(2016, 12, 31), QDate(2019, 7, 15), QDate(999, 5, 6), QDate()};

    QList<TPrzelew> lista;
    for (int i = 0; i < 160; ++i) {
        TPrzelew p;
        // Mostly bank transfers, as in an office; the rest ZUS, tax, ZUS from 2018.
        const int k = i % 10;
        // A trace of i%10: 0 to 5 give kind 0, 6 gives 1, 7 gives 2, 8 gives 3, and 9 gives 0
        // again but becomes a split payment below. For example, i=27 gives k=7, a tax transfer.
        p.rodzaj_przelewu = k < 6 ? 0 : k == 6 ? 1 : k == 7 ? 2 : k == 8 ? 3 : 0;
        // Each date serves three consecutive transfers. For i from 12 to 14, and every fifteen
        // after, the index is 4, the invalid QDate, so their data is a null QDateTime.
        const QDate d = daty[(i / 3) % 5];
        p.data = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
        // These raw values go in unscaled, so 12345000 is 1234,50, and 50 and 150 are fractions of
        // a grosz. Stepping by 7 modulo 11 visits all eleven amounts: i=1 picks index 7 (10000),
        // and i=2 picks index 3 (1).
        p.kwota_money = Money::fromRaw(kwoty[(i * 7) % 11]);
        p.my_nazwa = nazwy.at((i / 5) % nazwy.size());
        // The issuer keeps the first, valid account for 18 of every 23 transfers. The other five
        // take one of the ten accounts by i/7; for example, i=18 gets index 2, the grouped
        // recipient account.
        p.my_konto = konta.at(i % 23 < 18 ? 0 : (i / 7) % konta.size());
        p.my_adres_ulica = ulice.at((i / 2) % ulice.size());
        p.my_adres_kodp = kody.at(i % kody.size());
        p.my_adres_miejscowosc = miasta.at((i / 3) % miasta.size());
        // The appended index keeps every recipient name distinct, including the one built on the
        // empty name.
        p.dost_nazwa = nazwy.at((i * 3) % nazwy.size()) + QString::number(i);
        // When i%4 is nonzero, (i*5)%4 equals i%4, so the recipient gets one of accounts 1 to 3.
        // Every fourth transfer walks all ten accounts by i/4: i=4 takes index 1, and i=24 takes
        // the empty string.
        p.dost_konto = konta.at(i % 4 ? (i * 5) % 4 : (i / 4) % konta.size());
        p.dost_adres_ulica = ulice.at((i * 3) % ulice.size());
        p.dost_adres_kodp = kody.at((i / 4) % kody.size());
        p.dost_adres_miejscowosc = miasta.at(i % miasta.size());
        p.tytulem = tytuly.at(i % tytuly.size());
        p.tytulemcd = dalej.at((i / 6) % dalej.size());
        // Split payments fall only on k==9, which is always of kind 0. The VAT amount and invoice
        // number carry i, so no two split lines are alike.
        if (k == 9) {
            p.mpp = 1;
            p.mpp_kwota_vat = Money::fromRaw(2308000 + i);
            p.mpp_nip = QStringLiteral("123-456-32-18");
            p.mpp_nr_faktury = QStringLiteral("FV %1/2017").arg(i);
        }
        // Both ZUS kinds get the ZUS fields and kind 2 gets the tax fields. The values are chosen
        // padded, short or holding a separator, so the layouts' trimming and cutting show in the
        // expected files.
        if (p.rodzaj_przelewu == 1 || p.rodzaj_przelewu == 3) {
            p.zus_nipplatnik = i % 3 ? QStringLiteral("123-456-32-18") : QStringLiteral(" 1234563218999 ");
            p.zus_iduzup = QStringList{"P", "R", "", "1"}.at(i % 4);
            p.zus_numeriduzup = QStringLiteral(" 80010112345 ");
            p.zus_typwplaty = QStringList{"S", "D", " E ", "A|", "M"}.at((i / 2) % 5);
            p.zus_deklaracja1 = i % 4 ? QStringLiteral("2017") : QStringLiteral(" 201");
            p.zus_deklaracja2 = QStringLiteral("02");
            p.zus_nrdeklaracji = i % 5 ? QStringLiteral("01") : QStringLiteral(" 4 ");
            p.zus_nrdecyzji = i % 2 ? QString() : QStringLiteral("DEC/2017/000123456789");
        } else if (p.rodzaj_przelewu == 2) {
            p.us_typiduzup = QStringList{"N", "n", "P", " R ", ""}.at(i % 5);
            p.us_iduzup = i % 3 ? QStringLiteral("123-456-32-18") : QStringLiteral("ABC 1234567890123456");
            p.us_rokokresu = QStringLiteral("17");
            p.us_typokresu = i % 2 ? QStringLiteral("M") : QStringLiteral("K ");
            p.us_nrokresu = QStringLiteral("0203");
            p.us_symbolformularza = i % 4 ? QStringLiteral("VAT7") : QStringLiteral("PIT-4R, CIT");
            p.us_identyfikacjazobowiazania = i % 2 ? QStringLiteral("VAT za luty | marzec") : QString(50, u'ś');
        }
        // For these transfers (i*7)%11 is also 0, so every one marked off the white list carries
        // the amount 1234,50. That is below the 15000 threshold that bialaLista tests.
        if (i % 11 == 0) {
            p.wl_stan = 2;
            p.wl_opis = QStringLiteral("nie ma na liście (lista z dnia 2017-01-05)");
        }
        lista << p;
    }
    return lista;
}

// Splits at LF only, so CRLF lines keep their trailing "\r", which the tests compare. The empty
// piece after a final newline is dropped, so an empty file gives no lines and a file without a
// final newline loses nothing.
QList<QByteArray> linie(const QByteArray& plik)
{
    QList<QByteArray> l = plik.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

// Each _data function feeds rows to the slot of the same name. Every test makes its own
// TestProgramFolder and writes only under its root and tmp/.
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
    void bledneRachunki_data();
    void bledneRachunki();
    void podzielonaPlatnosc_data();
    void podzielonaPlatnosc();
    void pominietePrzelewy_data();
    void pominietePrzelewy();
    void grupyKomunikatow();
    void bialaLista_data();
    void bialaLista();
    void plikiWzorcowe_data();
    void plikiWzorcowe();
};

void TestEksport::nazwyPlikow_data()
{
    QTest::addColumn<int>("tryb");
    QTest::addColumn<QString>("katalog");
    QTest::addColumn<QString>("oczekiwana");
    // In fixed mode, the folder and the name are joined as plain text, with no separator added, as
    // the next row shows.
    QTest::newRow("fixed, folder with separator") << 0 << "/dane/bank/" << "/dane/bank/przelewy.txt";
    QTest::newRow("fixed, folder glued to the name") << 0 << "/dane/bank" << "/dane/bankprzelewy.txt";
    // In generated mode, the name is built from the time passed in, 14:05:09 on 2017-03-01, as
    // yyyyMMdd_hhmmss, plus the profile's extension.
    QTest::newRow("generated") << 1 << "/dane/" << "/dane/20170301_140509.txt";
    // Any other mode value ignores the folder and gives plik_przelew.txt at the root path.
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
    // The time is passed in rather than read from the clock, which keeps the generated name fixed.
    QCOMPARE(sciezka_pliku_eksportu(prof, QDateTime(QDate(2017, 3, 1), QTime(14, 5, 9))), oczekiwana);
}

void TestEksport::sciezkiCzesci_data()
{
    QTest::addColumn<QString>("sciezka");
    QTest::addColumn<QStringList>("oczekiwane");
    // The first part keeps the path as is. Later parts get _2, _3 and so on before the last
    // extension of the file name.
    QTest::newRow("extension") << "/a/przelewy.txt" << QStringList{"/a/przelewy.txt", "/a/przelewy_2.txt", "/a/przelewy_3.txt"};
    // A dot in a folder name is not an extension, so the suffix goes at the end.
    QTest::newRow("no extension, dotted folder") << "/a.b/plik" << QStringList{"/a.b/plik", "/a.b/plik_2", "/a.b/plik_3"};
    // A name that is only an extension gets the suffix after it.
    QTest::newRow("name is only an extension") << "/a/.txt" << QStringList{"/a/.txt", "/a/.txt_2", "/a/.txt_3"};
}

void TestEksport::sciezkiCzesci()
{
    QFETCH(QString, sciezka);
    QFETCH(QStringList, oczekiwane);
    QCOMPARE(sciezki_czesci(sciezka, 3), oczekiwane);
    // A count of one gives just the path, with no suffix.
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

    // UstawDate puts the window's date on every line, whatever each transfer's own date or the
    // profile's stored date.
    WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{WyborDaty::UstawDate, QDate(2017, 3, 15)}, folder);
    QVERIFY2(w.ok, qPrintable(w.blad));
    QCOMPARE(w.pliki, QStringList{dir.path("tmp/przelewy.txt")});
    QList<QByteArray> l = linie(czytaj(w.pliki.first()));
    QCOMPARE(l.size(), 2);
    // Each PKO BP line starts with 110, then the date as yyyyMMdd, then the amount in grosze
    // (10000 for 100,00).
    for (const QByteArray& x : l)
        QVERIFY2(x.startsWith("110,20170315,10000,"), x.constData());

    prof.prof_rodzaj_daty = 0;
    // DataWystawienia takes each transfer's own date, here 2017-01-05 and 2017-02-06.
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
    // With choice 0, the second transfer's line carries 01-03-2017, the date given here, not its
    // own 06-02-2017.
    const WynikEksportu w = wykonaj_eksport(lista, profil(dir.path("tmp/"), 2, 1), WyborDaty{0, QDate(2017, 3, 1)},
                                            ProgramFolder(dir.root()));
    QVERIFY(w.ok);
    const QByteArray plik = czytaj(w.pliki.first());
    // The header and two transfers give exactly three CRLF pairs, so no bare LF and no extra blank
    // line is written.
    QCOMPARE(plik.count("\r\n"), 3);
    QVERIFY(plik.endsWith("\r\n"));
    const QList<QByteArray> l = linie(plik);
    QCOMPARE(l.size(), 3);
    QCOMPARE(l.at(0), QByteArray("3220106\r"));
    // The fields are separated by '|', and the amount of 123450 grosze is written with a decimal
    // comma as 1234,50.
    QVERIFY(l.at(2).startsWith("1|60102010260000042270201111|17114020044000360212345678|B||||1234,50|1|Tytuł|01-03-2017|"));
}

void TestEksport::kodowania_data()
{
    QTest::addColumn<int>("kodowanie");
    QTest::addColumn<QByteArray>("nazwa");
    const QString litery = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    // Each row gives the recipient name's expected bytes in that encoding. Only UTF-8 keeps the
    // CJK character; the single-byte rows end in "?" for it.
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
    // In the PKO BP line, the name field sits between a comma and "||", which keeps the check from
    // matching elsewhere.
    QVERIFY2(plik.contains("," + nazwa + "||"), plik.constData());
    QVERIFY(!plik.contains('\x1a'));
    // UTF-8 output starts with no byte order mark.
    QVERIFY(!plik.startsWith("\xEF\xBB\xBF"));
}

void TestEksport::podzialNaPliki()
{
    TestProgramFolder dir;
    QList<TPrzelew> lista;
    for (int i = 1; i <= 5; ++i)
        lista << przelew(QStringLiteral("K%1").arg(i), QDate(2017, 1, i));
    TProfilExp prof = profil(dir.path("tmp/"), 2, 0);
    // With five transfers and a limit of 2, ceil(5/2) gives three files: 2, 2 and 1 transfers.
    prof.prof_maks_w_pliku = QStringLiteral("2");
    const WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(w.ok);
    QCOMPARE(w.pliki, (QStringList{dir.path("tmp/przelewy.txt"), dir.path("tmp/przelewy_2.txt"),
                                   dir.path("tmp/przelewy_3.txt")}));
    // Every file is a whole import file: the header, then at most two transfers, in order.
    const QList<QStringList> nazwy{{"K1", "K2"}, {"K3", "K4"}, {"K5"}};
    for (int c = 0; c < 3; ++c) {
        const QList<QByteArray> l = linie(czytaj(w.pliki.at(c)));
        // Each file holds its own header line plus its transfers.
        QCOMPARE(l.size(), nazwy.at(c).size() + 1);
        QCOMPARE(l.first(), QByteArray("3220106\r"));
        for (int i = 0; i < nazwy.at(c).size(); ++i)
            QCOMPARE(l.at(i + 1).split('|').at(3), nazwy.at(c).at(i).toLatin1());
    }

    // Exactly the limit: one file, no suffix.
    prof.prof_maks_w_pliku = QStringLiteral("5");
    // When the count equals the limit, only one part is needed, so the name gets no _2 suffix.
    QCOMPARE(wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root())).pliki,
             QStringList{dir.path("tmp/przelewy.txt")});
}

void TestEksport::bladZapisuNieRuszaPlikow()
{
    TestProgramFolder dir;
    const QString pierwszy = dir.path("tmp/przelewy.txt");
    // This old export must keep its exact bytes after the failed run.
    zapisz(pierwszy, "stary plik\r\n");
    // The second file's place is taken by a folder: nothing may be replaced.
    QVERIFY(QDir().mkpath(dir.path("tmp/przelewy_2.txt")));
    QList<TPrzelew> lista;
    for (int i = 1; i <= 3; ++i)
        lista << przelew(QStringLiteral("K%1").arg(i), QDate(2017, 1, i));
    TProfilExp prof = profil(dir.path("tmp/"));
    prof.prof_maks_w_pliku = QStringLiteral("2");
    // Three transfers with a limit of 2 need two files, and the second one's path is taken by the
    // folder made above.
    WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(!w.ok);
    // A failed run reports no files at all, not even the first part it could have written.
    QVERIFY(w.pliki.isEmpty());
    QVERIFY2(w.blad.startsWith(QStringLiteral("Nie można zapisać pliku ")), qPrintable(w.blad));
    QCOMPARE(czytaj(pierwszy), QByteArray("stary plik\r\n"));
    // Only the old file is left, so no part and no other file remains in the folder after the
    // failure.
    QCOMPARE(QDir(dir.path("tmp")).entryList(QDir::Files), QStringList{"przelewy.txt"});

    // A folder that does not exist.
    w = wykonaj_eksport(lista, profil(dir.path("brak/")), WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(!w.ok);
    QVERIFY(!QFile::exists(dir.path("brak/przelewy.txt")));

    // The override path wins over the profile's.
    w = wykonaj_eksport(lista, profil(dir.path("brak/")), WyborDaty{}, ProgramFolder(dir.root()), dir.path("inny.txt"));
    QVERIFY(w.ok);
    QCOMPARE(w.pliki, QStringList{dir.path("inny.txt")});
    // PKO BP files have no header, so the three lines are the three transfers.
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
    // The setting is written to ust_przelew.ini in the test's program folder before the run, which
    // reads it from there.
    QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                       QStringLiteral("jaknazwacd"), QStringLiteral("1")));
    const WynikEksportu w = wykonaj_eksport({zly, dobry}, profil(dir.path("tmp/"), 0, 1), WyborDaty{}, folder);
    QVERIFY(w.ok);
    const QString zlyOdbiorca = QStringLiteral("Przelew dla: Zły na kwotę: 100,00 BŁĘDNE KONTO ODBIORCY");
    // The run's own account check comes first. The writer then reports the same recipient account
    // twice.
    QCOMPARE(w.komunikaty, (QStringList{QStringLiteral("Przelew dla: Zły na kwotę: 100,00 - błędny numer rachunku "
                                                       "odbiorcy (Za mało cyfr: 3 z 26)"),
                                        zlyOdbiorca, zlyOdbiorca}));
    // With encoding 1, the recipient's address is written as postcode, city, then street, after
    // the name and an empty field.
    QVERIFY(czytaj(w.pliki.first()).contains(",Dobry||30-001 Krak\xC3\xB3w Polna 1|,"));
}

void TestEksport::nieznanyFormat()
{
    TestProgramFolder dir;
    // Format 4 is outside the four layouts the other tests use.
    const WynikEksportu w = wykonaj_eksport({przelew(QStringLiteral("A"), QDate(2017, 1, 5))},
                                            profil(dir.path("tmp/"), 4), WyborDaty{}, ProgramFolder(dir.root()));
    // An unknown format fails the run with an error text and writes no file.
    QVERIFY(!w.ok);
    QVERIFY(!w.blad.isEmpty());
    QVERIFY(!QFile::exists(dir.path("tmp/przelewy.txt")));
}

void TestEksport::jedenWriterNaCalyBieg_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rodzajDaty");
    // Every layout is tried with both date choices, giving eight rows.
    for (int format = 0; format <= 3; ++format)
        for (int rodzaj : {WyborDaty::UstawDate, WyborDaty::DataWystawienia})
            QTest::addRow("format %d, date choice %d", format, rodzaj) << format << rodzaj;
}

// The run writes every transfer with one writer; nothing of one line may leak into the next
// (accounts, dates, messages), and the file holds exactly those lines in order, also when the
// list is long enough to be built in several runs side by side. The account warnings of all
// the runs come first, in transfer order; BZ WBK leaves the split payments out.
void TestEksport::jedenWriterNaCalyBieg()
{
    QFETCH(int, format);
    QFETCH(int, rodzajDaty);
    QList<TPrzelew> lista;
    const QStringList konta{QStringLiteral("12345678901234567890123456"), QStringLiteral("PL 11 2222 3333 4444 5555 6666 7777"),
                            QStringLiteral("123"), QString()};
    for (int i = 0; i < 4500; ++i) {
        // The dates step 40 days over 24 values, so they span 2017-01-01 to 920 days later. The
        // amount is 1000+i grosze, so every line differs.
        TPrzelew p = przelew(QStringLiteral("Kontrahent %1").arg(i), QDate(2017, 1, 1).addDays(i % 24 * 40), 1000 + i);
        p.rodzaj_przelewu = i % 4;
        // Issuer accounts cycle over indexes 0 to 2 and are never blank. Recipient accounts take
        // index (i/2)%4, which includes the empty string.
        p.my_konto = konta.at(i % 3);
        p.dost_konto = konta.at((i / 2) % 4);
        p.dost_adres_ulica = i % 5 ? QStringLiteral("Polna %1").arg(i) : QStringLiteral("Aleja Bardzo Długiej Nazwy Ulicy 123/45");
        p.dost_adres_miejscowosc = QStringLiteral("Kraków");
        p.tytulem = i % 6 ? QStringLiteral("Faktura %1").arg(i) : QString(150, u'x');
        p.zus_typwplaty = QStringLiteral("S");
        p.us_typiduzup = QStringLiteral("N");
        p.us_iduzup = QStringLiteral("123-456-32-18");
        // One transfer has no date, which DataWystawienia must carry into its own line without
        // touching the next.
        if (i == 7)
            p.data = QDateTime();
        // i%20==0 implies i%4==0, so each split payment is of kind 0. Formats without split
        // payments therefore leave it out.
        if (i % 20 == 0) {
            p.mpp = 1;
            p.mpp_kwota_vat = Money::fromRaw(100);
            p.mpp_nip = QStringLiteral("1234563218");
            p.mpp_nr_faktury = QStringLiteral("FV %1").arg(i);
        }
        lista << p;
    }
    TestProgramFolder dir;
    TProfilExp prof = profil(dir.path("tmp/"), format, 0);
    const WyborDaty wybor{rodzajDaty, QDate(2017, 3, 15)};

    QStringList oczekiwane;
    QStringList wPliku;
    QStringList komunikatyOczekiwane;
    QStringList ostrzezenia;
    QStringList pominiete;
    // Each transfer is copied, because the date choice below overwrites its date before it goes to
    // the writer.
    for (TPrzelew p : lista) {
        const QString naPoczatek =
            QStringLiteral("Przelew dla: %1 na kwotę: %2").arg(p.dost_nazwa, p.kwota_money.toString(2, u','));
        // A transfer left out still adds an empty string to linie_eksportu's list, keeping
        // positions by transfer, but it adds nothing to the file's lines.
        if (!elixir::obsluguje_mpp(format) && p.mpp && p.rodzaj_przelewu == 0) {
            oczekiwane << QString();
            pominiete << naPoczatek + QStringLiteral(" - podzielona płatność (MPP), ten format banku jej nie obsługuje; pominięty");
            continue;
        }
        // The issuer's account is checked before the recipient's. A blank account, Stan::Pusty,
        // gives no warning here and is left to the writer's messages.
        for (const auto& [konto, czyj] : {std::pair{p.my_konto, "wystawiającego"}, std::pair{p.dost_konto, "odbiorcy"}}) {
            const SprawdzenieRachunku s = sprawdz_rachunek(konto);
            if (!s.poprawny() && s.stan != SprawdzenieRachunku::Stan::Pusty)
                ostrzezenia << naPoczatek
                                   + QStringLiteral(" - błędny numer rachunku %1 (%2)").arg(QString::fromUtf8(czyj), s.komunikat());
        }
        // The one-transfer profile carries the date choice the way the writer reads it: mode 0
        // with the window's date, or mode 1 with the transfer's own date.
        TProfilExp jeden = prof;
        if (rodzajDaty == WyborDaty::UstawDate) {
            jeden.prof_rodzaj_daty = 0;
            jeden.prof_data_do_wczytania = QDateTime(wybor.data, QTime(0, 0));
            p.data = jeden.prof_data_do_wczytania;
        } else {
            jeden.prof_rodzaj_daty = 1;
            jeden.prof_data_do_wczytania = p.data;
        }
        // A fresh writer for each transfer gives the expected line with nothing carried over. The
        // same "1" is given to linie_eksportu below and stored in the ini before the full run.
        const auto w = elixir::utworz_writer(jeden, p, QStringLiteral("1"));
        oczekiwane << w->daj_linie_przelewu();
        wPliku << oczekiwane.last();
        if (!w->lista_komunikatow().isEmpty())
            komunikatyOczekiwane << w->lista_komunikatow().split(u'\n');
    }
    QStringList komunikaty;
    // The shared writer must give, transfer by transfer, exactly the lines and messages of the
    // separate writers.
    QCOMPARE(linie_eksportu(lista, prof, wybor, QStringLiteral("1"), &komunikaty), oczekiwane);
    QCOMPARE(komunikaty, komunikatyOczekiwane);

    const ProgramFolder folder(dir.root());
    QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                       QStringLiteral("jaknazwacd"), QStringLiteral("1")));
    const WynikEksportu wynik = wykonaj_eksport(lista, prof, wybor, folder);
    QVERIFY(wynik.ok);
    QVERIFY(!ostrzezenia.isEmpty());
    // The full run lists the account warnings first, then the transfers left out, then the
    // writers' messages.
    QCOMPARE(wynik.komunikaty, ostrzezenia + pominiete + komunikatyOczekiwane);
    QStringList plik = wPliku;
    if (!elixir::naglowek_pliku(format).isEmpty())
        plik.prepend(elixir::naglowek_pliku(format));
    // The file is the header, when the layout has one, followed by the written lines, encoded as a
    // whole with the profile's encoding.
    QCOMPARE(czytaj(wynik.pliki.first()), koduj_liste(plik, prof.prof_rodzaj_kodowania));
}

void TestEksport::bledneRachunki_data()
{
    QTest::addColumn<QString>("myKonto");
    QTest::addColumn<QString>("dostKonto");
    QTest::addColumn<QStringList>("komunikaty");
    const QString dobreMoje = QStringLiteral("60102010260000042270201111");
    const QString dobreDost = QStringLiteral("17114020044000360212345678");
    const QString a = QStringLiteral("Przelew dla: A na kwotę: 100,00");
    const QString odbiorcaA = a + QStringLiteral(" BŁĘDNE KONTO ODBIORCY");
    // B's recipient account is always too short: its warning comes before the writers' messages of both.
    const QString b = QStringLiteral("Przelew dla: B na kwotę: 100,00");
    const QString ostrzezenieB = b + QStringLiteral(" - błędny numer rachunku odbiorcy (Za mało cyfr: 3 z 26)");
    const QString odbiorcaB = b + QStringLiteral(" BŁĘDNE KONTO ODBIORCY");

    // Only the last digit differs from a valid account, so the checksum fails.
    QTest::newRow("recipient's check digits")
        << dobreMoje << QStringLiteral("17114020044000360212345679")
        << QStringList{a + QStringLiteral(" - błędny numer rachunku odbiorcy (Błędna suma kontrolna)"), ostrzezenieB,
                       odbiorcaB, odbiorcaB};
    // Ends as the issuer's, which was checked just before.
    QTest::newRow("recipient's like the issuer's but for one digit")
        << dobreMoje << QStringLiteral("61102010260000042270201111")
        << QStringList{a + QStringLiteral(" - błędny numer rachunku odbiorcy (Błędna suma kontrolna)"), ostrzezenieB,
                       odbiorcaB, odbiorcaB};
    QTest::newRow("issuer's, grouped after PL")
        << QStringLiteral("PL60 1020 1026 0000 0422 7020 1112") << dobreDost
        << QStringList{a + QStringLiteral(" - błędny numer rachunku wystawiającego (Błędna suma kontrolna)"), ostrzezenieB,
                       odbiorcaB, odbiorcaB};
    // Within one transfer, the issuer's warning comes before the recipient's. All of A's writer
    // messages come before B's, and B's warning still comes before either writer's messages.
    QTest::newRow("both: the issuer's first")
        << QStringLiteral("60102010260000042270201112") << QStringLiteral("123")
        << QStringList{a + QStringLiteral(" - błędny numer rachunku wystawiającego (Błędna suma kontrolna)"),
                       a + QStringLiteral(" - błędny numer rachunku odbiorcy (Za mało cyfr: 3 z 26)"), ostrzezenieB,
                       odbiorcaA, odbiorcaA, odbiorcaB, odbiorcaB};
    // A blank issuer is reported twice by the writer, once as NADAWCY and once as WYSTAWIAJĄCEGO.
    // The recipient made only of spaces gets ODBIORCY twice.
    QTest::newRow("blank ones left to the writer")
        << QString() << QStringLiteral("   ")
        << QStringList{ostrzezenieB, a + QStringLiteral(" BŁĘDNE KONTO NADAWCY"),
                       a + QStringLiteral(" BŁĘDNE KONTO WYSTAWIAJĄCEGO"), odbiorcaA, odbiorcaA, odbiorcaB, odbiorcaB};
    // A valid foreign account passes the check; the Elixir line still has no room for it.
    QTest::newRow("foreign IBAN")
        << dobreMoje << QStringLiteral("DE89 3704 0044 0532 0130 00")
        << QStringList{ostrzezenieB, odbiorcaA, odbiorcaA, odbiorcaB, odbiorcaB};
}

void TestEksport::bledneRachunki()
{
    QFETCH(QString, myKonto);
    QFETCH(QString, dostKonto);
    QFETCH(QStringList, komunikaty);
    TestProgramFolder dir;
    TPrzelew a = przelew(QStringLiteral("A"), QDate(2017, 1, 5));
    // Transfer B's recipient account "123" makes the order between the two transfers' warnings and
    // writer messages visible.
    a.my_konto = myKonto;
    a.dost_konto = dostKonto;
    TPrzelew b = przelew(QStringLiteral("B"), QDate(2017, 1, 5));
    b.dost_konto = QStringLiteral("123");
    const WynikEksportu w = wykonaj_eksport({a, b}, profil(dir.path("tmp/")), WyborDaty{}, ProgramFolder(dir.root()));
    // Only warnings: both transfers are written.
    QVERIFY(w.ok);
    QCOMPARE(w.komunikaty, komunikaty);
    // Two lines, because PKO BP has no header and neither transfer is left out.
    QCOMPARE(linie(czytaj(w.pliki.first())).size(), 2);
}

void TestEksport::podzielonaPlatnosc_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("nazwy"); // the transfers of the files' lines, in order
    QTest::addColumn<QStringList>("komunikaty");
    const QStringList wszystkie{"Alfa", "Beta", "Gamma", "Delta"};
    const QStringList pominiety{"Przelew dla: Beta na kwotę: 100,00 - podzielona płatność (MPP), ten format "
                                "banku jej nie obsługuje; pominięty"};
    // Bank Śląski and mBank take split payments, so nothing is left out and no message appears.
    QTest::newRow("Bank Śląski") << 1 << wszystkie << QStringList{};
    QTest::newRow("mBank") << 3 << wszystkie << QStringList{};
    // Left out, and not counted towards the limit per file: BZ WBK has no such form, PKO BP's
    // undelimited line cannot hold the VAT amount's comma.
    QTest::newRow("BZ WBK") << 2 << QStringList{"Alfa", "Gamma", "Delta"} << pominiety;
    QTest::newRow("PKO BP") << 0 << QStringList{"Alfa", "Gamma", "Delta"} << pominiety;
}

void TestEksport::podzielonaPlatnosc()
{
    QFETCH(int, format);
    QFETCH(QStringList, nazwy);
    QFETCH(QStringList, komunikaty);
    TestProgramFolder dir;
    QList<TPrzelew> lista;
    for (const char* n : {"Alfa", "Beta", "Gamma", "Delta"})
        lista << przelew(QString::fromUtf8(n), QDate(2017, 1, 5));
    lista[1].mpp = 1;
    // Eighteen whole złoty show in the line as "/VAT/18".
    lista[1].mpp_kwota_vat = Money::fromUnits(18);
    lista[1].mpp_nip = QStringLiteral("1234563218");
    lista[1].mpp_nr_faktury = QStringLiteral("FV 7");
    // ZUS from 2018 never goes as a split payment, whatever its flag.
    lista[3].rodzaj_przelewu = 3;
    lista[3].mpp = 1;
    // Encoding 1 writes UTF-8, so the lines are read back with fromUtf8.
    TProfilExp prof = profil(dir.path("tmp/"), format, 1);
    // A limit of 3 gives two files for four written lines but one file for three, which shows that
    // a transfer left out does not take a place in a file.
    prof.prof_maks_w_pliku = QStringLiteral("3");
    const WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root()));
    QVERIFY(w.ok);
    QCOMPARE(w.komunikaty, komunikaty);
    QCOMPARE(w.pliki.size(), nazwy.size() > 3 ? 2 : 1);
    QStringList wiersze;
    for (const QString& plik : w.pliki) {
        QList<QByteArray> l = linie(czytaj(plik));
        // The header line is dropped, so the lines match the transfers one to one.
        if (!elixir::naglowek_pliku(format).isEmpty())
            l.removeFirst();
        for (const QByteArray& x : l)
            wiersze << QString::fromUtf8(x);
    }
    QCOMPARE(wiersze.size(), nazwy.size());
    for (qsizetype i = 0; i < wiersze.size(); ++i) {
        QVERIFY2(wiersze.at(i).contains(nazwy.at(i)), qPrintable(wiersze.at(i)));
        const bool mpp = nazwy.at(i) == u"Beta";
        // A split payment's line carries its VAT text instead of the plain title.
        QVERIFY2(wiersze.at(i).contains(mpp ? QStringLiteral("/VAT/18") : QStringLiteral("Tytuł")), qPrintable(wiersze.at(i)));
        // The Elixir classification; BZ WBK's layout has none.
        if (format != elixir::FormatBzwbk)
            QVERIFY2(wiersze.at(i).contains(QRegularExpression(mpp ? QStringLiteral("[\",]53[\",]")
                                                                   : QStringLiteral("[\",]51[\",]"))),
                     qPrintable(wiersze.at(i)));
    }
}

void TestEksport::pominietePrzelewy_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("maks");
    // One letter a transfer: z ordinary, m split payment, b the same without a currency (an old
    // record), p in "pln", e in EUR, v with VAT 0,00.
    QTest::addColumn<QString>("przelewy");
    // Per transfer: - written, f left out for the layout, w for the currency, v for the VAT.
    QTest::addColumn<QString>("pominiete");
    // Empty and lowercase currencies ('b' and 'p') still count as złoty, so all four are written.
    QTest::newRow("all written") << 3 << "0" << "zmbp" << "----";
    QTest::newRow("split payment in BZ WBK") << 2 << "0" << "zmz" << "-f-";
    QTest::newRow("EUR and VAT 0,00 in mBank") << 3 << "0" << "zevz" << "-wv-";
    QTest::newRow("EUR and VAT 0,00 in Bank Śląski, in parts") << 1 << "2" << "zevzz" << "-wv--";
    // The EUR transfer is also a split payment, since every letter but z sets the flag, yet the
    // currency is the reason reported.
    QTest::newRow("EUR in BZ WBK: the currency is the reason") << 2 << "0" << "ez" << "w-";
    QTest::newRow("nothing left: split payments in BZ WBK") << 2 << "0" << "mm" << "ff";
    // With a limit of 1, each of the three is left out for a different reason, and no file is
    // written at all.
    QTest::newRow("nothing left, in parts") << 2 << "1" << "mev" << "fwv";
    // An empty list follows the same path: no file, with the old one kept.
    QTest::newRow("nothing given") << 0 << "0" << "" << "";
}

// Left out of the files, each named with its reason; with nothing left no file is written and
// the earlier one stays.
void TestEksport::pominietePrzelewy()
{
    QFETCH(int, format);
    QFETCH(QString, maks);
    QFETCH(QString, przelewy);
    QFETCH(QString, pominiete);
    TestProgramFolder dir;
    QList<TPrzelew> lista;
    for (qsizetype i = 0; i < przelewy.size(); ++i) {
        TPrzelew p = przelew(QStringLiteral("Odbiorca%1").arg(i), QDate(2017, 1, 5));
        // The ids start at 1, so pominiete.at(nr_id - 1) finds each skipped transfer's letter.
        p.nr_id = int(i) + 1;
        const QChar k = przelewy.at(i);
        p.waluta = k == u'e' ? QStringLiteral("EUR") : k == u'p' ? QStringLiteral("pln") : k == u'b' ? QString() : QStringLiteral("PLN");
        if (k != u'z') {
            p.mpp = 1;
            // A default Money is zero, which shows as "VAT 0,00" in the reason.
            p.mpp_kwota_vat = k == u'v' ? Money() : Money::fromUnits(18);
            p.mpp_nip = QStringLiteral("1234563218");
            p.mpp_nr_faktury = QStringLiteral("FV %1").arg(i);
        }
        lista << p;
    }
    TProfilExp prof = profil(dir.path("tmp/"), format, 1);
    prof.prof_maks_w_pliku = maks;
    // This old export must survive when nothing is left to write.
    zapisz(dir.path("tmp/przelewy.txt"), "stary plik\r\n");
    const WynikEksportu w = wykonaj_eksport(lista, prof, WyborDaty{}, ProgramFolder(dir.root()));

    QList<int> nrPominietych;
    QStringList zapisane;
    for (qsizetype i = 0; i < pominiete.size(); ++i) {
        if (pominiete.at(i) == u'-')
            zapisane << lista.at(i).dost_nazwa;
        else
            nrPominietych << lista.at(i).nr_id;
    }
    QList<int> nr;
    // Each skipped entry must also appear among the messages, and its text must name the reason
    // its letter gives.
    for (const PominietyPrzelew& p : w.pominiete) {
        nr << p.nr_id;
        QVERIFY(w.komunikaty.contains(p.komunikat));
        const QChar powod = pominiete.at(p.nr_id - 1);
        QVERIFY2(powod == u'f' ? p.komunikat.endsWith(QStringLiteral("ten format banku jej nie obsługuje; pominięty"))
                 : powod == u'w' ? p.komunikat.contains(QStringLiteral(" EUR"))
                                 : p.komunikat.contains(QStringLiteral("VAT 0,00")),
                 qPrintable(p.komunikat));
    }
    // The skipped ids come in transfer order.
    QCOMPARE(nr, nrPominietych);
    QCOMPARE(w.zapisane, zapisane.size());
    QCOMPARE(w.nicDoZapisania, zapisane.isEmpty());
    if (zapisane.isEmpty()) {
        QVERIFY(!w.ok);
        QVERIFY(!w.blad.isEmpty());
        QVERIFY(w.pliki.isEmpty());
        QCOMPARE(czytaj(dir.path("tmp/przelewy.txt")), QByteArray("stary plik\r\n"));
        // Listing hidden files too shows that an empty run leaves no file of any kind behind.
        QCOMPARE(QDir(dir.path("tmp")).entryList(QDir::Files | QDir::Hidden), QStringList{"przelewy.txt"});
        return;
    }
    QVERIFY2(w.ok, qPrintable(w.blad));
    QStringList wPlikach;
    for (const QString& plik : w.pliki) {
        QList<QByteArray> l = linie(czytaj(plik));
        if (!elixir::naglowek_pliku(format).isEmpty())
            l.removeFirst();
        for (const QByteArray& x : l)
            wPlikach << QString::fromUtf8(x);
    }
    QCOMPARE(wPlikach.size(), zapisane.size());
    for (qsizetype i = 0; i < zapisane.size(); ++i)
        QVERIFY2(wPlikach.at(i).contains(zapisane.at(i) + u'|'), qPrintable(wPlikach.at(i)));
}

// The window's headings go by these groups: each message under the kind the run made it of,
// a writer's message broken at a name's line break kept whole.
void TestEksport::grupyKomunikatow()
{
    TestProgramFolder dir;
    const ProgramFolder folder(dir.root());
    // The CRLF in the name splits one writer message over two lines.
    TPrzelew zlyNumer = przelew(QStringLiteral("Firma\r\nz podziałem"), QDate(2017, 1, 5));
    zlyNumer.dost_konto = QStringLiteral("123");
    TPrzelew mpp = przelew(QStringLiteral("MPP"), QDate(2017, 1, 5));
    mpp.mpp = 1;
    mpp.mpp_kwota_vat = Money::fromUnits(18);
    mpp.mpp_nip = QStringLiteral("1234563218");
    mpp.mpp_nr_faktury = QStringLiteral("FV 1");
    TPrzelew euro = mpp;
    euro.dost_nazwa = QStringLiteral("MPP w euro");
    euro.waluta = QStringLiteral("EUR");
    // 2000000 grosze is 20000,00, at or above the default 15000 threshold, so this transfer gets a
    // white-list warning.
    TPrzelew pozaLista = przelew(QStringLiteral("Poza listą"), QDate(2017, 1, 5), 2000000);
    pozaLista.wl_stan = 2;
    pozaLista.wl_opis = QStringLiteral("nie ma na liście");
    // BZ WBK leaves the PLN split payment out for the layout and the EUR one for its currency.
    const WynikEksportu w = wykonaj_eksport({zlyNumer, mpp, euro, pozaLista}, profil(dir.path("tmp/"), 2), WyborDaty{}, folder);
    QVERIFY(w.ok);
    QCOMPARE(w.pominiete.size(), 2);
    // The run's order: the warnings, what was left out, the writers' messages.
    const qsizetype uwagi = w.komunikaty.indexOf(w.pominiete.first().komunikat);
    // Two warnings come before the first skipped line: the bad recipient account and the white
    // list.
    QCOMPARE(uwagi, 2);
    // The writers' messages start after the two skipped lines.
    const QStringList puste = w.komunikaty.mid(uwagi + 2);
    // The line that continues after the name's line break lacks the usual prefix.
    QVERIFY(std::any_of(puste.cbegin(), puste.cend(), [](const QString& l) { return !l.startsWith(QStringLiteral("Przelew dla: ")); }));

    // The groups come in their own order, which is not the run's: empty fields, split payments the
    // layout lacks, other transfers left out, then warnings.
    const QList<GrupaKomunikatow> g = pogrupuj_komunikaty(w.komunikaty);
    QCOMPARE(g.size(), 4);
    QCOMPARE(g.at(0).rodzaj, RodzajKomunikatu::PustePole);
    // The continuation line stays in the same group as the message it belongs to.
    QCOMPARE(g.at(0).linie, puste);
    QCOMPARE(g.at(1).rodzaj, RodzajKomunikatu::PominietaMppFormat);
    QCOMPARE(g.at(1).linie, QStringList{w.pominiete.at(0).komunikat});
    QCOMPARE(g.at(2).rodzaj, RodzajKomunikatu::Pominiety);
    QCOMPARE(g.at(2).linie, QStringList{w.pominiete.at(1).komunikat});
    QCOMPARE(g.at(3).rodzaj, RodzajKomunikatu::Uwaga);
    QCOMPARE(g.at(3).linie, w.komunikaty.mid(0, uwagi));

    // Only the kinds that have lines, whatever the caller left of them.
    const QList<GrupaKomunikatow> tylkoPominiete = pogrupuj_komunikaty({w.pominiete.at(0).komunikat});
    QCOMPARE(tylkoPominiete.size(), 1);
    QCOMPARE(tylkoPominiete.first().rodzaj, RodzajKomunikatu::PominietaMppFormat);
    QVERIFY(pogrupuj_komunikaty({}).isEmpty());
}

void TestEksport::bialaLista_data()
{
    QTest::addColumn<QString>("prog"); // the threshold setting; empty for the default
    QTest::addColumn<QStringList>("nazwy");
    // At 15000, 1500000 grosze (exactly 15000,00) is warned while 1499999 is not. Raising the
    // threshold to 20000 leaves only the 20000,00 transfer.
    QTest::newRow("default 15000") << QString() << QStringList{"Poza", "Poza duży"};
    QTest::newRow("raised to 20000") << QStringLiteral("20000") << QStringList{"Poza duży"};
}

// Transfers kept as off the white list at the threshold are listed before the writers'
// messages and still written; below it, on the list, unknown, split payments and ZUS are not.
void TestEksport::bialaLista()
{
    QFETCH(QString, prog);
    QFETCH(QStringList, nazwy);
    TestProgramFolder dir;
    const ProgramFolder folder(dir.root());
    if (!prog.isEmpty())
        QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("biala_lista"),
                           QStringLiteral("prog_kwoty"), prog));
    const QString opis = QStringLiteral("nie ma na liście (lista z dnia 2017-01-05)");
    // Wraps przelew with the white-list state: 2 off the list, 1 on it, 3 unknown.
    const auto z = [&](const char* nazwa, qint64 grosze, qint8 stan) {
        TPrzelew p = przelew(QString::fromUtf8(nazwa), QDate(2017, 1, 5), grosze);
        p.wl_stan = stan;
        p.wl_opis = stan == 2 ? opis : QStringLiteral("na liście");
        return p;
    };
    QList<TPrzelew> lista{z("Poza", 1500000, 2), z("Poniżej", 1499999, 2), z("Na liście", 9000000, 1),
                          z("Nieznany", 9000000, 3), z("Poza duży", 2000000, 2)};
    TPrzelew mpp = z("MPP", 9000000, 2);
    mpp.mpp = 1;
    mpp.mpp_kwota_vat = Money::fromUnits(100);
    mpp.mpp_nip = QStringLiteral("1234563218");
    mpp.mpp_nr_faktury = QStringLiteral("F1");
    TPrzelew zus = z("ZUS", 9000000, 2);
    zus.rodzaj_przelewu = 1;
    lista << mpp << zus;

    const WynikEksportu w = wykonaj_eksport(lista, profil(dir.path("tmp/"), 3), WyborDaty{}, folder);
    QVERIFY(w.ok);
    QStringList oczekiwane;
    for (const QString& n : nazwy) {
        // The transfer is found by name only to format its amount for the expected message.
        const TPrzelew& p = *std::find_if(lista.cbegin(), lista.cend(), [&](const TPrzelew& x) { return x.dost_nazwa == n; });
        oczekiwane << QStringLiteral("Przelew dla: %1 na kwotę: %2 - rachunek odbiorcy poza białą listą VAT (%3)")
                          .arg(n, p.kwota_money.toString(2, u','), opis);
    }
    QCOMPARE(w.komunikaty.mid(0, oczekiwane.size()), oczekiwane);
    // Below the threshold, on the list, unknown, split payment and ZUS transfers get no white-list
    // message anywhere after.
    QVERIFY(!w.komunikaty.mid(oczekiwane.size()).join(u'\n').contains(QStringLiteral("białą listą")));
    // mBank has no header and nothing is left out, so every transfer is a line.
    QCOMPARE(linie(czytaj(w.pliki.first())).size(), lista.size());
}

void TestEksport::plikiWzorcowe_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("kodowanie");
    QTest::addColumn<int>("rodzajDaty");
    QTest::addColumn<QString>("jaknazwacd");
    QTest::addColumn<QString>("maks");
    QTest::addColumn<QString>("nazwa"); // of the expected files in data/
    QTest::newRow("PKO BP") << 0 << 0 << int(WyborDaty::UstawDate) << "0" << "0" << "pkobp";
    // The limit of 70 splits the 160 transfers into parts, and the setting "1" is tried on each
    // layout.
    QTest::newRow("PKO BP, own dates, in parts") << 0 << 3 << int(WyborDaty::DataWystawienia) << "1" << "70" << "pkobp_czesci";
    QTest::newRow("Bank Śląski") << 1 << 2 << int(WyborDaty::UstawDate) << "1" << "0" << "slaski";
    QTest::newRow("Bank Śląski, own dates") << 1 << 0 << int(WyborDaty::DataWystawienia) << "0" << "0" << "slaski_daty";
    QTest::newRow("BZ WBK") << 2 << 1 << int(WyborDaty::UstawDate) << "0" << "0" << "bzwbk";
    QTest::newRow("BZ WBK, own dates, in parts") << 2 << 0 << int(WyborDaty::DataWystawienia) << "1" << "60" << "bzwbk_czesci";
    QTest::newRow("mBank") << 3 << 1 << int(WyborDaty::UstawDate) << "1" << "0" << "mbank";
    QTest::newRow("mBank, own dates") << 3 << 3 << int(WyborDaty::DataWystawienia) << "0" << "0" << "mbank_daty";
}

// The files and the messages of every layout over a mixed set, byte for byte as the export
// wrote them when the expected files were made (BLANKOR_ZAPISZ_WZORCE=1 makes them again, on
// purpose only).
void TestEksport::plikiWzorcowe()
{
    QFETCH(int, format);
    QFETCH(int, kodowanie);
    QFETCH(int, rodzajDaty);
    QFETCH(QString, jaknazwacd);
    QFETCH(QString, maks);
    QFETCH(QString, nazwa);
    TestProgramFolder dir;
    const ProgramFolder folder(dir.root());
    QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                       QStringLiteral("jaknazwacd"), jaknazwacd));
    TProfilExp prof = profil(dir.path("tmp/"), format, kodowanie);
    prof.prof_maks_w_pliku = maks;
    // The override path names the files after the row; later parts get _2, _3 and so on.
    const WynikEksportu w = wykonaj_eksport(zestaw_biurowy(), prof, WyborDaty{rodzajDaty, QDate(2017, 3, 15)}, folder,
                                            dir.path("tmp/") + nazwa + QStringLiteral(".txt"));
    QVERIFY2(w.ok, qPrintable(w.blad));
    const QString wzorce = QStringLiteral(BLANKOR_TEST_DATA_DIR "/eksport/");
    QStringList pliki{nazwa + QStringLiteral(".komunikaty.txt")};
    // The messages are saved beside the export, so they are compared with their expected file like
    // the files themselves.
    zapisz(dir.path("tmp/") + pliki.first(), w.komunikaty.join(u'\n').toUtf8());
    for (const QString& p : w.pliki)
        pliki << QFileInfo(p).fileName();
    // Setting the variable copies this run's files over the expected ones and skips the
    // comparison.
    if (qEnvironmentVariableIsSet("BLANKOR_ZAPISZ_WZORCE")) {
        QDir().mkpath(wzorce);
        for (const QString& p : pliki)
            zapisz(wzorce + p, czytaj(dir.path("tmp/") + p));
        QSKIP("expected files written");
    }
    // The folder must hold exactly the expected files: the messages and each part, nothing more.
    QCOMPARE(QDir(dir.path("tmp")).entryList(QDir::Files).size(), pliki.size());
    for (const QString& p : pliki) {
        const QList<QByteArray> jest = linie(czytaj(dir.path("tmp/") + p));
        const QList<QByteArray> ma = linie(czytaj(wzorce + p));
        // Line by line first, for a readable failure.
        for (qsizetype i = 0; i < qMin(jest.size(), ma.size()); ++i)
            QVERIFY2(jest.at(i) == ma.at(i), qPrintable(QStringLiteral("%1, line %2:\n%3\n%4")
                                                           .arg(p).arg(i + 1)
                                                           .arg(QString::fromLatin1(jest.at(i)), QString::fromLatin1(ma.at(i)))));
        // The whole-file comparison also catches a different line count or trailing bytes that the
        // line loop cannot.
        QCOMPARE(czytaj(dir.path("tmp/") + p), czytaj(wzorce + p));
    }
}

BLANKOR_TEST_MAIN(TestEksport)
#include "tst_eksport.moc"
