// Splitting a pasted text into the seven transfer fields, over fields filled before.
#include "testsupport.h"

#include "domain/dekodowanieadresu.h"

namespace {

DekodowanyAdres wczesniejszy()
{
    return {QStringLiteral("stara nazwa"), QStringLiteral("stary adres"), QStringLiteral("99-999"),
            QStringLiteral("stare miasto"), QStringLiteral("stary rachunek"), QStringLiteral("stary tytuł"),
            QStringLiteral("stary tytuł cd")};
}

QStringList pola(const DekodowanyAdres& a)
{
    return {a.nazwa, a.adres, a.kodp, a.miejscowosc, a.rachunek, a.tytulem, a.tytulemcd};
}

const QString konto = QStringLiteral("61 1090 1014 0000 0712 1981 2874");

} // namespace

class TestDekodowanieAdresu : public QObject {
    Q_OBJECT
private slots:
    void dekoduj_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("allegro");
        QTest::addColumn<QStringList>("oczekiwane");

        const QStringList pelne{"Jan Łęcki", "Polna 2", "00-950", " Łódź", konto, "Faktura 12/2024", "za maj"};
        QTest::newRow("six lines") << "Jan Łęcki\nPolna 2\n00-950 Łódź\n" + konto + "\nFaktura 12/2024\nza maj" << false
                                   << pelne;
        QTest::newRow("CR LF, trailing line end")
            << "Jan Łęcki\r\nPolna 2\r\n00-950 Łódź\r\n" + konto + "\r\nFaktura 12/2024\r\nza maj\r\n" << false << pelne;
        QTest::newRow("lines trimmed, the town keeps one blank")
            << "  Jan Łęcki\t\n Polna 2 \n\t00-950 Łódź  \n " + konto + " \n Faktura 12/2024 \n za maj " << false << pelne;
        QTest::newRow("lines past the sixth ignored")
            << "Jan Łęcki\nPolna 2\n00-950 Łódź\n" + konto + "\nFaktura 12/2024\nza maj\nsiódma\nósma" << false << pelne;

        QTest::newRow("four lines leave the titles")
            << "Jan Łęcki\nPolna 2\n00-950 Łódź\n" + konto << false
            << QStringList{"Jan Łęcki", "Polna 2", "00-950", " Łódź", konto, "stary tytuł", "stary tytuł cd"};
        QTest::newRow("third line of five leaves postcode and town")
            << "a\nb\n00-95\nc" << false
            << QStringList{"a", "b", "99-999", "stare miasto", "c", "stary tytuł", "stary tytuł cd"};
        QTest::newRow("third line of six takes the postcode only")
            << "a\nb\n00-950\nc" << false
            << QStringList{"a", "b", "00-950", "stare miasto", "c", "stary tytuł", "stary tytuł cd"};
        QTest::newRow("no blank after the postcode")
            << "\n\n00-950Radom" << false
            << QStringList{"stara nazwa", "stary adres", "00-950", "Radom", "stary rachunek", "stary tytuł",
                           "stary tytuł cd"};
        QTest::newRow("empty and blank lines keep their fields and positions")
            << "\n  \t\n\r\n" + konto + "\n\nza maj" << false
            << QStringList{"stara nazwa", "stary adres", "99-999", "stare miasto", konto, "stary tytuł", "za maj"};
        QTest::newRow("empty text") << "" << false << pola(wczesniejszy());

        QTest::newRow("Allegro titles")
            << "Jan Łęcki\nPolna 2\n00-950 Łódź\n" + konto + "\n 1234567890 \nłęcki_77" << true
            << QStringList{"Jan Łęcki", "Polna 2", "00-950", " Łódź", konto, "Zapłata za aukcję: 1234567890",
                           "Nick: łęcki_77"};
        QTest::newRow("Allegro with empty title lines keeps the titles")
            << "Jan Łęcki\n\n\n\n \n" << true
            << QStringList{"Jan Łęcki", "stary adres", "99-999", "stare miasto", "stary rachunek", "stary tytuł",
                           "stary tytuł cd"};
    }
    void dekoduj()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, allegro);
        QFETCH(QStringList, oczekiwane);
        QCOMPARE(pola(dekoduj_adres(tekst, allegro, wczesniejszy())), oczekiwane);
    }
};

BLANKOR_TEST_MAIN(TestDekodowanieAdresu)
#include "tst_dekodowanieadresu.moc"
