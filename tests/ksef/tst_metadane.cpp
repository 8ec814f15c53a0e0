// The _metadata.json of a KSeF export package: the KSeF number of each invoice file and of each
// seller's invoice number, and the refusal of a file that is not such metadata.
#include "testsupport.h"

#include "ksef/metadane.h"

namespace {

// Three entries cover what the reader must handle: a full first entry, a second with only the
// needed fields plus a padded invoice number and an FA (2) form code, and a third that repeats the
// first one's KSeF number under another invoice number and must be dropped.
const QByteArray Metadane = R"json({
  "invoices": [
    {
      "ksefNumber": "5265877635-20250626-010080DD2B5E-26",
      "invoiceNumber": "FV/2025/06/001",
      "issueDate": "2025-06-25",
      "invoicingDate": "2025-06-26T10:15:00.000+00:00",
      "seller": { "nip": "5265877635", "name": "Sprzedawca „Łąka” Sp. z o.o." },
      "buyer": { "identifier": { "type": "Nip", "value": "7831916366" } },
      "grossAmount": 1230.0,
      "currency": "PLN",
      "invoiceType": "Vat",
      "formCode": { "systemCode": "FA (3)", "schemaVersion": "1-0E", "value": "FA" }
    },
    {
      "ksefNumber": "7831916366-20250701-0A1B2C-3D4E5F-7A",
      "invoiceNumber": "  12/07/2025 ",
      "issueDate": "2025-07-01",
      "seller": { "nip": "7831916366" },
      "currency": "EUR",
      "formCode": { "systemCode": "FA (2)", "schemaVersion": "1-0E", "value": "FA" }
    },
    {
      "ksefNumber": "5265877635-20250626-010080DD2B5E-26",
      "invoiceNumber": "FV/2025/06/001-powtórzona",
      "seller": { "nip": "5265877635" }
    }
  ]
})json";

} // namespace

// Tests for czytaj_metadane_paczki, the two lookups on its result and poprawny_numer_ksef; each
// slot builds its own input and shares no state with the others.
class TestMetadane : public QObject {
    Q_OBJECT
private slots:
    void odczyt()
    {
        // The second argument is the name the reader puts in front of any error message, as odmowy
        // checks with the "_metadata.json: " prefix.
        const MetadanePaczkiKSeF m = czytaj_metadane_paczki(Metadane, QStringLiteral("_metadata.json"));
        QVERIFY2(m.ok(), qPrintable(m.blad));
        // The repeated KSeF number counts once, as its first entry.
        QCOMPARE(m.faktury.size(), 2);
        const MetadaneFakturyKSeF& a = m.faktury.at(0);
        QCOMPARE(a.numerKSeF, QStringLiteral("5265877635-20250626-010080DD2B5E-26"));
        QCOMPARE(a.numerFaktury, QStringLiteral("FV/2025/06/001"));
        QCOMPARE(a.dataWystawienia, QDate(2025, 6, 25));
        QCOMPARE(a.nipSprzedawcy, QStringLiteral("5265877635"));
        QCOMPARE(a.nazwaSprzedawcy, QStringLiteral("Sprzedawca „Łąka” Sp. z o.o."));
        QCOMPARE(a.waluta, QStringLiteral("PLN"));
        QCOMPARE(a.kodSystemowy, QStringLiteral("FA (3)"));
        // The spaces around "12/07/2025" in the JSON are trimmed; the lookup by seller and invoice
        // number below relies on this trimmed form.
        QCOMPARE(m.faktury.at(1).numerFaktury, QStringLiteral("12/07/2025"));
        QCOMPARE(m.faktury.at(1).kodSystemowy, QStringLiteral("FA (2)"));

        // wedlugPliku goes by the file's base name: the directory is ignored and the .xml suffix
        // matches in any case, while another suffix or a name that is not a KSeF number finds
        // nothing. Pointers are compared, so a hit points into m.faktury itself.
        QCOMPARE(m.wedlugPliku(QStringLiteral("/tmp/paczka/5265877635-20250626-010080DD2B5E-26.xml")), &m.faktury.at(0));
        QCOMPARE(m.wedlugPliku(QStringLiteral("7831916366-20250701-0A1B2C-3D4E5F-7A.XML")), &m.faktury.at(1));
        QVERIFY(!m.wedlugPliku(QStringLiteral("5265877635-20250626-010080DD2B5E-26.json")));
        QVERIFY(!m.wedlugPliku(QStringLiteral("faktura.xml")));
        QCOMPARE(m.wedlugFaktury(QStringLiteral("7831916366"), QStringLiteral("12/07/2025")), &m.faktury.at(1));
        QCOMPARE(m.wedlugFaktury(QStringLiteral("5265877635"), QStringLiteral("FV/2025/06/001")), &m.faktury.at(0));
        // An invoice number is the seller's own: another seller's same number is another invoice.
        QVERIFY(!m.wedlugFaktury(QStringLiteral("7831916366"), QStringLiteral("FV/2025/06/001")));
    }

    // Each row must be refused as a whole: not JSON, cut-off JSON, an array at the top, no
    // invoices key, or an entry lacking a KSeF number, an invoice number or a seller NIP, or with
    // an invalid KSeF number.
    void odmowy_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("nie JSON") << QByteArray("<Faktura/>");
        // Cutting the sample at 200 bytes leaves the JSON unclosed.
        QTest::newRow("urwany") << Metadane.left(200);
        QTest::newRow("tablica zamiast obiektu") << QByteArray(R"([{"ksefNumber": "5265877635-20250626-010080DD2B5E-26"}])");
        QTest::newRow("bez invoices") << QByteArray(R"({"faktury": []})");
        QTest::newRow("bez numeru KSeF") << QByteArray(R"({"invoices": [{"invoiceNumber": "1", "seller": {"nip": "5265877635"}}]})");
        QTest::newRow("błędny numer KSeF")
            << QByteArray(R"({"invoices": [{"ksefNumber": "5265877635-20251326-010080DD2B5E-26", "invoiceNumber": "1", "seller": {"nip": "5265877635"}}]})");
        QTest::newRow("bez numeru faktury")
            << QByteArray(R"({"invoices": [{"ksefNumber": "5265877635-20250626-010080DD2B5E-26", "seller": {"nip": "5265877635"}}]})");
        QTest::newRow("bez NIP sprzedawcy")
            << QByteArray(R"({"invoices": [{"ksefNumber": "5265877635-20250626-010080DD2B5E-26", "invoiceNumber": "1"}]})");
    }

    void odmowy()
    {
        QFETCH(QByteArray, json);
        const MetadanePaczkiKSeF m = czytaj_metadane_paczki(json, QStringLiteral("_metadata.json"));
        // A refused package yields no invoices at all, only the error text.
        QVERIFY(!m.ok());
        QVERIFY(m.faktury.isEmpty());
        QVERIFY2(m.blad.startsWith(QStringLiteral("_metadata.json: ")), qPrintable(m.blad));
    }

    // Rows pin the accepted shape: the 35- and 36-character forms pass, while lower-case letters,
    // month 13, a NIP starting with zero, one character too few or trailing text such as a file
    // suffix are rejected.
    void numerKSeF_data()
    {
        QTest::addColumn<QString>("numer");
        QTest::addColumn<bool>("poprawny");
        QTest::newRow("35 znaków") << QStringLiteral("5265877635-20250626-010080DD2B5E-26") << true;
        QTest::newRow("36 znaków, z KSeF 1.0") << QStringLiteral("5265877635-20250626-010080-DD2B5E-26") << true;
        QTest::newRow("małe litery") << QStringLiteral("5265877635-20250626-010080dd2b5e-26") << false;
        QTest::newRow("miesiąc 13") << QStringLiteral("5265877635-20251326-010080DD2B5E-26") << false;
        QTest::newRow("NIP od zera") << QStringLiteral("0265877635-20250626-010080DD2B5E-26") << false;
        QTest::newRow("za krótki") << QStringLiteral("5265877635-20250626-010080DD2B5E-2") << false;
        QTest::newRow("coś po numerze") << QStringLiteral("5265877635-20250626-010080DD2B5E-26.xml") << false;
    }

    void numerKSeF()
    {
        QFETCH(QString, numer);
        QFETCH(bool, poprawny);
        // The same rule makes the metadata reader refuse the "błędny numer KSeF" row, whose number
        // has month 13 like the row here.
        QCOMPARE(poprawny_numer_ksef(numer), poprawny);
    }
};

BLANKOR_TEST_MAIN(TestMetadane)
#include "tst_metadane.moc"
