// The contractor card on a real database: validation, every control to its field and back,
// the audit lines, the account grid keeping exactly one default, the first account of a new
// card saving the card first, the map address and the personal-data print hand-over.
#include "testsupport.h"
#include "modulytestowe.h"

#include "parties/kthprz_detail_frm.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrlQuery>

namespace {

// Looks up a child control of type T by its object name and stops the whole run with qFatal when
// it is missing, so a renamed or retyped control fails at once instead of handing a null pointer
// to the checks.
template <typename T>
T* kontrolka(QWidget& w, const char* name)
{
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Shorthands over kontrolka for the three control kinds these tests touch most; each stops the run
// the same way on an unknown name.
QLineEdit* pole(QWidget& w, const char* name) { return kontrolka<QLineEdit>(w, name); }
QPushButton* przycisk(QWidget& w, const char* name) { return kontrolka<QPushButton>(w, name); }
QTableView* rachunki(QWidget& w) { return kontrolka<QTableView>(w, "gridRachunki"); }

// The account grid as "number*" (default) or "number".
QStringList konta(QWidget& w)
{
    QStringList out;
    QAbstractItemModel* m = rachunki(w)->model();
    // Column 3 holds the account number and the Qt::UserRole of column 1 the default flag, so rows
    // "11" with flag 1 and "22" with flag 0 give {"11*", "22"}.
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 3).data().toString() + (m->index(r, 1).data(Qt::UserRole).toInt() == 1 ? "*" : "");
    return out;
}

// The stored accounts of an owner, the same way.
QStringList kontaWBazie(TdataWspolne& dw, int wlasciciel)
{
    // Ordered by rach_id, so the list follows the order the accounts were stored in and can be
    // compared with a fixed expected list.
    QList<TRachBank> lista;
    dw.get_rachbank_where(lista, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"),
                          TdataWspolne::RachunkiKontrahentow, {wlasciciel});
    QStringList out;
    for (const TRachBank& r : lista)
        out << r.rach_rachunek + (r.rach_domyslny == 1 ? "*" : "");
    return out;
}

// Makes the grid row whose column-3 number equals numer the current one, selecting its column-2
// cell; a number not in the grid fails the test instead of leaving the previous row current.
void ustawKonto(QWidget& w, const QString& numer)
{
    QAbstractItemModel* m = rachunki(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 3).data().toString() == numer) {
            rachunki(w)->setCurrentIndex(m->index(r, 2));
            return;
        }
    QFAIL(qPrintable(numer));
}

// Types an account number into the account window and saves it.
auto konto(const QString& numer)
{
    // Returned as a script for ScriptedDialogRunner: it runs on the next window the card opens,
    // first checking that it is the account window.
    return [numer](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Rachunek"));
        pole(d, "edRachunek")->setText(numer);
        // Short placeholder numbers: "Tak" to the wrong-number question.
        RecordingMessageService tak;
        // This service is created inside the lambda, so its default Tak exists only until the
        // lambda returns and covers just this one save.
        tak.setDefaultAnswer(true);
        przycisk(d, "btnZapisz")->click();
    };
}

// A contractor with every field filled, Polish letters included, so a save and reload shows
// whether each value survives unchanged.
TPrzKth pelnyKontrahent()
{
    TPrzKth k;
    k.skrot = QStringLiteral("Źródło");
    k.nazwa = QStringLiteral("Źródło Sp. z o.o.");
    k.ulica = QStringLiteral("ul. Długa 5");
    k.kod = QStringLiteral("80-831");
    k.Miejscowosc = QStringLiteral("Gdańsk");
    k.nip = QStringLiteral("584-000-11-22");
    k.Regon = QStringLiteral("190000000");
    k.Telefon1 = QStringLiteral("58 1");
    k.Telefon2 = QStringLiteral("58 2");
    k.Telefax = QStringLiteral("58 3");
    k.email = QStringLiteral("biuro@zrodlo.pl");
    k.www = QStringLiteral("zrodlo.pl");
    k.imienazwiskoosoba1 = QStringLiteral("Ewa Łuk");
    k.telefonosoba1 = QStringLiteral("600");
    k.emailosoba1 = QStringLiteral("ewa@zrodlo.pl");
    k.imienazwiskoosoba2 = QStringLiteral("Piotr Żak");
    k.telefonosoba2 = QStringLiteral("601");
    k.emailosoba2 = QStringLiteral("piotr@zrodlo.pl");
    k.notatki = QStringLiteral("linia 1\nlinia 2");
    k.giodo_zgoda_udostepnianie = 1;
    k.giodo_zd_nazwa = QStringLiteral("Targi");
    k.giodo_zd_adres = QStringLiteral("Hala A");
    k.giodo_zd_kod_poczt = QStringLiteral("80-001");
    k.giodo_zd_miejscowosc = QStringLiteral("Sopot");
    // No control for these: passed through, the account texts trimmed.
    k.W_banku1 = QStringLiteral("  PKO ");
    k.Rachunek1 = QStringLiteral(" 12 3456 ");
    k.W_banku2 = QStringLiteral(" ING");
    k.Rachunek2 = QStringLiteral("99 ");
    k.domyslnekonto = 1;
    k.PlatnikVAT = 1;
    k.rabat = Money::fromRaw(125000);
    k.grupa = 4;
    k.znacznik = 6;
    return k;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows its namesake runs
// once per row.
class TestKontrahentKarta : public QObject {
    Q_OBJECT
private slots:
    void walidacja();
    void pokazIZapis();
    void audyt_data();
    void audyt();
    void rachunkiDomyslne();
    void rachunekNaNowejKarcie_data();
    void rachunekNaNowejKarcie();
    void adresMapy();
    void drukujDaneOsobowe();
};

// A short name of only spaces is refused: the card stays open, exactly one warning is shown, and
// nothing with the typed name reaches the database.
void TestKontrahentKarta::walidacja()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    Tkthprz_detail_frm karta(m.ctx);
    karta.set_kthData(TPrzKth());
    karta.show();
    QCOMPARE(karta.windowTitle(), QStringLiteral("Kontrahent -  karta"));
    pole(karta, "edtSkrot")->setText(QStringLiteral("   "));
    pole(karta, "edtNazwa")->setText(QStringLiteral("Bez skrótu"));
    przycisk(karta, "btnZapisz")->click();
    QVERIFY(karta.isVisible());
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries()[0].caption, QStringLiteral("Nie można zapisać - błędne dane :"));
    QCOMPARE(messages.entries()[0].text, QStringLiteral("Pole Skrót musi byc wypelnione"));
    // ID1 0 from the lookup is how this test tells that no row was found, i.e. the refused save
    // wrote nothing.
    QCOMPARE(m.dw->get_przkth_where(QStringLiteral("WHERE nazwa = ?"), {QStringLiteral("Bez skrótu")}).ID1, 0);

    // Field limits.
    QCOMPARE(pole(karta, "edtSkrot")->maxLength(), 100);
    QCOMPARE(pole(karta, "edtNazwa")->maxLength(), 150);
    QCOMPARE(pole(karta, "edtAdres")->maxLength(), 100);
    QCOMPARE(pole(karta, "edtNip")->maxLength(), 19);
    QCOMPARE(pole(karta, "edtZdNazwa")->maxLength(), 50);
}

void TestKontrahentKarta::pokazIZapis()
{
    ModulyTestowe m;
    TPrzKth k = pelnyKontrahent();
    QVERIFY(m.dw->save_przkth_data(k));
    // Read back so later comparisons start from what the database keeps, not from the in-memory
    // record that was saved.
    const TPrzKth zapisany = m.dw->get_przkth_for_id(k.ID1);

    Tkthprz_detail_frm karta(m.ctx);
    karta.set_kthData(zapisany);
    QCOMPARE(pole(karta, "edtAdres")->text(), QStringLiteral("ul. Długa 5"));
    QCOMPARE(pole(karta, "edtKod")->text(), QStringLiteral("80-831"));
    QCOMPARE(pole(karta, "edtMiasto")->text(), QStringLiteral("Gdańsk"));
    QCOMPARE(pole(karta, "edtEmailOsoba2")->text(), QStringLiteral("piotr@zrodlo.pl"));
    QCOMPARE(kontrolka<QPlainTextEdit>(karta, "memNotatki")->toPlainText(), QStringLiteral("linia 1\nlinia 2"));
    QVERIFY(kontrolka<QCheckBox>(karta, "chkZgodaUdostepnianie")->isChecked());
    QVERIFY(!kontrolka<QCheckBox>(karta, "chkZgodaPrzetwarzanie")->isChecked());

    // Saving unchanged gives the same record back (the account texts trimmed).
    przycisk(karta, "btnZapisz")->click();
    QCOMPARE(karta.result(), int(QDialog::Accepted));
    TPrzKth wynik = m.dw->get_przkth_for_id(k.ID1);
    TPrzKth oczekiwany = zapisany;
    oczekiwany.W_banku1 = QStringLiteral("PKO");
    oczekiwany.Rachunek1 = QStringLiteral("12 3456");
    oczekiwany.W_banku2 = QStringLiteral("ING");
    oczekiwany.Rachunek2 = QStringLiteral("99");
    wynik.dataEdycji = oczekiwany.dataEdycji;
    wynik.edytowal = oczekiwany.edytowal;
    const TPrzKth zKarty = karta.get_kthData();
    QCOMPARE(zKarty.ID1, k.ID1);
    // The same checks run over the reloaded row and over the card's own record, so what
    // get_kthData returns must agree with what the card wrote.
    for (const TPrzKth* r : {static_cast<const TPrzKth*>(&wynik), &zKarty}) {
        QCOMPARE(r->skrot, oczekiwany.skrot);
        QCOMPARE(r->kod, oczekiwany.kod);
        QCOMPARE(r->Regon, oczekiwany.Regon);
        QCOMPARE(r->Telefax, oczekiwany.Telefax);
        QCOMPARE(r->imienazwiskoosoba1, oczekiwany.imienazwiskoosoba1);
        QCOMPARE(r->notatki, oczekiwany.notatki);
        QCOMPARE(r->giodo_zgoda_udostepnianie, 1);
        QCOMPARE(r->giodo_zd_kod_poczt, oczekiwany.giodo_zd_kod_poczt);
        QCOMPARE(r->W_banku1, oczekiwany.W_banku1);
        QCOMPARE(r->Rachunek1, oczekiwany.Rachunek1);
        QCOMPARE(r->W_banku2, oczekiwany.W_banku2);
        QCOMPARE(r->Rachunek2, oczekiwany.Rachunek2);
        QCOMPARE(r->domyslnekonto, 1);
        QCOMPARE(r->PlatnikVAT, 1);
        QCOMPARE(r->rabat, oczekiwany.rabat);
        QCOMPARE(r->grupa, 4);
        QCOMPARE(r->znacznik, 6);
    }

    // Typed changes reach the record; an untouched postal code stays empty.
    Tkthprz_detail_frm nowa(m.ctx);
    nowa.set_kthData(TPrzKth());
    pole(nowa, "edtSkrot")->setText(QStringLiteral("Nowy"));
    kontrolka<QCheckBox>(nowa, "chkZgodaPrzetwarzanie")->setChecked(true);
    pole(nowa, "edtTelOsoba2")->setText(QStringLiteral("700"));
    przycisk(nowa, "btnZapisz")->click();
    const TPrzKth nowy = m.dw->get_przkth_for_id(nowa.get_kthData().ID1);
    QCOMPARE(nowy.skrot, QStringLiteral("Nowy"));
    QCOMPARE(nowy.kod, QString());
    QCOMPARE(nowy.giodo_zgoda_przetwarzanie, 1);
    QCOMPARE(nowy.telefonosoba2, QStringLiteral("700"));
    // The reporter collects statements that failed (a refused write adds one in the other tests),
    // so an empty list means every write here succeeded.
    QVERIFY(m.reporter.statements.isEmpty());
}

void TestKontrahentKarta::audyt_data()
{
    QTest::addColumn<QString>("edytowal");
    QTest::addColumn<int>("minutyPozniej");
    QTest::addColumn<bool>("widac");
    QTest::newRow("same user, same minute") << QStringLiteral("Admin") << 0 << false;
    QTest::newRow("same user, later") << QStringLiteral("Admin") << 5 << true;
    QTest::newRow("other user, same minute") << QStringLiteral("Ewa") << 0 << true;
}

void TestKontrahentKarta::audyt()
{
    QFETCH(QString, edytowal);
    QFETCH(int, minutyPozniej);
    QFETCH(bool, widac);
    ModulyTestowe m;
    TPrzKth k;
    k.ID1 = 5;
    k.skrot = QStringLiteral("A");
    k.dodal = QStringLiteral("Admin");
    k.dataDodania = QDateTime(QDate(2017, 5, 31), QTime(14, 7, 9));
    k.edytowal = edytowal;
    // The extra 20 seconds keep the seconds different while the minute stays: 0 minutes gives
    // 14:07:29, the same minute as the add at 14:07:09, and 5 minutes gives 14:12:29.
    k.dataEdycji = k.dataDodania.addSecs(minutyPozniej * 60 + 20);
    Tkthprz_detail_frm karta(m.ctx);
    karta.set_kthData(k);
    QCOMPARE(pole(karta, "edtDodal")->text(), QStringLiteral("Admin"));
    // Shown as yyyy-MM-dd HH:mm, so the seconds are dropped.
    QCOMPARE(pole(karta, "edtDataDodania")->text(), QStringLiteral("2017-05-31 14:07"));
    QVERIFY(pole(karta, "edtDataDodania")->isReadOnly());
    // Both edit fields are expected blank when the row says the edit stamps must be hidden.
    QCOMPARE(pole(karta, "edtEdytowal")->text(), widac ? edytowal : QString());
    QCOMPARE(pole(karta, "edtDataEdycji")->text(), widac ? k.dataEdycji.toString("yyyy-MM-dd HH:mm") : QString());
}

void TestKontrahentKarta::rachunkiDomyslne()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TPrzKth k;
    k.skrot = QStringLiteral("K");
    // Saved before the card opens, so the card has a key and adding an account does not first ask
    // to save the card.
    QVERIFY(m.dw->save_przkth_data(k));
    Tkthprz_detail_frm karta(m.ctx);
    karta.set_kthData(k);

    // The first account becomes the default, the second does not.
    runner.expect(konto(QStringLiteral("11")));
    przycisk(karta, "btnRachDodaj")->click();
    runner.expect(konto(QStringLiteral("22")));
    przycisk(karta, "btnRachDodaj")->click();
    QCOMPARE(konta(karta), (QStringList{"11*", "22"}));
    // After an add, the current grid row is the account just added, so the button below acts on
    // "22".
    QCOMPARE(rachunki(karta)->model()->index(rachunki(karta)->currentIndex().row(), 3).data().toString(),
             QStringLiteral("22"));

    // "Ustaw domyślny" leaves exactly one default.
    przycisk(karta, "btnRachDomyslny")->click();
    // The database and the grid are checked separately, since the grid must be refreshed after the
    // change to show the same thing.
    QCOMPARE(kontaWBazie(*m.dw, k.ID1), (QStringList{"11", "22*"}));
    QCOMPARE(konta(karta), (QStringList{"11", "22*"}));

    // Editing keeps the owner and the default.
    runner.expect([](QDialog& d) {
        QCOMPARE(pole(d, "edRachunek")->text(), QStringLiteral("22"));
        pole(d, "edRachunek")->setText(QStringLiteral("22 00"));
        RecordingMessageService tak;
        tak.setDefaultAnswer(true);
        przycisk(d, "btnZapisz")->click();
    });
    przycisk(karta, "btnRachEdytuj")->click();
    // The new number keeps the owner and the default flag; the other account stays non-default.
    QCOMPARE(kontaWBazie(*m.dw, k.ID1), (QStringList{"11", "22 00*"}));

    // Deleting: No keeps it; deleting the default of two makes the one left the default.
    ustawKonto(karta, QStringLiteral("22 00"));
    // No answer is queued, so the delete question gets No and both accounts are still stored.
    przycisk(karta, "btnRachUsun")->click();
    QCOMPARE(messages.entries().last().caption, QStringLiteral("Usuwanie rachunku"));
    QCOMPARE(messages.entries().last().text, QStringLiteral("Czy na pewno chcesz usunąć rachunek  ?"));
    QCOMPARE(kontaWBazie(*m.dw, k.ID1).size(), 2);
    // Only the second click gets a Yes; deleting the default "22 00" leaves "11", which becomes
    // the default.
    messages.setNextAnswer(true);
    przycisk(karta, "btnRachUsun")->click();
    QCOMPARE(kontaWBazie(*m.dw, k.ID1), QStringList{"11*"});
    QCOMPARE(konta(karta), QStringList{"11*"});
    QVERIFY(m.reporter.statements.isEmpty());
}

void TestKontrahentKarta::rachunekNaNowejKarcie_data()
{
    // tak answers the save-the-card question; zapisana says whether the card ends up stored with
    // an account.
    QTest::addColumn<bool>("tak");
    QTest::addColumn<QString>("skrot");
    QTest::addColumn<bool>("zapisana");
    QTest::newRow("No: nothing") << false << QStringLiteral("Nowy") << false;
    QTest::newRow("Yes without a short name") << true << QStringLiteral("  ") << false;
    QTest::newRow("Yes: saved, then the account") << true << QStringLiteral("Nowy") << true;
}

void TestKontrahentKarta::rachunekNaNowejKarcie()
{
    QFETCH(bool, tak);
    QFETCH(QString, skrot);
    QFETCH(bool, zapisana);
    ModulyTestowe m;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    Tkthprz_detail_frm karta(m.ctx);
    TPrzKth k;
    // A group set before the card opens, checked after the implicit save to show that card fields
    // are written too.
    k.grupa = 3;
    karta.set_kthData(k);
    karta.show();
    pole(karta, "edtSkrot")->setText(skrot);
    pole(karta, "edtNazwa")->setText(QStringLiteral("Nowa firma"));
    // The accounts tab is made current, so the case with no short name can show the card returning
    // to the first tab.
    kontrolka<QTabWidget>(karta, "PageControl1")->setCurrentIndex(1);
    if (tak)
        messages.setNextAnswer(true);
    // The account window is scripted only for the row that saves; in the others runner.opened()
    // must stay empty.
    if (zapisana)
        runner.expect(konto(QStringLiteral("33")));
    przycisk(karta, "btnRachDodaj")->click();

    // The save-the-card question is always the first message, whatever the answer.
    QCOMPARE(messages.entries().first().caption, QStringLiteral("Zapisywanie kartoteki"));
    QCOMPARE(messages.entries().first().text,
             QStringLiteral("Przed dodaniem konta muszę zapisać kartotekę kontrahenta - zapisać ?"));
    const int id = karta.get_kthData().ID1;
    if (!zapisana) {
        QCOMPARE(id, 0);
        QCOMPARE(runner.opened(), QStringList());
        QCOMPARE(m.dw->get_przkth_where(QStringLiteral("WHERE nazwa = ?"), {QStringLiteral("Nowa firma")}).ID1, 0);
        // Yes with a blank short name brings a second message and sends the user back to the first
        // tab, where the short name is typed.
        if (tak) {
            QCOMPARE(messages.lastText(), QStringLiteral("Przynajmniej pole Skrót musi zostać wypełnione"));
            QCOMPARE(kontrolka<QTabWidget>(karta, "PageControl1")->currentIndex(), 0);
        }
        return;
    }
    // The account carries the card's new key and is its default; the card shows the stored record.
    QVERIFY(id != 0);
    const TPrzKth zapisany = m.dw->get_przkth_for_id(id);
    QCOMPARE(zapisany.nazwa, QStringLiteral("Nowa firma"));
    QCOMPARE(zapisany.grupa, 3);
    QCOMPARE(kontaWBazie(*m.dw, id), QStringList{"33*"});
    QCOMPARE(konta(karta), QStringList{"33*"});
    // The add date appears only after the card shows the stored record, so a filled field means
    // the card reloaded it.
    QVERIFY(!pole(karta, "edtDataDodania")->text().isEmpty());
    // Saving the card now updates the same row.
    przycisk(karta, "btnZapisz")->click();
    QCOMPARE(karta.get_kthData().ID1, id);
    QList<TPrzKth> wszyscy;
    // An empty condition counts every contractor; exactly one shows the second save updated the
    // row instead of inserting another.
    QCOMPARE(m.dw->get_przkth_where(wszyscy, QString()), 1);
}

void TestKontrahentKarta::adresMapy()
{
    const QUrl url = Tkthprz_detail_frm::adres_mapy(QStringLiteral("ul. Długa 5/7 & Co"), QStringLiteral("80-831"),
                                                    QStringLiteral("Gdańsk"));
    // adres_mapy is static, so the URL is checked without a card or a database.
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    // One q parameter; the parts joined by "+" and each encoded, so "&" and "+" in them stay text.
    const QString zapytanie = QString::fromLatin1(url.toEncoded());
    QVERIFY2(zapytanie.endsWith(QStringLiteral("?q=ul.%20D%C5%82uga%205%2F7%20%26%20Co+80-831+Gda%C5%84sk")),
             qPrintable(zapytanie));
    // A single query item shows that the "&" inside the street did not split the query in two.
    QCOMPARE(QUrlQuery(url).queryItems().size(), 1);

    ModulyTestowe m;
    RecordingMessageService messages;
    Tkthprz_detail_frm karta(m.ctx);
    // Only the presence of the map button is checked; clicking it is not.
    QVERIFY(karta.findChild<QPushButton*>(QStringLiteral("btnMapa")));
    // "Ustaw domyślny" on a card without a key.
    przycisk(karta, "btnRachDomyslny")->click();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Zapisz bieżącą firmę")});
}

void TestKontrahentKarta::drukujDaneOsobowe()
{
    ModulyTestowe m;
    QList<TPrzKth> wydrukowane;
    // The print hook is replaced by a lambda that keeps a copy of the list it is given, so the
    // test sees what would be printed.
    m.ctx.okna.drukuj_dane_osobowe = [&](QWidget*, const QList<TPrzKth>& lista) { wydrukowane = lista; };
    TPrzKth k = pelnyKontrahent();
    QVERIFY(m.dw->save_przkth_data(k));
    Tkthprz_detail_frm karta(m.ctx);
    karta.set_kthData(m.dw->get_przkth_for_id(k.ID1));
    // Typed but not saved: the printed record must carry the value currently in the control.
    pole(karta, "edtZdNazwa")->setText(QStringLiteral("Ankieta"));
    przycisk(karta, "btnDrukuj")->click();
    QCOMPARE(wydrukowane.size(), 1);
    QCOMPARE(wydrukowane[0].giodo_zd_nazwa, QStringLiteral("Ankieta"));
    QCOMPARE(wydrukowane[0].nazwa, k.nazwa);
    // Printed, not saved.
    QCOMPARE(m.dw->get_przkth_for_id(k.ID1).giodo_zd_nazwa, QStringLiteral("Targi"));
}

BLANKOR_TEST_MAIN(TestKontrahentKarta)
#include "tst_kontrahent_karta.moc"
