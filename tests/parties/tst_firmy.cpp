// Own companies on a real database: the list window (filter, default company, delete with its
// accounts, choosing one) and the company window with its bank and ZUS accounts.
#include "testsupport.h"
#include "bazatestowa.h"
#include "modulytestowe.h"

#include "store/connection.h"

#include "domain/inifile.h"
#include "parties/firmamaster.h"
#include "parties/nasza_firma_frm.h"
#include "parties/rachunki.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/znaczniki.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// Account table selector passed to every account read and write below, so these helpers work on
// own-company accounts and not on contractors' accounts.
constexpr int Firma = TdataWspolne::RachunkiFirm;
// Column indexes in the company grid's model: KolMarker is read for its DecorationRole icon,
// KolNazwa for the company name text.
enum { KolMarker = 1, KolNazwa = 3 };

// Finds a descendant of the given type and object name; a missing one stops the whole run with
// qFatal, so callers use the pointer without a null check.
template <class T>
T* kontrolka(QWidget& w, const char* name)
{
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Only a QPushButton of that name counts; a control of another class under that name stops the run
// like a missing one.
void klik(QWidget& w, const char* name)
{
    kontrolka<QPushButton>(w, name)->click();
}

// Saves a company whose skrot is the first five characters of the name ("O'Brien Sp." gives
// "O'Bri") and returns the ID1 the save left in the record. It uses qFatal because QVERIFY can
// only return from a void function.
int firma(TdataWspolne& dw, const QString& nazwa, const QString& nip = {}, int domyslna = 0)
{
    TPrzKth f;
    f.nazwa = nazwa;
    f.skrot = nazwa.left(5);
    f.nip = nip;
    f.domyslnaFirma = domyslna;
    if (!dw.save_my_data(f))
        qFatal("company not saved");
    return f.ID1;
}

// Saves an own-company account: zus 1 for a ZUS account, 0 for a bank one, and domyslny 1 to mark
// it default. Returns the rach_id set by the save, and uses qFatal for the same reason as firma.
int konto(TdataWspolne& dw, int ID1, int zus, int domyslny, const QString& numer)
{
    TRachBank r;
    r.rach_kontrah_id = ID1;
    r.rach_zus = zus;
    r.rach_domyslny = domyslny;
    r.rach_rachunek = numer;
    if (!dw.save_rachbank_data(r, Firma))
        qFatal("account not saved");
    return r.rach_id;
}

// Reads one company's accounts in rach_id order, with the id bound to the "?" rather than pasted
// into the text. The list is empty when the company has none or no longer exists.
QList<TRachBank> konta(TdataWspolne& dw, int ID1)
{
    QList<TRachBank> l;
    dw.get_rachbank_where(l, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"), Firma, {ID1});
    return l;
}

// Texts of one column for every row the grid's model holds now, in shown order, so the result
// reflects any filter the window applied.
QStringList kolumna(QTableView* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// Makes current the first row whose text in col equals tekst. On a miss, QVERIFY2 returns only
// from this helper, so the calling test runs on and fails at its next check.
void ustawWiersz(QTableView* grid, int col, const QString& tekst)
{
    const int r = int(kolumna(grid, col).indexOf(tekst));
    QVERIFY2(r >= 0, qPrintable(tekst));
    grid->setCurrentIndex(grid->model()->index(r, col));
}

// Fills the account window that opens and saves it.
ScriptedDialogRunner::Handler rachunek(const QString& numer, const QString& okno = QString())
{
    // The handler runs later, when the window opens, so numer and okno are captured by value.
    return [=](QDialog& d) {
        // An empty okno skips the window-name check; kontaObuRodzajow relies on this for bank
        // accounts.
        if (!okno.isEmpty())
            QCOMPARE(d.objectName(), okno);
        kontrolka<QLineEdit>(d, "edRachunek")->setText(numer);
        // Short placeholder numbers: "Tak" to the wrong-number question.
        RecordingMessageService tak;
        // The answering service is created before btnZapisz and lives until the handler ends, so
        // it is in place for the questions the save asks.
        tak.setDefaultAnswer(true);
        klik(d, "btnZapisz");
    };
}

// Receives URLs in place of the system browser. QDesktopServices calls the otworz slot by its
// name, so it must stay a slot taking a QUrl; each URL is kept as text in the order it was opened.
class Adresy : public QObject {
    Q_OBJECT
public slots:
    void otworz(const QUrl& url) { otwarte << url.toString(); }

public:
    QStringList otwarte;
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the rows its partner of
// the same name reads with QFETCH.
class TestFirmy : public QObject {
    Q_OBJECT
private slots:
    void filtr_data();
    void filtr();
    void domyslnaFirma();
    void usuwanieZKontami();
    void dodajIEdytuj();
    void wybierzFirme();
    void klawisze_data();
    void klawisze();
    void kontoNowejFirmy_data();
    void kontoNowejFirmy();
    void kontaObuRodzajow();
    void zapisBezWalidacji();
    void adresKontaZus();
};

// wg is the index set in cbFiltrWg; the rows show that 0 filters by name and 1 by NIP.
void TestFirmy::filtr_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("wg");
    QTest::addColumn<QStringList>("widoczne");

    // The expected lists follow the grid's order by name, not the order in which filtr() saves the
    // companies (Obroty, O'Brien, Alfa).
    const QStringList wszystkie{QStringLiteral("Alfa"), QStringLiteral("O'Brien Sp."), QStringLiteral("Obroty SA")};
    QTest::newRow("apostrof") << QStringLiteral("O'b") << 0 << QStringList{QStringLiteral("O'Brien Sp.")};
    // Leading and trailing blanks are dropped and case is ignored: "  ob " keeps Obroty SA but not
    // O'Brien Sp., whose second character is the apostrophe.
    QTest::newRow("wielkość liter, spacje") << QStringLiteral("  ob ") << 0 << QStringList{QStringLiteral("Obroty SA")};
    // By NIP, "123" keeps "123-45" and "1234" and drops "999".
    QTest::newRow("nip") << QStringLiteral("123") << 1 << QStringList{QStringLiteral("Alfa"), QStringLiteral("Obroty SA")};
    QTest::newRow("same spacje") << QStringLiteral("   ") << 0 << wszystkie;
    // "%" is matched as a plain character, so no name qualifies.
    QTest::newRow("znaki wzorca dosłownie") << QStringLiteral("%") << 0 << QStringList();
}

void TestFirmy::filtr()
{
    QFETCH(QString, tekst);
    QFETCH(int, wg);
    QFETCH(QStringList, widoczne);
    ModulyTestowe m;
    // Only O'Brien Sp. gets an account, so the account grid shows OB1 only when the cursor rests
    // on that company.
    firma(*m.dw, QStringLiteral("Obroty SA"), QStringLiteral("123-45"));
    const int obrien = firma(*m.dw, QStringLiteral("O'Brien Sp."), QStringLiteral("999"));
    konto(*m.dw, obrien, 0, 1, QStringLiteral("OB1"));
    firma(*m.dw, QStringLiteral("Alfa"), QStringLiteral("1234"));

    TfrmFirmaMaster okno(m.ctx);
    okno.show();
    kontrolka<QComboBox>(okno, "cbFiltrWg")->setCurrentIndex(wg);
    kontrolka<QLineEdit>(okno, "edFiltr")->setText(tekst);
    QTableView* grid = kontrolka<QTableView>(okno, "DBGrid1");
    QCOMPARE(kolumna(grid, KolNazwa), widoczne);
    // No statement may reach the reporter while filtering; usuwanieZKontami shows a refused delete
    // ending up there.
    QVERIFY(m.reporter.statements.isEmpty());
    // The accounts shown follow the company the cursor ends on.
    const bool naObrien = !widoczne.isEmpty() && widoczne.front() == QStringLiteral("O'Brien Sp.");
    // Column 4 of DBGridKonta holds the account number.
    QCOMPARE(kolumna(kontrolka<QTableView>(okno, "DBGridKonta"), 4),
             naObrien ? QStringList{QStringLiteral("OB1")} : QStringList());
}

void TestFirmy::domyslnaFirma()
{
    ModulyTestowe m;
    // The service answers the window's questions while it exists; setNextAnswer sets the reply to
    // the next question.
    RecordingMessageService msg;
    const int a = firma(*m.dw, QStringLiteral("A"), {}, 1);
    const int b = firma(*m.dw, QStringLiteral("B"));
    TfrmFirmaMaster okno(m.ctx);
    QTableView* grid = kontrolka<QTableView>(okno, "DBGrid1");
    ustawWiersz(grid, KolNazwa, QStringLiteral("B"));

    // No to the confirmation leaves A as default; get_my_for_id with id 0 and MyDomyslna reads the
    // default company.
    msg.setNextAnswer(false);
    klik(okno, "btnDomyslna");
    QCOMPARE(m.dw->get_my_for_id(0, TdataWspolne::MyDomyslna).ID1, a);
    // Yes moves the flag: A's drops to 0 and B's rises to 1, so only one company is default.
    msg.setNextAnswer(true);
    klik(okno, "btnDomyslna");
    QCOMPARE(msg.entries().last().caption, QStringLiteral("Ustawienia"));
    QCOMPARE(msg.entries().last().text, QStringLiteral("Czy na pewno chcesz ustawić aktywną firmę ?"));

    QCOMPARE(m.dw->get_my_for_id(a).domyslnaFirma, 0);
    QCOMPARE(m.dw->get_my_for_id(b).domyslnaFirma, 1);
    // Copies of a QIcon share its cacheKey, so an equal key means the decoration is the icon
    // ikona_domyslnego(true) returns. The loop collects the names of rows carrying it, which must
    // be B alone.
    const qint64 gwiazda = ikona_domyslnego(true).cacheKey();
    QStringList zGwiazda;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, KolMarker).data(Qt::DecorationRole).value<QIcon>().cacheKey() == gwiazda)
            zGwiazda << grid->model()->index(r, KolNazwa).data().toString();
    QCOMPARE(zGwiazda, QStringList{QStringLiteral("B")});
    // After the change the cursor is still on B.
    QCOMPARE(grid->model()->index(grid->currentIndex().row(), KolNazwa).data().toString(), QStringLiteral("B"));
}

// A company goes with its accounts; when the accounts cannot go, the company stays too.
void TestFirmy::usuwanieZKontami()
{
    ModulyTestowe m;
    RecordingMessageService msg;
    // A is the default company and has a bank and a ZUS account. B, with one account, shows that
    // only the chosen company's accounts go.
    const int a = firma(*m.dw, QStringLiteral("A"), {}, 1);
    konto(*m.dw, a, 0, 1, QStringLiteral("A1"));
    konto(*m.dw, a, 1, 1, QStringLiteral("A2"));
    const int b = firma(*m.dw, QStringLiteral("B"));
    konto(*m.dw, b, 0, 1, QStringLiteral("B1"));
    TfrmFirmaMaster okno(m.ctx);
    QTableView* grid = kontrolka<QTableView>(okno, "DBGrid1");

    ustawWiersz(grid, KolNazwa, QStringLiteral("A"));
    msg.setNextAnswer(true);
    klik(okno, "btnUsun");
    QCOMPARE(msg.entries().last().caption, QStringLiteral("Usuwanie kartoteki"));
    QCOMPARE(msg.entries().last().text, QStringLiteral("Czy na pewno chcesz usunąć kartotekę ?"));
    // For an absent id, get_my_for_id gives a record with ID1 0; with A gone, no default company
    // is left either.
    QCOMPARE(m.dw->get_my_for_id(a).ID1, 0);
    QVERIFY(konta(*m.dw, a).isEmpty());
    QCOMPARE(m.dw->get_my_for_id(0, TdataWspolne::MyDomyslna).ID1, 0);
    QCOMPARE(kolumna(grid, KolNazwa), QStringList{QStringLiteral("B")});
    QCOMPARE(konta(*m.dw, b).size(), 1);

    // Runs on the test database the statements odmowa returns for this engine kind, named
    // "konta_zostaja" for DELETE on tb_rachbank_my. The checks below show that the next delete
    // fails and leaves B and its account in place.
    for (const QString& s : odmowa(engine::kindOf(m.cn->get_glCn()), QStringLiteral("konta_zostaja"),
                                   QStringLiteral("DELETE"), QStringLiteral("tb_rachbank_my")))
        QVERIFY(m.ds->execSQL(s));
    msg.setNextAnswer(true);
    klik(okno, "btnUsun");
    // The failed statement is reported, and the grid still lists B.
    QVERIFY(!m.reporter.statements.isEmpty());
    QCOMPARE(m.dw->get_my_for_id(b).ID1, b);
    QCOMPARE(konta(*m.dw, b).size(), 1);
    QCOMPARE(kolumna(grid, KolNazwa), QStringList{QStringLiteral("B")});
}

void TestFirmy::dodajIEdytuj()
{
    ModulyTestowe m;
    firma(*m.dw, QStringLiteral("Beta"));
    TfrmFirmaMaster okno(m.ctx);
    QTableView* grid = kontrolka<QTableView>(okno, "DBGrid1");
    ScriptedDialogRunner runner;
    runner.expect([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Nasza Firma"));
        kontrolka<QLineEdit>(d, "edNazwa")->setText(QStringLiteral("Alfa"));
        klik(d, "btnZapisz");
    });
    // The new company sorts before Beta and becomes current at row 0.
    klik(okno, "btnDodaj");
    QCOMPARE(kolumna(grid, KolNazwa), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    QCOMPARE(grid->currentIndex().row(), 0);

    ustawWiersz(grid, KolNazwa, QStringLiteral("Beta"));
    // The edit window opens loaded with the current company; after the rename, the row stays
    // current at row 1.
    runner.expect([](QDialog& d) {
        QCOMPARE(kontrolka<QLineEdit>(d, "edNazwa")->text(), QStringLiteral("Beta"));
        kontrolka<QLineEdit>(d, "edNazwa")->setText(QStringLiteral("Gamma"));
        klik(d, "btnZapisz");
    });
    klik(okno, "btnEdytuj");
    QCOMPARE(kolumna(grid, KolNazwa), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Gamma")}));
    QCOMPARE(grid->currentIndex().row(), 1);
    // pending 0 means every scripted handler was used.
    QCOMPARE(runner.pending(), 0);
}

void TestFirmy::wybierzFirme()
{
    ModulyTestowe m;
    firma(*m.dw, QStringLiteral("Alfa"));
    const int zuraw = firma(*m.dw, QStringLiteral("Żuraw"));
    ScriptedDialogRunner runner;
    // Handlers are taken in order, one per opened dialog: the first call picks a company, the
    // second leaves.
    runner.expect([](QDialog& d) { klik(d, "btnUzyj"); });
    runner.expect([](QDialog& d) { klik(d, "btnWyjdz"); });

    // "żURAW" finds "Żuraw" because case is ignored for Polish letters too, and the chosen company
    // comes back as a whole record.
    const std::optional<TPrzKth> f = wybierz_firme(m.ctx, nullptr, QStringLiteral("żURAW"));
    QVERIFY(f.has_value());
    QCOMPARE(f->ID1, zuraw);
    QCOMPARE(f->nazwa, QStringLiteral("Żuraw"));
    // Leaving with btnWyjdz yields an empty optional, even though "Alfa" exists.
    QVERIFY(!wybierz_firme(m.ctx, nullptr, QStringLiteral("Alfa")).has_value());
}

void TestFirmy::klawisze_data()
{
    // klawisz and modyfikatory are stored as ints and cast back to Qt::Key and
    // Qt::KeyboardModifiers in klawisze.
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<int>("modyfikatory");
    QTest::addColumn<QString>("nazwa"); // of the company window's first field; empty: closes

    // Ctrl+Insert opens a new, empty company; F4 and Ctrl+Enter open the current one, Alfa.
    QTest::newRow("Ctrl+Insert dodaje") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << QString();
    QTest::newRow("F4 edytuje") << int(Qt::Key_F4) << int(Qt::NoModifier) << QStringLiteral("Alfa");
    QTest::newRow("Ctrl+Enter edytuje") << int(Qt::Key_Return) << int(Qt::ControlModifier) << QStringLiteral("Alfa");
}

void TestFirmy::klawisze()
{
    QFETCH(int, klawisz);
    QFETCH(int, modyfikatory);
    QFETCH(QString, nazwa);
    ModulyTestowe m;
    firma(*m.dw, QStringLiteral("Alfa"));
    TfrmFirmaMaster okno(m.ctx);
    // The window is shown and exposed so key clicks reach the grid and the isVisible check below
    // starts from true.
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    ScriptedDialogRunner runner;
    // "-" marks that no window opened, because it differs from both the empty and the "Alfa"
    // expectations.
    QString widziane = QStringLiteral("-");
    // The handler only reads the name and clicks nothing.
    runner.expect([&](QDialog& d) { widziane = kontrolka<QLineEdit>(d, "edNazwa")->text(); });
    QTest::keyClick(kontrolka<QTableView>(okno, "DBGrid1"), Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));
    QCOMPARE(widziane, nazwa);

    // Escape on the grid closes the list with Rejected.
    QTest::keyClick(kontrolka<QTableView>(okno, "DBGrid1"), Qt::Key_Escape);
    QVERIFY(!okno.isVisible());
    QCOMPARE(okno.result(), int(QDialog::Rejected));
}

// Adding an account to a company not stored yet first asks to save it.
void TestFirmy::kontoNowejFirmy_data()
{
    // zus picks the ZUS radio button, tak is the reply to the save question, and komunikat is the
    // expected second message, empty when there is none.
    QTest::addColumn<bool>("zus");
    QTest::addColumn<bool>("tak");
    QTest::addColumn<QString>("skrot");
    QTest::addColumn<QString>("komunikat");

    // No means nothing is saved and no account window opens.
    QTest::newRow("ZUS, nie") << true << false << QStringLiteral("Firma") << QString();
    // Yes with a blank skrót: the save is refused with the message and the first page is shown
    // again.
    QTest::newRow("pusty skrót") << false << true << QStringLiteral("  ")
                                 << QStringLiteral("Przynajmniej pole Skrót musi zostać wypełnione");
    QTest::newRow("ZUS, tak") << true << true << QStringLiteral("Firma") << QString();
    QTest::newRow("bankowe, tak") << false << true << QStringLiteral("Firma") << QString();
}

void TestFirmy::kontoNowejFirmy()
{
    QFETCH(bool, zus);
    QFETCH(bool, tak);
    QFETCH(QString, skrot);
    QFETCH(QString, komunikat);
    ModulyTestowe m;
    RecordingMessageService msg;
    ScriptedDialogRunner runner;
    // An empty TPrzKth gives an unsaved company, with ID1 0.
    Tnasza_firma_frm okno(m.ctx);
    okno.set_sel_item(TPrzKth());
    okno.show();
    kontrolka<QLineEdit>(okno, "edSkrot")->setText(skrot);
    // Page 1 holds the account controls; the radio button picks which kind of account window
    // opens.
    kontrolka<QTabWidget>(okno, "PageControl1")->setCurrentIndex(1);
    kontrolka<QRadioButton>(okno, zus ? "rbKontaZus" : "rbKontaBankowe")->click();
    // An account window opens only after Yes and a successful save; its object name tells the ZUS
    // detail window from the bank one.
    const bool dodane = tak && komunikat.isEmpty();
    if (dodane)
        runner.expect(rachunek(QStringLiteral("10 2000"), zus ? QStringLiteral("frmRachunekBankowyZusDetail")
                                                              : QStringLiteral("frmRachunekBankowyDetail")));
    msg.setNextAnswer(tak);
    klik(okno, "btnDodajKonto");

    // The save question always comes first; the validation message, when there is one, is the
    // second and last.
    QCOMPARE(msg.entries().front().caption, QStringLiteral("Zapisywanie kartoteki"));
    QCOMPARE(msg.entries().front().text, QStringLiteral("Przed dodaniem konta muszę zapisać kartotekę  - zapisać ?"));
    QCOMPARE(msg.entries().size(), komunikat.isEmpty() ? 1 : 2);
    if (!komunikat.isEmpty()) {
        QCOMPARE(msg.lastText(), komunikat);
        QCOMPARE(kontrolka<QTabWidget>(okno, "PageControl1")->currentIndex(), 0);
    }
    QCOMPARE(runner.pending(), 0);
    QCOMPARE(runner.opened().size(), dodane ? 1 : 0);
    QList<TPrzKth> firmy;
    // With an empty condition, get_my_where returns the number of stored companies: one after a
    // save, none otherwise.
    QCOMPARE(m.dw->get_my_where(firmy, QString()), dodane ? 1 : 0);
    // After the save, the window holds the new company's ID1.
    QCOMPARE(okno.get_sel_item().ID1, dodane ? firmy.front().ID1 : 0);
    if (dodane) {
        const QList<TRachBank> l = konta(*m.dw, firmy.front().ID1);
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.front().rach_zus, zus ? 1 : 0);
        // The first account of its kind becomes default, even though the handler never touches a
        // default field.
        QCOMPARE(l.front().rach_domyslny, 1);
        QCOMPARE(l.front().rach_rachunek, QStringLiteral("10 2000"));
        QCOMPARE(kolumna(kontrolka<QTableView>(okno, "DBGridKonta"), 4), QStringList{QStringLiteral("10 2000")});
    }
}

// Bank and ZUS accounts of one company keep one default each through add, default and delete.
void TestFirmy::kontaObuRodzajow()
{
    ModulyTestowe m;
    RecordingMessageService msg;
    ScriptedDialogRunner runner;
    const int id = firma(*m.dw, QStringLiteral("Firma"));
    Tnasza_firma_frm okno(m.ctx);
    okno.set_sel_item(m.dw->get_my_for_id(id));
    QTableView* grid = kontrolka<QTableView>(okno, "DBGridKonta");
    // Collects the numbers of all default accounts, bank and ZUS together, sorted so the
    // comparisons do not depend on rach_id order.
    const auto domyslne = [&] {
        QStringList out;
        for (const TRachBank& r : konta(*m.dw, id))
            if (r.rach_domyslny == 1)
                out << r.rach_rachunek;
        out.sort();
        return out;
    };

    // The window starts on bank accounts, so B1 is a bank account; its window name is not checked.
    runner.expect(rachunek(QStringLiteral("B1")));
    klik(okno, "btnDodajKonto");
    kontrolka<QRadioButton>(okno, "rbKontaZus")->click();
    // Switching to ZUS shows an empty grid, because B1 is listed only under bank.
    QCOMPARE(grid->model()->rowCount(), 0);
    runner.expect(rachunek(QStringLiteral("Z1"), QStringLiteral("frmRachunekBankowyZusDetail")));
    klik(okno, "btnDodajKonto");
    // Each kind gets its own default: B1 and Z1, each the first of its kind.
    QCOMPARE(domyslne(), (QStringList{QStringLiteral("B1"), QStringLiteral("Z1")}));

    kontrolka<QRadioButton>(okno, "rbKontaBankowe")->click();
    runner.expect(rachunek(QStringLiteral("B2")));
    // A second bank account is added as non-default and becomes the current row.
    klik(okno, "btnDodajKonto");
    QCOMPARE(kolumna(grid, 4), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    QCOMPARE(grid->model()->index(grid->currentIndex().row(), 4).data().toString(), QStringLiteral("B2"));
    QCOMPARE(domyslne(), (QStringList{QStringLiteral("B1"), QStringLiteral("Z1")}));

    // btnUstawDomyslny makes the current account, B2, default and clears B1; Z1 stays default.
    klik(okno, "btnUstawDomyslny");
    QCOMPARE(domyslne(), (QStringList{QStringLiteral("B2"), QStringLiteral("Z1")}));

    // The edit window opens with the current account; the description lands in column 5, which is
    // empty for B1.
    runner.expect([](QDialog& d) {
        QCOMPARE(kontrolka<QLineEdit>(d, "edRachunek")->text(), QStringLiteral("B2"));
        kontrolka<QLineEdit>(d, "edOpis")->setText(QStringLiteral("główne"));
        RecordingMessageService tak;
        tak.setDefaultAnswer(true);
        klik(d, "btnZapisz");
    });
    klik(okno, "btnEdytujKonto");
    QCOMPARE(kolumna(grid, 5), (QStringList{QString(), QStringLiteral("główne")}));

    // Deleting the current default B2 leaves B1, which is default again, so the bank kind keeps
    // one default.
    msg.setNextAnswer(true);
    klik(okno, "btnUsunKonto");
    QCOMPARE(msg.lastText(), QStringLiteral("Czy na pewno chcesz usunąć rachunek  ?"));
    QCOMPARE(kolumna(grid, 4), QStringList{QStringLiteral("B1")});
    QCOMPARE(domyslne(), (QStringList{QStringLiteral("B1"), QStringLiteral("Z1")}));
    QCOMPARE(runner.pending(), 0);
    // No statement was reported across all these steps.
    QVERIFY(m.reporter.statements.isEmpty());
}

// "Zapisz" takes no validation and keeps the fields that have no control.
void TestFirmy::zapisBezWalidacji()
{
    ModulyTestowe m;
    RecordingMessageService msg;
    // These fields have no control on the company window, so they must come back from the database
    // unchanged.
    TPrzKth wej;
    wej.W_banku1 = QStringLiteral("Bank 1");
    wej.Rachunek1 = QStringLiteral("12 3456");
    wej.lk2 = QStringLiteral("77");
    wej.domyslnekonto = 1;
    wej.PlatnikVAT = 1;
    Tnasza_firma_frm okno(m.ctx);
    okno.set_sel_item(wej);
    okno.show();

    // On an unsaved company, btnUstawDomyslny only asks for a save first.
    klik(okno, "btnUstawDomyslny");
    QCOMPARE(msg.lastText(), QStringLiteral("Zapisz bieżącą firmę"));

    // The name is stored with its blanks and the empty skrot is accepted, while the account path
    // in kontoNowejFirmy refuses a blank skrót.
    kontrolka<QLineEdit>(okno, "edNazwa")->setText(QStringLiteral(" Nazwa "));
    klik(okno, "btnZapisz");
    // The save closes the window as Accepted, and the window keeps the saved ID1 that is read back
    // below.
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    const TPrzKth f = m.dw->get_my_for_id(okno.get_sel_item().ID1);
    QVERIFY(f.ID1 != 0);
    QCOMPARE(f.nazwa, QStringLiteral(" Nazwa "));
    QCOMPARE(f.skrot, QString());
    QCOMPARE(f.W_banku1, QStringLiteral("Bank 1"));
    QCOMPARE(f.Rachunek1, QStringLiteral("12 3456"));
    QCOMPARE(f.lk2, QStringLiteral("77"));
    QCOMPARE(f.domyslnekonto, 1);
    QCOMPARE(f.PlatnikVAT, 1);
}

void TestFirmy::adresKontaZus()
{
    ModulyTestowe m;
    Adresy adresy;
    // https URLs go to adresy.otworz instead of the system browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &adresy, "otworz");
    Tnasza_firma_frm okno(m.ctx);
    QLabel* link = kontrolka<QLabel>(okno, "lblKontoZus");

    // With no setting, the link opens the address the window has built in.
    emit link->linkActivated(QStringLiteral("zus"));
    // Once ust_przelew.ini has adres_konta_zus in section program, the next click opens that
    // address. The window was built before the write, so the file is read at click time.
    QVERIFY(zapisz_ini(m.ctx.folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                       QStringLiteral("adres_konta_zus"), QStringLiteral("https://example.org/konto")));
    emit link->linkActivated(QStringLiteral("zus"));
    // The handler is removed before the comparison, so a failing QCOMPARE cannot leave it pointing
    // at adresy after the test returns.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(adresy.otwarte, (QStringList{QStringLiteral("https://www.zus.pl/"), QStringLiteral("https://example.org/konto")}));
}

BLANKOR_TEST_MAIN(TestFirmy)
#include "tst_firmy.moc"
