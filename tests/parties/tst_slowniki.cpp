// The dictionaries through their real windows on a real database: validation of the entry
// windows, positioning after add, edit and delete, the prefix filter, "Użyj" on an empty or
// filtered list, the default currency switch, the keys each list binds, and the marker
// descriptions edited in place and written back.
#include "testsupport.h"
#include "modulytestowe.h"

#include "parties/opisznacznikow.h"
#include "parties/slownik_symboli.h"
#include "parties/slownik_tytulem.h"
#include "parties/slownik_walut.h"
#include "parties/slowniki.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

namespace {

// Indexes kNazwyKart and kPierwszePole and picks the list window in otworz, so the order of the
// three must match those tables.
enum Slownik { Tytuly, Waluty, Symbole };

// Same lookup as elsewhere, but taking a QString so names from test data columns can be passed as
// they are.
template <class T>
T* kontrolka(QWidget& w, const QString& name)
{
    auto* c = w.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// All dictionary lists and the marker window name their grid DBGrid1.
QTableView* grid(QWidget& w)
{
    return kontrolka<QTableView>(w, QStringLiteral("DBGrid1"));
}

// The texts of the first data column, as the grid shows them.
QStringList wiersze(QWidget& w)
{
    QStringList out;
    QAbstractItemModel* model = grid(w)->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 1).data().toString();
    return out;
}

// Column-1 text of the current row, or an empty string when the grid has no current index, e.g. on
// an empty list.
QString biezacy(QWidget& w)
{
    const QModelIndex i = grid(w)->currentIndex();
    return i.isValid() ? grid(w)->model()->index(i.row(), 1).data().toString() : QString();
}

// Fails the test when the text is not in the grid, for instance when a filter hides it.
void ustawWiersz(QWidget& w, const QString& tekst)
{
    const int r = int(wiersze(w).indexOf(tekst));
    QVERIFY2(r >= 0, qPrintable(tekst));
    grid(w)->setCurrentIndex(grid(w)->model()->index(r, 1));
}

// Any value other than Tytuly and Waluty opens the symbols list.
std::unique_ptr<SlownikMaster> otworz(int slownik, AppContext& ctx)
{
    switch (slownik) {
    case Tytuly: return std::make_unique<TfrmSlownikTytulemMaster>(ctx);
    case Waluty: return std::make_unique<Twaluta_master_frm>(ctx);
    default: return std::make_unique<TSymbol_form_us_master_frm>(ctx);
    }
}

// Object names the runner reports for each dictionary's entry window, in enum order.
const char* const kNazwyKart[3] = {"frmSlownikTytulemDetail", "waluta_detail_frm", "Symbol_form_us_detail_frm"};
const char* const kPierwszePole[3] = {"edtTytulem", "edtWaluta", "edtSymbol"};

void dodajTytul(TdataWspolne& dw, const QString& t, const QString& cd = {})
{
    TSlowTyt s;
    s.slow_tytulem = t;
    s.slow_tytulemcd = cd;
    QVERIFY(dw.save_slowtyt_data(s));
}

void dodajWalute(TdataWspolne& dw, const QString& symbol)
{
    TWaluta w;
    w.symbol = symbol;
    QVERIFY(dw.save_waluta_data(w));
}

// Symbols of every currency flagged as default; the tests expect at most one.
QStringList domyslne(TdataWspolne& dw)
{
    QList<TWaluta> lista;
    dw.get_waluty_list(lista);
    QStringList out;
    for (const TWaluta& w : lista)
        if (w.domyslna == 1)
            out << w.symbol;
    return out;
}

} // namespace

class TestSlowniki : public QObject {
    Q_OBJECT
private slots:
    // An empty komunikat means the entry is saved exactly as typed, blanks and apostrophes
    // included.
    void walidacja_wpisu_data()
    {
        QTest::addColumn<int>("slownik");
        QTest::addColumn<QString>("pierwsze");
        QTest::addColumn<QString>("drugie");
        QTest::addColumn<QString>("komunikat"); // empty: saved as typed
        QTest::newRow("title blank, continuation typed") << int(Tytuly) << "" << "za maj" << "Wypełnij przynajmnien Tytułem";
        QTest::newRow("title of blanks") << int(Tytuly) << "   " << "" << "Wypełnij przynajmnien Tytułem";
        QTest::newRow("title kept with its blanks") << int(Tytuly) << " Czynsz 'lokal' " << "za maj" << "";
        QTest::newRow("currency blank") << int(Waluty) << " " << "" << "Nazwa waluty nie może być pusta";
        QTest::newRow("currency with a leading blank") << int(Waluty) << " EUR" << "" << "";
        QTest::newRow("symbol blank") << int(Symbole) << "" << "" << "Symbol formularza nie może być pusty";
        QTest::newRow("symbol") << int(Symbole) << "PIT-4R" << "" << "";
    }
    void walidacja_wpisu()
    {
        QFETCH(int, slownik);
        QFETCH(QString, pierwsze);
        QFETCH(QString, drugie);
        QFETCH(QString, komunikat);
        ModulyTestowe m;
        RecordingMessageService msg;
        ScriptedDialogRunner runner;
        auto lista = otworz(slownik, m.ctx);
        bool zostalo = false;
        // Records whether the entry window is still visible after Zapisz: a refused entry keeps it
        // open.
        runner.expect([&](QDialog& d) {
            kontrolka<QLineEdit>(d, kPierwszePole[slownik])->setText(pierwsze);
            if (slownik == Tytuly)
                kontrolka<QLineEdit>(d, "edtTytulemCd")->setText(drugie);
            kontrolka<QPushButton>(d, "btnZapisz")->click();
            zostalo = d.isVisible();
        });
        kontrolka<QPushButton>(*lista, "btnDodaj")->click();
        QCOMPARE(runner.opened(), QStringList{kNazwyKart[slownik]});
        QCOMPARE(zostalo, !komunikat.isEmpty());
        if (!komunikat.isEmpty()) {
            QCOMPARE(msg.entries().size(), 1);
            QCOMPARE(msg.entries().first().kind, MessageKind::Warning);
            QCOMPARE(msg.entries().first().caption, QStringLiteral("Nie można zapisać - błędne dane :"));
            QCOMPARE(msg.lastText(), komunikat);
            // Nothing was stored, so the list that was empty stays empty.
            QCOMPARE(grid(*lista)->model()->rowCount(), 0);
            return;
        }
        QVERIFY(msg.entries().isEmpty());
        // After a successful add the new entry is the list's current row, and its key is read back
        // from the database.
        QCOMPARE(biezacy(*lista), pierwsze);
        const int klucz = lista->biezacy_klucz();
        QVERIFY(klucz > 0);
        switch (slownik) {
        case Tytuly: {
            const TSlowTyt t = m.dw->get_slowtyt_for_id(klucz);
            QCOMPARE(t.slow_tytulem, pierwsze);
            QCOMPARE(t.slow_tytulemcd, drugie);
            break;
        }
        case Waluty:
            QCOMPARE(m.dw->get_waluta_for_id(klucz).symbol, pierwsze);
            QCOMPARE(m.dw->get_waluta_for_id(klucz).domyslna, 0); // never the default by itself
            break;
        default: QCOMPARE(m.dw->get_symbol_for_id(klucz).symbol, pierwsze);
        }
    }

    void dodaj_edytuj_usun()
    {
        ModulyTestowe m;
        for (const char* t : {"Alfa", "Beta", "Gamma"})
            dodajTytul(*m.dw, t);
        RecordingMessageService msg;
        ScriptedDialogRunner runner;
        TfrmSlownikTytulemMaster lista(m.ctx);
        QCOMPARE(lista.windowTitle(), QStringLiteral("Słownik tytułów wpłaty"));
        // The list opens sorted, with its first row current.
        QCOMPARE(biezacy(lista), QStringLiteral("Alfa"));

        runner.expect([](QDialog& d) {
            kontrolka<QLineEdit>(d, "edtTytulem")->setText("Delta");
            kontrolka<QPushButton>(d, "btnZapisz")->click();
        });
        kontrolka<QPushButton>(lista, "btnDodaj")->click();
        // Delta sorts between Beta and Gamma and becomes current.
        QCOMPARE(wiersze(lista), QStringList({"Alfa", "Beta", "Delta", "Gamma"}));
        QCOMPARE(biezacy(lista), QStringLiteral("Delta"));

        // The edited entry is shown in the card and the list follows it to its new place.
        ustawWiersz(lista, "Beta");
        QString pokazany;
        runner.expect([&](QDialog& d) {
            pokazany = kontrolka<QLineEdit>(d, "edtTytulem")->text();
            kontrolka<QLineEdit>(d, "edtTytulem")->setText("Zeta");
            kontrolka<QPushButton>(d, "btnZapisz")->click();
        });
        kontrolka<QPushButton>(lista, "btnEdytuj")->click();
        QCOMPARE(pokazany, QStringLiteral("Beta"));
        // The edited title sorts last, and the list stays on it.
        QCOMPARE(biezacy(lista), QStringLiteral("Zeta"));

        ustawWiersz(lista, "Gamma");
        // No keeps Gamma; the second click below gets Yes and removes it.
        msg.setNextAnswer(false);
        kontrolka<QPushButton>(lista, "btnUsun")->click();
        QCOMPARE(msg.entries().size(), 1);
        QCOMPARE(msg.entries().first().caption, QStringLiteral("Usuwanie kartoteki"));
        QCOMPARE(msg.lastText(), QStringLiteral("Czy na pewno chcesz usunąć kartotekę ?"));
        QCOMPARE(wiersze(lista).size(), 4);
        msg.setNextAnswer(true);
        kontrolka<QPushButton>(lista, "btnUsun")->click();
        QCOMPARE(wiersze(lista), QStringList({"Alfa", "Delta", "Zeta"}));
        // After the delete the list is {Alfa, Delta, Zeta} and the first row is current.
        QCOMPARE(biezacy(lista), QStringLiteral("Alfa"));
    }

    void filtr_data()
    {
        QTest::addColumn<QString>("filtr");
        QTest::addColumn<QStringList>("widoczne");
        const QStringList wszystkie = {"100% zaliczki", "Abonament", "czesne", "Czynsz", "O'Brien zwrot"};
        // The filter is a trimmed prefix matched in any case; "%" and "'" are plain characters, so
        // "%" matches no title and a word inside a title is not matched.
        QTest::newRow("empty") << "" << wszystkie;
        QTest::newRow("only blanks") << "   " << wszystkie;
        QTest::newRow("prefix, any case") << "CZ" << QStringList({"czesne", "Czynsz"});
        QTest::newRow("blanks around") << " czy " << QStringList({"Czynsz"});
        QTest::newRow("apostrophe") << "O'" << QStringList({"O'Brien zwrot"});
        QTest::newRow("percent is a character") << "%" << QStringList();
        QTest::newRow("percent after digits") << "100%" << QStringList({"100% zaliczki"});
        QTest::newRow("inside, not a prefix") << "zwrot" << QStringList();
    }
    void filtr()
    {
        QFETCH(QString, filtr);
        QFETCH(QStringList, widoczne);
        ModulyTestowe m;
        // Inserted out of order, so the expected lists also check the case-insensitive sort, with
        // czesne before Czynsz.
        for (const char* t : {"Czynsz", "czesne", "O'Brien zwrot", "Abonament", "100% zaliczki"})
            dodajTytul(*m.dw, QString::fromUtf8(t));
        TfrmSlownikTytulemMaster lista(m.ctx);
        kontrolka<QLineEdit>(lista, "edtFiltr")->setText(filtr);
        QCOMPARE(wiersze(lista), widoczne);
    }

    void uzyj_data()
    {
        QTest::addColumn<bool>("zTytulami");
        QTest::addColumn<QString>("filtr");
        QTest::addColumn<QString>("przycisk");
        // An empty wynik means a record with no key and an empty title; "(anulowano)" means the
        // list was left with Wyjdź.
        QTest::addColumn<QString>("wynik"); // "(anulowano)": nullopt
        QTest::newRow("empty dictionary") << false << "" << "btnUzyj" << "";
        QTest::newRow("fully filtered") << true << "zzz" << "btnUzyj" << "";
        QTest::newRow("chosen row") << true << "Be" << "btnUzyj" << "Beta|dalej";
        QTest::newRow("Wyjdź") << true << "" << "btnWyjdz" << "(anulowano)";
    }
    void uzyj()
    {
        QFETCH(bool, zTytulami);
        QFETCH(QString, filtr);
        QFETCH(QString, przycisk);
        QFETCH(QString, wynik);
        ModulyTestowe m;
        if (zTytulami) {
            dodajTytul(*m.dw, "Alfa", "raz");
            dodajTytul(*m.dw, "Beta", "dalej");
        }
        ScriptedDialogRunner runner;
        runner.expect([&](QDialog& d) {
            kontrolka<QLineEdit>(d, "edtFiltr")->setText(filtr);
            kontrolka<QPushButton>(d, przycisk)->click();
        });
        // wybierz_tytul opens the titles list in its own window and returns its choice.
        const std::optional<TSlowTyt> t = wybierz_tytul(m.ctx, nullptr);
        QCOMPARE(runner.opened(), QStringList{"frmSlownikTytulemMaster"});
        if (wynik == "(anulowano)") {
            QVERIFY(!t);
            return;
        }
        QVERIFY(t);
        // The continuation is added only for a keyed record, so "Beta" with key and "dalej" gives
        // "Beta|dalej" and an unkeyed empty record gives "".
        QCOMPARE(t->slow_tytulem + (t->slow_id ? "|" + t->slow_tytulemcd : QString()), wynik);
    }

    void waluta_domyslna()
    {
        ModulyTestowe m;
        for (const char* s : {"PLN", "EUR", "USD"})
            dodajWalute(*m.dw, s);
        RecordingMessageService msg;
        Twaluta_master_frm lista(m.ctx);
        QCOMPARE(lista.windowTitle(), QStringLiteral("Waluty"));
        // Inserted as PLN, EUR, USD; the list shows them sorted.
        QCOMPARE(wiersze(lista), QStringList({"EUR", "PLN", "USD"}));
        QVERIFY(domyslne(*m.dw).isEmpty());

        for (const char* s : {"USD", "PLN"}) {
            ustawWiersz(lista, s);
            kontrolka<QPushButton>(lista, "btnDomyslna")->click();
            // Each press leaves exactly one default: after USD and then PLN, only PLN is flagged,
            // and the list stays on the chosen row.
            QCOMPARE(domyslne(*m.dw), QStringList{s});
            QCOMPARE(biezacy(lista), QString::fromLatin1(s));
        }

        // Deleting the default currency leaves none.
        msg.setNextAnswer(true);
        // PLN is still the current row from the loop, so the default currency is the one deleted.
        kontrolka<QPushButton>(lista, "btnUsun")->click();
        QCOMPARE(wiersze(lista), QStringList({"EUR", "USD"}));
        QVERIFY(domyslne(*m.dw).isEmpty());
    }

    // With no rows, edit, delete and set-default do nothing: no window, no question, no default.
    void pusta_lista_nic_nie_robi()
    {
        ModulyTestowe m;
        RecordingMessageService msg;
        ScriptedDialogRunner runner;
        Twaluta_master_frm lista(m.ctx);
        for (const char* b : {"btnEdytuj", "btnUsun", "btnDomyslna"})
            kontrolka<QPushButton>(lista, b)->click();
        QVERIFY(runner.opened().isEmpty());
        QVERIFY(msg.entries().isEmpty());
        QVERIFY(domyslne(*m.dw).isEmpty());
    }

    void klawisze_data()
    {
        QTest::addColumn<int>("slownik");
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<int>("modyfikatory");
        QTest::addColumn<QString>("skutek");
        // skutek "nic" means nothing happens, "dodaj" and "edytuj" open the entry window, "uzyj"
        // accepts the list and "wyjdz" rejects it; Ctrl+Enter uses a title but edits a currency or
        // a symbol.
        const int ctrl = int(Qt::ControlModifier), bez = int(Qt::NoModifier);
        QTest::newRow("titles: F4 alone") << int(Tytuly) << int(Qt::Key_F4) << bez << "nic";
        QTest::newRow("titles: Ctrl+F4") << int(Tytuly) << int(Qt::Key_F4) << ctrl << "edytuj";
        QTest::newRow("titles: Ctrl+Insert") << int(Tytuly) << int(Qt::Key_Insert) << ctrl << "dodaj";
        QTest::newRow("titles: Ctrl+Enter") << int(Tytuly) << int(Qt::Key_Return) << ctrl << "uzyj";
        QTest::newRow("titles: Esc") << int(Tytuly) << int(Qt::Key_Escape) << bez << "wyjdz";
        QTest::newRow("titles: Ctrl+Delete") << int(Tytuly) << int(Qt::Key_Delete) << ctrl << "nic";
        QTest::newRow("currencies: Ctrl+Insert") << int(Waluty) << int(Qt::Key_Insert) << ctrl << "dodaj";
        QTest::newRow("currencies: Ctrl+Enter") << int(Waluty) << int(Qt::Key_Return) << ctrl << "edytuj";
        QTest::newRow("currencies: Ctrl+F4") << int(Waluty) << int(Qt::Key_F4) << ctrl << "nic";
        QTest::newRow("symbols: Ctrl+Enter") << int(Symbole) << int(Qt::Key_Return) << ctrl << "edytuj";
        QTest::newRow("symbols: Esc") << int(Symbole) << int(Qt::Key_Escape) << bez << "wyjdz";
    }
    void klawisze()
    {
        QFETCH(int, slownik);
        QFETCH(int, klawisz);
        QFETCH(int, modyfikatory);
        QFETCH(QString, skutek);
        ModulyTestowe m;
        // One entry "A1" in each dictionary gives the edit key a current row to open.
        dodajTytul(*m.dw, "A1");
        dodajWalute(*m.dw, "A1");
        TSymbolFormularzaUs s;
        s.symbol = "A1";
        QVERIFY(m.dw->save_symbol_data(s));
        RecordingMessageService msg;
        ScriptedDialogRunner runner;
        QString wKarcie = "(nie otwarto)";
        // "(nie otwarto)" stays when no entry window opens; otherwise it holds the first field's
        // text, empty for a new entry.
        runner.expect([&](QDialog& d) { wKarcie = kontrolka<QLineEdit>(d, kPierwszePole[slownik])->text(); });

        auto lista = otworz(slownik, m.ctx);
        lista->show();
        lista->activateWindow();
        // Waits until the list is the active window so the key click really reaches the grid.
        QVERIFY(QTest::qWaitForWindowActive(lista.get()));
        grid(*lista)->setFocus();
        QTest::keyClick(grid(*lista), Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));

        const QString otwarta = runner.opened().isEmpty() ? QString() : runner.opened().first();
        if (skutek == "dodaj" || skutek == "edytuj") {
            QCOMPARE(otwarta, QString::fromLatin1(kNazwyKart[slownik]));
            QCOMPARE(wKarcie, skutek == "dodaj" ? QString() : QStringLiteral("A1"));
        } else {
            QVERIFY(runner.opened().isEmpty());
            // The list is still visible only when the key did nothing; otherwise it closed with
            // Accepted for "uzyj" and Rejected for "wyjdz".
            QCOMPARE(lista->isVisible(), skutek == "nic");
            if (skutek != "nic")
                QCOMPARE(lista->result(), int(skutek == "uzyj" ? QDialog::Accepted : QDialog::Rejected));
        }
        QVERIFY(msg.entries().isEmpty());
    }

    void dwuklik_w_tytulach_uzywa()
    {
        ModulyTestowe m;
        dodajTytul(*m.dw, "Alfa", "raz");
        TfrmSlownikTytulemMaster lista(m.ctx);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QTableView* g = grid(lista);
        const QRect r = g->visualRect(g->model()->index(0, 1));
        // A single click first makes the row current; the double click then uses it and accepts
        // the list.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(lista.result(), int(QDialog::Accepted));
        QCOMPARE(lista.get_sel_slowtyt().slow_tytulemcd, QStringLiteral("raz"));
    }

    void znaczniki_kategorii()
    {
        ModulyTestowe m;
        // Marker 1 of the contractors goes to the end of the table; the window orders by number.
        QVERIFY(m.ds->execSQL("DELETE FROM opis_znacznikow WHERE kategoria_znacznika = 0 AND nr_znacznika = 1"));
        QVERIFY(m.ds->execSQL("INSERT INTO opis_znacznikow (kategoria_znacznika, nr_znacznika, opis_znacznika) "
                              "VALUES (0, 1, 'Stały klient')"));
        QVERIFY(m.ds->execSQL("UPDATE opis_znacznikow SET opis_znacznika = 'Pilne' "
                              "WHERE kategoria_znacznika = 1 AND nr_znacznika = 5"));
        // Each category lists 20 markers described "Znacznik n" unless changed: marker 1 of
        // category 0 and marker 5 (row 4) of category 1 were changed above.
        for (int kategoria : {0, 1}) {
            TfrmOpisZnacznikow okno(m.ctx);
            okno.set_rodzaj_slownika(kategoria);
            QCOMPARE(okno.windowTitle(), QStringLiteral("Znaczniki"));
            QStringList oczekiwane;
            for (int nr = 1; nr <= 20; ++nr)
                oczekiwane << QStringLiteral("Znacznik %1").arg(nr);
            oczekiwane[kategoria == 0 ? 0 : 4] = kategoria == 0 ? "Stały klient" : "Pilne";
            QStringList opisy;
            QAbstractItemModel* model = grid(okno)->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                opisy << model->index(r, 1).data().toString();
                // Column 0 holds the marker number and may not be edited in place.
                QVERIFY(!(model->flags(model->index(r, 0)) & Qt::ItemIsEditable));
            }
            QCOMPARE(opisy, oczekiwane);
        }
    }

    void znaczniki_edycja_w_miejscu()
    {
        ModulyTestowe m;
        ScriptedDialogRunner runner;
        const QString nowy = QStringLiteral("Do zapłaty 'dziś'");
        runner.expect([&](QDialog& d) {
            QTableView* g = grid(d);
            // Row 3 typed and confirmed with Enter.
            g->setCurrentIndex(g->model()->index(2, 1));
            g->edit(g->currentIndex());
            auto* edytor = g->viewport()->findChild<QLineEdit*>();
            QVERIFY(edytor);
            edytor->setText(nowy);
            QTest::keyClick(edytor, Qt::Key_Return); // the view commits it from the event loop
            // QTRY_COMPARE keeps processing events until the committed text is stored, because the
            // commit happens from the event loop.
            QTRY_COMPARE(m.ds->get_opisy_znacznikow(1).at(2).opis_znacznika, nowy);
            // Row 4 still being typed when "Zamknij" is pressed.
            g->setCurrentIndex(g->model()->index(3, 1));
            g->edit(g->currentIndex());
            auto* drugi = g->viewport()->findChild<QLineEdit*>();
            QVERIFY(drugi);
            drugi->setText("W toku");
            // Zamknij must also write the text still in an open editor, which the checks after the
            // window closes confirm.
            kontrolka<QPushButton>(d, "btnZamknij")->click();
        });
        // Closing with Zamknij makes opisy_znacznikow return true; closing through the frame below
        // makes it return false.
        QVERIFY(opisy_znacznikow(m.ctx, nullptr, 1));
        QCOMPARE(runner.opened(), QStringList{"frmOpisZnacznikow"});
        const QList<OpisZnacznika> przelewy = m.ds->get_opisy_znacznikow(1);
        QCOMPARE(przelewy.at(2).opis_znacznika, nowy);
        QCOMPARE(przelewy.at(3).opis_znacznika, QStringLiteral("W toku"));
        QCOMPARE(przelewy.at(3).nr_znacznika, 4);
        QCOMPARE(przelewy.size(), 20);
        // The other category is untouched.
        QCOMPARE(m.ds->get_opisy_znacznikow(0).at(2).opis_znacznika, QStringLiteral("Znacznik 3"));

        // Closed by the frame: Cancel.
        runner.expect([](QDialog& d) { d.reject(); });
        QVERIFY(!opisy_znacznikow(m.ctx, nullptr, 0));
    }

    void znacznik_niezapisany_wraca()
    {
        ModulyTestowe m;
        TfrmOpisZnacznikow okno(m.ctx);
        okno.set_rodzaj_slownika(1);
        // With the table renamed, writing a description fails; the reporter is cleared so only
        // that one failed statement is counted.
        QVERIFY(m.ds->execSQL("ALTER TABLE opis_znacznikow RENAME TO opis_gdzie_indziej"));
        m.reporter.clear();
        QAbstractItemModel* model = grid(okno)->model();
        QVERIFY(model->setData(model->index(0, 1), "Nowy"));
        QCOMPARE(m.reporter.statements.size(), 1);
        // The grid shows what the table holds, not what failed to be written.
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Znacznik 1"));
    }
};

BLANKOR_TEST_MAIN(TestSlowniki)
#include "tst_slowniki.moc"
