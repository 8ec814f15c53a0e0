// The login dialog on a real database: which login and password pairs open the program and
// what the user is told otherwise, its keys, and the login name remembered between starts.
#include "testsupport.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "shell/frmuzytkownicylogowanie.h"
#include "ui/messageservice.h"

#include <QLineEdit>
#include <QPushButton>

class TestLogowanie : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void logowanie_data();
    void logowanie();
    void klawisze();
    void ostatniLoginZapamietany();

private:
    // Read only by the login cases; hashing passwords is slow on purpose, so it is made once.
    std::unique_ptr<ModulyTestowe> m_baza;
};

void TestLogowanie::initTestCase()
{
    m_baza = std::make_unique<ModulyTestowe>();
    m_baza->dodaj_uzytkownika(QStringLiteral("Jan"), QStringLiteral("TajNe1"));
    m_baza->dodaj_uzytkownika(QStringLiteral("Żółw"), QStringLiteral("łoś"));
}

void TestLogowanie::logowanie_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("haslo");
    QTest::addColumn<QString>("zalogowany"); // empty: the dialog stays
    QTest::addColumn<QString>("komunikat");

    const QString zle = QStringLiteral("Złe hasło lub login");
    const QString brak = QStringLiteral("Nie ma użytkownika o takim loginie");
    QTest::newRow("Admin, empty password") << "Admin" << "" << "Admin" << "";
    QTest::newRow("login in capitals") << "ADMIN" << "" << "Admin" << "";
    QTest::newRow("Admin, any password is wrong") << "Admin" << "x" << "" << zle;
    QTest::newRow("password as set") << "Jan" << "TajNe1" << "Jan" << "";
    QTest::newRow("password in other letter case") << "jan" << "tajne1" << "Jan" << "";
    QTest::newRow("blanks around both") << "  Jan " << " TAJNE1  " << "Jan" << "";
    QTest::newRow("wrong password") << "Jan" << "TajNe2" << "" << zle;
    QTest::newRow("empty password of a user that has one") << "Jan" << "" << "" << zle;
    QTest::newRow("unknown login, empty password") << "Nikt" << "" << "" << brak;
    QTest::newRow("unknown login with a password") << "Nikt" << "abc" << "" << zle;
    QTest::newRow("Polish letters, other letter case") << "żółw" << "ŁOŚ" << "Żółw" << "";
    QTest::newRow("apostrophe in a login") << "o'brien" << "" << "" << brak;
}

void TestLogowanie::logowanie()
{
    QFETCH(QString, login);
    QFETCH(QString, haslo);
    QFETCH(QString, zalogowany);
    QFETCH(QString, komunikat);

    ModulyTestowe& m = *m_baza;
    RecordingMessageService messages;

    TfrmUzytkownicyLogowanie dlg(*m.dw, m.folder);
    dlg.show();
    dlg.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(login);
    dlg.findChild<QLineEdit*>(QStringLiteral("edtHaslo"))->setText(haslo);
    dlg.findChild<QPushButton*>(QStringLiteral("btnWejdz"))->click();

    if (zalogowany.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList{komunikat});
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.ret_uzytkownik_login().uz_id, 0);
    } else {
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The full record, with the login as stored.
        const TUzytkownicy u = dlg.ret_uzytkownik_login();
        QVERIFY(u.uz_id > 0);
        QCOMPARE(u.uz_login, zalogowany);
    }
    QVERIFY(m.reporter.statements.isEmpty());
}

void TestLogowanie::klawisze()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    TfrmUzytkownicyLogowanie dlg(*m.dw, m.folder);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* login = dlg.findChild<QLineEdit*>(QStringLiteral("edtLogin"));
    auto* haslo = dlg.findChild<QLineEdit*>(QStringLiteral("edtHaslo"));
    QCOMPARE(QApplication::focusWidget(), haslo);

    // Enter in the login field only moves on to the password.
    login->setFocus();
    QTest::keyClick(login, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget(), haslo);

    // Enter in the password field opens, here with a wrong password.
    haslo->setText(QStringLiteral("zle"));
    QTest::keyClick(haslo, Qt::Key_Return);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Złe hasło lub login")});
    QVERIFY(dlg.isVisible());

    // Ctrl+Enter opens from anywhere.
    haslo->clear();
    QTest::keyClick(login, Qt::Key_Enter, Qt::ControlModifier);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    // Esc cancels.
    TfrmUzytkownicyLogowanie drugi(*m.dw, m.folder);
    drugi.show();
    QTest::keyClick(drugi.findChild<QLineEdit*>(QStringLiteral("edtLogin")), Qt::Key_Escape);
    QVERIFY(!drugi.isVisible());
    QCOMPARE(drugi.result(), int(QDialog::Rejected));
    QCOMPARE(messages.texts().size(), 1);
}

void TestLogowanie::ostatniLoginZapamietany()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    {
        TfrmUzytkownicyLogowanie dlg(*m.dw, m.folder);
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->text(), QStringLiteral("Admin"));
        dlg.show();
        dlg.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("  Kasia  "));
        dlg.findChild<QPushButton*>(QStringLiteral("btnAnuluj"))->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    QCOMPARE(czytaj_ini(m.folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("formatki"),
                        QStringLiteral("logowanieuser")),
             QStringLiteral("Kasia"));
    {
        // Also when the window is closed by its frame.
        TfrmUzytkownicyLogowanie dlg(*m.dw, m.folder);
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->text(), QStringLiteral("Kasia"));
        dlg.show();
        dlg.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("admin"));
        dlg.close();
    }
    TfrmUzytkownicyLogowanie dlg(*m.dw, m.folder);
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->text(), QStringLiteral("admin"));
    QVERIFY(messages.texts().isEmpty());
}

BLANKOR_TEST_MAIN(TestLogowanie)
#include "tst_logowanie.moc"
