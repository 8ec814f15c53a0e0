// The mark of an account number edit follows every keystroke: hidden while empty, a hint naming
// the fault for a wrong number, "poprawny" for a valid one.
#include "testsupport.h"

#include "ui/znacznikrachunku.h"

#include <QAction>
#include <QLineEdit>

class TestZnacznikRachunku : public QObject {
    Q_OBJECT
private slots:
    void znacznik_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("widoczny");
        QTest::addColumn<QString>("podpowiedz");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blanks") << "   " << false << "";
        QTest::newRow("valid, grouped") << "56 1010 0071 2222 7831 9163 6600" << true << "Numer rachunku poprawny";
        QTest::newRow("wrong check digits") << "12 1020 1026 0000 1234 5678 9999" << true << "Błędna suma kontrolna";
        QTest::newRow("typing: 25 digits") << "56 1010 0071 2222 7831 9163 660" << true << "Za mało cyfr: 25 z 26";
    }
    void znacznik()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, widoczny);
        QFETCH(QString, podpowiedz);
        QLineEdit edit;
        QAction* z = oznacz_rachunek(&edit);
        QCOMPARE(z->objectName(), QStringLiteral("znacznik_rachunku"));
        QVERIFY(!z->isVisible());
        // Typed one character at a time, as a user does; the mark never blocks it.
        for (QChar c : tekst)
            edit.insert(QString(c));
        QCOMPARE(edit.text(), tekst);
        QCOMPARE(z->isVisible(), widoczny);
        if (widoczny)
            QCOMPARE(z->toolTip(), podpowiedz);
    }
};

BLANKOR_TEST_MAIN(TestZnacznikRachunku)
#include "tst_znacznikrachunku.moc"
