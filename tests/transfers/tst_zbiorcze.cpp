// The collective order and the batch printing windows on a small database, and the list's
// controls that open them. The print window and the company picker are fakes that record what
// they were handed.
#include "modulytestowe.h"

#include "store/datawspolne.h"
#include "transfers/drukujzbiorczo_frm.h"
#include "transfers/przelewlistmaster_frm.h"
#include "transfers/przelewmodel.h"
#include "transfers/zbiorowka_frm.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// Finds a child widget by object name and casts it to T. A missing or renamed control stops the
// whole test run through qFatal, so the test never goes on to use a null pointer.
template <class T>
T* kontrolka(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Uses click() on any QAbstractButton, which fires the button's clicked handler as a mouse click
// would, whatever has the focus.
void klik(QWidget* w, const QString& name)
{
    kontrolka<QAbstractButton>(w, name)->click();
}

// Window shortcuts need the window active.
bool aktywuj(QWidget& okno)
{
    // The window must be shown before it can be activated. The result is false if the window
    // system never makes it active, so callers wrap it in QVERIFY.
    okno.show();
    okno.activateWindow();
    return QTest::qWaitForWindowActive(&okno);
}

// Keeps the order of the list, so comparing the result checks both which transfers were handed on
// and in what order.
QStringList nazwy(const QList<TPrzelew>& l)
{
    QStringList n;
    for (const TPrzelew& p : l)
        n << p.dost_nazwa;
    return n;
}

// Builds a transfer that is not saved. Amounts are written with a comma as the decimal mark, e.g.
// "200,50". The fixed date falls inside the eleven-month range that z_listy filters on, but not
// inside its empty-list range.
TPrzelew przelew(const QString& nazwa, int rodzaj, const QString& kwota, int bufor = 0)
{
    TPrzelew p;
    p.dost_nazwa = nazwa;
    p.rodzaj_przelewu = rodzaj;
    p.kwota_money = *Money::parse(kwota);
    p.bufor = bufor;
    p.data = QDateTime(QDate(2017, 3, 1), QTime(0, 0));
    return p;
}

// Callers read nr_id from the copy that zapisz returns, so it carries whatever save_przelew_data
// wrote back into it.
struct Baza : ModulyTestowe {
    TPrzelew zapisz(TPrzelew p)
    {
        if (!dw->save_przelew_data(p))
            qFatal("transfer not saved");
        return p;
    }
    // Every company gets the same address and the same two accounts. domyslnekonto chooses the
    // account shown: with 0 the edit expects the first account and with 1 the second, as in
    // zbiorowka_data.
    TPrzKth firma(const QString& nazwa, int domyslnekonto, bool domyslna)
    {
        TPrzKth f;
        f.nazwa = nazwa;
        f.skrot = nazwa.left(5);
        f.ulica = QStringLiteral("Rynek 1");
        f.kod = QStringLiteral("31-001");
        f.Miejscowosc = QStringLiteral("Kraków");
        f.Rachunek1 = QStringLiteral("11 1111 1111 1111 1111 1111 1111");
        f.Rachunek2 = QStringLiteral("22 2222 2222 2222 2222 2222 2222");
        f.domyslnekonto = domyslnekonto;
        f.domyslnaFirma = domyslna ? 1 : 0;
        if (!dw->save_my_data(f))
            qFatal("company not saved");
        return f;
    }
};

// What the fake print window was handed.
struct Wydruki {
    // listy collects what either fake print window was handed. parametry is filled only by the
    // collective order's fake, so the two lists can differ in size.
    QList<QList<TPrzelew>> listy;
    QList<TParZbiorowka> parametry;

    // The lambdas capture this, so each Wydruki is declared before the windows that print through
    // it and outlives them.
    explicit Wydruki(AppContext& ctx)
    {
        ctx.okna.drukuj_zbiorowke = [this](QWidget*, const QList<TPrzelew>& w, const TParZbiorowka& par) {
            listy << w;
            parametry << par;
        };
        ctx.okna.drukuj_przelewy = [this](QWidget*, const QList<TPrzelew>& l) { listy << l; };
    }
};

// Matches on the action's data value, not its place in the menu. z_listy passes 0, 1 or 2 for
// Zaznaczone, Wszystkie and Zatwierdzone.
QAction* akcja(QMenu* menu, int dane)
{
    for (QAction* a : menu->actions())
        if (a->data().toInt() == dane)
            return a;
    qFatal("no menu item %d", dane);
}

} // namespace

// Each slot builds its own Baza, so no database state carries over from one test to the next.
class TestZbiorcze : public QObject {
    Q_OBJECT

private slots:
    void zbiorowka_data();
    void zbiorowka();
    void zbiorowka_w_kolejnosci_siatki();
    void zbiorczo_liczby_data();
    void zbiorczo_liczby();
    void zbiorczo_drukowanie_data();
    void zbiorczo_drukowanie();
    void klawisze();
    void z_listy_data();
    void z_listy();
};

void TestZbiorcze::zbiorowka_data()
{
    QTest::addColumn<int>("domyslnekonto");
    QTest::addColumn<bool>("zListy");
    QTest::addColumn<QString>("rachunek");
    QTest::newRow("default company, first account") << 0 << false << QStringLiteral("11 1111 1111 1111 1111 1111 1111");
    QTest::newRow("default company, second account") << 1 << false << QStringLiteral("22 2222 2222 2222 2222 2222 2222");
    QTest::newRow("picked with Lista [F3], second account") << 1 << true << QStringLiteral("22 2222 2222 2222 2222 2222 2222");
}

// Three rows of 100,00, 200,50 and 0,01: numbered 1 to 3, three pieces, 300,51 in all, paid
// from the issuer's account as the edit shows it.
void TestZbiorcze::zbiorowka()
{
    QFETCH(int, domyslnekonto);
    QFETCH(bool, zListy);
    QFETCH(QString, rachunek);
    Baza b;
    Wydruki wydruki(b.ctx);
    // Only the default company is flagged, so the window starts with it as the issuer.
    const TPrzKth domyslna = b.firma(QStringLiteral("Firma domyślna"), zListy ? 0 : domyslnekonto, true);
    const TPrzKth inna = b.firma(QStringLiteral("Firma druga"), domyslnekonto, false);
    QStringList pytania;
    // The fake picker records the name it was opened with, which is the current issuer's, and
    // always returns the other company.
    b.ctx.okna.wybierz_firme = [&](QWidget*, const QString& nazwa) -> std::optional<TPrzKth> {
        pytania << nazwa;
        return inna;
    };

    Tzbiorowka_frm okno(b.ctx);
    // B has kind 2 and bufor 1 but is still numbered and printed. Its amount adds up with the
    // others to the total: 100 + 200,50 + 0,01 = 300,51.
    okno.set_ado_zbiorowka({przelew(QStringLiteral("A"), 0, QStringLiteral("100")),
                            przelew(QStringLiteral("B"), 2, QStringLiteral("200,50"), 1),
                            przelew(QStringLiteral("C"), 3, QStringLiteral("0,01"))});
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("Zbiorcze polecenie przelewu"));
    QCOMPARE(kontrolka<QDateEdit>(&okno, QStringLiteral("data_edt"))->date(), QDate::currentDate());
    if (zListy) {
        klik(&okno, QStringLiteral("lista_firm_wlasnych_btn"));
        QCOMPARE(pytania, QStringList{domyslna.nazwa});
    }
    const TPrzKth& wystawca = zListy ? inna : domyslna;
    QCOMPARE(kontrolka<QLineEdit>(&okno, QStringLiteral("wyst_nazwa_edt"))->text(), wystawca.nazwa);
    // The address edit joins street, postcode and town with single spaces.
    QCOMPARE(kontrolka<QLineEdit>(&okno, QStringLiteral("wyst_adres_edt"))->text(), QStringLiteral("Rynek 1 31-001 Kraków"));
    QCOMPARE(kontrolka<QLineEdit>(&okno, QStringLiteral("wyst_rachunek_edt"))->text(), rachunek);

    auto* grid = kontrolka<QTableView>(&okno, QStringLiteral("DBGrid1"));
    QCOMPARE(grid->model()->rowCount(), 3);
    // Column 0 holds the row's number, counting from 1.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(grid->model()->index(r, 0).data().toInt(), r + 1);
    // Column 6 shows the amount with two decimals and a comma.
    QCOMPARE(grid->model()->index(1, 6).data().toString(), QStringLiteral("200,50"));

    kontrolka<QDateEdit>(&okno, QStringLiteral("data_edt"))->setDate(QDate(2024, 3, 5));
    klik(&okno, QStringLiteral("drukuj_btn"));
    QCOMPARE(wydruki.listy.size(), 1);
    QCOMPARE(nazwy(wydruki.listy.last()), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    const TParZbiorowka& par = wydruki.parametry.last();
    // par_data is the date edit's value written as year-month-day, not today's date.
    QCOMPARE(par.par_data, QStringLiteral("2024-03-05"));
    QCOMPARE(par.par_sztuk, QStringLiteral("3"));
    QCOMPARE(par.par_suma, QStringLiteral("300,51"));
    QCOMPARE(par.par_rachunek, rachunek);
    QVERIFY(par.par_data_od.isEmpty() && par.par_data_do.isEmpty());
    // Printing leaves the collective order open, so it can be printed again.
    QVERIFY(okno.isVisible());

    // The account printed is whatever the edit holds when printing.
    kontrolka<QLineEdit>(&okno, QStringLiteral("wyst_rachunek_edt"))->setText(QStringLiteral("33 3333"));
    klik(&okno, QStringLiteral("drukuj_btn"));
    QCOMPARE(wydruki.parametry.last().par_rachunek, QStringLiteral("33 3333"));
}

// A click on a column title reorders the rows; they are numbered and printed as shown.
void TestZbiorcze::zbiorowka_w_kolejnosci_siatki()
{
    Baza b;
    Wydruki wydruki(b.ctx);
    Tzbiorowka_frm okno(b.ctx);
    okno.set_ado_zbiorowka({przelew(QStringLiteral("A"), 0, QStringLiteral("1000")),
                            przelew(QStringLiteral("B"), 0, QStringLiteral("2,50")),
                            przelew(QStringLiteral("C"), 0, QStringLiteral("30"))});
    okno.show();
    auto* grid = kontrolka<QTableView>(&okno, QStringLiteral("DBGrid1"));
    // By amount the order is 2,50 < 30 < 1000, which gives B, C, A. Numbering follows the new
    // order, so the first row shown is still 1.
    grid->sortByColumn(6, Qt::AscendingOrder); // "Kwota": by amount, not by its text
    QCOMPARE(grid->model()->index(0, 0).data().toInt(), 1);
    klik(&okno, QStringLiteral("drukuj_btn"));
    QCOMPARE(nazwy(wydruki.listy.last()), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
}

void TestZbiorcze::zbiorczo_liczby_data()
{
    QTest::addColumn<QList<int>>("rodzaje");
    QTest::addColumn<QString>("memo");
    // Kinds 0 and 3 are counted together (0, 3, 0 gives 3), and kind 2 is counted on the tax line.
    QTest::newRow("two bank, ZUS from 2018, tax") << QList<int>{0, 3, 2, 0} << QStringLiteral("Bankowe, ZUS 2018: 3\nPrzelewów US: 1");
    QTest::newRow("every kind, in the memo's order")
        << QList<int>{2, 1, 0} << QStringLiteral("Bankowe, ZUS 2018: 1\nZUS 2017: 1\nPrzelewów US: 1");
    // Kind 7 belongs to no line. A line whose count is zero is left out of the memo, so only the
    // kind 1 line remains.
    QTest::newRow("an unknown kind is left out") << QList<int>{1, 7} << QStringLiteral("ZUS 2017: 1");
    // With no transfers the memo stays empty.
    QTest::newRow("nothing") << QList<int>{} << QString();
}

void TestZbiorcze::zbiorczo_liczby()
{
    QFETCH(QList<int>, rodzaje);
    QFETCH(QString, memo);
    Baza b;
    QList<TPrzelew> wiersze;
    for (int r : rodzaje)
        wiersze << b.zapisz(przelew(QStringLiteral("K%1").arg(r), r, QStringLiteral("10")));
    TfrmDrukujZbiorczo okno(b.ctx);
    okno.set_lista_przelewow(wiersze);
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("Drukuj zbiorczo"));
    QCOMPARE(kontrolka<QPlainTextEdit>(&okno, QStringLiteral("ilosci_mem"))->toPlainText(), memo);
}

void TestZbiorcze::zbiorczo_drukowanie_data()
{
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<bool>("kwoty");
    QTest::addColumn<bool>("daty");
    QTest::addColumn<QStringList>("oczekiwane");
    // The bank choice covers kinds 0 and 3 together, in the order they were saved.
    const QStringList bankowe{QStringLiteral("Bank A"), QStringLiteral("ZUS 2018"), QStringLiteral("Bank B")};
    QTest::newRow("bank and ZUS from 2018, as stored") << "bankowe_rbtn" << true << true << bankowe;
    QTest::newRow("bank without amounts") << "bankowe_rbtn" << false << true << bankowe;
    QTest::newRow("tax without dates") << "podatki_rbtn" << true << false << QStringList{QStringLiteral("Urząd")};
    // The print window takes its kind from the first transfer: with none nothing opens.
    QTest::newRow("a kind with no transfers") << "zus_rbtn" << true << true << QStringList{};
}

// The chosen kind's records, read anew with their print texts, the two switches overriding
// whatever the records hold; the window stays open for the next kind.
void TestZbiorcze::zbiorczo_drukowanie()
{
    QFETCH(QString, rodzaj);
    QFETCH(bool, kwoty);
    QFETCH(bool, daty);
    QFETCH(QStringList, oczekiwane);
    Baza b;
    Wydruki wydruki(b.ctx);
    TPrzelew bankA = przelew(QStringLiteral("Bank A"), 0, QStringLiteral("100"));
    // The recipient's account has 26 digits. The print text groups them as 2 followed by six
    // groups of 4.
    bankA.dost_konto = QStringLiteral("61109010140000071219812874");
    bankA.my_konto = QStringLiteral("PL 11 1111 1111 1111 1111 1111 1111");
    const QList<TPrzelew> wiersze{b.zapisz(bankA), b.zapisz(przelew(QStringLiteral("ZUS 2018"), 3, QStringLiteral("5"))),
                                  b.zapisz(przelew(QStringLiteral("Urząd"), 2, QStringLiteral("7"))),
                                  b.zapisz(przelew(QStringLiteral("Bank B"), 0, QStringLiteral("1234,5")))};
    // What the handed rows hold beside their keys does not count.
    QList<TPrzelew> przekazane = wiersze;
    // The names and flags handed in are changed, so names that match the database show the rows
    // were read again by key.
    for (TPrzelew& p : przekazane) {
        p.dost_nazwa = QStringLiteral("zmieniony");
        p.drukuj_kwote = 0;
        p.drukuj_date = 0;
    }
    TfrmDrukujZbiorczo okno(b.ctx);
    okno.set_lista_przelewow(przekazane);
    okno.show();
    kontrolka<QRadioButton>(&okno, rodzaj)->setChecked(true);
    kontrolka<QCheckBox>(&okno, QStringLiteral("drukuj_kwoty_chbox"))->setChecked(kwoty);
    kontrolka<QCheckBox>(&okno, QStringLiteral("drukuj_daty_chbox"))->setChecked(daty);
    klik(&okno, QStringLiteral("drukuj_btn"));

    // The window stays open after printing, even when the chosen kind has no transfers.
    QVERIFY(okno.isVisible());
    if (oczekiwane.isEmpty()) {
        QVERIFY(wydruki.listy.isEmpty());
        return;
    }
    QCOMPARE(wydruki.listy.size(), 1);
    const QList<TPrzelew>& lista = wydruki.listy.last();
    QCOMPARE(nazwy(lista), oczekiwane);
    for (const TPrzelew& p : lista) {
        QCOMPARE(p.drukuj_kwote, kwoty ? 1 : 0);
        QCOMPARE(p.drukuj_date, daty ? 1 : 0);
        // kwota_na_wydruk is "**" followed by the amount to two decimals, e.g. 1234,5 becomes
        // "**1234,50".
        QCOMPARE(p.kwota_na_wydruk, QStringLiteral("**") + p.kwota_money.toString(2));
    }
    if (rodzaj == u"bankowe_rbtn") {
        const TPrzelew& a = lista.first();
        // Each group of digits is followed by a space, the last one too. The digits-only form
        // keeps the 26 digits without spaces.
        QCOMPARE(a.dost_konto_na_wydruk, QStringLiteral("61 1090 1014 0000 0712 1981 2874 "));
        QCOMPARE(a.dost_konto_na_wydruk_tylko_cyfry, QStringLiteral("61109010140000071219812874"));
        QCOMPARE(a.my_konto_na_wydruk, QStringLiteral("11 1111 1111 1111 1111 1111 1111 "));
        QCOMPARE(a.my_konto_na_wydruk_tylko_cyfry, QStringLiteral("11111111111111111111111111"));
        QCOMPARE(lista.last().kwota_na_wydruk, QStringLiteral("**1234,50"));
    }
}

// Only the keys the windows name: the collective order prints with Ctrl+Enter (its F8 is a
// label), the batch printing with F8; both close with Esc.
void TestZbiorcze::klawisze()
{
    // A single Wydruki serves both blocks, so the batch window's print is the second entry in
    // listy.
    Baza b;
    Wydruki wydruki(b.ctx);
    {
        Tzbiorowka_frm okno(b.ctx);
        okno.set_ado_zbiorowka({przelew(QStringLiteral("A"), 0, QStringLiteral("1"))});
        QVERIFY(aktywuj(okno));
        QWidget* grid = kontrolka<QTableView>(&okno, QStringLiteral("DBGrid1"));
        // F8 only labels the print button here; pressing it must print nothing.
        QTest::keyClick(grid, Qt::Key_F8);
        QVERIFY(wydruki.listy.isEmpty());
        QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(wydruki.listy.size(), 1);
        QVERIFY(okno.isVisible());
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!okno.isVisible());
        // Esc closes the window as rejected and does not print.
        QCOMPARE(okno.result(), int(QDialog::Rejected));
    }
    {
        TfrmDrukujZbiorczo okno(b.ctx);
        okno.set_lista_przelewow({b.zapisz(przelew(QStringLiteral("A"), 0, QStringLiteral("1")))});
        QVERIFY(aktywuj(okno));
        QWidget* pole = kontrolka<QCheckBox>(&okno, QStringLiteral("drukuj_kwoty_chbox"));
        // F8 is the batch window's print key, and the window stays open afterwards.
        QTest::keyClick(pole, Qt::Key_F8);
        QCOMPARE(wydruki.listy.size(), 2);
        QVERIFY(okno.isVisible());
        QTest::keyClick(pole, Qt::Key_Escape);
        QVERIFY(!okno.isVisible());
    }
}

void TestZbiorcze::z_listy_data()
{
    QTest::addColumn<QString>("kontrolka"); // a "Zbiorówka" item by position, or the button
    QTest::addColumn<QStringList>("zaznaczone");
    QTest::addColumn<bool>("pustaLista");
    QTest::addColumn<QString>("okno");
    QTest::addColumn<QStringList>("oczekiwane");
    QTest::addColumn<QString>("komunikat");
    const QString zbiorowka = QStringLiteral("zbiorowka_frm"), zbiorczo = QStringLiteral("frmDrukujZbiorczo");
    const QString zaznacz = QStringLiteral("Zaznacz jakieś przelewy");
    // The ticks are set in a different order from the one expected; rows are handed on in grid
    // order, which here is Kowalski, Nowak, Łukasiewicz.
    QTest::newRow("Zaznaczone, ticked rows in grid order")
        << "0" << QStringList{QStringLiteral("Łukasiewicz"), QStringLiteral("Kowalski")} << false << zbiorowka
        << QStringList{QStringLiteral("Kowalski"), QStringLiteral("Łukasiewicz")} << QString();
    // Nothing ticked: no window opens and the user gets only the prompt.
    QTest::newRow("Zaznaczone, none ticked") << "0" << QStringList{} << false << QString() << QStringList{} << zaznacz;
    QTest::newRow("Wszystkie") << "1" << QStringList{} << false << zbiorowka
                               << QStringList{QStringLiteral("Kowalski"), QStringLiteral("Nowak"), QStringLiteral("Łukasiewicz")}
                               << QString();
    // Nowak, saved with bufor 1, is left out though ticked. The ticks play no part in which rows
    // are handed on.
    QTest::newRow("Zatwierdzone") << "2" << QStringList{QStringLiteral("Nowak")} << false << zbiorowka
                                  << QStringList{QStringLiteral("Kowalski"), QStringLiteral("Łukasiewicz")} << QString();
    // An empty grid opens nothing and shows no message.
    QTest::newRow("Wszystkie of an empty list") << "1" << QStringList{} << true << QString() << QStringList{} << QString();
    // The batch window splits the rows by kind: Kowalski (kind 0) goes among the bank transfers
    // and Nowak (kind 1) among the ZUS ones.
    QTest::newRow("Drukuj  Zbiorczo, ticked rows")
        << "btnDrukujZbiorczo" << QStringList{QStringLiteral("Nowak"), QStringLiteral("Kowalski")} << false << zbiorczo
        << QStringList{QStringLiteral("Kowalski"), QStringLiteral("Nowak")} << QString();
    QTest::newRow("Drukuj  Zbiorczo, none ticked")
        << "btnDrukujZbiorczo" << QStringList{} << false << QString() << QStringList{} << zaznacz;
}

void TestZbiorcze::z_listy()
{
    QFETCH(QString, kontrolka);
    QFETCH(QStringList, zaznaczone);
    QFETCH(bool, pustaLista);
    QFETCH(QString, okno);
    QFETCH(QStringList, oczekiwane);
    QFETCH(QString, komunikat);
    Baza b;
    QMap<QString, int> id;
    // Maps each name to the nr_id given on saving, so rows can be ticked by name whatever their
    // order in the grid.
    for (const TPrzelew& p : {przelew(QStringLiteral("Kowalski"), 0, QStringLiteral("100")),
                              przelew(QStringLiteral("Nowak"), 1, QStringLiteral("200"), 1),
                              przelew(QStringLiteral("Łukasiewicz"), 2, QStringLiteral("300"))})
        id[p.dost_nazwa] = b.zapisz(p).nr_id;

    RecordingMessageService msg;
    ScriptedDialogRunner runner;
    QStringList przekazane;
    // Records the names the opened dialog received. For the batch window the three lists are
    // joined in the order bank, ZUS, tax.
    runner.expect([&](QDialog& d) {
        if (auto* z = qobject_cast<Tzbiorowka_frm*>(&d))
            przekazane = nazwy(z->wiersze());
        if (auto* z = qobject_cast<TfrmDrukujZbiorczo*>(&d))
            przekazane = nazwy(z->lista_przelewow_bankowych() + z->lista_przelewow_zus() + z->lista_przelewow_us());
    });

    TPrzelewListMaster_frm lista(b.ctx);
    // The empty-list range ends long before the saved transfers' date, so the grid shows nothing.
    const QDate od = pustaLista ? QDate(2000, 1, 1) : QDate(2017, 1, 1);
    ::kontrolka<QDateEdit>(&lista, QStringLiteral("od_wszystkie_dtp"))->setDate(od);
    ::kontrolka<QDateEdit>(&lista, QStringLiteral("do_wszystkie_dtp"))->setDate(od.addMonths(11));
    QCOMPARE(lista.model()->rowCount(), pustaLista ? 0 : 3);
    for (const QString& n : zaznaczone)
        lista.model()->przelacz(lista.model()->wiersz_dla_nr_id(id.value(n)));

    bool pozycja = false;
    // A number picks a "Zbiorówka" menu item by its data value; anything else names a button. The
    // fetched string kontrolka hides the helper template, hence ::kontrolka.
    const int nr = kontrolka.toInt(&pozycja);
    if (pozycja)
        akcja(::kontrolka<QMenu>(&lista, QStringLiteral("zbiorowka_menu")), nr)->trigger();
    else
        klik(&lista, kontrolka);

    // opened() lists the object names of the dialogs that were run. An empty okno means no dialog
    // may open.
    QCOMPARE(runner.opened(), okno.isEmpty() ? QStringList{} : QStringList{okno});
    QCOMPARE(przekazane, oczekiwane);
    QCOMPARE(msg.texts(), komunikat.isEmpty() ? QStringList{} : QStringList{komunikat});
}

BLANKOR_TEST_MAIN(TestZbiorcze)
#include "tst_zbiorcze.moc"
