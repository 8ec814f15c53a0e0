// Split-payment title, its cut into the bank's title pieces, the checks before saving, and the
// content of the payment QR code.
#include "testsupport.h"

#include "domain/mpp.h"
#include "domain/records.h"

Q_DECLARE_METATYPE(TPrzelew)

namespace {

// Builds a split-payment transfer. Amounts go through Money::parse and the result is dereferenced,
// so every amount string passed here must parse.
TPrzelew mpp(const char* vat, const char* kwota, const char* nip, const char* faktura, const char* tytul,
             const char* tytulcd = "")
{
    TPrzelew p;
    p.mpp = 1;
    p.mpp_kwota_vat = *Money::parse(QString::fromUtf8(vat));
    p.kwota_money = *Money::parse(QString::fromUtf8(kwota));
    p.mpp_nip = QString::fromUtf8(nip);
    p.mpp_nr_faktury = QString::fromUtf8(faktura);
    p.tytulem = QString::fromUtf8(tytul);
    p.tytulemcd = QString::fromUtf8(tytulcd);
    return p;
}

} // namespace

class TestMpp : public QObject {
    Q_OBJECT
private slots:
    // The expected title is /VAT/ with the VAT amount to two places and a comma, then /IDC/ with
    // the NIP stripped of dashes, /INV/ with the invoice number, and /TXT/ with the text. Title
    // and continuation are each trimmed and joined by one blank: "  ab " and " cd" give "ab cd".
    void tytul_data()
    {
        QTest::addColumn<TPrzelew>("p");
        QTest::addColumn<QString>("tytul");
        QTest::addColumn<QStringList>("kawalki");
        // kawalki_tytulu cuts every 35 characters without regard to words.
        // "/VAT/2806,83/IDC/7831916366/INV/FV " is exactly 35 characters, so the first piece
        // breaks inside the invoice number.
        QTest::newRow("short") << mpp("2806.83", "15010.83", "783-191-63-66", "FV 12/2026", "Zapłata")
                               << "/VAT/2806,83/IDC/7831916366/INV/FV 12/2026/TXT/Zapłata"
                               << QStringList{"/VAT/2806,83/IDC/7831916366/INV/FV ", "12/2026/TXT/Zapłata"};
        QTest::newRow("title and continuation")
            << mpp("0.5", "1", "7831916366", "A", "  ab ", " cd")
            << "/VAT/0,50/IDC/7831916366/INV/A/TXT/ab cd" << QStringList{"/VAT/0,50/IDC/7831916366/INV/A/TXT/", "ab cd"};
        const QString dlugi(200, u'x');
        TPrzelew p = mpp("1", "2", "7831916366", "F", "");
        p.tytulem = dlugi;
        const QString t = QStringLiteral("/VAT/1,00/IDC/7831916366/INV/F/TXT/") + dlugi;
        // 200 x's make the title far longer than 140 characters, and only the first four
        // 35-character pieces are kept.
        QTest::newRow("longer than four pieces")
            << p << t << QStringList{t.mid(0, 35), t.mid(35, 35), t.mid(70, 35), t.mid(105, 35)};
    }
    void tytul()
    {
        QFETCH(TPrzelew, p);
        QFETCH(QString, tytul);
        QFETCH(QStringList, kawalki);
        QCOMPARE(tytul_mpp(p), tytul);
        QCOMPARE(kawalki_tytulu(tytul_mpp(p)), kawalki);
    }

    // An empty string means no error. VAT may equal the amount but not exceed it, and must be
    // above zero. The currency must be PLN, ignoring blanks and case. The NIP is checked for
    // letters, length and check digit, with its message prefixed. The invoice number must not be
    // blank.
    void blad_data()
    {
        QTest::addColumn<TPrzelew>("p");
        QTest::addColumn<QString>("blad");
        QTest::newRow("fine") << mpp("23", "123", "7831916366", "FV 1", "") << "";
        QTest::newRow("VAT equal to the amount") << mpp("123", "123", "7831916366", "FV 1", "") << "";
        QTest::newRow("VAT above the amount") << mpp("123.01", "123", "7831916366", "FV 1", "")
                                              << "Kwota VAT (123,01) nie może być większa od kwoty przelewu (123,00).";
        QTest::newRow("negative VAT") << mpp("-1", "123", "7831916366", "FV 1", "") << "Kwota VAT nie może być ujemna.";
        QTest::newRow("VAT 0,00") << mpp("0", "123", "7831916366", "FV 1", "")
                                  << "Podaj kwotę VAT - w podzielonej płatności musi być większa od zera.";
        TPrzelew euro = mpp("23", "123", "7831916366", "FV 1", "");
        euro.waluta = QStringLiteral("EUR");
        QTest::newRow("in EUR") << euro << "Podzielona płatność dotyczy tylko przelewów w złotych (PLN), a wybrano walutę EUR.";
        TPrzelew zlote = euro;
        zlote.waluta = QStringLiteral(" pln ");
        QTest::newRow("in PLN, any case") << zlote << "";
        QTest::newRow("NIP check digit") << mpp("1", "2", "7831916367", "FV 1", "")
                                         << "NIP sprzedawcy: Błędna cyfra kontrolna NIP.";
        QTest::newRow("NIP 9 digits") << mpp("1", "2", "783191636", "FV 1", "") << "NIP sprzedawcy: NIP ma 10 cyfr, podano 9.";
        QTest::newRow("NIP empty") << mpp("1", "2", "", "FV 1", "") << "NIP sprzedawcy: Brak numeru NIP.";
        QTest::newRow("NIP letters") << mpp("1", "2", "PL7831916366", "FV 1", "")
                                     << "NIP sprzedawcy: NIP może zawierać tylko cyfry.";
        QTest::newRow("no invoice") << mpp("1", "2", "7831916366", " ", "") << "Podaj numer faktury.";
        // With mpp cleared nothing is checked, even though VAT exceeds the amount and the NIP and
        // invoice are empty.
        TPrzelew zwykly = mpp("5", "1", "", "", "");
        zwykly.mpp = 0;
        QTest::newRow("not a split payment") << zwykly << "";
    }
    void blad()
    {
        QFETCH(TPrzelew, p);
        QFETCH(QString, blad);
        QCOMPARE(blad_mpp(p), blad);
    }

    // The QR content has nine fields separated by '|'. They are the NIP (only for split payments,
    // dashes removed), PL, the 26 account digits, the amount in grosze as six digits, the name,
    // the title and three empty fields. So 12 becomes 001200.
    void kod_qr_data()
    {
        QTest::addColumn<TPrzelew>("p");
        QTest::addColumn<QString>("tresc");
        auto przelew = [](const char* konto, const char* kwota, const char* nazwa, const char* tytul) {
            TPrzelew p;
            p.dost_konto = QString::fromUtf8(konto);
            p.kwota_money = *Money::parse(QString::fromUtf8(kwota));
            p.dost_nazwa = QString::fromUtf8(nazwa);
            p.tytulem = QString::fromUtf8(tytul);
            return p;
        };
        TPrzelew z_nip = przelew("92 1240 1234 0001 5678 9012 3456", "12", "Odbiorca 1", "FV 1234/34/2012");
        z_nip.mpp = 1;
        z_nip.mpp_nip = QStringLiteral("783-191-63-66");
        QTest::newRow("split payment carries the NIP")
            << z_nip << "7831916366|PL|92124012340001567890123456|001200|Odbiorca 1|FV 1234/34/2012|||";
        // The PL prefix and blanks are dropped from the account. The name is cut to 20 characters
        // and the title to 32, and 9999,99 still fits as 999999.
        QTest::newRow("no NIP, PL prefix, names cut")
            << przelew("PL92124012340001567890123456", "9999.99", "Przedsiębiorstwo Handlowe Żółw sp. z o.o.",
                       "Faktura 2026/12/0001 za grudzień i styczeń")
            << "|PL|92124012340001567890123456|999999|Przedsiębiorstwo Han|Faktura 2026/12/0001 za grudzień|||";
        // 10000 is 1000000 grosze, seven digits, so the amount field falls back to 000000. The
        // same happens when drukuj_kwote is 0 in the next row.
        QTest::newRow("amount too large") << przelew("92124012340001567890123456", "10000", "A", "B")
                                          << "|PL|92124012340001567890123456|000000|A|B|||";
        TPrzelew bez_kwoty = przelew("92124012340001567890123456", "5", "A|B", "C");
        bez_kwoty.drukuj_kwote = 0;
        // A '|' inside a name becomes a blank, so it cannot open an extra field.
        QTest::newRow("amount not printed, separator in a name")
            << bez_kwoty << "|PL|92124012340001567890123456|000000|A B|C|||";
        // Anything but 26 Polish digits, such as a foreign IBAN or 25 digits, gives empty content.
        QTest::newRow("foreign account") << przelew("DE89370400440532013000", "5", "A", "B") << "";
        QTest::newRow("25 digits") << przelew("9212401234000156789012345", "5", "A", "B") << "";
    }
    void kod_qr()
    {
        QFETCH(TPrzelew, p);
        QFETCH(QString, tresc);
        QCOMPARE(tresc_kodu_qr(p), tresc);
        // Every row must also stay within 160 characters.
        QVERIFY(tresc_kodu_qr(p).size() <= 160);
    }
};

QTEST_GUILESS_MAIN(TestMpp)
#include "tst_mpp.moc"
