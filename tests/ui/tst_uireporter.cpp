// The program's answer to a failed statement: an error box that names the cause first and then
// the statement, and the statement on the clipboard for the user to pass on.
#include "testsupport.h"

#include "ui/messageservice.h"
#include "ui/uireporter.h"

#include <QClipboard>

class TestUiReporter : public QObject {
    Q_OBJECT
private slots:
    void nieudanePolecenie_data();
    void nieudanePolecenie();
    void brakPolaczenia();
};

void TestUiReporter::nieudanePolecenie_data()
{
    QTest::addColumn<QString>("polecenie");
    QTest::newRow("syntax error") << QStringLiteral("UPDATE kontrach SET Nazwa1=? WHERE ID1=?x");
    QTest::newRow("Polish letters and quotes") << QStringLiteral("INSERT INTO tb_slowtyt VALUES ('Zapłata \"Ż\"')");
}

void TestUiReporter::nieudanePolecenie()
{
    QFETCH(QString, polecenie);
    RecordingMessageService messages;
    UiStoreReporter reporter;
    StoreFailure f;
    f.statement = polecenie;
    f.engineError = QStringLiteral("near \"x\": syntax error");
    f.cause = QStringLiteral("Baza danych nie wykonała polecenia (near \"x\": syntax error).");
    reporter.statementFailed(f);

    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries()[0].kind, MessageKind::Error);
    QVERIFY(messages.entries()[0].text.startsWith(f.cause));
    QVERIFY(messages.entries()[0].text.endsWith(polecenie));
    QCOMPARE(messages.entries()[0].caption, QStringLiteral("Blankor 2017"));
    QCOMPARE(QApplication::clipboard()->text(), polecenie);
}

void TestUiReporter::brakPolaczenia()
{
    RecordingMessageService messages;
    UiStoreReporter reporter;
    const QString msg = QStringLiteral("Nie można się połączyć z bazą danych - zobacz czy ścieżka do bazy jest prawidłowa");
    reporter.connectionFailed(msg);
    QCOMPARE(messages.texts(), QStringList{msg});
}

BLANKOR_TEST_MAIN(TestUiReporter)
#include "tst_uireporter.moc"
