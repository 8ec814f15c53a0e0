// Qt's own dialogs in Polish: the translation the package depends on is found and used.
#include "testsupport.h"

#include "domain/tlumaczeniaqt.h"

#include <QCoreApplication>

class TestTlumaczeniaQt : public QObject {
    Q_OBJECT
private slots:
    void dialogiPoPolsku()
    {
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
        QVERIFY(wczytaj_tlumaczenia_qt(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    }
};

BLANKOR_TEST_MAIN(TestTlumaczeniaQt)
#include "tst_tlumaczeniaqt.moc"
