// Start-up through the real windows: a database that cannot be opened, a cancelled login (both
// end the program with a non-zero status and no main window), and a login that reaches the main
// window with the user in its status bar.
#include "testsupport.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "domain/platform.h"
#include "shell/main_frm.h"
#include "shell/startup.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Reads a key under the "mdb/" group of the per-user settings store that the program uses. A key
// that was never set reads as an empty string, and brakPolaczenia relies on that.
QString rejestr(const QString& name)
{
    QSettings s(QStringLiteral("Veldmar"), QStringLiteral("Blankor 2017"));
    return s.value(QStringLiteral("mdb/") + name).toString();
}

// Empties that same store and syncs it, so "baza" and "katalog" written by one test function are
// gone before the next; init calls it before every test function.
void wyczyscRejestr()
{
    QSettings s(QStringLiteral("Veldmar"), QStringLiteral("Blankor 2017"));
    s.clear();
    s.sync();
}

// Scans every top-level widget for a Tmain_frm. This catches a main window that outlives the
// Startup object, which Startup::mainWindow could not show once the Startup has been destroyed.
bool jestOknoGlowne()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Tmain_frm*>(w))
            return true;
    return false;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so the program's files do not land among
    // the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { wyczyscRejestr(); }
    void brakPolaczenia();
    void anulowaneLogowanie();
    void zalogowanie();
};

void TestStartup::brakPolaczenia()
{
    TestProgramFolder tpf; // no database in data/
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    // status is declared outside the block so it can be read after the Startup is destroyed; the
    // top-level window check then runs with no Startup alive.
    int status = 0;
    {
        Startup s{ProgramFolder(tpf.root())};
        status = s.start();
        QVERIFY(!s.mainWindow());
    }
    QCOMPARE(status, int(Startup::BrakPolaczenia));
    // A zero status would end the program as a success, so the failure code must differ from 0.
    QVERIFY(status != 0);
    // Two messages in this order: the module's connection-failure text, then "Nie połączono".
    QCOMPARE(messages.texts(), (QStringList{TGlAdoCn_mod::MsgNiePolaczono, QStringLiteral("Nie połączono")}));
    // No dialog was opened, so the failed connection stops the start before the login.
    QVERIFY(runner.opened().isEmpty());
    QVERIFY(!jestOknoGlowne());
    // A failed connection remembers no database path, unlike the cancelled login below.
    QVERIFY(rejestr(QStringLiteral("baza")).isEmpty());
    // Nothing was created in place of the database.
    QVERIFY(!QFile::exists(ProgramFolder(tpf.root()).defaultDatabasePath()));
}

void TestStartup::anulowaneLogowanie()
{
    TestProgramFolder tpf;
    ProgramFolder folder(tpf.root());
    QVERIFY(kopiuj_pusta_baze(folder.defaultDatabasePath()));
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    // The script types a login and then cancels, to show that the typed login is kept even without
    // entering.
    runner.expect([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Logowanie"));
        d.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("Jan"));
        d.findChild<QPushButton*>(QStringLiteral("btnAnuluj"))->click();
    });
    int status = 0;
    {
        Startup s(folder);
        status = s.start();
        QVERIFY(!s.mainWindow());
    }
    QCOMPARE(status, int(Startup::LogowanieAnulowane));
    QVERIFY(status != 0);
    // The dialog is recorded under its object name, and it is the only dialog opened.
    QCOMPARE(runner.opened(), QStringList{QStringLiteral("frmUzytkownicyLogowanie")});
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!jestOknoGlowne());
    // The per-user values are written all the same, and the login typed is remembered.
    QVERIFY(rejestr(QStringLiteral("baza")).contains(folder.defaultDatabasePath()));
    // The folder is stored with native separators and a trailing separator, e.g. root "/tmp/a"
    // gives "/tmp/a/" on Unix.
    QCOMPARE(rejestr(QStringLiteral("katalog")), QDir::toNativeSeparators(folder.root()) + QDir::separator());
    QCOMPARE(czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("formatki"),
                        QStringLiteral("logowanieuser")),
             QStringLiteral("Jan"));
}

void TestStartup::zalogowanie()
{
    TestProgramFolder tpf;
    ProgramFolder folder(tpf.root());
    QVERIFY(kopiuj_pusta_baze(folder.defaultDatabasePath()));
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    // Both attempts happen inside one opening of the dialog: "x" is rejected with one message and
    // the dialog stays up, then an empty password is accepted.
    runner.expect([](QDialog& d) {
        // A wrong password first: the dialog says so and stays.
        d.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("admin"));
        d.findChild<QLineEdit*>(QStringLiteral("edtHaslo"))->setText(QStringLiteral("x"));
        d.findChild<QPushButton*>(QStringLiteral("btnWejdz"))->click();
        QVERIFY(d.isVisible());
        d.findChild<QLineEdit*>(QStringLiteral("edtHaslo"))->clear();
        d.findChild<QPushButton*>(QStringLiteral("btnWejdz"))->click();
    });
    Startup s(folder);
    QCOMPARE(s.start(), int(Startup::Dziala));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Złe hasło lub login")});
    Tmain_frm* w = s.mainWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // windowState is a set of flags, so maximized is tested with a bit test; other flags may be
    // set alongside it.
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    // The title is the program name followed by four spaces.
    QCOMPARE(w->windowTitle(), QStringLiteral("Blankor 2017    "));
    // The login as stored, not as typed.
    QCOMPARE(w->tekst_statusu(),
             QStringLiteral("Blankor 2017    ") + wersja_programu() + QStringLiteral("       Zalogowany: Admin"));
    // The logged-in user is the stored account with id 1.
    QCOMPARE(s.context().ds->get_zalogowany().uz_id, 1);
    QVERIFY(s.context().cn->jest_polaczenie());
    // After the start, the default locale uses a comma as its decimal point.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

BLANKOR_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
