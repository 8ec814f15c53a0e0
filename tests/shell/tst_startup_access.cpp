// Start-up on a database file that is an Access database of 2010 (as Migralon leaves it): the
// user is told, the file is converted with the original kept beside it, upgraded, and the
// login reaches the main window on the old data. A file that cannot be converted ends the
// start like a failed connection and is left as it was. A damaged file that does not give every
// row is converted only when the user agrees, after hearing what is missing.
#include "testsupport.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "shell/main_frm.h"
#include "shell/startup.h"
#include "store/connection.h"
#include "store/datawspolne.h"
#include "store/sqliteengine.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

const QByteArray& fixture2010()
{
    static const QByteArray b = bytes(QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/v2010_przDb.mdb"));
    return b;
}

void logInAsAdmin(ScriptedDialogRunner& runner)
{
    runner.expect([](QDialog& d) {
        // The upgrade made the user Admin with an empty password.
        d.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("Admin"));
        d.findChild<QLineEdit*>(QStringLiteral("edtHaslo"))->clear();
        d.findChild<QPushButton*>(QStringLiteral("btnWejdz"))->click();
    });
}

} // namespace

class TestStartupAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(!fixture2010().isEmpty());
    }
    void convertsUpgradesAndLogsIn_data();
    void convertsUpgradesAndLogsIn();
    void failedConversionEndsTheStart();
    void damagedFileAsksFirst_data();
    void damagedFileAsksFirst();
};

void TestStartupAccess::convertsUpgradesAndLogsIn_data()
{
    QTest::addColumn<QString>("sciezkaBazy"); // "" the default data/przDB.mdb
    QTest::newRow("default database") << QString();
    QTest::newRow("file named in the settings") << QStringLiteral("stara/przDb.mdb");
}

void TestStartupAccess::convertsUpgradesAndLogsIn()
{
    QFETCH(QString, sciezkaBazy);
    TestProgramFolder tpf;
    ProgramFolder folder(tpf.root());
    QString path = folder.defaultDatabasePath();
    if (!sciezkaBazy.isEmpty()) {
        QVERIFY(QDir(tpf.root()).mkpath(QStringLiteral("stara")));
        path = folder.path(sciezkaBazy);
        QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                           QStringLiteral("sciezka_bazy"), path));
    }
    QVERIFY(writeBytes(path, fixture2010()));

    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    logInAsAdmin(runner);
    Startup s(folder);
    QCOMPARE(s.start(), int(Startup::Dziala));
    QVERIFY(s.mainWindow());

    // Told first, with the name the original keeps.
    QCOMPARE(messages.entries().size(), 1);
    const QString told = messages.entries().first().text;
    QVERIFY2(told.startsWith(QStringLiteral("Baza danych ")) && told.contains(QStringLiteral("w formacie programu Access")),
             qPrintable(told));
    const QStringList backups = QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*.bak")}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY(told.contains(backups.first()));
    QCOMPARE(bytes(QFileInfo(path).absolutePath() + u'/' + backups.first()), fixture2010());
    QCOMPARE(sqliteengine::inspectFile(path).kind, sqliteengine::FileKind::SQLite);
    QCOMPARE(s.context().cn->sciezka_bazy(), path);

    // The old data, through the program's own reading: the 8 transfers, 4 contractors, 2 companies.
    TdataWspolne& dw = *s.context().dw;
    QCOMPARE(dw.get_przelew_for_id(40).tytulemcd, QStringLiteral("zażółć gęślą jaźń"));
    QList<TPrzKth> lista;
    QCOMPARE(dw.get_przkth_where(lista, QString()), 4);
    QCOMPARE(dw.get_my_where(lista, QString()), 2);
    QCOMPARE(dw.get_my_for_id(0, 1).ID1, 2); // the default company
    QCOMPARE(dw.get_rachbank_domyslny(5, 0, TdataWspolne::RachunkiFirm).rach_rachunek,
             QStringLiteral("88 1020 1026 0000 1234 0000 5678"));
}

void TestStartupAccess::failedConversionEndsTheStart()
{
    TestProgramFolder tpf;
    ProgramFolder folder(tpf.root());
    const QByteArray cut = fixture2010().left(20 * 4096); // damaged: pages missing
    QVERIFY(writeBytes(folder.defaultDatabasePath(), cut));
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    int status = 0;
    {
        Startup s(folder);
        status = s.start();
        QVERIFY(!s.mainWindow());
    }
    QCOMPARE(status, int(Startup::BrakPolaczenia));
    QCOMPARE(messages.texts().size(), 3);
    QVERIFY(messages.texts().at(0).contains(QStringLiteral("w formacie programu Access")));
    QVERIFY2(messages.texts().at(1).contains(QStringLiteral("uszkodzony")), qPrintable(messages.texts().at(1)));
    QCOMPARE(messages.texts().at(2), QStringLiteral("Nie połączono"));
    QVERIFY(runner.opened().isEmpty());
    QCOMPARE(bytes(folder.defaultDatabasePath()), cut);
    QCOMPARE(QDir(folder.dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("przDB.mdb")});
}

void TestStartupAccess::damagedFileAsksFirst_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("continue with what was read") << true;
    QTest::newRow("stop") << false;
}

void TestStartupAccess::damagedFileAsksFirst()
{
    QFETCH(bool, goOn);
    TestProgramFolder tpf;
    ProgramFolder folder(tpf.root());
    const QString path = folder.defaultDatabasePath();
    // Page 465 of the large 2010 file holds 5 of its 10 000 transfers.
    QByteArray damaged = bytes(QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/v2010_large_przDb.mdb"));
    QVERIFY(!damaged.isEmpty());
    damaged.replace(465 * 4096, 4096, QByteArray(4096, '\0'));
    QVERIFY(writeBytes(path, damaged));

    RecordingMessageService messages;
    messages.setNextAnswer(goOn);
    ScriptedDialogRunner runner;
    if (goOn)
        logInAsAdmin(runner);
    int status = 0;
    {
        Startup s(folder);
        status = s.start();
        if (goOn) {
            QVERIFY(s.mainWindow());
            QSqlQuery q(s.context().cn->get_glCn());
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM kartoteka")) && q.next());
            QCOMPARE(q.value(0).toInt(), 9995);
        }
    }

    // Told of the conversion, then asked, with "Nie" the default.
    QVERIFY(messages.entries().size() >= 2);
    const auto& question = messages.entries().at(1);
    QVERIFY(question.question);
    QVERIFY(question.domyslnieNie);
    QVERIFY2(question.text.contains(QStringLiteral("kartoteka (przelewy): odczytano 9995 z 10\u00a0000 wierszy; "
                                                   "pominięto stronę pliku nr 465")),
             qPrintable(question.text));
    const QString dir = QFileInfo(path).absolutePath();
    if (goOn) {
        QCOMPARE(status, int(Startup::Dziala));
        QCOMPARE(messages.entries().size(), 2);
        const QStringList backups = QDir(dir).entryList({QStringLiteral("*.bak")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY(question.text.contains(backups.first()));
        QCOMPARE(bytes(dir + u'/' + backups.first()), damaged);
    } else {
        // Ends as a failed conversion does, the Access file in place as it was.
        QCOMPARE(status, int(Startup::BrakPolaczenia));
        QCOMPARE(messages.texts().size(), 4);
        QVERIFY2(messages.texts().at(2).contains(QStringLiteral("Plik pozostał bez zmian")), qPrintable(messages.texts().at(2)));
        QCOMPARE(messages.texts().at(3), QStringLiteral("Nie połączono"));
        QVERIFY(runner.opened().isEmpty());
        QVERIFY(bytes(path) == damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("przDB.mdb")});
    }
}

BLANKOR_TEST_MAIN(TestStartupAccess)
#include "tst_startup_access.moc"
