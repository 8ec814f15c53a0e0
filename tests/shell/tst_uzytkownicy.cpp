// The user list, the user card and the password window on a real database: the administrator
// cannot be deleted, a new user cannot take an existing login, passwords are stored hashed,
// and the old-password check respects letter case while the login does not.
#include "testsupport.h"
#include "modulytestowe.h"

#include "shell/frmuzytkownicydetail.h"
#include "shell/frmuzytkownicymaster.h"
#include "shell/frmuzytkownicyzmianahasla.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

QPushButton* przycisk(QWidget& w, const char* name)
{
    // A missing control aborts the run with its name, so a renamed button is reported at once
    // instead of dereferencing null.
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

QLineEdit* pole(QWidget& w, const char* name)
{
    auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!e)
        qFatal("no edit %s", name);
    return e;
}

QTableView* grid(QWidget& w)
{
    return w.findChild<QTableView*>(QStringLiteral("DBGrid1"));
}

// Column 1 holds the login; rows come in the order the model shows them.
QStringList loginy(QWidget& w)
{
    QStringList out;
    QAbstractItemModel* model = grid(w)->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 1).data().toString();
    return out;
}

QString biezacyLogin(QWidget& w)
{
    // Only the current row is used; the login is read from column 1 whichever column is current.
    const QModelIndex i = grid(w)->currentIndex();
    return grid(w)->model()->index(i.row(), 1).data().toString();
}

void ustawWiersz(QWidget& w, const QString& login)
{
    // A login not on the list fails the test with that login as the message.
    const int r = int(loginy(w).indexOf(login));
    QVERIFY2(r >= 0, qPrintable(login));
    grid(w)->setCurrentIndex(grid(w)->model()->index(r, 1));
}

// Fills the password window and presses "Zapisz ".
auto hasla(const QString& stare, const QString& nowe, const QString& powtorz)
{
    // Arguments are captured by value, so the filler can be queued with runner.expect and run
    // later, when the dialog opens.
    return [=](QDialog& d) {
        pole(d, "edtStareHaslo")->setText(stare);
        pole(d, "edtNoweHaslo")->setText(nowe);
        pole(d, "edtNoweHasloPowtorz")->setText(powtorz);
        przycisk(d, "btnZapisz")->click();
    };
}

} // namespace

// Each case drives the real forms on a ModulyTestowe database and creates a
// RecordingMessageService and ScriptedDialogRunner first, then reads what messages were shown and
// which dialogs opened.
class TestUzytkownicy : public QObject {
    Q_OBJECT
private slots:
    void listaIUsuwanie();
    void nowyUzytkownikZHaslem();
    void zajetyLoginOdrzucony();
    void kartaAdministratora();
    void zmianaHasla_data();
    void zmianaHasla();
    void edycjaZachowujeHaslo();
    // Drops the shared Jan database after the last case.
    void cleanupTestCase() { m_jan.reset(); }

private:
    // The password window cases only read it (hashing is slow on purpose: made once).
    std::unique_ptr<ModulyTestowe> m_jan;
    // The key dodaj_uzytkownika returned for Jan; meaningful only while m_jan exists.
    int m_janId = 0;
};

void TestUzytkownicy::listaIUsuwanie()
{
    ModulyTestowe m;
    // Empty passwords keep these additions quick.
    m.dodaj_uzytkownika(QStringLiteral("zenon"), QString());
    m.dodaj_uzytkownika(QStringLiteral("Łucja"), QString());
    m.dodaj_uzytkownika(QStringLiteral("Lucyna"), QString());
    RecordingMessageService messages;

    TfrmUzytkownicyMaster okno(*m.ds, *m.dw);
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("Użytkownicy"));
    // By login, letter case ignored, Ł after L.
    QCOMPARE(loginy(okno), (QStringList{"Admin", "Lucyna", "Łucja", "zenon"}));
    QCOMPARE(grid(okno)->model()->index(3, 0).data().toInt(), 4);
    QCOMPARE(grid(okno)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Imie"));

    // The administrator: a message, no question, nothing deleted.
    ustawWiersz(okno, QStringLiteral("Admin"));
    przycisk(okno, "btnUsun")->click();
    // Deleting Admin gives one plain message, no question, and the rows stay.
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.lastText(), QStringLiteral("Nie można usunąć użytkownika Admin"));
    QVERIFY(!messages.entries().last().question);
    QCOMPARE(loginy(okno).size(), 4);

    // Another user: asked; No keeps it, Yes deletes it.
    messages.clear();
    ustawWiersz(okno, QStringLiteral("Łucja"));
    // No answer was set, so the question gets No and nothing is deleted.
    przycisk(okno, "btnUsun")->click();
    QCOMPARE(messages.entries().size(), 1);
    QVERIFY(messages.entries()[0].question);
    QCOMPARE(messages.entries()[0].caption, QStringLiteral("Usuwanie użytkownika"));
    QCOMPARE(messages.entries()[0].text, QStringLiteral("Czy usunąć użytkownika ?"));
    QCOMPARE(loginy(okno).size(), 4);
    // Selected again so the second click acts on Łucja wherever the current row ended after the
    // first.
    ustawWiersz(okno, QStringLiteral("Łucja"));
    messages.setNextAnswer(true);
    przycisk(okno, "btnUsun")->click();
    QCOMPARE(loginy(okno), (QStringList{"Admin", "Lucyna", "zenon"}));
    QCOMPARE(m.dw->policz_login(QStringLiteral("Łucja")), 0);
    // No statement was refused by the store during the whole case.
    QVERIFY(m.reporter.statements.isEmpty());
}

void TestUzytkownicy::nowyUzytkownikZHaslem()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmUzytkownicyMaster okno(*m.ds, *m.dw);
    okno.show();

    // Expectations are served in order: first the card, then the password window the card opens
    // from btnUstawHaslo.
    runner.expect([](QDialog& karta) {
        QCOMPARE(karta.windowTitle(), QStringLiteral("Użytkownik"));
        QVERIFY(pole(karta, "edtLogin")->isEnabled());
        pole(karta, "edtLogin")->setText(QStringLiteral("Ewa "));
        pole(karta, "edtImie")->setText(QStringLiteral("Ewa"));
        pole(karta, "edtNazwisko")->setText(QStringLiteral("Żak"));
        pole(karta, "edtEmail")->setText(QStringLiteral("ewa@example.com"));
        przycisk(karta, "btnUstawHaslo")->click();
        przycisk(karta, "btnZapisz")->click();
    });
    // A new user has an empty password: the old one stays empty. The repetition may differ in
    // letter case; the password is kept as first typed.
    runner.expect(hasla(QString(), QStringLiteral(" Sekret9 "), QStringLiteral("SEKRET9")));
    przycisk(okno, "btnNowy")->click();

    // The password window opened inside the card, after it in the list.
    QCOMPARE(runner.opened(), (QStringList{"frmUzytkownicyDetail", "frmUzytkownicyZmianaHasla"}));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(loginy(okno), (QStringList{"Admin", "Ewa "}));
    QCOMPARE(biezacyLogin(okno), QStringLiteral("Ewa "));

    const TUzytkownicy zapisany = m.dw->get_uzytkownik_where(QStringLiteral("WHERE uz_id > 1"));
    QCOMPARE(zapisany.uz_login, QStringLiteral("Ewa ")); // as typed
    QCOMPARE(zapisany.uz_nazwisko, QStringLiteral("Żak"));
    QCOMPARE(zapisany.uz_aktywny, 0);
    // The stored value is not the typed text; the check below still accepts " Sekret9 " as
    // "Sekret9", so the blanks were trimmed before storing.
    QVERIFY(!zapisany.uz_haslo.contains(QStringLiteral("Sekret9"), Qt::CaseInsensitive));
    QVERIFY(TdataWspolne::sprawdz_haslo(zapisany, QStringLiteral("sekret9"), Qt::CaseInsensitive));
    QVERIFY(TdataWspolne::sprawdz_haslo(zapisany, QStringLiteral("Sekret9"), Qt::CaseSensitive));
}

void TestUzytkownicy::zajetyLoginOdrzucony()
{
    ModulyTestowe m;
    m.dodaj_uzytkownika(QStringLiteral("Jan"), QString());
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmUzytkownicyMaster okno(*m.ds, *m.dw);
    okno.show();

    // Read inside the handler, while the runner still holds the card open after Zapisz.
    bool zostala = false;
    runner.expect([&](QDialog& karta) {
        // Blanks trimmed and case ignored, " JAN " clashes with the existing "Jan".
        pole(karta, "edtLogin")->setText(QStringLiteral(" JAN "));
        przycisk(karta, "btnZapisz")->click();
        zostala = karta.isVisible();
    });
    przycisk(okno, "btnNowy")->click();
    QVERIFY(zostala);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Użytkownik o tym loginie już istnieje")});
    // Still one Jan; policz_login here ignores case, as "jan" finds "Jan".
    QCOMPARE(m.dw->policz_login(QStringLiteral("jan")), 1);
    QCOMPARE(loginy(okno).size(), 2);

    // An existing user may take a login that exists.
    messages.clear();
    ustawWiersz(okno, QStringLiteral("Jan"));
    runner.expect([](QDialog& karta) {
        pole(karta, "edtLogin")->setText(QStringLiteral("admin"));
        przycisk(karta, "btnZapisz")->click();
    });
    przycisk(okno, "btnEdytuj")->click();
    QCOMPARE(messages.texts(), QStringList());
    // "ADMIN" now finds both Admin and the renamed Jan.
    QCOMPARE(m.dw->policz_login(QStringLiteral("ADMIN")), 2);
}

void TestUzytkownicy::kartaAdministratora()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmUzytkownicyMaster okno(*m.ds, *m.dw);
    okno.show();
    ustawWiersz(okno, QStringLiteral("Admin"));
    bool loginWlaczony = true;
    runner.expect([&](QDialog& karta) {
        // The administrator's login cannot be changed from the card.
        loginWlaczony = pole(karta, "edtLogin")->isEnabled();
        pole(karta, "edtImie")->setText(QStringLiteral("Adam"));
        // btnClose leaves the card without saving the first name typed above.
        przycisk(karta, "btnClose")->click();
    });
    przycisk(okno, "btnEdytuj")->click();
    QVERIFY(!loginWlaczony);
    // "Wyjdź [ESC]" saves nothing.
    QCOMPARE(m.dw->get_uzytkownik_for_id(1).uz_imie, QString());
}

void TestUzytkownicy::zmianaHasla_data()
{
    QTest::addColumn<QString>("stare");
    QTest::addColumn<QString>("nowe");
    QTest::addColumn<QString>("powtorz");
    QTest::addColumn<QString>("bledy"); // empty: accepted

    const QString niezgodne = QStringLiteral("Nowe hasła nie zgadzają się");
    const QString stareZle = QStringLiteral("Stare hasło błędne");
    // The repetition may differ in case, but the old password is compared with case and after
    // trimming its blanks.
    QTest::newRow("old as set") << "TajNe1" << "nowe" << "NOWE" << "";
    QTest::newRow("old with blanks around") << " TajNe1 " << "nowe" << "nowe" << "";
    QTest::newRow("old in other letter case") << "tajne1" << "nowe" << "nowe" << stareZle;
    QTest::newRow("new ones differ") << "TajNe1" << "nowe" << "inne" << niezgodne;
    // Both errors in one message, the mismatch first, joined by a line break.
    QTest::newRow("both wrong, in order") << "" << "a" << "b" << niezgodne + u'\n' + stareZle;
}

void TestUzytkownicy::zmianaHasla()
{
    QFETCH(QString, stare);
    QFETCH(QString, nowe);
    QFETCH(QString, powtorz);
    QFETCH(QString, bledy);

    // Made on the first row only and kept for the rest; the card is never saved, so every row
    // finds Jan's stored password still TajNe1.
    if (!m_jan) {
        m_jan = std::make_unique<ModulyTestowe>();
        m_janId = m_jan->dodaj_uzytkownika(QStringLiteral("Jan"), QStringLiteral("TajNe1"));
    }
    ModulyTestowe& m = *m_jan;
    const int id = m_janId;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmUzytkownicyDetail karta(*m.dw);
    karta.set_sel_item(m.dw->get_uzytkownik_for_id(id));
    karta.show();

    bool zostalo = false;
    runner.expect([&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Zmiana hasła"));
        hasla(stare, nowe, powtorz)(d);
        // Read inside the handler: a refused entry leaves the window open.
        zostalo = d.isVisible();
    });
    przycisk(karta, "btnUstawHaslo")->click();
    if (bledy.isEmpty()) {
        QVERIFY(!zostalo);
        QCOMPARE(messages.texts(), QStringList());
        // On acceptance the card's item holds the new password as trimmed text, not a stored hash.
        QCOMPARE(karta.get_sel_item().uz_haslo, nowe.trimmed());
    } else {
        QVERIFY(zostalo);
        QCOMPARE(messages.entries().size(), 1);
        QCOMPARE(messages.entries()[0].kind, MessageKind::Warning);
        QCOMPARE(messages.entries()[0].caption, QStringLiteral("Błędne dane :"));
        QCOMPARE(messages.entries()[0].text, bledy);
        // On refusal the card's item keeps exactly what is stored.
        QCOMPARE(karta.get_sel_item().uz_haslo, m.dw->get_uzytkownik_for_id(id).uz_haslo);
    }
}

void TestUzytkownicy::edycjaZachowujeHaslo()
{
    ModulyTestowe m;
    const int id = m.dodaj_uzytkownika(QStringLiteral("Jan"), QStringLiteral("TajNe1"));
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmUzytkownicyMaster okno(*m.ds, *m.dw);
    okno.show();
    ustawWiersz(okno, QStringLiteral("Jan"));

    // A name changed, the password not touched.
    runner.expect([](QDialog& karta) {
        pole(karta, "edtNazwisko")->setText(QStringLiteral("Kowalski"));
        przycisk(karta, "btnZapisz")->click();
    });
    przycisk(okno, "btnEdytuj")->click();
    TUzytkownicy u = m.dw->get_uzytkownik_for_id(id);
    QCOMPARE(u.uz_nazwisko, QStringLiteral("Kowalski"));
    // Saving the card without touching the password keeps the old one valid.
    QVERIFY(TdataWspolne::sprawdz_haslo(u, QStringLiteral("TajNe1"), Qt::CaseSensitive));

    // A password set twice in one card: the second time the old one is the first new one.
    runner.expect([](QDialog& karta) {
        przycisk(karta, "btnUstawHaslo")->click();
        przycisk(karta, "btnUstawHaslo")->click();
        przycisk(karta, "btnZapisz")->click();
    });
    runner.expect(hasla(QStringLiteral("TajNe1"), QStringLiteral("Drugie"), QStringLiteral("drugie")));
    // The second window's old password is the first new one as first typed, Drugie, not the
    // repetition.
    runner.expect(hasla(QStringLiteral("Drugie"), QStringLiteral("Trzecie"), QStringLiteral("Trzecie")));
    przycisk(okno, "btnEdytuj")->click();
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(biezacyLogin(okno), QStringLiteral("Jan"));
    u = m.dw->get_uzytkownik_for_id(id);
    QVERIFY(TdataWspolne::sprawdz_haslo(u, QStringLiteral("trzecie"), Qt::CaseInsensitive));
    // The original password no longer passes, in any letter case.
    QVERIFY(!TdataWspolne::sprawdz_haslo(u, QStringLiteral("TajNe1"), Qt::CaseInsensitive));
}

BLANKOR_TEST_MAIN(TestUzytkownicy)
#include "tst_uzytkownicy.moc"
