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
    void razNaCzynnosc();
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

// One action meeting a broken database fails statement after statement: one box for it; the
// user's next try gets its own box again (a silent second "Zapisz" looked like nothing happened).
void TestUiReporter::razNaCzynnosc()
{
    RecordingMessageService messages;
    UiStoreReporter reporter;
    StoreFailure f;
    f.statement = QStringLiteral("BEGIN");
    f.kind = engine::Failure::LostConnection;
    f.cause = QStringLiteral("Utracono połączenie z serwerem bazy danych postgresql://u@h/b.");
    reporter.statementFailed(f);
    reporter.statementFailed(f);
    QCOMPARE(messages.entries().size(), 1);
    StoreFailure inny = f;
    inny.cause = QStringLiteral("Brak miejsca na dysku bazy danych /x - zmiany nie zostały zapisane.");
    reporter.statementFailed(inny);
    QCOMPARE(messages.entries().size(), 2);
    // Back in the event loop: the next action.
    QCoreApplication::processEvents();
    reporter.statementFailed(inny);
    QCOMPARE(messages.entries().size(), 3);
}

BLANKOR_TEST_MAIN(TestUiReporter)
#include "tst_uireporter.moc"
