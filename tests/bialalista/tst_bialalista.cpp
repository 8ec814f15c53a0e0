// The white list offline: the hash chain, the store and its look-up, the streaming import of JSON
// and 7z files, and what a damaged, foreign, older or cancelled file leaves behind.
#include "testsupport.h"

#include "bialalista/bialalista.h"
#include "bialalista/generator.h"
#include "bialalista/import.h"
#include "bialalista/skrot.h"
#include "domain/nrb.h"

#include <QCryptographicHash>

using Stan = SprawdzenieBialejListy::Stan;
using Powod = SprawdzenieBialejListy::Powod;

namespace {

// The chain as the ministry describes it, with nothing of ours.
QByteArray lancuch_wzorcowy(const QByteArray& poczatek)
{
    // Reference chain: 5000 rounds of SHA-512. Each round hashes the previous digest's lowercase
    // hex text rather than its raw bytes, so the result is 128 hex characters. It is computed
    // independently of skrot_bialej_listy so the two can be compared.
    QByteArray t = poczatek;
    for (int i = 0; i < 5000; ++i)
        t = QCryptographicHash::hash(t, QCryptographicHash::Sha512).toHex();
    return t;
}

QString nrb(const QString& bban24)
{
    // Builds an account number that passes the checksum by putting the check digits from
    // cyfry_kontrolne_nrb in front of the 24 given digits.
    return cyfry_kontrolne_nrb(bban24) + bban24;
}

QString nip(const QString& nip9)
{
    // Appends the computed check digit to a 9-digit stem. initTestCase confirms the result has 10
    // characters.
    return nip9 + QString::number(cyfra_kontrolna_nip(nip9));
}

QByteArray czytaj(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array. zlyPlik relies on this by requiring the reference
    // store to be non-empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool zapisz(const QString& path, const QByteArray& tresc)
{
    QFile f(path);
    // True only when every byte was written. Empty content succeeds once the file opens, which the
    // "empty file" row of zlyPlik needs.
    return f.open(QIODevice::WriteOnly) && f.write(tresc) == tresc.size();
}

// The day of every generated fixture list. Checks against the shared store expect dataListy to
// equal it.
const QDate DzienListy(2024, 3, 15);
// Used both as a generator mask in initTestCase and as the default mask of json_listy.
const QString Maska = QStringLiteral("XX10100071XXXXXXXYYYXXXXXX");

// A small JSON list of one day with one known hash, in the ministry's shape.
QByteArray json_listy(const QByteArray& naglowek, const QByteArray& czynne = "\"" + QByteArray(128, 'a') + "\"",
                      const QByteArray& maski = "\"" + Maska.toLatin1() + "\"")
{
    // Built by plain concatenation, so callers pass header fields without braces and list items
    // without brackets. The defaults give one active hash of 128 'a' characters and the one mask,
    // and the exempt list is always empty.
    return "{\"naglowek\":{" + naglowek + "},\"skrotyPodatnikowCzynnych\":[" + czynne
           + "],\"skrotyPodatnikowZwolnionych\":[],\"maski\":[" + maski + "]}";
}

} // namespace

// The data-driven checks share one generated JSON file and one 7z file in m_pliki, plus a store
// imported from the 7z into m_folder and opened as m_lista. Tests that change a store each use
// their own TestProgramFolder.
class TestBialaLista : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lancuch_data();
    void lancuch();
    void sprawdzenie_data();
    void sprawdzenie();
    void aktualnosc_data();
    void aktualnosc();
    void brakListy();
    void formaty_data();
    void formaty();
    void ksztaltJson();
    void zlyPlik_data();
    void zlyPlik();
    void starszyDzien();
    void anulowanie_data();
    void anulowanie();

private:
    // The store of `folder` after importing the day's list of the fixture, and its bytes.
    QByteArray wczytaj_wzorzec(const TestProgramFolder& folder);

    // Holds the generated inputs and the files that ksztaltJson, zlyPlik, starszyDzien and
    // anulowanie write.
    TestProgramFolder m_pliki;
    QString m_json, m_7z;
    // Known pairs: A active, B exempt, V virtual. All three are planted in both generated files.
    QString nipA, nipB, nipV, rachA, rachB, rachV;
    // The folder whose store m_lista reads. Tests that need to see a store stay unchanged import
    // into a fresh folder instead.
    TestProgramFolder m_folder;
    BialaLista m_lista;
};

void TestBialaLista::initTestCase()
{
    // A's NIP and account are used as they stand; they are the pair of the first lancuch_data row.
    // B and V are built with valid check digits.
    nipA = QStringLiteral("7831916366");
    rachA = QStringLiteral("56101000712222783191636600");
    nipB = nip(QStringLiteral("526104567"));
    rachB = nrb(QStringLiteral("105000991234567890123456"));
    nipV = nip(QStringLiteral("951234567"));
    rachV = nrb(QStringLiteral("101000710000000123456789"));
    // Confirms the helpers produced 10-character NIPs before they are planted.
    QCOMPARE(nipB.size(), 10);
    QCOMPARE(nipV.size(), 10);
    // V's account lies in the Maska range, which sprawdzenie's virtual rows depend on.
    const QList<ZnanyWpisBialejListy> znane{{nipA, rachA, RodzajWpisu::Czynny},
                                            {nipB, rachB, RodzajWpisu::Zwolniony},
                                            {nipV, rachV, RodzajWpisu::Wirtualny}};
    // Two masks, so formaty can expect a count of 2 from either file.
    const QStringList maski{QStringLiteral("XX10500099XXXXXXXXXXXXYYYY"), Maska};
    m_json = m_pliki.path(QStringLiteral("lista.json"));
    m_7z = m_pliki.path(QStringLiteral("lista.7z"));
    QString blad;
    // Both formats are generated from the same arguments: 2000 active and 500 exempt hashes.
    // formaty expects these counts back from each file.
    QVERIFY2(generuj_plik_bialej_listy(m_json, DzienListy, 2000, 500, maski, znane, FormatPlikuBialejListy::Json, &blad), qPrintable(blad));
    QVERIFY2(generuj_plik_bialej_listy(m_7z, DzienListy, 2000, 500, maski, znane, FormatPlikuBialejListy::Archiwum7z, &blad),
             qPrintable(blad));
    // The shared store comes from the 7z, so archive import is exercised before any test runs.
    // m_lista opens that store once for sprawdzenie and aktualnosc.
    const auto w = importuj_biala_liste(m_7z, ProgramFolder(m_folder.root()));
    QVERIFY2(w.ok(), qPrintable(w.blad));
    QVERIFY(m_lista.otworz(ProgramFolder(m_folder.root()), &blad));
}

void TestBialaLista::lancuch_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("nip");
    QTest::addColumn<QByteArray>("rachunek");
    QTest::addColumn<QByteArray>("oczekiwany"); // empty: computed here the plain way
    // Only this row has a fixed digest. The other rows compare against lancuch_wzorcowy.
    QTest::newRow("ministry's example") << QByteArray("20191018") << QByteArray("7831916366") << QByteArray("56101000712222783191636600")
                                        << QByteArray("12ccfba0a114533c5ca0454eecfb51cd8f6f3c6c723b0f199bc1546175f528fbf148938758a4"
                                                      "791289729abc50199ef0e6a378f81dabe87357f3a194a03315ba");
    QTest::newRow("another day and payer") << QByteArray("20240315") << QByteArray("5261040828") << QByteArray("61109010140000071219812874")
                                           << QByteArray();
    // A mask-shaped account text is hashed as is; the function does not validate the account part.
    QTest::newRow("masked text") << QByteArray("20231231") << QByteArray("9512345670") << QByteArray("XX10100071XXXXXXX123XXXXXX")
                                 << QByteArray();
}

void TestBialaLista::lancuch()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, nip);
    QFETCH(QByteArray, rachunek);
    QFETCH(QByteArray, oczekiwany);
    // An empty expectation means the reference chain over the plain concatenation of date, NIP and
    // account.
    if (oczekiwany.isEmpty())
        oczekiwany = lancuch_wzorcowy(data + nip + rachunek);
    QCOMPARE(skrot_bialej_listy(data, nip, rachunek), oczekiwany);
}

void TestBialaLista::sprawdzenie_data()
{
    QTest::addColumn<QString>("nip");
    QTest::addColumn<QString>("rachunek");
    QTest::addColumn<Stan>("stan");
    QTest::addColumn<RodzajWpisu>("rodzaj");
    QTest::addColumn<Powod>("powod");
    // na, nie and brak add rows for the three states. Outside NaLiscie the kind column is only
    // filler, because sprawdzenie compares it only for NaLiscie.
    const auto na = [](const char* n, const QString& nip, const QString& r, RodzajWpisu rodzaj) {
        QTest::newRow(n) << nip << r << Stan::NaLiscie << rodzaj << Powod::Brak;
    };
    const auto nie = [](const char* n, const QString& nip, const QString& r) {
        QTest::newRow(n) << nip << r << Stan::NieMaNaLiscie << RodzajWpisu::Czynny << Powod::Brak;
    };
    const auto brak = [](const char* n, const QString& nip, const QString& r, Powod p) {
        QTest::newRow(n) << nip << r << Stan::BrakDanych << RodzajWpisu::Czynny << p;
    };
    na("active", nipA, rachA, RodzajWpisu::Czynny);
    // Dashes, spaces and a PL prefix are stripped before the pair is looked up.
    na("active, typed with blanks, dashes and PL", QStringLiteral("783-191-63-66"),
       QStringLiteral("PL 56 1010 0071 2222 7831 9163 6600"), RodzajWpisu::Czynny);
    na("exempt", nipB, rachB, RodzajWpisu::Zwolniony);
    na("virtual: the account the mask was made from", nipV, rachV, RodzajWpisu::Wirtualny);
    // Changes only digits the mask leaves as X, and the pair still matches as virtual.
    na("virtual: another account of the same range", nipV, nrb(QStringLiteral("101000719999999123000000")), RodzajWpisu::Wirtualny);
    // Changes a digit under Y (123 to 124). Those digits must equal the ones of the account the
    // mask came from, so this account is not on the list.
    nie("virtual range, other digits under Y", nipV, nrb(QStringLiteral("101000710000000124456789")));
    nie("same digits, but a bank the mask is not for", nipV, nrb(QStringLiteral("102010260000000123456789")));
    nie("listed account of another payer", nipB, rachA);
    nie("payer's other account", nipA, nrb(QStringLiteral("101000712222783191636601")));
    // When no check can be made, the result is BrakDanych with a reason. A NIP of only a blank and
    // a dash counts as missing, not as wrong.
    brak("no NIP", QStringLiteral(" - "), rachA, Powod::BrakNip);
    brak("NIP of 9 digits", QStringLiteral("783191636"), rachA, Powod::BlednyNip);
    brak("NIP with a wrong check digit", QStringLiteral("7831916367"), rachA, Powod::BlednyNip);
    brak("NIP with letters", QStringLiteral("78319163AB"), rachA, Powod::BlednyNip);
    // Only the check digits differ from rachA, so the number fails its checksum.
    brak("account with a wrong check sum", nipA, QStringLiteral("57101000712222783191636600"), Powod::BlednyRachunek);
    brak("account of 25 digits", nipA, QStringLiteral("5610100071222278319163660"), Powod::BlednyRachunek);
    brak("foreign IBAN", nipA, QStringLiteral("DE89370400440532013000"), Powod::BlednyRachunek);
}

void TestBialaLista::sprawdzenie()
{
    QFETCH(QString, nip);
    QFETCH(QString, rachunek);
    QFETCH(Stan, stan);
    QFETCH(RodzajWpisu, rodzaj);
    QFETCH(Powod, powod);
    // Uses the shared m_lista, with the transfer dated on the list's own day.
    const SprawdzenieBialejListy w = sprawdz_na_bialej_liscie(m_lista, nip, rachunek, DzienListy);
    QCOMPARE(w.stan, stan);
    if (stan == Stan::NaLiscie)
        QCOMPARE(w.rodzaj, rodzaj);
    QCOMPARE(w.powod, powod);
    QCOMPARE(w.dataListy, DzienListy);
    // The full description must begin with the short text and end with the list's date in ISO
    // form.
    QVERIFY2(w.opis().startsWith(w.tekst()) && w.opis().endsWith(QStringLiteral("lista z dnia 2024-03-15")), qPrintable(w.opis()));
}

void TestBialaLista::aktualnosc_data()
{
    QTest::addColumn<QDate>("dataPrzelewu");
    QTest::addColumn<int>("maxWiek");
    QTest::addColumn<Stan>("stan");
    // maxWiek is the allowed age in days from the list to the transfer. An age equal to it passes
    // and one more day fails: one day with 1 passes, two days with 1 fail, two days with 3 pass. A
    // transfer dated before the list is never stale.
    QTest::newRow("transfer on the list's day") << DzienListy << 1 << Stan::NaLiscie;
    QTest::newRow("a day later: still current") << DzienListy.addDays(1) << 1 << Stan::NaLiscie;
    QTest::newRow("two days later: stale") << DzienListy.addDays(2) << 1 << Stan::BrakDanych;
    QTest::newRow("two days later, three allowed") << DzienListy.addDays(2) << 3 << Stan::NaLiscie;
    QTest::newRow("the list is newer than the transfer") << DzienListy.addDays(-30) << 1 << Stan::NaLiscie;
}

void TestBialaLista::aktualnosc()
{
    QFETCH(QDate, dataPrzelewu);
    QFETCH(int, maxWiek);
    QFETCH(Stan, stan);
    const auto w = sprawdz_na_bialej_liscie(m_lista, nipA, rachA, dataPrzelewu, maxWiek);
    QCOMPARE(w.stan, stan);
    if (stan == Stan::BrakDanych)
        QCOMPARE(w.powod, Powod::ListaNieaktualna);
    QCOMPARE(w.dataListy, DzienListy);
}

void TestBialaLista::brakListy()
{
    TestProgramFolder pusty;
    // A folder with no store answers BrakListy and gives an invalid list date.
    const auto w = sprawdz_na_bialej_liscie(ProgramFolder(pusty.root()), nipA, rachA, DzienListy);
    QCOMPARE(w.stan, Stan::BrakDanych);
    QCOMPARE(w.powod, Powod::BrakListy);
    QVERIFY(!w.dataListy.isValid());

    // A damaged store is no list either, never a false answer.
    QVERIFY(zapisz(BialaLista::sciezka(ProgramFolder(pusty.root())), czytaj(BialaLista::sciezka(ProgramFolder(m_folder.root()))).chopped(5)));
    const auto u = sprawdz_na_bialej_liscie(ProgramFolder(pusty.root()), nipA, rachA, DzienListy);
    QCOMPARE(u.stan, Stan::BrakDanych);
    QCOMPARE(u.powod, Powod::BrakListy);
}

void TestBialaLista::formaty_data()
{
    QTest::addColumn<QString>("plik");
    QTest::newRow("json") << m_json;
    QTest::newRow("7z") << m_7z;
}

void TestBialaLista::formaty()
{
    QFETCH(QString, plik);
    TestProgramFolder folder;
    // Records every progress call as (done, total), so the final call can be checked for both
    // formats.
    QList<std::pair<qint64, qint64>> postep;
    const auto w = importuj_biala_liste(plik, ProgramFolder(folder.root()), [&](qint64 z, qint64 r) {
        postep << std::pair(z, r);
        return true;
    });
    QVERIFY2(w.ok(), qPrintable(w.blad));
    QCOMPARE(w.data, DzienListy);
    QCOMPARE(w.czynne, 2000);
    QCOMPARE(w.zwolnione, 500);
    QCOMPARE(w.maski, 2);
    QVERIFY(!postep.isEmpty());
    // Progress counts bytes of the input file as read, also for the 7z. The last call reports done
    // and total both equal to the file's size.
    QCOMPARE(postep.last().first, QFileInfo(plik).size());
    QCOMPARE(postep.last().second, QFileInfo(plik).size());

    BialaLista lista;
    QVERIFY(lista.otworz(ProgramFolder(folder.root())));
    // szukaj takes Latin-1 bytes and returns the kind, or nullopt for a pair not listed, such as
    // B's NIP with A's account.
    QCOMPARE(lista.szukaj(nipA.toLatin1(), rachA.toLatin1()), RodzajWpisu::Czynny);
    QCOMPARE(lista.szukaj(nipB.toLatin1(), rachB.toLatin1()), RodzajWpisu::Zwolniony);
    QCOMPARE(lista.szukaj(nipV.toLatin1(), rachV.toLatin1()), RodzajWpisu::Wirtualny);
    QCOMPARE(lista.szukaj(nipB.toLatin1(), rachA.toLatin1()), std::nullopt);
}

void TestBialaLista::ksztaltJson()
{
    // Lists before the header, numbers unquoted, unknown keys of every kind, whitespace anywhere,
    // the header's date used for the hash.
    const QByteArray skrotA = skrot_bialej_listy("20240101", nipA.toLatin1(), rachA.toLatin1());
    // Starts with a UTF-8 byte order mark and gives the exempt hash in upper case. It nests an
    // unknown object holding every JSON value type and escaped quotes. The round count and the
    // date are bare numbers. The two active hashes, all 'f' and all '0', match nothing.
    const QByteArray tekst = "\xEF\xBB\xBF \n{ \"maski\" : [ ] ,\r\n \"skrotyPodatnikowZwolnionych\":[\"" + skrotA.toUpper()
                             + "\"\t],\n\"inne\": {\"a\": [1, 2.5e3, true, null, {\"b\": \"\\\"x\\\"\"}]},\n"
                               "\"skrotyPodatnikowCzynnych\" :[ \"" + QByteArray(128, 'f') + "\" , \"" + QByteArray(128, '0') + "\"],"
                               "\"naglowek\" : { \"schemat\": \"RR\", \"liczbaTransformacji\" : 5000 , \"dataGenerowaniaDanych\": 20240101 } }\n";
    const QString plik = m_pliki.path(QStringLiteral("ksztalt.json"));
    QVERIFY(zapisz(plik, tekst));
    TestProgramFolder folder;
    const auto w = importuj_biala_liste(plik, ProgramFolder(folder.root()));
    QVERIFY2(w.ok(), qPrintable(w.blad));
    QCOMPARE(w.data, QDate(2024, 1, 1));
    // Counts follow the arrays as written: two active, one exempt, no masks.
    QCOMPARE(w.czynne, 2);
    QCOMPARE(w.zwolnione, 1);
    QCOMPARE(w.maski, 0);
    // Checked one day after the header date. A comes back as exempt, so the upper-case hash
    // matched and the header's date was the one hashed.
    const auto s = sprawdz_na_bialej_liscie(ProgramFolder(folder.root()), nipA, rachA, QDate(2024, 1, 2));
    QCOMPARE(s.stan, Stan::NaLiscie);
    QCOMPARE(s.rodzaj, RodzajWpisu::Zwolniony);
}

QByteArray TestBialaLista::wczytaj_wzorzec(const TestProgramFolder& folder)
{
    // A failed import only warns. The caller then gets an empty array, which zlyPlik rejects.
    const auto w = importuj_biala_liste(m_json, ProgramFolder(folder.root()));
    if (!w.ok())
        qWarning() << w.blad;
    return czytaj(BialaLista::sciezka(ProgramFolder(folder.root())));
}

void TestBialaLista::zlyPlik_data()
{
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<QString>("komunikat");
    const QByteArray archiwum = czytaj(m_7z);
    // Inverts one byte in every 97 from offset 100 and spares the last 200 bytes. The archive's
    // tail stays intact but its content is damaged. The message column is empty, which every error
    // text contains, so only the shared parts are checked.
    QByteArray przestawione = archiwum;
    for (qsizetype i = 100; i < przestawione.size() - 200; i += 97)
        przestawione[i] = char(~przestawione[i]);
    // Valid header with date and round count as strings. The JSON rows below start from it and add
    // the fault they name.
    const QByteArray naglowek = "\"dataGenerowaniaDanych\":\"20240316\",\"liczbaTransformacji\":\"5000\"";
    const QByteArray json = json_listy(naglowek);

    QTest::newRow("7z cut short") << archiwum.left(archiwum.size() / 2) << "7z";
    QTest::newRow("7z with bytes flipped") << przestawione << "";
    QTest::newRow("7z without its end header") << archiwum.chopped(30) << "7z";
    // Foreign signatures, an empty file and JSON of another shape all give the same "not a
    // white-list file" message.
    QTest::newRow("foreign: PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "to nie jest plik białej listy";
    QTest::newRow("foreign: zip") << QByteArray("PK\x03\x04\x14\0\0\0", 8) << "to nie jest plik białej listy";
    QTest::newRow("empty file") << QByteArray() << "to nie jest plik białej listy";
    QTest::newRow("JSON of something else") << QByteArray("[1,2,3]") << "to nie jest plik białej listy";
    QTest::newRow("JSON cut short") << json.left(json.size() - 20) << "obcięty";
    // Only the active list's closing bracket is followed by a comma and "sk", so exactly one comma
    // disappears.
    QTest::newRow("JSON with a missing comma") << QByteArray(json).replace("],\"sk", "] \"sk") << "oczekiwano ',' albo '}'";
    // Hashes are numbered from 1 in messages. The 127-character hash is the first; the one ending
    // in 'g' is second, after a valid one.
    QTest::newRow("hash of 127 characters") << json_listy(naglowek, "\"" + QByteArray(127, 'a') + "\"")
                                            << "skrót nr 1 na liście skrotyPodatnikowCzynnych";
    QTest::newRow("hash not hex") << json_listy(naglowek, "\"" + QByteArray(128, 'a') + "\",\"" + QByteArray(127, 'a') + "g\"")
                                  << "skrót nr 2 na liście skrotyPodatnikowCzynnych";
    QTest::newRow("hash as a number") << json_listy(naglowek, "12") << "skrótu w cudzysłowie";
    QTest::newRow("no header") << QByteArray("{\"skrotyPodatnikowCzynnych\":[],\"skrotyPodatnikowZwolnionych\":[],\"maski\":[]}")
                               << "brak nagłówka";
    QTest::newRow("no date") << json_listy("\"liczbaTransformacji\":\"5000\"") << "dataGenerowaniaDanych";
    QTest::newRow("not a date") << json_listy("\"dataGenerowaniaDanych\":\"20240231\",\"liczbaTransformacji\":\"5000\"")
                                << "błędna data w nagłówku";
    // Any round count other than the expected one is refused and quoted in the message. Here it is
    // an unquoted number, which the parser accepts, as in ksztaltJson.
    QTest::newRow("1000 rounds") << json_listy("\"dataGenerowaniaDanych\":\"20240316\",\"liczbaTransformacji\":1000")
                                 << "liczba transformacji w nagłówku to 1000";
    QTest::newRow("no count of rounds") << json_listy("\"dataGenerowaniaDanych\":\"20240316\"") << "liczbaTransformacji";
    // The active list is empty, so the mask is the only fault: 25 characters here, and all
    // placeholders in the next row.
    QTest::newRow("mask too short") << json_listy(naglowek, "", "\"XX10100071XXXXXXXYYYXXXXX\"") << "maska nr 1";
    QTest::newRow("mask without a sort code") << json_listy(naglowek, "", "\"XXXXXXXXXXXXXXXXXYYYXXXXXX\"") << "maska nr 1";
    QTest::newRow("no exempt list") << QByteArray("{\"naglowek\":{" + naglowek + "},\"skrotyPodatnikowCzynnych\":[]}")
                                    << "brak listy skrotyPodatnikowZwolnionych";
    // A second value after the complete list is refused as trailing data.
    QTest::newRow("data after the end") << json + "{}" << "po końcu listy";
}

void TestBialaLista::zlyPlik()
{
    QFETCH(QByteArray, tresc);
    QFETCH(QString, komunikat);
    TestProgramFolder folder;
    // Each row starts from a fresh folder holding a good store. The checks below then show the
    // failed import kept the store's bytes and left no other file in data.
    const QByteArray przed = wczytaj_wzorzec(folder);
    QVERIFY(!przed.isEmpty());
    const QString plik = m_pliki.path(QStringLiteral("zly.dat"));
    QVERIFY(zapisz(plik, tresc));

    const auto w = importuj_biala_liste(plik, ProgramFolder(folder.root()));
    QCOMPARE(w.stan, WynikImportuBialejListy::Stan::Blad);
    QVERIFY2(w.blad.contains(QStringLiteral("nie jest poprawnym plikiem białej listy")) && w.blad.contains(komunikat), qPrintable(w.blad));
    // Every refusal ends with the sentence saying the list was not changed.
    QVERIFY2(w.blad.endsWith(QStringLiteral("Lista nie została zmieniona.")), qPrintable(w.blad));
    QCOMPARE(czytaj(BialaLista::sciezka(ProgramFolder(folder.root()))), przed);
    QCOMPARE(QDir(folder.path(QStringLiteral("data"))).entryList(QDir::Files), QStringList{QStringLiteral("biala_lista.dat")});
}

void TestBialaLista::starszyDzien()
{
    TestProgramFolder folder;
    const ProgramFolder pf(folder.root());
    const QByteArray przed = wczytaj_wzorzec(folder);
    const QString plik = m_pliki.path(QStringLiteral("dzien.json"));
    const QByteArray skrotA = "\"" + skrot_bialej_listy("20240314", nipA.toLatin1(), rachA.toLatin1()) + "\"";

    // A valid list one day older than the store's 2024-03-15 is refused by its date. The message
    // names both days, and the store keeps its bytes.
    QVERIFY(zapisz(plik, json_listy("\"dataGenerowaniaDanych\":\"20240314\",\"liczbaTransformacji\":\"5000\"", skrotA)));
    auto w = importuj_biala_liste(plik, pf);
    QCOMPARE(w.stan, WynikImportuBialejListy::Stan::Blad);
    QVERIFY2(w.blad.contains(QStringLiteral("z dnia 2024-03-14")) && w.blad.contains(QStringLiteral("nowsza lista z dnia 2024-03-15")),
             qPrintable(w.blad));
    QCOMPARE(czytaj(BialaLista::sciezka(pf)), przed);

    // The same day replaces the list, and so does a newer one.
    for (const QByteArray& dzien : {QByteArray("20240315"), QByteArray("20240320")}) {
        const QByteArray skrot = "\"" + skrot_bialej_listy(dzien, nipA.toLatin1(), rachA.toLatin1()) + "\"";
        QVERIFY(zapisz(plik, json_listy("\"dataGenerowaniaDanych\":\"" + dzien + "\",\"liczbaTransformacji\":\"5000\"", skrot)));
        w = importuj_biala_liste(plik, pf);
        QVERIFY2(w.ok(), qPrintable(w.blad));
        QCOMPARE(w.czynne, 1);
        const QDate d = QDate::fromString(QString::fromLatin1(dzien), QStringLiteral("yyyyMMdd"));
        // data_pliku reads the day from the store file; after each accepted import it is the
        // imported day.
        QCOMPARE(BialaLista::data_pliku(BialaLista::sciezka(pf)), d);
        QCOMPARE(sprawdz_na_bialej_liscie(pf, nipA, rachA, d).stan, Stan::NaLiscie);
        // B was in the replaced store but not in the new list, so an import replaces the whole
        // store rather than adding to it.
        QCOMPARE(sprawdz_na_bialej_liscie(pf, nipB, rachB, d).stan, Stan::NieMaNaLiscie);
    }
}

void TestBialaLista::anulowanie_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<int>("wywolanie"); // which call of the progress answers "stop"
    QTest::newRow("json, before reading") << QStringLiteral("duza.json") << 1;
    QTest::newRow("json, half way") << QStringLiteral("duza.json") << 2;
    QTest::newRow("7z, half way") << QStringLiteral("duza.7z") << 2;
    // -1 never stops by count. The callback refuses only when it reports the whole file done, that
    // is after reading and before the store is written.
    QTest::newRow("json, read whole, before storing") << QStringLiteral("duza.json") << -1;
}

void TestBialaLista::anulowanie()
{
    QFETCH(QString, plik);
    QFETCH(int, wywolanie);
    plik = m_pliki.path(plik);
    // The large files are made once and reused by later rows. They are dated the day after the
    // store, so without cancelling the import would replace it.
    if (!QFile::exists(plik)) {
        const auto format = plik.endsWith(QStringLiteral(".7z")) ? FormatPlikuBialejListy::Archiwum7z : FormatPlikuBialejListy::Json;
        QVERIFY(generuj_plik_bialej_listy(plik, DzienListy.addDays(1), 100000, 1000, {}, {}, format));
    }
    TestProgramFolder folder;
    const QByteArray przed = wczytaj_wzorzec(folder);
    int wywolania = 0;
    bool wSrodku = false;
    const auto w = importuj_biala_liste(plik, ProgramFolder(folder.root()), [&](qint64 zrobione, qint64 razem) {
        ++wywolania;
        // With a positive number the callback answers false on that call; 1 stops at the very
        // first call.
        if (wywolanie > 0)
            return wywolania < wywolanie;
        // Notes whether any call reported partial progress, so the -1 row proves the stop came
        // only after a whole read.
        wSrodku = wSrodku || (zrobione > 0 && zrobione < razem);
        return zrobione < razem;
    });
    // Cancelling is its own state with no error text, and it leaves the store and the data folder
    // as before.
    QCOMPARE(w.stan, WynikImportuBialejListy::Stan::Anulowano);
    QVERIFY(w.blad.isEmpty());
    if (wywolanie < 0)
        QVERIFY(wSrodku);
    QCOMPARE(czytaj(BialaLista::sciezka(ProgramFolder(folder.root()))), przed);
    QCOMPARE(QDir(folder.path(QStringLiteral("data"))).entryList(QDir::Files), QStringList{QStringLiteral("biala_lista.dat")});
}

BLANKOR_TEST_MAIN(TestBialaLista)
#include "tst_bialalista.moc"
