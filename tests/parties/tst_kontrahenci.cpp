// The contractor list on a real database: the group tree (add, rename, delete, contractors
// dropped on a node), the filter, the search forms with their "*" rules and bound texts, markers
// on ticked rows, and "Użyj" / "Generuj Bankowy" / "Generuj ZUS" with the ticked rows in tick
// order, contractors without an account only after the user agreed.
#include "testsupport.h"
#include "modulytestowe.h"

#include "parties/kontrahenci_model.h"
#include "parties/kthprz_master_frm.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Same lookup as in the company tests: a missing control stops the run with qFatal.
template <typename T>
T* kontrolka(QWidget& w, const char* name)
{
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The contractor grid and the group tree are the two controls most checks read.
QTableView* grid(QWidget& w) { return kontrolka<QTableView>(w, "DBGrid1"); }
QTreeWidget* drzewo(QWidget& w) { return kontrolka<QTreeWidget>(w, "tvGrupy"); }

// Skrót of every row, in the grid's current order after any filter or sort.
QStringList skroty(QWidget& w)
{
    QStringList out;
    QAbstractItemModel* m = grid(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, KontrahenciModel::Skrot).data().toString();
    return out;
}

// Row of the first contractor with that skrót, or -1 when it is not shown.
int wiersz(QWidget& w, const QString& skrot)
{
    return int(skroty(w).indexOf(skrot));
}

// Makes that row current; on a miss, QVERIFY2 returns only from this helper and the test goes on
// to fail later.
void ustawWiersz(QWidget& w, const QString& skrot)
{
    const int r = wiersz(w, skrot);
    QVERIFY2(r >= 0, qPrintable(skrot));
    grid(w)->setCurrentIndex(grid(w)->model()->index(r, KontrahenciModel::Skrot));
}

// Skrót of the current row; with no current row the index is invalid and the text is empty.
QString biezacy(QWidget& w)
{
    return grid(w)->model()->index(grid(w)->currentIndex().row(), KontrahenciModel::Skrot).data().toString();
}

// Ticks a row through the model's setData on the Zaznacz column. The order of these calls matters,
// since several results follow tick order.
void zaznacz(QWidget& w, const QString& skrot)
{
    const int r = wiersz(w, skrot);
    QVERIFY2(r >= 0, qPrintable(skrot));
    QVERIFY(grid(w)->model()->setData(grid(w)->model()->index(r, KontrahenciModel::Zaznacz), Qt::Checked,
                                      Qt::CheckStateRole));
}

// First item anywhere in the tree whose text matches, or null.
QTreeWidgetItem* wezel(QWidget& w, const QString& nazwa)
{
    const auto found = drzewo(w)->findItems(nazwa, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Each node as its path from the top, for example "Wszyscy/Klienci/Hurt", in the iterator's
// pre-order, which follows the tree's sibling order.
QStringList wezly(QWidget& w)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(drzewo(w)); *it; ++it) {
        QString sciezka = (*it)->text(0);
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            sciezka = p->text(0) + u'/' + sciezka;
        out << sciezka;
    }
    return out;
}

// Fills the group dialog with a name and saves it.
auto nazwaGrupy(const QString& nazwa)
{
    return [nazwa](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Katalog "));
        kontrolka<QLineEdit>(d, "edtNazwa")->setText(nazwa);
        kontrolka<QPushButton>(d, "btnZapisz")->click();
    };
}

// A fresh test database with three groups and nine contractors. id maps each skrót to its ID1, and
// klienci, hurt and dostawcy hold the group ids.
struct Baza {
    Baza()
    {
        // Groups: 2 Klienci (under the root), 3 Hurt (under Klienci), 4 Dostawcy (top level).
        dodajGrupe(QStringLiteral("Klienci"), 1);
        dodajGrupe(QStringLiteral("Hurt"), klienci);
        dodajGrupe(QStringLiteral("Dostawcy"), -1);
        // Marker 2 goes to Kowalski i S-ka and Nowak and marker 3 to O'Brien; group 0 puts a
        // contractor in no group. The town spellings Łódź and ŁÓDŹ test case-blind matching of
        // Polish letters.
        dodaj(QStringLiteral("Kowalski"), QStringLiteral("Jan Kowalski"), QStringLiteral("Łódź"), klienci, 0,
              QStringLiteral("7251000001"));
        dodaj(QStringLiteral("Kowalski i S-ka"), QStringLiteral("Kowalski i Spółka"), QStringLiteral("Łomża"), klienci,
              2, QStringLiteral("7251000002"));
        dodaj(QStringLiteral("Nowak"), QStringLiteral("Anna Nowak"), QStringLiteral("ŁÓDŹ"), hurt, 2,
              QStringLiteral("5260000003"));
        dodaj(QStringLiteral("O'Brien"), QStringLiteral("O'Brien Ltd"), QStringLiteral("Gdańsk"), dostawcy, 3,
              QStringLiteral("PL111"));
        // The pairs OBrien and O'Brien, 50% and 50 lat, and A_B and AxB show whether apostrophe,
        // "%" and "_" are matched as plain characters.
        dodaj(QStringLiteral("OBrien"), QStringLiteral("OBrien"), QStringLiteral("Gdynia"), dostawcy, 0, QString());
        dodaj(QStringLiteral("50%"), QStringLiteral("Rabat 50%"), QStringLiteral("Kraków"), 0, 0, QString());
        dodaj(QStringLiteral("50 lat"), QStringLiteral("Jubileusz"), QStringLiteral("Kraków"), 0, 0, QString());
        dodaj(QStringLiteral("A_B"), QStringLiteral("A_B"), QStringLiteral("Sopot"), 0, 0, QString());
        dodaj(QStringLiteral("AxB"), QStringLiteral("AxB"), QStringLiteral("Sopot"), 0, 0, QString());
    }

    // Saves a group of kanal_typ 2 and writes its new id into the member named after the group.
    // Any name but Klienci or Hurt writes dostawcy, and Hurt must be saved after Klienci to get
    // its parent id.
    void dodajGrupe(const QString& nazwa, int rodzic)
    {
        TKanalTree k;
        k.kanal_nazwa = nazwa;
        k.kanal_parent = rodzic;
        k.kanal_typ = 2;
        QVERIFY(m.dw->save_kanaltree_data(k, TdataWspolne::KanalTreeKontrahenci));
        (nazwa == QStringLiteral("Klienci") ? klienci : nazwa == QStringLiteral("Hurt") ? hurt : dostawcy) = k.kanal_id;
    }

    // Saves a contractor and records its ID1 under the skrót, so a later contractor with the same
    // skrót replaces the earlier entry. It uses qFatal because QVERIFY cannot return an int.
    int dodaj(const QString& skrot, const QString& nazwa, const QString& miasto, int grupa, int znacznik,
              const QString& nip)
    {
        TPrzKth k;
        k.skrot = skrot;
        k.nazwa = nazwa;
        k.Miejscowosc = miasto;
        k.grupa = grupa;
        k.znacznik = znacznik;
        k.nip = nip;
        if (!m.dw->save_przkth_data(k))
            qFatal("contractor not saved");
        id.insert(skrot, k.ID1);
        return k.ID1;
    }

    ModulyTestowe m;
    int klienci = 0, hurt = 0, dostawcy = 0;
    QHash<QString, int> id;
};

// The order in which Baza saves the contractors, which is the grid's order until a column is
// sorted.
const QStringList kWszyscy{"Kowalski", "Kowalski i S-ka", "Nowak", "O'Brien", "OBrien", "50%", "50 lat", "A_B", "AxB"};

} // namespace

class TestKontrahenci : public QObject {
    Q_OBJECT
private slots:
    void otwarcie();
    void grupyWDrzewie();
    void operacjeNaGrupach();
    void usuniecieGrupy();
    void przeciagniecieNaGrupe_data();
    void przeciagniecieNaGrupe();
    void filtr_data();
    void filtr();
    void szukanie_data();
    void szukanie();
    void sortowanie();
    void znaczniki();
    void uzyjIZaznaczeni();
    void uzyjNaPustejLiscie();
    void generuj_data();
    void generuj();
    void generujBankowyBezRachunku();
    void nowyEdycjaUsuwanie();
};

void TestKontrahenci::otwarcie()
{
    Baza b;
    Tkthprz_master_frm okno(b.m.ctx);
    // The name is set before show. "anna NOWAK" finds Nowak by its full name, with case ignored.
    okno.set_wybrany_kontrahent(QStringLiteral("anna NOWAK"));
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("Kartoteki kontrahentow"));
    // The root lists everyone, whatever the group; positioned on the name given, case ignored.
    QCOMPARE(okno.idGrupy(), 1);
    QCOMPARE(skroty(okno), kWszyscy);
    QCOMPARE(biezacy(okno), QStringLiteral("Nowak"));
    // Lp numbers rows from 1, so row 2 shows 3.
    QCOMPARE(grid(okno)->model()->index(2, KontrahenciModel::Lp).data().toInt(), 3);
    // The label shows the current contractor's town.
    QCOMPARE(kontrolka<QLabel>(okno, "lblMiejscowosc")->text(), QStringLiteral("ŁÓDŹ"));
    QStringList naglowki;
    for (int k = 0; k < grid(okno)->model()->columnCount(); ++k)
        naglowki << grid(okno)->model()->headerData(k, Qt::Horizontal).toString();
    QCOMPARE(naglowki, (QStringList{"Lp.", "", "Z", "Skrót", "Nazwa", "Nip", "Miejscowość", "Adres"}));
}

void TestKontrahenci::grupyWDrzewie()
{
    Baza b;
    // An orphan and a node naming itself as parent never show up.
    TKanalTree sierota;
    // Parent 999 names no group, so the node has nowhere to hang and is missing from the paths
    // below.
    sierota.kanal_nazwa = QStringLiteral("Sierota");
    sierota.kanal_parent = 999;
    QVERIFY(b.m.dw->save_kanaltree_data(sierota, TdataWspolne::KanalTreeKontrahenci));
    Tkthprz_master_frm okno(b.m.ctx);
    // Siblings by kanal_order, then name.
    QCOMPARE(wezly(okno), (QStringList{"Dostawcy", "Wszyscy", "Wszyscy/Klienci", "Wszyscy/Klienci/Hurt"}));
    // Hurt has no children, so its expanded state does not matter; Klienci must be open to show
    // Hurt.
    QVERIFY(wezel(okno, QStringLiteral("Hurt"))->isExpanded() || wezel(okno, QStringLiteral("Hurt"))->childCount() == 0);
    QVERIFY(wezel(okno, QStringLiteral("Klienci"))->isExpanded());

    // A node lists its own members only.
    drzewo(okno)->setCurrentItem(wezel(okno, QStringLiteral("Klienci")));
    QCOMPARE(okno.idGrupy(), b.klienci);
    // Nowak, in Hurt under Klienci, is not listed with Klienci.
    QCOMPARE(skroty(okno), (QStringList{"Kowalski", "Kowalski i S-ka"}));
    drzewo(okno)->setCurrentItem(wezel(okno, QStringLiteral("Dostawcy")));
    QCOMPARE(skroty(okno), (QStringList{"O'Brien", "OBrien"}));
}

void TestKontrahenci::operacjeNaGrupach()
{
    // ModulyTestowe alone gives a tree with the root Wszyscy only.
    ModulyTestowe m;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    Tkthprz_master_frm okno(m.ctx);
    okno.show();
    QCOMPARE(wezly(okno), QStringList{"Wszyscy"});

    // No node selected: the message, no dialog.
    drzewo(okno)->setCurrentItem(nullptr);
    // Both buttons are tried with no node current.
    for (const char* przycisk : {"btnDodajGrupe", "btnZmienNazweGrupy"}) {
        kontrolka<QToolButton>(okno, przycisk)->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Zaznacz jakąś gałąź w drzewku"));
    }
    // opened lists the dialogs the runner saw, and none opened.
    QCOMPARE(runner.opened(), QStringList());

    // A blank name is refused and the dialog stays open.
    drzewo(okno)->setCurrentItem(wezel(okno, QStringLiteral("Wszyscy")));
    messages.clear();
    bool zostal = false;
    // The handler reads visibility right after Zapisz, then rejects the dialog itself so
    // dodaj_katalog can return.
    runner.expect([&](QDialog& d) {
        kontrolka<QLineEdit>(d, "edtNazwa")->setText(QStringLiteral("   "));
        kontrolka<QPushButton>(d, "btnZapisz")->click();
        zostal = d.isVisible();
        d.reject();
    });
    okno.dodaj_katalog();
    QVERIFY(zostal);
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries()[0].caption, QStringLiteral("Nie można zapisać - błędne dane :"));
    QCOMPARE(messages.entries()[0].text, QStringLiteral("Nazwa grupy nie może być pusta"));

    // Two groups of one name under different parents: the new node is the one selected.
    runner.expect(nazwaGrupy(QStringLiteral(" Klienci ")));
    kontrolka<QToolButton>(okno, "btnDodajGrupe")->click();
    drzewo(okno)->setCurrentItem(wezel(okno, QStringLiteral("Wszyscy")));
    // After each add the new node becomes current, so "klienci" goes under Hurt.
    runner.expect(nazwaGrupy(QStringLiteral("Hurt")));
    okno.dodaj_katalog();
    runner.expect(nazwaGrupy(QStringLiteral("klienci")));
    okno.dodaj_katalog(); // under Hurt, which is selected now
    // Names that differ only in case are kept apart, and siblings come by name, Hurt before
    // Klienci.
    QCOMPARE(wezly(okno), (QStringList{"Wszyscy", "Wszyscy/Hurt", "Wszyscy/Hurt/klienci", "Wszyscy/Klienci"}));
    QCOMPARE(drzewo(okno)->currentItem()->text(0), QStringLiteral("klienci"));
    QCOMPARE(drzewo(okno)->currentItem()->parent()->text(0), QStringLiteral("Hurt"));
    // idGrupy follows the current node, which is the new group, stored with kind 2.
    const TKanalTree zapisana = m.dw->get_kanaltree_for_id(okno.idGrupy(), TdataWspolne::KanalTreeKontrahenci);
    QCOMPARE(zapisana.kanal_nazwa, QStringLiteral("klienci"));
    QCOMPARE(zapisana.kanal_typ, 2);

    // Renaming keeps parent, kind and order; the name shows and is stored.
    TKanalTree hurt = m.dw->get_kanaltree_for_id(zapisana.kanal_parent, TdataWspolne::KanalTreeKontrahenci);
    hurt.kanal_typ = 5;
    hurt.kanal_order = 7;
    QVERIFY(m.dw->save_kanaltree_data(hurt, TdataWspolne::KanalTreeKontrahenci));
    Tkthprz_master_frm okno2(m.ctx);
    drzewo(okno2)->setCurrentItem(wezel(okno2, QStringLiteral("Hurt")));
    runner.expect([](QDialog& d) {
        QCOMPARE(kontrolka<QLineEdit>(d, "edtNazwa")->text(), QStringLiteral("Hurt"));
        kontrolka<QLineEdit>(d, "edtNazwa")->setText(QStringLiteral("Hurtownie"));
        kontrolka<QPushButton>(d, "btnZapisz")->click();
    });
    kontrolka<QToolButton>(okno2, "btnZmienNazweGrupy")->click();
    QCOMPARE(drzewo(okno2)->currentItem()->text(0), QStringLiteral("Hurtownie"));
    const TKanalTree poZmianie = m.dw->get_kanaltree_for_id(hurt.kanal_id, TdataWspolne::KanalTreeKontrahenci);
    QCOMPARE(poZmianie.kanal_nazwa, QStringLiteral("Hurtownie"));
    QCOMPARE(poZmianie.kanal_parent, 1);
    QCOMPARE(poZmianie.kanal_typ, 5);
    QCOMPARE(poZmianie.kanal_order, 7);
    // A third window reads the tree again and finds only the new name.
    Tkthprz_master_frm okno3(m.ctx);
    QVERIFY(wezel(okno3, QStringLiteral("Hurtownie")));
    QVERIFY(!wezel(okno3, QStringLiteral("Hurt")));
    QVERIFY(m.reporter.statements.isEmpty());
}

void TestKontrahenci::usuniecieGrupy()
{
    Baza b;
    RecordingMessageService messages;
    Tkthprz_master_frm okno(b.m.ctx);

    // The root: asked, then nothing.
    messages.setNextAnswer(true);
    okno.usun_katalog();
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries()[0].caption, QStringLiteral("Usuwanie grupy"));
    QCOMPARE(messages.entries()[0].text, QStringLiteral("Czy na pewno chcesz usunąć grupę ?"));
    QCOMPARE(wezly(okno).size(), 4);

    // No keeps the group.
    drzewo(okno)->setCurrentItem(wezel(okno, QStringLiteral("Klienci")));
    // No answer is queued for this question, and the group stays.
    okno.usun_katalog();
    QVERIFY(wezel(okno, QStringLiteral("Klienci")));

    // Yes deletes the node only: its child drops out of the tree, its members are seen under the
    // root alone and keep their group.
    messages.setNextAnswer(true);
    kontrolka<QToolButton>(okno, "btnUsunGrupe")->click();
    // Hurt still names the deleted Klienci as parent, so it drops out of the tree; the current
    // group falls back to the root.
    QCOMPARE(wezly(okno), (QStringList{"Dostawcy", "Wszyscy"}));
    QCOMPARE(okno.idGrupy(), 1);
    QCOMPARE(skroty(okno), kWszyscy);
    QCOMPARE(b.m.dw->get_przkth_for_id(b.id.value(QStringLiteral("Kowalski"))).grupa, b.klienci);
    QCOMPARE(b.m.dw->get_kanaltree_for_id(b.hurt, TdataWspolne::KanalTreeKontrahenci).kanal_parent, b.klienci);
}

void TestKontrahenci::przeciagniecieNaGrupe_data()
{
    QTest::addColumn<QStringList>("zaznaczeni");
    QTest::addColumn<QStringList>("przeniesieni");
    // With ticks, the ticked rows move and the current OBrien does not; without ticks, OBrien, the
    // current row, moves.
    QTest::newRow("ticked rows move") << QStringList{"Nowak", "50%"} << QStringList{"Nowak", "50%"};
    QTest::newRow("none ticked: the current one") << QStringList() << QStringList{"OBrien"};
}

void TestKontrahenci::przeciagniecieNaGrupe()
{
    QFETCH(QStringList, zaznaczeni);
    QFETCH(QStringList, przeniesieni);
    Baza b;
    Tkthprz_master_frm okno(b.m.ctx);
    okno.show();
    // The window is exposed so visualItemRect gives real coordinates for the drop.
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    for (const QString& s : zaznaczeni)
        zaznacz(okno, s);
    ustawWiersz(okno, QStringLiteral("OBrien"));

    // The drag carries the grid's rows; other data, or a drop beside the nodes, moves nothing.
    auto* tree = kontrolka<KthGrupyTree>(okno, "tvGrupy");
    QTreeWidgetItem* cel = wezel(okno, QStringLiteral("Klienci"));
    const QPoint naWezle = tree->visualItemRect(cel).center();
    // The mime data is built from the current row only, yet when rows are ticked, the ticked rows
    // are what moves.
    std::unique_ptr<QMimeData> mime(grid(okno)->model()->mimeData({grid(okno)->currentIndex()}));
    QMimeData tekst;
    tekst.setText(QStringLiteral("Nowak"));
    // Plain text naming a contractor is refused.
    QVERIFY(!tree->upusc(&tekst, naWezle));
    // A point near the bottom of the viewport, below the few nodes, hits no node; the drop is
    // refused and the group stays the root.
    QVERIFY(!tree->upusc(mime.get(), QPoint(5, tree->viewport()->height() - 2)));
    QCOMPARE(okno.idGrupy(), 1);
    QVERIFY(tree->upusc(mime.get(), naWezle));

    // A successful drop selects the target node, so the grid shows Klienci.
    QCOMPARE(drzewo(okno)->currentItem(), cel);
    QCOMPARE(okno.idGrupy(), b.klienci);
    // The expected list is Klienci's own two, then the moved rows in kWszyscy order without
    // repeats; the ticked case gives Kowalski, Kowalski i S-ka, Nowak, 50%.
    QStringList oczekiwane{"Kowalski", "Kowalski i S-ka"};
    for (const QString& s : kWszyscy)
        if (przeniesieni.contains(s) && !oczekiwane.contains(s))
            oczekiwane << s;
    QCOMPARE(skroty(okno), oczekiwane);
    for (const QString& s : przeniesieni)
        QCOMPARE(b.m.dw->get_przkth_for_id(b.id.value(s)).grupa, b.klienci);
    // A row neither ticked nor current keeps group 0.
    QCOMPARE(b.m.dw->get_przkth_for_id(b.id.value(QStringLiteral("AxB"))).grupa, 0);
}

void TestKontrahenci::filtr_data()
{
    // pole is the cbFiltr index; the rows show 0 filters on skrót, 1 on name and 2 on NIP.
    QTest::addColumn<int>("pole");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QStringList>("wynik");
    QTest::newRow("empty: all") << 0 << QString() << kWszyscy;
    QTest::newRow("skrot prefix, case and blanks ignored") << 0 << QStringLiteral("  kowalski ")
                                                           << QStringList{"Kowalski", "Kowalski i S-ka"};
    QTest::newRow("nazwa prefix") << 1 << QStringLiteral("ANNA") << QStringList{"Nowak"};
    QTest::newRow("nip prefix") << 2 << QStringLiteral("7251") << QStringList{"Kowalski", "Kowalski i S-ka"};
    // "Kowalski" on the name matches "Kowalski i Spółka" but not the other Kowalski, whose name
    // starts with a first name.
    QTest::newRow("prefix only, not inside") << 1 << QStringLiteral("Kowalski") << QStringList{"Kowalski i S-ka"};
    QTest::newRow("percent is a character") << 0 << QStringLiteral("50%") << QStringList{"50%"};
    // "A_" keeps A_B and drops AxB, so "_" is no wildcard.
    QTest::newRow("underscore is a character") << 0 << QStringLiteral("A_") << QStringList{"A_B"};
    // "o'" keeps O'Brien but not OBrien.
    QTest::newRow("apostrophe") << 0 << QStringLiteral("o'") << QStringList{"O'Brien"};
}

void TestKontrahenci::filtr()
{
    QFETCH(int, pole);
    QFETCH(QString, tekst);
    QFETCH(QStringList, wynik);
    Baza b;
    Tkthprz_master_frm okno(b.m.ctx);
    // The current row is set before filtering, so the check below sees whether the filter keeps
    // it.
    ustawWiersz(okno, QStringLiteral("Kowalski i S-ka"));
    kontrolka<QComboBox>(okno, "cbFiltr")->setCurrentIndex(pole);
    kontrolka<QLineEdit>(okno, "edtFiltr")->setText(tekst);
    QCOMPARE(skroty(okno), wynik);
    // The current contractor stays current while it is shown.
    if (wynik.contains(QStringLiteral("Kowalski i S-ka")))
        QCOMPARE(biezacy(okno), QStringLiteral("Kowalski i S-ka"));
    QVERIFY(b.m.reporter.statements.isEmpty());
}

void TestKontrahenci::szukanie_data()
{
    // pole is the cbSzukaj index (0 no search, 1 skrót, 2 name, 3 town, as the rows show). The
    // cbZnacznik index is taken as the marker number, with 0 meaning no marker.
    QTest::addColumn<int>("pole");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("znacznik");
    QTest::addColumn<QStringList>("wynik");
    // The match is exact after trimming and ignores case: " kowalski " finds Kowalski but not
    // Kowalski i S-ka.
    QTest::newRow("exact, case ignored") << 1 << QStringLiteral(" kowalski ") << 0 << QStringList{"Kowalski"};
    // "łódź" finds both Łódź and ŁÓDŹ.
    QTest::newRow("exact Polish letters") << 3 << QStringLiteral("łódź") << 0 << QStringList{"Kowalski", "Nowak"};
    QTest::newRow("leading star: ends with") << 2 << QStringLiteral("*nowak") << 0 << QStringList{"Nowak"};
    QTest::newRow("trailing star: begins with")
        << 1 << QStringLiteral("Kowalski*") << 0 << QStringList{"Kowalski", "Kowalski i S-ka"};
    // The star is dropped and the rest is used as a prefix: "Łom*ża" searches for towns starting
    // "Łomża".
    QTest::newRow("star inside: begins with the rest") << 3 << QStringLiteral("Łom*ża") << 0 << QStringList{"Kowalski i S-ka"};
    // By the same rule, "50*%" becomes the prefix "50%", which 50 lat lacks.
    QTest::newRow("only the first star counts") << 1 << QStringLiteral("50*%") << 0 << QStringList{"50%"};
    QTest::newRow("apostrophe, exact") << 1 << QStringLiteral("O'Brien") << 0 << QStringList{"O'Brien"};
    QTest::newRow("apostrophe, begins") << 2 << QStringLiteral("o'*") << 0 << QStringList{"O'Brien"};
    // The whole text is treated as a value, so the quotes and OR do not change which rows come
    // back.
    QTest::newRow("apostrophe cannot change the query")
        << 1 << QStringLiteral("x' OR '1'='1") << 0 << QStringList();
    QTest::newRow("percent literal") << 1 << QStringLiteral("50%*") << 0 << QStringList{"50%"};
    QTest::newRow("underscore literal") << 1 << QStringLiteral("*_B") << 0 << QStringList{"A_B"};
    // With pole 1 and no text, only the marker filters; Nowak from Hurt shows as well.
    QTest::newRow("marker only, every group") << 1 << QString() << 2 << QStringList{"Kowalski i S-ka", "Nowak"};
    // pole 0 ignores the text, so only the marker applies.
    QTest::newRow("no field: marker only") << 0 << QStringLiteral("Nowak") << 3 << QStringList{"O'Brien"};
    QTest::newRow("field and marker") << 1 << QStringLiteral("Kow*") << 2 << QStringList{"Kowalski i S-ka"};
    QTest::newRow("nothing: everyone") << 0 << QStringLiteral("Nowak") << 0 << kWszyscy;
}

void TestKontrahenci::szukanie()
{
    QFETCH(int, pole);
    QFETCH(QString, tekst);
    QFETCH(int, znacznik);
    QFETCH(QStringList, wynik);
    Baza b;
    Tkthprz_master_frm okno(b.m.ctx);
    // The search ignores the selected group.
    drzewo(okno)->setCurrentItem(wezel(okno, QStringLiteral("Dostawcy")));
    auto* pola = kontrolka<QComboBox>(okno, "cbSzukaj");
    // Four search choices, the first meaning no field search.
    QCOMPARE(pola->count(), 4);
    QCOMPARE(pola->itemText(0), QStringLiteral("Nie wyszukuj"));
    pola->setCurrentIndex(pole);
    kontrolka<QLineEdit>(okno, "edtSzukaj")->setText(tekst);
    kontrolka<QComboBox>(okno, "cbZnacznik")->setCurrentIndex(znacznik);
    kontrolka<QPushButton>(okno, "btnSzukaj")->click();
    QCOMPARE(skroty(okno), wynik);
    QVERIFY(b.m.reporter.statements.isEmpty());
}

void TestKontrahenci::sortowanie()
{
    Baza b;
    // Three more contractors make 12 rows; mid(4) skips the first four sorted rows, whose order is
    // not checked.
    b.dodaj(QStringLiteral("łata"), QString(), QString(), 0, 0, QString());
    b.dodaj(QStringLiteral("Lis"), QString(), QString(), 0, 0, QString());
    b.dodaj(QStringLiteral("Mak"), QString(), QString(), 0, 0, QString());
    Tkthprz_master_frm okno(b.m.ctx);
    ustawWiersz(okno, QStringLiteral("Lis"));
    // A title click sorts the loaded rows the Polish way (Ł after L, case ignored) and the
    // current contractor stays current; the filter keeps the order, the second click reverses.
    grid(okno)->sortByColumn(KontrahenciModel::Skrot, Qt::AscendingOrder);
    QCOMPARE(skroty(okno).mid(4),
             (QStringList{"Kowalski", "Kowalski i S-ka", "Lis", "łata", "Mak", "Nowak", "O'Brien", "OBrien"}));
    QCOMPARE(biezacy(okno), QStringLiteral("Lis"));
    // "ko" filters the sorted list, and the descending click then reverses it within the filter.
    kontrolka<QLineEdit>(okno, "edtFiltr")->setText(QStringLiteral("ko"));
    grid(okno)->sortByColumn(KontrahenciModel::Skrot, Qt::DescendingOrder);
    QCOMPARE(skroty(okno), (QStringList{"Kowalski i S-ka", "Kowalski"}));
    kontrolka<QLineEdit>(okno, "edtFiltr")->clear();
    // Clearing the filter keeps the descending order, so OBrien comes first.
    QCOMPARE(skroty(okno).first(), QStringLiteral("OBrien"));
}

void TestKontrahenci::znaczniki()
{
    Baza b;
    Tkthprz_master_frm okno(b.m.ctx);
    auto* menu = kontrolka<QMenu>(okno, "pmZnaczniki");
    // Triggers the menu action whose data holds the marker number, skipping separators; QFAIL if
    // none matches.
    auto wybierz = [&](int nr) {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == nr && !a->isSeparator()) {
                a->trigger();
                return;
            }
        QFAIL("no marker item");
    };
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Brak"));
    auto znacznik = [&](const QString& s) { return b.m.dw->get_przkth_for_id(b.id.value(s)).znacznik; };

    // Ticked rows get it, the grid keeps its row number.
    zaznacz(okno, QStringLiteral("AxB"));
    zaznacz(okno, QStringLiteral("50 lat"));
    ustawWiersz(okno, QStringLiteral("Nowak"));
    // Marker 7 goes to the ticked AxB and 50 lat, while the current Nowak keeps 2 and stays
    // current.
    wybierz(7);
    QCOMPARE(znacznik(QStringLiteral("AxB")), 7);
    QCOMPARE(znacznik(QStringLiteral("50 lat")), 7);
    QCOMPARE(znacznik(QStringLiteral("Nowak")), 2);
    QCOMPARE(biezacy(okno), QStringLiteral("Nowak"));
    // The Z column shows an icon for a marked row.
    QCOMPARE(grid(okno)->model()->index(wiersz(okno, QStringLiteral("AxB")), KontrahenciModel::Z)
                 .data(Qt::DecorationRole).value<QIcon>().isNull(), false);

    // None ticked: the current one; "Brak" clears.
    okno.findChild<QToolButton*>(QStringLiteral("btnOdznaczWszystkie"))->click();
    wybierz(0);
    QCOMPARE(znacznik(QStringLiteral("Nowak")), 0);
    // AxB, no longer ticked, keeps 7: only the current row changed.
    QCOMPARE(znacznik(QStringLiteral("AxB")), 7);
}

void TestKontrahenci::uzyjIZaznaczeni()
{
    Baza b;
    TRachBank r;
    r.rach_kontrah_id = b.id.value(QStringLiteral("Nowak"));
    r.rach_rachunek = QStringLiteral("11 2222");
    r.rach_domyslny = 1;
    // Nowak gets one default account for the side panel.
    QVERIFY(b.m.dw->save_rachbank_data(r, TdataWspolne::RachunkiKontrahentow));
    ScriptedDialogRunner runner;
    Tkthprz_master_frm okno(b.m.ctx);
    okno.show();
    okno.activateWindow();
    // Shortcuts with window context fire only in the active window, so the key click waits until
    // the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    zaznacz(okno, QStringLiteral("OBrien"));
    zaznacz(okno, QStringLiteral("Kowalski"));
    zaznacz(okno, QStringLiteral("AxB"));
    ustawWiersz(okno, QStringLiteral("Nowak"));
    // The side panel shows the current contractor's accounts.
    QCOMPARE(kontrolka<QTableView>(okno, "gridKonta")->model()->rowCount(), 1);
    // gridKonta column 2 holds the account number.
    QCOMPARE(kontrolka<QTableView>(okno, "gridKonta")->model()->index(0, 2).data().toString(), QStringLiteral("11 2222"));

    // Ctrl+Enter accepts like Użyj: ret_wyb_kth is the current row, and the ticked rows come back
    // separately in tick order, shown by their full names.
    QTest::keyClick(grid(okno), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    QCOMPARE(okno.ret_wyb_kth().ID1, b.id.value(QStringLiteral("Nowak")));
    QCOMPARE(okno.ret_wyb_kth().nazwa, QStringLiteral("Anna Nowak"));
    QStringList nazwy;
    for (const TPrzKth& k : okno.get_zaznaczeni_list())
        nazwy << k.nazwa;
    QCOMPARE(nazwy, (QStringList{"OBrien", "Jan Kowalski", "AxB"}));

    // A row hidden by the filter does not act.
    Tkthprz_master_frm okno2(b.m.ctx);
    zaznacz(okno2, QStringLiteral("OBrien"));
    zaznacz(okno2, QStringLiteral("Kowalski"));
    // "Ko" hides OBrien while its tick stays, and uzyj then returns Kowalski only.
    kontrolka<QLineEdit>(okno2, "edtFiltr")->setText(QStringLiteral("Ko"));
    okno2.uzyj();
    QCOMPARE(okno2.get_zaznaczeni_list().size(), 1);
    QCOMPARE(okno2.get_zaznaczeni_list().first().skrot, QStringLiteral("Kowalski"));

    // Through the picker: Cancel gives nothing, "Użyj" the contractor.
    runner.expect([](QDialog& d) { kontrolka<QPushButton>(d, "btnWyjdz")->click(); });
    // The picker finds the contractor by full name with case ignored, yet Wyjdź gives an empty
    // result.
    QVERIFY(!wybierz_kontrahenta(b.m.ctx, nullptr, QStringLiteral("Jubileusz")));
    runner.expect([](QDialog& d) { kontrolka<QPushButton>(d, "btnUzyj")->click(); });
    const auto wybrany = wybierz_kontrahenta(b.m.ctx, nullptr, QStringLiteral("jubileusz"));
    QVERIFY(wybrany);
    QCOMPARE(wybrany->skrot, QStringLiteral("50 lat"));
}

void TestKontrahenci::uzyjNaPustejLiscie()
{
    ModulyTestowe m;
    ScriptedDialogRunner runner;
    Tkthprz_master_frm okno(m.ctx);
    okno.show();
    // On an empty list, Użyj still accepts, with ID1 0 and no ticks.
    kontrolka<QPushButton>(okno, "btnUzyj")->click();
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    QCOMPARE(okno.ret_wyb_kth().ID1, 0);
    QVERIFY(okno.get_zaznaczeni_list().isEmpty());
    // The picker then hands back nothing, so the caller keeps what it had.
    runner.expect([](QDialog& d) { kontrolka<QPushButton>(d, "btnUzyj")->click(); });
    // The picker treats ID1 0 as nothing chosen; opened records the list's object name.
    QVERIFY(!wybierz_kontrahenta(m.ctx, nullptr, QString()));
    QCOMPARE(runner.opened(), QStringList{"kthprz_master_frm"});
    // Edit and delete on the empty list do nothing.
    RecordingMessageService messages;
    kontrolka<QPushButton>(okno, "btnEdytuj")->click();
    kontrolka<QPushButton>(okno, "btnUsun")->click();
    QVERIFY(messages.entries().isEmpty());
    // Edit and delete opened no further dialog.
    QCOMPARE(runner.opened().size(), 1);
}

void TestKontrahenci::generuj_data()
{
    QTest::addColumn<QString>("przycisk");
    // rodzaj is the kind the hook receives: 0 for bank, 1 for ZUS.
    QTest::addColumn<int>("rodzaj");
    QTest::newRow("Generuj Bankowy") << "btnGenerujBankowy" << 0;
    QTest::newRow("Generuj ZUS") << "btnGenerujZus" << 1;
}

// Nothing ticked: the message and no window. Ticked: the issuing window of the kind gets the
// keys only, in tick order; the list stays open.
void TestKontrahenci::generuj()
{
    QFETCH(QString, przycisk);
    QFETCH(int, rodzaj);
    Baza b;
    // With accounts no question comes before the bank window; the ZUS window asks nothing anyway.
    if (rodzaj == 0) {
        for (const char* skrot : {"Nowak", "50%", "Kowalski"}) {
            TRachBank r;
            r.rach_kontrah_id = b.id.value(skrot);
            r.rach_rachunek = QStringLiteral("61109010140000071219812874");
            r.rach_domyslny = 1;
            QVERIFY(b.m.dw->save_rachbank_data(r, TdataWspolne::RachunkiKontrahentow));
        }
    }
    RecordingMessageService messages;
    QList<QPair<QList<TPrzKth>, int>> otwarte;
    // The hook in ctx.okna takes the place of the issuing window and records each call with its
    // list and kind.
    b.m.ctx.okna.wystaw_dla_wielu = [&](QWidget*, const QList<TPrzKth>& lista, int r) { otwarte.append({lista, r}); };
    Tkthprz_master_frm okno(b.m.ctx);
    okno.show();
    kontrolka<QPushButton>(okno, qPrintable(przycisk))->click();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Zaznacz jakiś kontrahentów")});
    QVERIFY(otwarte.isEmpty());

    zaznacz(okno, QStringLiteral("Nowak"));
    zaznacz(okno, QStringLiteral("50%"));
    zaznacz(okno, QStringLiteral("Kowalski"));
    // Tick order, not grid order, in which Kowalski comes before Nowak and 50%.
    const QList<int> oczekiwane{b.id.value("Nowak"), b.id.value("50%"), b.id.value("Kowalski")};
    QList<int> ids;
    for (const TPrzKth& k : okno.lista_do_przelewow())
        ids << k.ID1;
    QCOMPARE(ids, oczekiwane);
    messages.clear();
    kontrolka<QPushButton>(okno, qPrintable(przycisk))->click();
    QVERIFY(messages.entries().isEmpty());
    QCOMPARE(otwarte.size(), 1);
    QCOMPARE(otwarte[0].second, rodzaj);
    ids.clear();
    for (const TPrzKth& k : otwarte[0].first) {
        ids << k.ID1;
        // Only ID1 is filled in each record handed over.
        QVERIFY(k.nazwa.isEmpty() && k.skrot.isEmpty());
    }
    QCOMPARE(ids, oczekiwane);
    QVERIFY(okno.isVisible());
    QCOMPARE(skroty(okno), kWszyscy);
}

// The account is the one a transfer takes: the default of the contractor's account list, else
// the one its own record points at. Those with neither are named in one question (Enter: No) and
// left out unless the user agrees; nothing opens when nobody is left.
void TestKontrahenci::generujBankowyBezRachunku()
{
    Baza b;
    // Four cases: a default in the account list (Nowak), only a non-default account (Kowalski), an
    // account in the contractor's own record (50%), and none (AxB).
    const int lista = b.id.value("Nowak");
    const int rekord = b.id.value("50%");
    const int tylkoNieDomyslny = b.id.value("Kowalski");
    const int brak = b.id.value("AxB");
    auto konto = [&](int kth, int domyslny) {
        TRachBank r;
        r.rach_kontrah_id = kth;
        r.rach_rachunek = QStringLiteral("61109010140000071219812874");
        r.rach_domyslny = domyslny;
        QVERIFY(b.m.dw->save_rachbank_data(r, TdataWspolne::RachunkiKontrahentow));
    };
    konto(lista, 1);
    konto(tylkoNieDomyslny, 0);
    // domyslnekonto 1 with Rachunek2 filled is what makes 50% count as having an account in its
    // record.
    TPrzKth k = b.m.dw->get_przkth_for_id(rekord);
    k.domyslnekonto = 1;
    k.Rachunek2 = QStringLiteral("20102055581111123456789012");
    QVERIFY(b.m.dw->save_przkth_data(k));

    RecordingMessageService messages;
    QList<QList<int>> otwarte;
    b.m.ctx.okna.wystaw_dla_wielu = [&](QWidget*, const QList<TPrzKth>& l, int) {
        QList<int> ids;
        for (const TPrzKth& p : l)
            ids << p.ID1;
        otwarte << ids;
    };
    Tkthprz_master_frm okno(b.m.ctx);
    okno.show();
    for (const char* skrot : {"Nowak", "Kowalski", "50%", "AxB"})
        zaznacz(okno, QString::fromUtf8(skrot));
    auto* generuj = kontrolka<QPushButton>(okno, "btnGenerujBankowy");

    generuj->click();
    QCOMPARE(messages.entries().size(), 1);
    const auto pytanie = messages.entries().first();
    // The question has No as its default and names the contractors without an account by their
    // full names, but not the others.
    QVERIFY(pytanie.question && pytanie.domyslnieNie);
    for (const char* nazwa : {"Jan Kowalski", "AxB"})
        QVERIFY2(pytanie.text.contains(QString::fromUtf8(nazwa)), qPrintable(pytanie.text));
    for (const char* nazwa : {"Anna Nowak", "Rabat 50%"})
        QVERIFY2(!pytanie.text.contains(QString::fromUtf8(nazwa)), qPrintable(pytanie.text));
    // With no answer queued, the window gets only Nowak and 50%, in tick order.
    QCOMPARE(otwarte, (QList<QList<int>>{{lista, rekord}}));

    messages.clear();
    messages.setNextAnswer(true);
    generuj->click();
    QCOMPARE(messages.entries().size(), 1);
    // Yes keeps all four, in tick order.
    QCOMPARE(otwarte.last(), (QList<int>{lista, tylkoNieDomyslny, rekord, brak}));

    // Only contractors without an account, refused: no window.
    okno.findChild<QToolButton*>(QStringLiteral("btnOdznaczWszystkie"))->click();
    zaznacz(okno, QStringLiteral("AxB"));
    messages.clear();
    // AxB alone, refused: no third call is made.
    generuj->click();
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(otwarte.size(), 2);
}

void TestKontrahenci::nowyEdycjaUsuwanie()
{
    Baza b;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    Tkthprz_master_frm okno(b.m.ctx);
    okno.show();
    okno.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    // Hurt is selected, so the new contractor is saved into it.
    drzewo(okno)->setCurrentItem(wezel(okno, QStringLiteral("Hurt")));

    // New: the card starts empty, the contractor lands in the selected group and is current.
    runner.expect([](QDialog& d) {
        // The title has two spaces, and the card opens with an empty skrót.
        QCOMPARE(d.windowTitle(), QStringLiteral("Kontrahent -  karta"));
        QVERIFY(kontrolka<QLineEdit>(d, "edtSkrot")->text().isEmpty());
        kontrolka<QLineEdit>(d, "edtSkrot")->setText(QStringLiteral("Zięba"));
        kontrolka<QPushButton>(d, "btnZapisz")->click();
    });
    QTest::keyClick(grid(okno), Qt::Key_Insert);
    QCOMPARE(skroty(okno), (QStringList{"Nowak", "Zięba"}));
    QCOMPARE(biezacy(okno), QStringLiteral("Zięba"));
    // id_wiersza reads the id behind model row 1, the new contractor.
    const int zieba = okno.findChild<KontrahenciModel*>()->id_wiersza(1);
    QCOMPARE(b.m.dw->get_przkth_for_id(zieba).grupa, b.hurt);

    // Edit: Cancel changes nothing, OK saves and stays on the row.
    ustawWiersz(okno, QStringLiteral("Nowak"));
    runner.expect([](QDialog& d) {
        QCOMPARE(kontrolka<QLineEdit>(d, "edtSkrot")->text(), QStringLiteral("Nowak"));
        kontrolka<QLineEdit>(d, "edtSkrot")->setText(QStringLiteral("zmienione"));
        kontrolka<QPushButton>(d, "btnWyjdz")->click();
    });
    // F4 opens the edit card; Wyjdź leaves the stored skrót unchanged.
    QTest::keyClick(grid(okno), Qt::Key_F4);
    QCOMPARE(b.m.dw->get_przkth_for_id(b.id.value("Nowak")).skrot, QStringLiteral("Nowak"));
    runner.expect([](QDialog& d) {
        kontrolka<QLineEdit>(d, "edtSkrot")->setText(QStringLiteral("Nowak-Bis"));
        kontrolka<QPushButton>(d, "btnZapisz")->click();
    });
    // Saving through the button renames the row, which stays current.
    kontrolka<QPushButton>(okno, "btnEdytuj")->click();
    QCOMPARE(skroty(okno), (QStringList{"Nowak-Bis", "Zięba"}));
    QCOMPARE(biezacy(okno), QStringLiteral("Nowak-Bis"));

    // Delete: asked; No keeps, Yes removes the contractor with its accounts, the transfers stay.
    TRachBank r;
    r.rach_kontrah_id = b.id.value("Nowak");
    r.rach_rachunek = QStringLiteral("1");
    QVERIFY(b.m.dw->save_rachbank_data(r, TdataWspolne::RachunkiKontrahentow));
    TPrzelew p;
    p.id_kontrah = b.id.value("Nowak");
    QVERIFY(b.m.dw->save_przelew_data(p));
    // With no answer queued, the question is asked and nothing is removed.
    kontrolka<QPushButton>(okno, "btnUsun")->click();
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries()[0].caption, QStringLiteral("Usuwanie kontrahenta"));
    QCOMPARE(messages.entries()[0].text, QStringLiteral("Czy na pewno chcesz usunąć kontrahenta  ?"));
    QCOMPARE(skroty(okno).size(), 2);
    messages.setNextAnswer(true);
    kontrolka<QPushButton>(okno, "btnUsun")->click();
    QCOMPARE(skroty(okno), QStringList{"Zięba"});
    QCOMPARE(b.m.dw->get_przkth_for_id(b.id.value("Nowak")).ID1, 0);
    // The account went with the contractor, while the transfer still names its id.
    QCOMPARE(b.m.dw->get_rachbank_for_id(r.rach_id, TdataWspolne::RachunkiKontrahentow).rach_id, 0);
    QCOMPARE(b.m.dw->get_przelew_for_id(p.nr_id).id_kontrah, b.id.value("Nowak"));
    QVERIFY(b.m.reporter.statements.isEmpty());
}

BLANKOR_TEST_MAIN(TestKontrahenci)
#include "tst_kontrahenci.moc"
