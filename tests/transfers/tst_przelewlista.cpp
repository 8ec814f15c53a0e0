// The transfer list window on a small database: filters, periods, search, quick filter, sums,
// ticks, sort, add/edit/clone/delete, markers, hand-overs to the print and export windows, the
// start action and the grid layout file. The windows of other subsystems are fakes.
#include "modulytestowe.h"

#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "transfers/dialogdataklonuj.h"
#include "transfers/przelewlistmaster_frm.h"
#include "transfers/przelewmodel.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

using Kol = PrzelewListaModel;

namespace {

// D1 and D8 are the inclusive bounds used by most filter cases. D1 is also the date of the first
// fixture row, so if the start bound were exclusive, that row would drop out of "both ends
// included".
const QDate D1(2017, 3, 1), D8(2017, 3, 8);

// Every test builds its own Fixture, so each test function and each data row starts from the same
// seven stored transfers and a fresh id map.
struct Fixture {
    ModulyTestowe m;
    // Filled by dodaj. A second row with the same name would overwrite the first id here, so the
    // names given to dodaj are kept distinct, including those added inside tests.
    QMap<QString, int> id; // by contractor name

    // For the 2017 range the six non-template rows show in date order. Kowalczyk (28 Feb),
    // Kowalski (1 Mar), 100% (2 Mar), Nowak (5 Mar), Łukasiewicz (8 Mar), Żabka (9 Mar). Many
    // expected lists below follow this order.
    Fixture()
    {
        // name, date, kind, amount, template, approval (bufor), title
        dodaj(QStringLiteral("Kowalski i S'ka"), D1, 0, QStringLiteral("100"), 0, 0, QStringLiteral("Faktura 1"));
        // Nowak has kind 1 and bufor 1, so it is left out wherever only rows with bufor 0 are
        // wanted, as in the "Zatwierdzone" summary.
        dodaj(QStringLiteral("Nowak"), QDate(2017, 3, 5), 1, QStringLiteral("200,50"), 0, 1, QStringLiteral("Składki"));
        dodaj(QStringLiteral("Łukasiewicz"), D8, 2, QStringLiteral("300"), 0, 0, QStringLiteral("VAT-7"));
        dodaj(QStringLiteral("Żabka sklep"), QDate(2017, 3, 9), 0, QStringLiteral("1234,56"), 0, 0, QStringLiteral("Zakupy"));
        dodaj(QStringLiteral("Kowalczyk"), QDate(2017, 2, 28), 3, QStringLiteral("10"), 0, 0, QStringLiteral("ZUS"));
        // Szablon is the only row with cykliczne set and is dated 2016. It shows only under the
        // templates radio button or in a search, which ignores dates.
        dodaj(QStringLiteral("Szablon"), QDate(2016, 1, 1), 0, QStringLiteral("50"), 1, 0, QStringLiteral("Czynsz"));
        // Saved last, so its id is the highest in the fixture; the cloning tests count the new ids
        // up from it. Its percent sign lets the search tests treat % as plain text.
        dodaj(QStringLiteral("100% Procent"), QDate(2017, 3, 2), 0, QStringLiteral("1"), 0, 1, QStringLiteral("Odsetki"));
    }
    // Saves one transfer through the shared data layer and records its id. A failed save stops the
    // whole run, since every expectation depends on the rows being there.
    int dodaj(const QString& nazwa, const QDate& data, int rodzaj, const QString& kwota, int cykliczne, int bufor,
              const QString& tytul)
    {
        TPrzelew p;
        p.dost_nazwa = nazwa;
        p.data = QDateTime(data, QTime(0, 0));
        p.rodzaj_przelewu = rodzaj;
        // Amounts are written with a decimal comma, the same form the sum fields display.
        p.kwota_money = *Money::parse(kwota);
        p.cykliczne = cykliczne;
        p.bufor = bufor;
        p.tytulem = tytul;
        p.my_nazwa = QStringLiteral("Firma A");
        if (!m.dw->save_przelew_data(p))
            qFatal("transfer not saved");
        // nr_id is read after the save, so the tests rely on save_przelew_data filling in the id
        // of a new record in p.
        id[nazwa] = p.nr_id;
        return p.nr_id;
    }
    // Maps names to ids in the order given, so the result can be compared in order. An unknown
    // name maps to 0, which QMap::value returns for a missing key.
    QList<int> ids(const QStringList& nazwy) const
    {
        QList<int> l;
        for (const QString& n : nazwy)
            l << id.value(n);
        return l;
    }
};

// Looks a child up by type and objectName. A renamed or retyped control stops the run with a
// message naming it, rather than a null dereference later.
template <class T>
T* kontrolka(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Collects ids in the model's row order. Comparing with f.ids therefore checks both which rows are
// shown and in what order.
QList<int> widoczne(TPrzelewListMaster_frm& okno)
{
    QList<int> l;
    for (int w = 0; w < okno.model()->rowCount(); ++w)
        l << okno.model()->nr_id(w);
    return l;
}

// The whole of 2017's first quarter, Przelewy, every kind: everything but the template.
void pokazWszystkie(TPrzelewListMaster_frm& okno)
{
    kontrolka<QDateEdit>(&okno, QStringLiteral("od_wszystkie_dtp"))->setDate(QDate(2017, 1, 1));
    kontrolka<QDateEdit>(&okno, QStringLiteral("do_wszystkie_dtp"))->setDate(QDate(2017, 12, 31));
}

// przelacz toggles the tick, so an id passed twice would end up unticked. Callers pass each id
// once.
void zaznacz(TPrzelewListMaster_frm& okno, const QList<int>& ids)
{
    for (int id : ids)
        okno.model()->przelacz(okno.model()->wiersz_dla_nr_id(id));
}

void ustawBiezacy(TPrzelewListMaster_frm& okno, int id)
{
    // The current row is set through the view's current index; the Data column only picks a cell
    // in that row.
    okno.siatka()->setCurrentIndex(okno.model()->index(okno.model()->wiersz_dla_nr_id(id), Kol::Data));
}

// Menu items are told apart by their data value. Separators are skipped because their data is
// empty and converts to 0, which would wrongly match item 0.
QAction* akcja(QMenu* menu, int dane)
{
    for (QAction* a : menu->actions())
        if (a->data().toInt() == dane && !a->isSeparator())
            return a;
    // qFatal does not return, so no return statement is needed after it.
    qFatal("no menu item %d", dane);
}

} // namespace

// QtTest first runs each slot ending in _data to fill a table. It then runs the slot of the same
// name once per table row, and QFETCH reads that row's columns.
class TestPrzelewLista : public QObject {
    Q_OBJECT

private slots:
    void filtry_data();
    void filtry();
    void okresy_data();
    void okresy();
    void esc_z_lista();
    void wyszukiwanie_data();
    void wyszukiwanie();
    void wyszukiwanie_odmowa_data();
    void wyszukiwanie_odmowa();
    void szybki_filtr();
    void sumy_i_zaznaczanie();
    void klikniecia_w_siatce();
    void sortowanie_data();
    void sortowanie();
    void usuwanie_data();
    void usuwanie();
    void klonowanie_data();
    void klonowanie();
    void znaczniki();
    void bledne_rachunki_i_mpp();
    void przekazanie_wierszy();
    void nieudany_odczyt();
    void akcja_startowa_data();
    void akcja_startowa();
    void edycja_i_pozycja();
    void uklad_siatki();
};

void TestPrzelewLista::filtry_data()
{
    QTest::addColumn<bool>("cykliczne");
    QTest::addColumn<QDate>("od");
    QTest::addColumn<QDate>("do_");
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<QStringList>("oczekiwane");

    // The kind combo index is one above the stored kind. Index 0 shows every kind; 2 shows Nowak
    // (kind 1), 3 shows Łukasiewicz (kind 2) and 4 shows Kowalczyk (kind 3).
    QTest::newRow("both ends included, by date")
        << false << D1 << D8 << 0
        << QStringList{QStringLiteral("Kowalski i S'ka"), QStringLiteral("100% Procent"), QStringLiteral("Nowak"), QStringLiteral("Łukasiewicz")};
    QTest::newRow("Zus 2017") << false << D1 << D8 << 2 << QStringList{QStringLiteral("Nowak")};
    QTest::newRow("Podatki") << false << D1 << D8 << 3 << QStringList{QStringLiteral("Łukasiewicz")};
    // Kowalczyk is dated 28 February, before D1, so this case moves the start back to 1 January.
    QTest::newRow("Zus 2018") << false << QDate(2017, 1, 1) << D8 << 4 << QStringList{QStringLiteral("Kowalczyk")};
    QTest::newRow("one day") << false << QDate(2017, 3, 9) << QDate(2017, 3, 9) << 0 << QStringList{QStringLiteral("Żabka sklep")};
    // Szablon is dated 2016, outside D1..D8, yet it is expected. The empty list in the next case
    // shows the kind filter still applies to templates.
    QTest::newRow("templates whatever the dates") << true << D1 << D8 << 0 << QStringList{QStringLiteral("Szablon")};
    QTest::newRow("templates of another kind") << true << D1 << D8 << 3 << QStringList{};
}

void TestPrzelewLista::filtry()
{
    QFETCH(bool, cykliczne);
    QFETCH(QDate, od);
    QFETCH(QDate, do_);
    QFETCH(int, rodzaj);
    QFETCH(QStringList, oczekiwane);
    Fixture f;
    TPrzelewListMaster_frm okno(f.m.ctx);
    kontrolka<QDateEdit>(&okno, QStringLiteral("od_wszystkie_dtp"))->setDate(od);
    kontrolka<QDateEdit>(&okno, QStringLiteral("do_wszystkie_dtp"))->setDate(do_);
    kontrolka<QComboBox>(&okno, QStringLiteral("wszystkiezuspodatki_cmb"))->setCurrentIndex(rodzaj);
    kontrolka<QRadioButton>(&okno, cykliczne ? QStringLiteral("cykliczne_btn") : QStringLiteral("przelewy_btn"))->setChecked(true);
    QCOMPARE(widoczne(okno), f.ids(oczekiwane));
    // The reporter stays empty when no read fails. nieudany_odczyt shows it filling once the table
    // read breaks.
    QVERIFY(f.m.reporter.statements.isEmpty());
}

void TestPrzelewLista::okresy_data()
{
    QTest::addColumn<int>("okres");
    QTest::addColumn<QStringList>("oczekiwane");
    // Only the four rows that okresy adds, dated relative to today, appear. None of the fixture
    // rows from 2016 or 2017 is expected in any period.
    QTest::newRow("Dzisiaj") << 0 << QStringList{QStringLiteral("dzis")};
    QTest::newRow("Wczoraj") << 1 << QStringList{QStringLiteral("wczoraj")};
    // The week reaches seven days back inclusive, so the row at -7 days is in. The month case
    // shows the row at -31 days also counts as within the last month.
    QTest::newRow("Ostatni tydzień") << 2 << QStringList{QStringLiteral("tydzien"), QStringLiteral("wczoraj"), QStringLiteral("dzis")};
    QTest::newRow("Ostatni miesiąc")
        << 3 << QStringList{QStringLiteral("miesiac"), QStringLiteral("tydzien"), QStringLiteral("wczoraj"), QStringLiteral("dzis")};
}

void TestPrzelewLista::okresy()
{
    QFETCH(int, okres);
    QFETCH(QStringList, oczekiwane);
    Fixture f;
    // Every row is dated from the current date, so the expected lists hold whatever day the test
    // runs.
    const QDate dzis = QDate::currentDate();
    f.dodaj(QStringLiteral("miesiac"), dzis.addDays(-31), 0, QStringLiteral("1"), 0, 0, {});
    f.dodaj(QStringLiteral("tydzien"), dzis.addDays(-7), 0, QStringLiteral("1"), 0, 0, {});
    f.dodaj(QStringLiteral("wczoraj"), dzis.addDays(-1), 0, QStringLiteral("1"), 0, 0, {});
    f.dodaj(QStringLiteral("dzis"), dzis, 0, QStringLiteral("1"), 0, 0, {});
    TPrzelewListMaster_frm okno(f.m.ctx);
    auto* okresy = kontrolka<QComboBox>(&okno, QStringLiteral("schemat_okres_cmb"));
    // The list opens on the last week.
    QCOMPARE(okresy->currentText(), QStringLiteral("Ostatni tydzień"));
    QCOMPARE(kontrolka<QDateEdit>(&okno, QStringLiteral("od_wszystkie_dtp"))->date(), dzis.addDays(-7));
    // Index 2 is the period the window opens on. Stepping to another index first makes the final
    // setCurrentIndex a real change that reads the list again, even when okres is 2.
    okresy->setCurrentIndex(okres == 2 ? 0 : 2);
    okresy->setCurrentIndex(okres);
    QCOMPARE(widoczne(okno), f.ids(oczekiwane));
}

// Esc with the period list open closes the list only; the next Esc closes the window.
void TestPrzelewLista::esc_z_lista()
{
    Fixture f;
    TPrzelewListMaster_frm okno(f.m.ctx);
    okno.show();
    okno.activateWindow();
    // Key clicks go to the active window, so the test waits for activation before opening the
    // popup.
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    auto* okresy = kontrolka<QComboBox>(&okno, QStringLiteral("schemat_okres_cmb"));
    okresy->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    // The first Esc only closed the popup: the window is still visible and the period has not
    // changed.
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(okno.isVisible());
    QCOMPARE(okresy->currentText(), QStringLiteral("Ostatni tydzień"));
    // With no popup open, Esc sent to the combo closes the whole window.
    QTest::keyClick(okresy, Qt::Key_Escape);
    QVERIFY(!okno.isVisible());
}

void TestPrzelewLista::wyszukiwanie_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("wg");
    QTest::addColumn<QStringList>("oczekiwane");
    const QString kowalski = QStringLiteral("Kowalski i S'ka");
    // wg is the index in szukaj_wg_cmb. 0 is "Nie wyszukuj" (see the refusal cases), 1 searches
    // contractor names, 2 titles and 3 the own company name.
    QTest::newRow("exact name with an apostrophe") << kowalski << 1 << QStringList{kowalski};
    QTest::newRow("exact, other letter case") << QStringLiteral("ŁUKASIEWICZ") << 1 << QStringList{QStringLiteral("Łukasiewicz")};
    // Without an asterisk the text must equal the whole name, ignoring letter case. The
    // ŁUKASIEWICZ row shows this also holds for Polish letters.
    QTest::newRow("exact finds only the whole name") << QStringLiteral("Kowal") << 1 << QStringList{};
    QTest::newRow("contains, apostrophe") << QStringLiteral("*i S'k*") << 1 << QStringList{kowalski};
    // Matches come back in date order: Kowalczyk (28 Feb) before Kowalski (1 Mar).
    QTest::newRow("begins with") << QStringLiteral("kowal*") << 1 << QStringList{QStringLiteral("Kowalczyk"), kowalski};
    QTest::newRow("ends with") << QStringLiteral("*ak") << 1 << QStringList{QStringLiteral("Nowak")};
    QTest::newRow("asterisk inside: begins with the rest") << QStringLiteral("Kowal*czyk") << 1 << QStringList{QStringLiteral("Kowalczyk")};
    // Percent and underscore must match only themselves. "*_*" finds nothing because no name
    // contains an underscore.
    QTest::newRow("percent sign is a character") << QStringLiteral("*%*") << 1 << QStringList{QStringLiteral("100% Procent")};
    QTest::newRow("underscore is a character") << QStringLiteral("*_*") << 1 << QStringList{};
    // No row matches, and wyszukiwanie also checks that no message or failed statement appears, so
    // the quotes are taken as plain text.
    QTest::newRow("SQL in the text changes nothing") << QStringLiteral("x' OR '1'='1") << 1 << QStringList{};
    // Szablon's title "Czynsz" matches although it is a 2016 template and the window opened on the
    // last week. A search ignores both the period and the transfer/template choice.
    QTest::newRow("by title, dates ignored") << QStringLiteral("czyn*") << 2 << QStringList{QStringLiteral("Szablon")};
    // Every fixture row has "Firma A" as my_nazwa, so all seven come back, with the 2016 Szablon
    // first.
    QTest::newRow("by own company") << QStringLiteral("firma a") << 3
                                    << QStringList{QStringLiteral("Szablon"), QStringLiteral("Kowalczyk"), kowalski,
                                                   QStringLiteral("100% Procent"), QStringLiteral("Nowak"),
                                                   QStringLiteral("Łukasiewicz"), QStringLiteral("Żabka sklep")};
}

void TestPrzelewLista::wyszukiwanie()
{
    QFETCH(QString, tekst);
    QFETCH(int, wg);
    QFETCH(QStringList, oczekiwane);
    Fixture f;
    // Collects the messages the window would show. An empty list at the end means the search
    // raised no refusal and no error.
    RecordingMessageService msg;
    TPrzelewListMaster_frm okno(f.m.ctx);
    kontrolka<QLineEdit>(&okno, QStringLiteral("szukaj_edt"))->setText(tekst);
    kontrolka<QComboBox>(&okno, QStringLiteral("szukaj_wg_cmb"))->setCurrentIndex(wg);
    kontrolka<QPushButton>(&okno, QStringLiteral("btnSzukaj"))->click();
    QCOMPARE(widoczne(okno), f.ids(oczekiwane));
    QVERIFY(msg.entries().isEmpty());
    QVERIFY(f.m.reporter.statements.isEmpty());
}

void TestPrzelewLista::wyszukiwanie_odmowa_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("wg");
    QTest::addColumn<QString>("komunikat");
    // Text made only of spaces counts as no text.
    QTest::newRow("blank text") << QStringLiteral("   ") << 1 << QStringLiteral("Wpisz jakieś słowo wyszukiwania");
    QTest::newRow("Nie wyszukuj") << QStringLiteral("Nowak") << 0 << QStringLiteral("Wybrano \"Nie wyszukuj\" - zmień kryteria");
}

void TestPrzelewLista::wyszukiwanie_odmowa()
{
    QFETCH(QString, tekst);
    QFETCH(int, wg);
    QFETCH(QString, komunikat);
    Fixture f;
    RecordingMessageService msg;
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    // Taken after pokazWszystkie, so the test can show a refusal leaves the rows on screen
    // untouched rather than emptying the list.
    const QList<int> przed = widoczne(okno);
    kontrolka<QLineEdit>(&okno, QStringLiteral("szukaj_edt"))->setText(tekst);
    kontrolka<QComboBox>(&okno, QStringLiteral("szukaj_wg_cmb"))->setCurrentIndex(wg);
    kontrolka<QPushButton>(&okno, QStringLiteral("btnSzukaj"))->click();
    QCOMPARE(msg.texts(), QStringList{komunikat});
    QCOMPARE(widoczne(okno), przed);
}

void TestPrzelewLista::szybki_filtr()
{
    Fixture f;
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    // Edit3 filters rows already read, by the column chosen in filtruj_cmb. Index 0 filters by
    // contractor, as the cases before the switch to title show.
    auto* edit = kontrolka<QLineEdit>(&okno, QStringLiteral("Edit3"));
    auto* wg = kontrolka<QComboBox>(&okno, QStringLiteral("filtruj_cmb"));
    const int wszystkich = okno.model()->rowCount();
    // Rows are ticked before filtering, so the next checks can show what happens to a ticked row
    // the filter hides.
    zaznacz(okno, f.ids({QStringLiteral("Kowalski i S'ka"), QStringLiteral("Nowak")}));

    // The leading space does not prevent a match: both names starting with "Kow" are shown, in
    // date order.
    edit->setText(QStringLiteral(" kow"));
    QCOMPARE(widoczne(okno), f.ids({QStringLiteral("Kowalczyk"), QStringLiteral("Kowalski i S'ka")}));
    // The hidden ticked row is not acted on any more; the query's sum stays.
    QCOMPARE(okno.model()->liczba_zaznaczonych(), 1);
    // Only Kowalski's 100 counts now; Nowak's 200,50 drops out of the ticked sum while hidden.
    QCOMPARE(okno.model()->suma_zaznaczonych(), *Money::parse(u"100"));
    // liczba_wszystkich still counts all six rows that were read, not only the two now visible.
    QCOMPARE(okno.model()->liczba_wszystkich(), wszystkich);

    edit->setText(QStringLiteral("kowalski i s'"));
    QCOMPARE(widoczne(okno), f.ids({QStringLiteral("Kowalski i S'ka")}));
    // A lowercase ż matches the capital in Żabka.
    edit->setText(QStringLiteral("ż"));
    QCOMPARE(widoczne(okno), f.ids({QStringLiteral("Żabka sklep")}));
    edit->setText(QStringLiteral("fak"));
    // The text is set first and the column second. "fak" matches no contractor, so the column
    // change alone must apply the filter again to find the title "Faktura 1".
    wg->setCurrentIndex(1); // by title
    QCOMPARE(widoczne(okno), f.ids({QStringLiteral("Kowalski i S'ka")}));
    edit->clear();
    QCOMPARE(okno.model()->rowCount(), wszystkich);
}

void TestPrzelewLista::sumy_i_zaznaczanie()
{
    Fixture f;
    TPrzelewListMaster_frm okno(f.m.ctx);
    auto* etykieta = kontrolka<QLabel>(&okno, QStringLiteral("podsumowania_lbl"));
    auto* wszystkie = kontrolka<QLineEdit>(&okno, QStringLiteral("suma_wszystkich_edt"));
    auto* zaznaczone = kontrolka<QLineEdit>(&okno, QStringLiteral("suma_zaznaczonych_edt"));

    // The list opens on the last week: nothing in this database.
    QCOMPARE(okno.model()->rowCount(), 0);
    // An empty but successful read shows 0,00. In nieudany_odczyt a failed read leaves the field
    // empty instead.
    QCOMPARE(wszystkie->text(), QStringLiteral("0,00"));
    QCOMPARE(zaznaczone->text(), QStringLiteral("0,00"));

    pokazWszystkie(okno); // 100 + 200,50 + 300 + 1234,56 + 10 + 1
    // All six non-template rows, written with a decimal comma.
    QCOMPARE(wszystkie->text(), QStringLiteral("1846,06"));
    QCOMPARE(etykieta->text(), QStringLiteral("Podsumowania"));

    zaznacz(okno, f.ids({QStringLiteral("Nowak"), QStringLiteral("Żabka sklep")}));
    QCOMPARE(etykieta->text(), QStringLiteral("Podsumowania zaznaczono: 2"));
    // 200,50 + 1234,56 = 1435,06, the two ticked rows.
    QCOMPARE(zaznaczone->text(), QStringLiteral("1435,06"));

    kontrolka<QAction>(&okno, QStringLiteral("btnZaznaczWszystkie"))->trigger();
    // Ticking all covers the six shown rows, so the ticked sum equals the full 1846,06.
    QCOMPARE(etykieta->text(), QStringLiteral("Podsumowania zaznaczono: 6"));
    QCOMPARE(zaznaczone->text(), QStringLiteral("1846,06"));
    kontrolka<QAction>(&okno, QStringLiteral("btnOdznaczWszystkie"))->trigger();
    QCOMPARE(etykieta->text(), QStringLiteral("Podsumowania"));
    QCOMPARE(zaznaczone->text(), QStringLiteral("0,00"));

    // A new query drops the ticks.
    zaznacz(okno, f.ids({QStringLiteral("Nowak")}));
    // Index 1 shows kind 0 only: 100 + 1234,56 + 1 = 1335,56 over Kowalski, Żabka and 100%.
    kontrolka<QComboBox>(&okno, QStringLiteral("wszystkiezuspodatki_cmb"))->setCurrentIndex(1);
    QCOMPARE(okno.model()->liczba_zaznaczonych(), 0);
    QCOMPARE(wszystkie->text(), QStringLiteral("1335,56"));
}

void TestPrzelewLista::klikniecia_w_siatce()
{
    Fixture f;
    TPrzelewListMaster_frm okno(f.m.ctx);
    okno.setWindowState(Qt::WindowNoState);
    pokazWszystkie(okno);
    okno.show();
    // visualRect needs a laid-out grid, so click points are computed only after the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QTableView* g = okno.siatka();
    auto punkt = [&](int wiersz, int kolumna) { return g->visualRect(okno.model()->index(wiersz, kolumna)).center(); };
    auto zaznaczoneWiersze = [&] {
        QList<int> l;
        for (int w : okno.model()->zaznaczone_widoczne())
            l << w;
        return l;
    };

    // In date order row 1 is Kowalski and row 3 Nowak. Ctrl+click toggles one row at a time.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, punkt(1, Kol::Kontrahent));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, punkt(3, Kol::Kontrahent));
    QCOMPARE(zaznaczoneWiersze(), (QList<int>{1, 3}));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, punkt(1, Kol::Kontrahent));
    QCOMPARE(zaznaczoneWiersze(), (QList<int>{3}));
    // The second Ctrl+click on row 1 unticked it but still moved the cursor there; that cursor is
    // the start point for the Shift click.
    QCOMPARE(g->currentIndex().row(), 1);
    // Shift ticks from the cursor to the clicked row.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, punkt(4, Kol::Tytulem));
    // From cursor row 1 to clicked row 4 inclusive, rows 1 to 4 are ticked, joining the already
    // ticked row 3.
    QCOMPARE(zaznaczoneWiersze(), (QList<int>{1, 2, 3, 4}));
    // The tick column ticks one row; a plain click elsewhere clears the ticks.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punkt(2, Kol::Zaznaczenie));
    // A click in the tick column on row 2 untoggles only that row, leaving the others.
    QCOMPARE(zaznaczoneWiersze(), (QList<int>{1, 3, 4}));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punkt(0, Kol::Kwota));
    QCOMPARE(zaznaczoneWiersze(), QList<int>{});
    // The plain click on row 0 also moves the cursor there.
    QCOMPARE(g->currentIndex().row(), 0);
}

void TestPrzelewLista::sortowanie_data()
{
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<int>("klikniec");
    QTest::addColumn<QStringList>("oczekiwane");
    // Polish order: the digit row first, Kowalczyk before Kowalski since c sorts before s, Ł
    // between L and N, Ż last.
    const QStringList polsku{QStringLiteral("100% Procent"), QStringLiteral("Kowalczyk"), QStringLiteral("Kowalski i S'ka"),
                             QStringLiteral("Łukasiewicz"), QStringLiteral("Nowak"), QStringLiteral("Żabka sklep")};
    QStringList odwrotnie = polsku;
    std::reverse(odwrotnie.begin(), odwrotnie.end());
    QTest::newRow("contractor, Polish order") << int(Kol::Kontrahent) << 1 << polsku;
    // Each click on the same header flips the direction, so the third click is ascending again.
    QTest::newRow("contractor again: descending") << int(Kol::Kontrahent) << 2 << odwrotnie;
    QTest::newRow("third click: ascending") << int(Kol::Kontrahent) << 3 << polsku;
    // Ascending amounts: 1, 10, 100, 200,50, 300, 1234,56.
    QTest::newRow("amount")
        << int(Kol::Kwota) << 1
        << QStringList{QStringLiteral("100% Procent"), QStringLiteral("Kowalczyk"), QStringLiteral("Kowalski i S'ka"),
                       QStringLiteral("Nowak"), QStringLiteral("Łukasiewicz"), QStringLiteral("Żabka sklep")};
    // The list comes sorted by date ascending: the first click on Data turns it round.
    QTest::newRow("date: first click descending")
        << int(Kol::Data) << 1
        << QStringList{QStringLiteral("Żabka sklep"), QStringLiteral("Łukasiewicz"), QStringLiteral("Nowak"),
                       QStringLiteral("100% Procent"), QStringLiteral("Kowalski i S'ka"), QStringLiteral("Kowalczyk")};
    // Kinds run 0, 0, 0, 1, 2, 3. The three kind-0 rows keep their date order (1 Mar, 2 Mar, 9
    // Mar), so equal keys are not reordered.
    QTest::newRow("kind, ties in query order")
        << int(Kol::Rodzaj) << 1
        << QStringList{QStringLiteral("Kowalski i S'ka"), QStringLiteral("100% Procent"), QStringLiteral("Żabka sklep"),
                       QStringLiteral("Nowak"), QStringLiteral("Łukasiewicz"), QStringLiteral("Kowalczyk")};
}

void TestPrzelewLista::sortowanie()
{
    QFETCH(int, kolumna);
    QFETCH(int, klikniec);
    QFETCH(QStringList, oczekiwane);
    Fixture f;
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    // The cursor is put on Nowak before sorting, so the test can check it follows that transfer
    // rather than staying on a row number.
    ustawBiezacy(okno, f.id.value(QStringLiteral("Nowak")));
    QHeaderView* h = okno.siatka()->horizontalHeader();
    for (int i = 0; i < klikniec; ++i)
        emit h->sectionClicked(kolumna);
    QCOMPARE(widoczne(okno), f.ids(oczekiwane));
    // The sorted column's title is bold, the others plain; the cursor stays on its transfer.
    QVERIFY(okno.model()->headerData(kolumna, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Picks a column other than the sorted one. For the Data case, Kwota serves as the column that
    // must stay plain.
    const int inna = kolumna == Kol::Data ? Kol::Kwota : Kol::Data;
    QVERIFY(!okno.model()->headerData(inna, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(okno.model()->nr_id(okno.biezacy_wiersz()), f.id.value(QStringLiteral("Nowak")));
    // A new query keeps the chosen order.
    kontrolka<QComboBox>(&okno, QStringLiteral("wszystkiezuspodatki_cmb"))->setCurrentIndex(0);
    QCOMPARE(widoczne(okno), f.ids(oczekiwane));
}

void TestPrzelewLista::usuwanie_data()
{
    QTest::addColumn<QStringList>("zaznaczone");
    QTest::addColumn<QString>("biezacy");
    QTest::addColumn<bool>("tak");
    QTest::addColumn<QStringList>("usuniete");
    // Three rows of different kinds, covering both bufor values.
    const QStringList trzy{QStringLiteral("Nowak"), QStringLiteral("Łukasiewicz"), QStringLiteral("Kowalczyk")};
    QTest::newRow("answer No") << trzy << QStringLiteral("Żabka sklep") << false << QStringList{};
    // When rows are ticked, only they are deleted; the current Żabka row stays.
    QTest::newRow("three ticked, not the current row") << trzy << QStringLiteral("Żabka sklep") << true << trzy;
    QTest::newRow("none ticked: the current row") << QStringList{} << QStringLiteral("Żabka sklep") << true
                                                  << QStringList{QStringLiteral("Żabka sklep")};
}

void TestPrzelewLista::usuwanie()
{
    QFETCH(QStringList, zaznaczone);
    QFETCH(QString, biezacy);
    QFETCH(bool, tak);
    QFETCH(QStringList, usuniete);
    Fixture f;
    RecordingMessageService msg;
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    ustawBiezacy(okno, f.id.value(biezacy));
    zaznacz(okno, f.ids(zaznaczone));
    // The next question is answered with tak. The checks below show one question is asked whatever
    // the number of rows.
    msg.setNextAnswer(tak);
    kontrolka<QPushButton>(&okno, QStringLiteral("btnUsun"))->click();

    QCOMPARE(msg.entries().size(), 1);
    QCOMPARE(msg.entries().first().caption, QStringLiteral("Usuwanie kartoteki"));
    QCOMPARE(msg.entries().first().text, QStringLiteral("Czy na pewno chcesz usunąć kartoteki ?"));
    // Every fixture row, Szablon included, must be gone exactly when listed in usuniete. A record
    // read back with nr_id 0 counts as missing.
    for (auto it = f.id.cbegin(); it != f.id.cend(); ++it) {
        const bool jest = f.m.dw->get_przelew_for_id(it.value()).nr_id != 0;
        QVERIFY2(jest != usuniete.contains(it.key()), qPrintable(it.key()));
    }
    // 6 is the count shown by pokazWszystkie, so this also proves the list is read again after
    // deleting.
    QCOMPARE(okno.model()->rowCount(), 6 - int(usuniete.size()));
}

void TestPrzelewLista::klonowanie_data()
{
    QTest::addColumn<int>("wybor"); // 0 new date, 1 the source's date, 2 cancel
    QTest::newRow("new date") << 0;
    QTest::newRow("source date") << 1;
    QTest::newRow("cancel") << 2;
}

void TestPrzelewLista::klonowanie()
{
    QFETCH(int, wybor);
    Fixture f;
    // The function passed to expect plays the user in the dialog the window opens. opened() is
    // then checked to list exactly the clone-date dialog.
    ScriptedDialogRunner runner;
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    const QStringList zrodla{QStringLiteral("Nowak"), QStringLiteral("Kowalski i S'ka")};
    zaznacz(okno, f.ids(zrodla));
    const QDate nowa(2017, 6, 30);
    // Cancel only rejects. Otherwise the date field is always set to nowa, so in case 1 the
    // source-date radio button must win over that field.
    runner.expect([&](QDialog& d) {
        if (wybor == 2)
            return d.reject();
        if (wybor == 1)
            kontrolka<QRadioButton>(&d, QStringLiteral("data_zrodlowa_rb"))->setChecked(true);
        kontrolka<QDateEdit>(&d, QStringLiteral("data_dtp"))->setDate(nowa);
        kontrolka<QPushButton>(&d, QStringLiteral("btnZapisz"))->click();
    });
    kontrolka<QPushButton>(&okno, QStringLiteral("btnKlonuj"))->click();
    QCOMPARE(runner.opened(), QStringList{QStringLiteral("frmDialogDataKlonuj")});

    // This row was saved last, so the clones are expected at the next two ids.
    const int najwyzszy = f.id.value(QStringLiteral("100% Procent"));
    if (wybor == 2) {
        // After cancelling, no record exists at the next id.
        QVERIFY(f.m.dw->get_przelew_for_id(najwyzszy + 1).nr_id == 0);
        return;
    }
    // In grid order (Kowalski before Nowak by date): two new rows, the sources unchanged.
    const QStringList wGrid{QStringLiteral("Kowalski i S'ka"), QStringLiteral("Nowak")};
    // Clones are made in grid order, Kowalski (1 Mar) then Nowak (5 Mar), not in tick order (Nowak
    // first).
    for (int i = 0; i < 2; ++i) {
        const TPrzelew zrodlo = f.m.dw->get_przelew_for_id(f.id.value(wGrid[i]));
        const TPrzelew klon = f.m.dw->get_przelew_for_id(najwyzszy + 1 + i);
        QCOMPARE(klon.dost_nazwa, wGrid[i]);
        QCOMPARE(klon.data.date(), wybor == 0 ? nowa : zrodlo.data.date());
        QCOMPARE(klon.kwota_money, zrodlo.kwota_money);
        // bufor is copied too, so Nowak's clone keeps 1.
        QCOMPARE(klon.bufor, zrodlo.bufor);
        QCOMPARE(zrodlo.data.date(), wGrid[i] == QStringLiteral("Nowak") ? QDate(2017, 3, 5) : D1);
    }
    // Exactly two clones: nothing is stored at the third id.
    QVERIFY(f.m.dw->get_przelew_for_id(najwyzszy + 3).nr_id == 0);
    // The cursor ends on the last clone.
    QCOMPARE(okno.model()->nr_id(okno.biezacy_wiersz()), najwyzszy + 2);
}

void TestPrzelewLista::znaczniki()
{
    Fixture f;
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    // Reads the stored marker rather than the grid's, so each check proves the change reached the
    // database.
    auto znacznik = [&](const QString& n) { return f.m.dw->get_przelew_for_id(f.id.value(n)).znacznik; };

    // Context submenu: every ticked row; the grid keeps its row and its ticks.
    ustawBiezacy(okno, f.id.value(QStringLiteral("Żabka sklep")));
    // Remembered so the test can show that setting a marker leaves the cursor where it was.
    const int wiersz = okno.biezacy_wiersz();
    zaznacz(okno, f.ids({QStringLiteral("Nowak"), QStringLiteral("Kowalczyk")}));
    // Marker 5 goes to the ticked Nowak and Kowalczyk; the current but unticked Żabka keeps 0.
    akcja(kontrolka<QMenu>(&okno, QStringLiteral("Znaczniki1")), 5)->trigger();
    QCOMPARE(znacznik(QStringLiteral("Nowak")), 5);
    QCOMPARE(znacznik(QStringLiteral("Kowalczyk")), 5);
    QCOMPARE(znacznik(QStringLiteral("Żabka sklep")), 0);
    QCOMPARE(okno.biezacy_wiersz(), wiersz);
    QCOMPARE(okno.model()->liczba_zaznaczonych(), 2);
    // The grid's own copy of the row is updated too, not only the database.
    QCOMPARE(okno.model()->wiersz(okno.model()->wiersz_dla_nr_id(f.id.value(QStringLiteral("Nowak")))).znacznik, 5);

    // The toolbar's menu: the current row only, whatever is ticked.
    akcja(kontrolka<QMenu>(&okno, QStringLiteral("znaczniki_paska_menu")), 3)->trigger();
    QCOMPARE(znacznik(QStringLiteral("Żabka sklep")), 3);
    QCOMPARE(znacznik(QStringLiteral("Nowak")), 5);
    QCOMPARE(okno.model()->nr_id(okno.biezacy_wiersz()), f.id.value(QStringLiteral("Żabka sklep")));

    // The marker filter: by the position in its list, whatever the dates.
    auto* lista = kontrolka<QComboBox>(&okno, QStringLiteral("cmbZnaczniki"));
    // List position 5 matches marker 5 here. Kowalczyk and Nowak come back in date order, and
    // Żabka with marker 3 is left out.
    lista->setCurrentIndex(5);
    kontrolka<QPushButton>(&okno, QStringLiteral("btnSzukajZnacznika"))->click();
    QCOMPARE(widoczne(okno), f.ids({QStringLiteral("Kowalczyk"), QStringLiteral("Nowak")}));
    QVERIFY(f.m.reporter.statements.isEmpty());
}

// Stored transfers with a wrong account carry a mark with the reason; split payments say so
// in the title column; a clone keeps the split-payment fields.
void TestPrzelewLista::bledne_rachunki_i_mpp()
{
    Fixture f;
    // The test expects the first account string to pass the check and the second to be marked, on
    // either side.
    const QString dobry = QStringLiteral("61 1090 1014 0000 0712 1981 2874");
    const QString zly = QStringLiteral("12 1020 1026 0000 1234 5678 9999");
    const struct {
        const char* nazwa;
        QString odbiorcy, wystawcy;
        int p_w;
        const char* podpowiedz;
    } przypadki[] = {
        {"Kowalski i S'ka", dobry, dobry, 0, ""},
        {"Nowak", zly, dobry, 0, "Błędny numer rachunku odbiorcy"},
        {"Łukasiewicz", dobry, zly, 0, "Błędny numer rachunku wystawiającego"},
        {"Żabka sklep", zly, QStringLiteral("61 1090"), 0,
         "Błędny numer rachunku odbiorcy\nBłędny numer rachunku wystawiającego"},
        {"Kowalczyk", QString(), QString(), 0, ""},
        {"100% Procent", dobry, QStringLiteral("sto złotych"), 1, ""},
    };
    for (const auto& c : przypadki) {
        TPrzelew p = f.m.dw->get_przelew_for_id(f.id.value(QString::fromUtf8(c.nazwa)));
        p.dost_konto = c.odbiorcy;
        p.my_konto = c.wystawcy;
        p.p_w = c.p_w;
        // Only this row gets split-payment fields, so only its title gains the MPP prefix.
        if (p.dost_nazwa == u"Kowalski i S'ka") {
            p.mpp = 1;
            p.mpp_kwota_vat = Money::fromUnits(18);
            p.mpp_nip = QStringLiteral("7831916366");
            p.mpp_nr_faktury = QStringLiteral("FV 1");
        }
        // p keeps its nr_id, and later reads under the same ids see the changes. The clone is
        // still expected at the next id, so these saves create no new records.
        QVERIFY(f.m.dw->save_przelew_data(p));
    }
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    const PrzelewListaModel* m = okno.model();
    for (const auto& c : przypadki) {
        const int w = m->wiersz_dla_nr_id(f.id.value(QString::fromUtf8(c.nazwa)));
        // Each case row must be visible in the 2017 range.
        QVERIFY(w >= 0);
        const QModelIndex i = m->index(w, Kol::Kontrahent);
        QCOMPARE(m->data(i, Qt::ToolTipRole).toString(), QString::fromUtf8(c.podpowiedz));
        // The icon appears exactly when there is a tooltip reason.
        QCOMPARE(m->data(i, Qt::DecorationRole).isNull(), QString::fromUtf8(c.podpowiedz).isEmpty());
    }
    const int kowalski = m->wiersz_dla_nr_id(f.id.value(QStringLiteral("Kowalski i S'ka")));
    QCOMPARE(m->data(m->index(kowalski, Kol::Tytulem)).toString(), QStringLiteral("MPP: Faktura 1"));
    QCOMPARE(m->data(m->index(kowalski, Kol::Tytulem), Qt::ToolTipRole).toString(),
             QStringLiteral("Podzielona płatność (MPP)"));

    ScriptedDialogRunner runner;
    // Accepts the clone dialog with whatever date options it opens with; this case checks only the
    // split-payment fields.
    runner.expect([&](QDialog& d) { kontrolka<QPushButton>(&d, QStringLiteral("btnZapisz"))->click(); });
    zaznacz(okno, f.ids({QStringLiteral("Kowalski i S'ka")}));
    kontrolka<QPushButton>(&okno, QStringLiteral("btnKlonuj"))->click();
    const TPrzelew klon = f.m.dw->get_przelew_for_id(f.id.value(QStringLiteral("100% Procent")) + 1);
    QCOMPARE(klon.mpp, 1);
    QCOMPARE(klon.mpp_kwota_vat, Money::fromUnits(18));
    QCOMPARE(klon.mpp_nip, QStringLiteral("7831916366"));
    QCOMPARE(klon.mpp_nr_faktury, QStringLiteral("FV 1"));
}

// A reading that fails is never shown as an empty list with zero sums, and nothing is handed on
// to print or export from it.
void TestPrzelewLista::nieudany_odczyt()
{
    Fixture f;
    RecordingMessageService msg;
    // Each export call appends the list it received, so an empty list means the export never ran.
    QList<QList<TPrzelew>> eksporty;
    f.m.ctx.okna.eksportuj_przelewy = [&](QWidget*, const QList<TPrzelew>& w) { eksporty << w; };
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    auto* doDnia = kontrolka<QDateEdit>(&okno, QStringLiteral("do_wszystkie_dtp"));
    // Any change of the period reads the list again.
    auto odczytaj = [&] {
        // One day back, then forward again, so the date really changes twice and ends where it
        // was; setting the same date would change nothing.
        doDnia->setDate(doDnia->date().addDays(-1));
        doDnia->setDate(doDnia->date().addDays(1));
    };
    auto* suma = kontrolka<QLineEdit>(&okno, QStringLiteral("suma_wszystkich_edt"));
    auto* podsumowania = kontrolka<QLabel>(&okno, QStringLiteral("podsumowania_lbl"));
    odczytaj();
    QCOMPARE(okno.model()->rowCount(), 6);
    const QString pelnaSuma = suma->text();

    auto sql = [&](const QString& s) {
        // Raw SQL on the test's connection, outside the window. A failed rename stops the run,
        // since the later checks would prove nothing.
        QSqlQuery q(f.m.cn->get_glCn());
        if (!q.exec(s))
            qFatal("%s", qPrintable(q.lastError().text()));
    };
    // Reading kartoteka fails from here on.
    sql(QStringLiteral("ALTER TABLE kartoteka RENAME TO kartoteka_obok"));
    f.m.reporter.clear();
    odczytaj();
    QVERIFY(!f.m.reporter.statements.isEmpty());
    // Zero rows, but the sum field is empty rather than 0,00, so a failed read cannot pass for an
    // empty one.
    QCOMPARE(okno.model()->rowCount(), 0);
    QCOMPARE(suma->text(), QString());
    // Only the start of the heading is fixed; it may continue with more text.
    QVERIFY(podsumowania->text().startsWith(QStringLiteral("Nie odczytano listy")));

    // Back: the rows, the sums, the usual heading.
    sql(QStringLiteral("ALTER TABLE kartoteka_obok RENAME TO kartoteka"));
    odczytaj();
    QCOMPARE(okno.model()->rowCount(), 6);
    QCOMPARE(suma->text(), pelnaSuma);
    QCOMPARE(podsumowania->text(), QStringLiteral("Podsumowania"));

    // Rows on screen, the database gone under them: the export gets nothing, not part of them.
    okno.model()->zaznacz_wszystkie();
    sql(QStringLiteral("ALTER TABLE kartoteka RENAME TO kartoteka_obok"));
    f.m.reporter.clear();
    // Item 0 exports the ticked rows. The reported failure shows it reads them from the database,
    // and with the table gone the hook is not called at all.
    akcja(kontrolka<QMenu>(&okno, QStringLiteral("eksport_menu")), 0)->trigger();
    QVERIFY(!f.m.reporter.statements.isEmpty());
    QVERIFY(eksporty.isEmpty());
    // Puts the table name back before the Fixture is destroyed.
    sql(QStringLiteral("ALTER TABLE kartoteka_obok RENAME TO kartoteka"));
}

void TestPrzelewLista::przekazanie_wierszy()
{
    Fixture f;
    RecordingMessageService msg;
    QList<QList<TPrzelew>> zestawienia, eksporty;
    QList<TParZbiorowka> parametry;
    TPrzelewListMaster_frm okno(f.m.ctx);
    pokazWszystkie(okno);
    auto* zestawienie = kontrolka<QMenu>(&okno, QStringLiteral("zestawienie_menu"));
    auto* eksport = kontrolka<QMenu>(&okno, QStringLiteral("eksport_menu"));

    // Without the windows behind them the menus do nothing.
    akcja(eksport, 1)->trigger();
    akcja(zestawienie, 0)->trigger();
    QVERIFY(msg.entries().isEmpty());

    // The hooks are set after the window was built, yet they take effect. The window therefore
    // reads ctx.okna when an item is chosen.
    f.m.ctx.okna.drukuj_zestawienie = [&](QWidget*, const QList<TPrzelew>& w, const TParZbiorowka& p) {
        zestawienia << w;
        parametry << p;
    };
    f.m.ctx.okna.eksportuj_przelewy = [&](QWidget*, const QList<TPrzelew>& w) { eksporty << w; };
    auto nazwy = [](const QList<TPrzelew>& l) {
        QStringList n;
        for (const TPrzelew& p : l)
            n << p.dost_nazwa;
        return n;
    };

    // Nothing is ticked, so each item asks for ticks once and hands nothing on.
    akcja(zestawienie, 0)->trigger();
    akcja(eksport, 0)->trigger();
    QCOMPARE(msg.texts(), (QStringList{QStringLiteral("Zaznacz jakieś przelewy"), QStringLiteral("Zaznacz jakieś przelewy")}));
    QVERIFY(zestawienia.isEmpty() && eksporty.isEmpty());

    // "Zatwierdzone": bufor 0 only, each once, in grid order.
    akcja(zestawienie, 2)->trigger();
    QCOMPARE(nazwy(zestawienia.last()), (QStringList{QStringLiteral("Kowalczyk"), QStringLiteral("Kowalski i S'ka"),
                                                     QStringLiteral("Łukasiewicz"), QStringLiteral("Żabka sklep")}));
    // The period is passed as ISO dates. Four rows sum to 10 + 100 + 300 + 1234,56 = 1644,56.
    QCOMPARE(parametry.last().par_data_od, QStringLiteral("2017-01-01"));
    QCOMPARE(parametry.last().par_data_do, QStringLiteral("2017-12-31"));
    QCOMPARE(parametry.last().par_sztuk, QStringLiteral("4"));
    QCOMPARE(parametry.last().par_suma, QStringLiteral("1644,56"));

    // Ticked rows in grid order; full records go out.
    emit okno.siatka()->horizontalHeader()->sectionClicked(Kol::Kontrahent);
    zaznacz(okno, f.ids({QStringLiteral("Nowak"), QStringLiteral("100% Procent")}));
    akcja(eksport, 0)->trigger();
    QCOMPARE(nazwy(eksporty.last()), (QStringList{QStringLiteral("100% Procent"), QStringLiteral("Nowak")}));
    // The exported Nowak record carries its title, so whole stored records go out.
    QCOMPARE(eksporty.last().last().tytulem, QStringLiteral("Składki"));
    akcja(eksport, 1)->trigger();
    // Item 1 sends all six shown rows although only two are ticked.
    QCOMPARE(eksporty.last().size(), 6);
}

void TestPrzelewLista::akcja_startowa_data()
{
    QTest::addColumn<int>("akcja");
    QTest::addColumn<int>("rodzaj");
    // The start action number minus one gives the new transfer's kind.
    QTest::newRow("1 bank") << 1 << 0;
    QTest::newRow("2 ZUS up to 2017") << 2 << 1;
    QTest::newRow("3 tax") << 3 << 2;
    QTest::newRow("4 ZUS from 2018") << 4 << 3;
}

void TestPrzelewLista::akcja_startowa()
{
    QFETCH(int, akcja);
    QFETCH(int, rodzaj);
    Fixture f;
    QList<TPrzelew> otwarte;
    // The transfer window saves what it was given and hands it back.
    f.m.ctx.okna.edytuj_przelew = [&](QWidget*, const TPrzelew& p) -> std::optional<TPrzelew> {
        otwarte << p;
        TPrzelew zapisany = p;
        zapisany.dost_nazwa = QStringLiteral("Nowy");
        f.m.dw->save_przelew_data(zapisany);
        return zapisany;
    };
    // Dated today so it falls in the week the window opens on.
    f.dodaj(QStringLiteral("dzisiejszy"), QDate::currentDate(), 0, QStringLiteral("1"), 0, 0, {});
    TPrzelewListMaster_frm okno(f.m.ctx);
    // Set before show; the action runs once the window is shown.
    okno.set_akcja(akcja);
    okno.show();
    // QTRY_COMPARE processes events while waiting, since the editor may open only after show
    // returns.
    QTRY_COMPARE(otwarte.size(), 1);
    QCOMPARE(otwarte.first().rodzaj_przelewu, rodzaj);
    // nr_id 0 means the editor received a new, unsaved transfer.
    QCOMPARE(otwarte.first().nr_id, 0);
    // The list is read again and stands on the new transfer.
    QCOMPARE(okno.model()->rowCount(), 2);
    QCOMPARE(okno.model()->wiersz(okno.biezacy_wiersz()).dost_nazwa, QStringLiteral("Nowy"));
    okno.hide();
    okno.show();
    // Gives queued events time to run; showing the window again must not repeat the start action.
    QTest::qWait(20);
    QCOMPARE(otwarte.size(), 1);
}

void TestPrzelewLista::edycja_i_pozycja()
{
    Fixture f;
    std::optional<TPrzelew> odpowiedz;
    QList<TPrzelew> otwarte;
    f.m.ctx.okna.edytuj_przelew = [&](QWidget*, const TPrzelew& p) -> std::optional<TPrzelew> {
        otwarte << p;
        // Returning nullopt stands for a cancelled edit, so nothing is saved.
        if (!odpowiedz)
            return std::nullopt;
        TPrzelew z = p;
        z.data = QDateTime(QDate(2017, 1, 2), QTime(0, 0)); // moves to the top of the list
        f.m.dw->save_przelew_data(z);
        return z;
    };
    TPrzelewListMaster_frm okno(f.m.ctx);
    // The window opens on the last week, which is empty in this database, so there is no current
    // row to edit.
    kontrolka<QPushButton>(&okno, QStringLiteral("btnEdytuj"))->click();
    QVERIFY(otwarte.isEmpty()); // an empty list edits nothing
    pokazWszystkie(okno);
    const int nowak = f.id.value(QStringLiteral("Nowak"));
    ustawBiezacy(okno, nowak);

    kontrolka<QPushButton>(&okno, QStringLiteral("btnEdytuj"))->click(); // cancelled
    QCOMPARE(otwarte.size(), 1);
    QCOMPARE(otwarte.last().nr_id, nowak);
    // The editor gets the stored record, including fields not checked elsewhere, such as the
    // title.
    QCOMPARE(otwarte.last().tytulem, QStringLiteral("Składki")); // the stored record
    QCOMPARE(otwarte.last().rodzaj_przelewu, 1);

    // Any value makes the hook save. The saved data comes from p, not from this empty TPrzelew.
    odpowiedz = TPrzelew();
    okno.show();
    okno.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    // Ctrl+Return in the grid opens the current row just as btnEdytuj does.
    QTest::keyClick(okno.siatka(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(otwarte.size(), 2);
    // 2 January is the earliest date in the range, so Nowak moves to row 0 and the cursor follows
    // it.
    QCOMPARE(okno.model()->nr_id(0), nowak);
    QCOMPARE(okno.model()->nr_id(okno.biezacy_wiersz()), nowak);
}

void TestPrzelewLista::uklad_siatki()
{
    Fixture f;
    // Layout files are kept per login, so set_zalogowany decides whose file is written and read.
    TUzytkownicy jan;
    jan.uz_login = QStringLiteral("jan");
    f.m.ds->set_zalogowany(jan);
    ScriptedDialogRunner runner;
    {
        TPrzelewListMaster_frm okno(f.m.ctx);
        runner.expect([](QDialog& d) {
            auto* lista = d.findChild<QListWidget*>(QStringLiteral("kolumny_lst"));
            // The item at the Uwagi index is unticked, so the dialog's list follows the model's
            // column order.
            lista->item(Kol::Uwagi)->setCheckState(Qt::Unchecked);
            d.accept();
        });
        kontrolka<QAction>(&okno, QStringLiteral("Ustawieniasiatkidanych1"))->trigger();
        QVERIFY(okno.siatka()->isColumnHidden(Kol::Uwagi));
        // A width changed directly in the grid, outside the dialog, is stored as well.
        okno.siatka()->setColumnWidth(Kol::Tytulem, 123);
    }
    const QString plik = f.m.ds->get_plik_ukladu_grida(QStringLiteral("jan"), QStringLiteral("PrzelewListMaster_frm"),
                                                       QStringLiteral("DBGrid1"));
    QVERIFY(QFile::exists(plik));
    QVERIFY(plik.contains(QStringLiteral("grid"), Qt::CaseInsensitive)); // the settings reset finds it
    {
        TPrzelewListMaster_frm okno(f.m.ctx);
        QVERIFY(okno.siatka()->isColumnHidden(Kol::Uwagi));
        QCOMPARE(okno.siatka()->columnWidth(Kol::Tytulem), 123);
    }
    // Another user has the default layout; a damaged file is ignored.
    TUzytkownicy ewa;
    ewa.uz_login = QStringLiteral("ewa");
    f.m.ds->set_zalogowany(ewa);
    // Ewa's file is written before any window opens for that login.
    QFile zly(f.m.ds->get_plik_ukladu_grida(QStringLiteral("ewa"), QStringLiteral("PrzelewListMaster_frm"),
                                            QStringLiteral("DBGrid1")));
    QVERIFY(zly.open(QIODevice::WriteOnly));
    // Content that is not a valid layout; the window must open as if there were no file.
    zly.write("[uklad]\nnaglowek=AAAA%%%\n");
    zly.close();
    TPrzelewListMaster_frm okno(f.m.ctx);
    QVERIFY(!okno.siatka()->isColumnHidden(Kol::Uwagi));
    // 250 is the width the title column gets with no stored layout.
    QCOMPARE(okno.siatka()->columnWidth(Kol::Tytulem), 250);
}

BLANKOR_TEST_MAIN(TestPrzelewLista)
#include "tst_przelewlista.moc"
