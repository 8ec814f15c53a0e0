// The tax transfer window on a fresh database: the proposed period, the period type and
// identifier type switches, a save shown back field by field, the pickers (fake windows of
// other subsystems), the micro-account button and a failed save that keeps the window open.
#include "testsupport.h"

#include "kontrolki.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "store/connection.h"
#include "store/datawspolne.h"
#include "transfers/formularz_podatki_frm.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

// Finds a combo box by its object name through pole, so the tests below can read or set its
// entries.
QComboBox* lista(QWidget& okno, const char* name)
{
    return pole<QComboBox>(okno, name);
}

// Collects each entry's text in list order, so a test can compare a combo box's whole contents, or
// a prefix of them through mid, against a QStringList.
QStringList pozycje(QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Each test builds its own Baza, so every row starts from a fresh database; cn and dw come from
// ModulyTestowe and serve here for raw SQL and for the store's saves.
struct Baza : ModulyTestowe {
    // Runs a statement on the main connection and reports only whether it succeeded;
    // nieudany_zapis uses it to rename the kartoteka table away and back.
    bool sql(const QString& statement)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(statement);
    }
    // A party with its default bank account; an own company also with its identifiers.
    TPrzKth strona(const QString& nazwa, const QString& rachunek, int zestaw, bool domyslna = false)
    {
        // The identifiers are derived from the name, so a test can expect e.g. "Domyslna-nip" or
        // "Inna-regon" without keeping them anywhere else.
        TPrzKth k;
        k.nazwa = nazwa;
        k.ulica = nazwa + QStringLiteral(" 1");
        k.kod = QStringLiteral("00-950");
        k.Miejscowosc = QStringLiteral("Radom");
        k.nip = nazwa + QStringLiteral("-nip");
        k.Regon = nazwa + QStringLiteral("-regon");
        k.pesel = nazwa + QStringLiteral("-pesel");
        k.domyslnaFirma = domyslna ? 1 : 0;
        // zestaw picks the table: RachunkiFirm saves an own company, any other value a contractor;
        // the account below is saved under the same zestaw and points at k.ID1, which the save has
        // to fill.
        const bool ok = zestaw == TdataWspolne::RachunkiFirm ? dw->save_my_data(k) : dw->save_przkth_data(k);
        // qFatal aborts the whole run rather than failing one row, since every later check depends
        // on this setup.
        if (!ok)
            qFatal("party not saved");
        TRachBank r;
        r.rach_kontrah_id = k.ID1;
        r.rach_rachunek = rachunek;
        // Marked default so that choosing the party fills this account, as wybor_z_list expects
        // "33 3333" and "Nowak konto".
        r.rach_domyslny = 1;
        if (!dw->save_rachbank_data(r, zestaw))
            qFatal("account not saved");
        return k;
    }
    TPrzKth firma(const QString& nazwa, bool domyslna = false)
    {
        // The account number is the name plus " konto", e.g. "Nowak konto".
        return strona(nazwa, nazwa + QStringLiteral(" konto"), TdataWspolne::RachunkiFirm, domyslna);
    }
};

} // namespace

class TestFormularzPodatki : public QObject {
    Q_OBJECT
private slots:
    void proponowany_okres_data();
    void proponowany_okres();
    void typ_okresu_data();
    void typ_okresu();
    void identyfikator_data();
    void identyfikator();
    void zapis_i_odczyt_data();
    void zapis_i_odczyt();
    void wybor_z_list();
    void mikrorachunek_data();
    void mikrorachunek();
    void nieudany_zapis_data();
    void nieudany_zapis();
};

// Rows of today's date, the proposed year and month and the last entry of the year list. In these
// rows the list starts at "05" and ends at the later of "30" and today's year plus five: 2017
// gives "30", 2031 gives "36", 2040 gives "45".
void TestFormularzPodatki::proponowany_okres_data()
{
    QTest::addColumn<QDate>("dzis");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("nr");
    QTest::addColumn<QString>("ostatniRok");
    // In January the month before lies in the previous year, so 15 January 2017 proposes "16" and
    // "12".
    QTest::newRow("January: December of the year before") << QDate(2017, 1, 15) << "16" << "12" << "30";
    QTest::newRow("March") << QDate(2017, 3, 1) << "17" << "02" << "30";
    QTest::newRow("2031: the list reaches five years ahead") << QDate(2031, 1, 2) << "30" << "12" << "36";
    QTest::newRow("2040") << QDate(2040, 7, 31) << "40" << "06" << "45";
    // 10 January 2005 points at 2004, which the list does not hold, so its first entry "05" is
    // shown while the month is still "12".
    QTest::newRow("year before the list: first item") << QDate(2005, 1, 10) << "05" << "12" << "30";
}

void TestFormularzPodatki::proponowany_okres()
{
    QFETCH(QDate, dzis);
    QFETCH(QString, rok);
    QFETCH(QString, nr);
    QFETCH(QString, ostatniRok);
    Baza b;
    Tformularz_podatki_frm okno(b.ctx);
    // The date is passed in before show, so the proposal does not depend on the real clock.
    okno.proponuj_okres(dzis);
    okno.show();
    QComboBox* lata = lista(okno, "rok_okres_edt");
    QCOMPARE(lata->currentText(), rok);
    QCOMPARE(lata->itemText(0), QStringLiteral("05"));
    QCOMPARE(lata->itemText(lata->count() - 1), ostatniRok);
    // The proposal sets the type to M, which is why the number list holds the 12 months checked
    // below.
    QCOMPARE(lista(okno, "typ_okresu_cmb")->currentText(), QStringLiteral("M-Miesiąc"));
    QCOMPARE(lista(okno, "nr_okresu_edt")->currentText(), nr);
    QCOMPARE(lista(okno, "nr_okresu_edt")->count(), 12);
    // save_data copies the fields into the transfer without closing; the type is saved as its
    // letter only, here "M".
    okno.save_data();
    const TPrzelew p = okno.get_sel_przelew();
    QCOMPARE(p.us_rokokresu, rok);
    QCOMPARE(p.us_nrokresu, nr);
    QCOMPARE(p.us_typokresu, QStringLiteral("M"));
}

// Rows per index of typ_okresu_cmb; the indexes 0 to 5 stand for the letters of "RPKMDJ", which
// the test uses to work out the saved code.
void TestFormularzPodatki::typ_okresu_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QStringList>("poczatek"); // the first numbers offered
    QTest::addColumn<int>("liczba");
    QTest::addColumn<QString>("etykieta");
    QTest::newRow("R: none") << 0 << QStringList{} << 0 << "Nr Okresu";
    QTest::newRow("P") << 1 << QStringList{"01", "02"} << 2 << "Nr Okresu";
    QTest::newRow("K") << 2 << QStringList{"01", "02", "03", "04"} << 4 << "Nr Okresu";
    QTest::newRow("M") << 3 << QStringList{"01", "02", "03"} << 12 << "Nr Okresu";
    // For D each number is decade then month, three decades for each of the 12 months: 0101, 0201,
    // 0301, 0102, and so on up to 0312, 36 distinct entries.
    QTest::newRow("D: decade first")
        << 4 << QStringList{"0101", "0201", "0301", "0102", "0202", "0302", "0103"} << 36 << "Nr Okresu";
    // J offers no list; the label asks for the day and month to be typed instead.
    QTest::newRow("J: typed as DDMM") << 5 << QStringList{} << 0 << "Nr Okresu DDMM";
}

// The number list follows the type; what was typed stays.
void TestFormularzPodatki::typ_okresu()
{
    QFETCH(int, typ);
    QFETCH(QStringList, poczatek);
    QFETCH(int, liczba);
    QFETCH(QString, etykieta);
    Baza b;
    Tformularz_podatki_frm okno(b.ctx);
    okno.show();
    QComboBox* numery = lista(okno, "nr_okresu_edt");
    // Typed before the type changes, so the check at the end proves that a rebuilt list leaves the
    // edit text alone.
    numery->setEditText(QStringLiteral("1503"));
    // Going through J (index 5) first empties the list, so each row's count comes from a rebuild
    // after a change; for typ 5 the second call changes nothing.
    lista(okno, "typ_okresu_cmb")->setCurrentIndex(5);
    lista(okno, "typ_okresu_cmb")->setCurrentIndex(typ);
    QCOMPARE(numery->count(), liczba);
    QCOMPARE(pozycje(numery).mid(0, poczatek.size()), poczatek);
    if (typ == 4) {
        const QStringList dekady = pozycje(numery);
        QCOMPARE(dekady.last(), QStringLiteral("0312"));
        // Turning the list into a set checks that no decade and month pair is repeated.
        QCOMPARE(QSet<QString>(dekady.begin(), dekady.end()).size(), 36);
    }
    QCOMPARE(pole<QLabel>(okno, "nr_okresu_lbl")->text(), etykieta);
    QCOMPARE(numery->currentText(), QStringLiteral("1503"));
    okno.save_data();
    // The saved type is the letter at the chosen index, e.g. index 4 gives "D".
    QCOMPARE(okno.get_sel_przelew().us_typokresu, QString(QStringLiteral("RPKMDJ")[typ]));
    QCOMPARE(okno.get_sel_przelew().us_nrokresu, QStringLiteral("1503"));
}

// Rows per index of identyfikator_uzup_cmb: the own company's field that fills the identifier and
// the code saved; an empty zFirmy means the field is cleared, and index 4 is not among the rows.
void TestFormularzPodatki::identyfikator_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("zFirmy"); // the own company's field, empty: none
    QTest::addColumn<QString>("kod");
    QTest::newRow("N: NIP") << 0 << "nip" << "N";
    QTest::newRow("R: REGON") << 1 << "regon" << "R";
    QTest::newRow("P: PESEL") << 2 << "pesel" << "P";
    QTest::newRow("1: identity card") << 3 << "" << "1";
    QTest::newRow("3: other document") << 5 << "" << "3";
}

// "09." follows the identifier type from the company shown, both on a type change and when
// another company is picked.
void TestFormularzPodatki::identyfikator()
{
    QFETCH(int, typ);
    QFETCH(QString, zFirmy);
    QFETCH(QString, kod);
    Baza b;
    // The default company fills the payer on open, so the identifier starts at its NIP; "Inna" is
    // reached only through the picker below.
    b.firma(QStringLiteral("Domyslna"), true);
    const TPrzKth inna = b.firma(QStringLiteral("Inna"));
    // The company picker is replaced by a lambda that always returns Inna, so the list button
    // needs no real window.
    b.ctx.okna.wybierz_firme = [&](QWidget*, const QString&) -> std::optional<TPrzKth> { return inna; };
    Tformularz_podatki_frm okno(b.ctx);
    okno.show();
    QCOMPARE(tekst(okno, "identyfikator_edt"), QStringLiteral("Domyslna-nip"));
    QCOMPARE(tekst(okno, "Nip_edt"), QStringLiteral("Domyslna-nip"));
    // Index 4 first makes index 0, the NIP shown on open, a real change too.
    lista(okno, "identyfikator_uzup_cmb")->setCurrentIndex(4);
    lista(okno, "identyfikator_uzup_cmb")->setCurrentIndex(typ);
    // Builds the expected text, e.g. "Inna" with zFirmy "regon" gives "Inna-regon", and an empty
    // QString for the document types.
    const auto oczekiwany = [&](const QString& firma) { return zFirmy.isEmpty() ? QString() : firma + u'-' + zFirmy; };
    QCOMPARE(tekst(okno, "identyfikator_edt"), oczekiwany(QStringLiteral("Domyslna")));
    // Picking a company has to refill the identifier by the type already chosen, and the NIP field
    // whatever that type is.
    klik(okno, "lista_firm_wlasnych_btn");
    QCOMPARE(tekst(okno, "identyfikator_edt"), oczekiwany(QStringLiteral("Inna")));
    QCOMPARE(tekst(okno, "Nip_edt"), QStringLiteral("Inna-nip"));
    okno.save_data();
    QCOMPARE(okno.get_sel_przelew().us_typiduzup, kod);
    QCOMPARE(okno.get_sel_przelew().us_iduzup, oczekiwany(QStringLiteral("Inna")));
}

// Two full transfers: a tax with a decade period and PESEL, and a duty with a day period and
// another document, each with the codes its indexes save.
void TestFormularzPodatki::zapis_i_odczyt_data()
{
    QTest::addColumn<int>("clo");
    QTest::addColumn<int>("typOkresu");
    QTest::addColumn<QString>("nrOkresu");
    QTest::addColumn<int>("typId");
    QTest::addColumn<QString>("kodOkresu");
    QTest::addColumn<QString>("kodId");
    QTest::newRow("tax, decade, PESEL") << 0 << 4 << "0302" << 2 << "D" << "P";
    QTest::newRow("duty, day, other document") << 1 << 5 << "1503" << 5 << "J" << "3";
}

// Everything typed is stored with kind 2 and shown again as typed; the titles stay as the
// record held them; the currency of an edited transfer wins over the dictionary's default.
void TestFormularzPodatki::zapis_i_odczyt()
{
    QFETCH(int, clo);
    QFETCH(int, typOkresu);
    QFETCH(QString, nrOkresu);
    QFETCH(int, typId);
    QFETCH(QString, kodOkresu);
    QFETCH(QString, kodId);
    Baza b;
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    // The symbols are saved out of alphabetical order; the window lists them sorted (CIT-8,
    // PIT-4R, VAT-7), so index 1 below is PIT-4R.
    for (const char* s : {"VAT-7", "CIT-8", "PIT-4R"}) {
        TSymbolFormularzaUs sym;
        sym.symbol = QString::fromLatin1(s);
        QVERIFY(b.dw->save_symbol_data(sym));
    }
    // PLN is the dictionary's default, and the EUR typed later still has to be the currency saved.
    for (const char* s : {"PLN", "EUR"}) {
        TWaluta w;
        w.symbol = QString::fromLatin1(s);
        w.domyslna = w.symbol == u"PLN" ? 1 : 0;
        QVERIFY(b.dw->save_waluta_data(w));
    }
    // The print-date setting starts at "1", so the box opens checked and, once unchecked, is
    // written back as "0".
    QVERIFY(zapisz_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                       QStringLiteral("drukuj_date_podatki"), QStringLiteral("1")));
    QList<TPrzelew> wydrukowane;
    // Printing is replaced by a recorder, so F8 can be checked through the transfer it would
    // print.
    b.ctx.okna.drukuj_przelew = [&](QWidget*, const TPrzelew& p) { wydrukowane << p; };

    const std::pair<const char*, QString> pola[] = {
        {"odbiorca_nazwa_edt", QStringLiteral("Urząd Skarbowy")},
        {"odbiorca_nazwacd_edt", QStringLiteral("ul. Słowackiego 1")},
        {"odbiorca_rachunek_edt", QStringLiteral("27 1010 0071 2221 4405 1401 3590")},
        {"odbiorca_kodpocz_edt", QStringLiteral("26-600")},
        {"odb_miejscowosc", QStringLiteral("Radom")},
        {"wyst_rachunek_edt", QStringLiteral("11 2222")},
        {"wyst_nazwa_edt", QStringLiteral("Jan Kowalski")},
        {"wyst_nazwacd_edt", QStringLiteral("Polna 3")},
        {"wyst_kodp_edt", QStringLiteral("31-001")},
        {"wyst_miejscowosc_edt", QStringLiteral("Kraków")},
        {"identyfikacja_zobowiazania_edt", QStringLiteral("faktura 7/2018")},
        {"uwagi_tekst", QStringLiteral("pilne")},
    };
    // The titles are set only on the record passed in and are never typed, so they have to come
    // back unchanged.
    TPrzelew nowy;
    nowy.tytulem = QStringLiteral("stary tytuł");
    nowy.tytulemcd = QStringLiteral("cd");
    // The runner handles the dialog that edytuj_przelew_podatkowy opens; the lambda plays the
    // user, and pending() afterwards confirms that it ran.
    ScriptedDialogRunner runner;
    runner.expect([&](QDialog& okno) {
        QVERIFY(aktywuj(okno));
        QVERIFY(pole<QCheckBox>(okno, "drukujdate_chbox")->isChecked());
        pole<QCheckBox>(okno, "drukujdate_chbox")->setChecked(false);
        for (const auto& [name, t] : pola)
            wpisz(okno, name, t);
        wpisz(okno, "kwota_edt", QStringLiteral("123,45"));
        lista(okno, "identyfikator_uzup_cmb")->setCurrentIndex(typId);
        // The leading blank is kept through save and reload, unlike the ZUS window, which trims
        // its identifiers.
        wpisz(okno, "identyfikator_edt", QStringLiteral(" 44051401359"));
        lista(okno, "typ_okresu_cmb")->setCurrentIndex(typOkresu);
        lista(okno, "nr_okresu_edt")->setEditText(nrOkresu);
        lista(okno, "rok_okres_edt")->setEditText(QStringLiteral("18"));
        lista(okno, "symbol_formularza_cmb")->setCurrentIndex(1);
        lista(okno, "ComboBoxPodatekClo")->setCurrentIndex(clo);
        lista(okno, "waluta_cmb")->setEditText(QStringLiteral("EUR"));
        // F8 prints first, then F10 saves and closes; exactly one print is expected.
        QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F8);
        QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F10);
    });
    const std::optional<TPrzelew> wynik = edytuj_przelew_podatkowy(b.ctx, nullptr, nowy);
    QCOMPARE(runner.pending(), 0);
    QVERIFY(wynik);
    QCOMPARE(czytaj_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                        QStringLiteral("drukuj_date_podatki")),
             QStringLiteral("0"));
    QCOMPARE(wydrukowane.size(), 1);
    QCOMPARE(wydrukowane[0].rodzaj_przelewu, 2);
    // The printed account holds only the digits of the typed number.
    QCOMPARE(wydrukowane[0].dost_konto_na_wydruk_tylko_cyfry, QStringLiteral("27101000712221440514013590"));

    const TPrzelew p = b.dw->get_przelew_for_id(wynik->nr_id);
    QCOMPARE(p.rodzaj_przelewu, 2);
    QCOMPARE(p.dost_nazwa, QStringLiteral("Urząd Skarbowy"));
    QCOMPARE(p.dost_adres_ulica, QStringLiteral("ul. Słowackiego 1"));
    // The address is joined with single spaces: street, postal code, town.
    QCOMPARE(p.dost_adres, QStringLiteral("ul. Słowackiego 1 26-600 Radom"));
    QCOMPARE(p.my_adres_ulica, QStringLiteral("Polna 3"));
    QCOMPARE(p.my_adres, QStringLiteral("Polna 3 31-001 Kraków"));
    // "123,45" is stored as raw 1234500, ten-thousandths of the unit, as "1 523,77" giving
    // 15237700 in the ZUS test also shows.
    QCOMPARE(p.kwota_money, Money::fromRaw(1234500));
    QCOMPARE(p.waluta, QStringLiteral("EUR"));
    QCOMPARE(p.tytulem, QStringLiteral("stary tytuł"));
    QCOMPARE(p.tytulemcd, QStringLiteral("cd"));
    QCOMPARE(p.us_iduzup, QStringLiteral(" 44051401359"));
    QCOMPARE(p.us_typiduzup, kodId);
    QCOMPARE(p.us_typokresu, kodOkresu);
    QCOMPARE(p.us_nrokresu, nrOkresu);
    QCOMPARE(p.us_rokokresu, QStringLiteral("18"));
    QCOMPARE(p.us_symbolformularza, QStringLiteral("PIT-4R"));
    QCOMPARE(p.us_identyfikacjazobowiazania, QStringLiteral("faktura 7/2018"));
    QCOMPARE(p.us_podatkowy_clo, clo);

    // A fresh window given the stored record has to show every field as typed, so nothing is lost
    // on the way through the store.
    Tformularz_podatki_frm okno(b.ctx);
    okno.set_przelew_data(p);
    okno.show();
    for (const auto& [name, t] : pola)
        QCOMPARE(tekst(okno, name), t);
    QCOMPARE(tekst(okno, "kwota_edt"), QStringLiteral("123,45"));
    QCOMPARE(tekst(okno, "identyfikator_edt"), QStringLiteral(" 44051401359"));
    QCOMPARE(lista(okno, "identyfikator_uzup_cmb")->currentIndex(), typId);
    QCOMPARE(lista(okno, "typ_okresu_cmb")->currentIndex(), typOkresu);
    QCOMPARE(lista(okno, "nr_okresu_edt")->currentText(), nrOkresu);
    QCOMPARE(lista(okno, "rok_okres_edt")->currentText(), QStringLiteral("18"));
    QCOMPARE(pozycje(lista(okno, "symbol_formularza_cmb")),
             (QStringList{QStringLiteral("CIT-8"), QStringLiteral("PIT-4R"), QStringLiteral("VAT-7")}));
    QCOMPARE(lista(okno, "symbol_formularza_cmb")->currentText(), QStringLiteral("PIT-4R"));
    QCOMPARE(lista(okno, "ComboBoxPodatekClo")->currentIndex(), clo);
    QCOMPARE(lista(okno, "waluta_cmb")->currentText(), QStringLiteral("EUR"));
    QVERIFY(!pole<QCheckBox>(okno, "drukujdate_chbox")->isChecked());
}

// F2 opens the contractor list with no name; the account buttons ask for the chosen office's
// and company's bank accounts; F7 is not this window's key.
void TestFormularzPodatki::wybor_z_list()
{
    Baza b;
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    // The office is a contractor with the default account "33 3333"; the own company "Nowak" has
    // "Nowak konto".
    const TPrzKth urzad = b.strona(QStringLiteral("US Radom"), QStringLiteral("33 3333"), TdataWspolne::RachunkiKontrahentow);
    const TPrzKth firma = b.firma(QStringLiteral("Nowak"));
    QStringList pytania;
    QList<QList<int>> konta;
    // Each picker records what it was asked, prefixed with its kind, so both the order of calls
    // and the names passed can be compared in one list.
    b.ctx.okna.wybierz_kontrahenta = [&](QWidget*, const QString& nazwa) -> std::optional<TPrzKth> {
        pytania << QStringLiteral("kth:") + nazwa;
        return urzad;
    };
    b.ctx.okna.wybierz_firme = [&](QWidget*, const QString& nazwa) -> std::optional<TPrzKth> {
        pytania << QStringLiteral("firma:") + nazwa;
        return firma;
    };
    // Records the owner table, the party id and the ZUS flag of each account request, and answers
    // "55 5555".
    b.ctx.okna.wybierz_rachunek = [&](QWidget*, int wlasciciel, int id, int zus) -> std::optional<TRachBank> {
        konta << QList<int>{wlasciciel, id, zus};
        TRachBank r;
        r.rach_rachunek = QStringLiteral("55 5555");
        return r;
    };
    // Installed so that any title request would show in pytania; the expected list has none, so F7
    // opens nothing here.
    b.ctx.okna.wybierz_tytul = [&](QWidget*) -> std::optional<TSlowTyt> {
        pytania << QStringLiteral("tytul");
        return std::nullopt;
    };
    Tformularz_podatki_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));
    // No office is chosen yet, so the account button asks nothing.
    klik(okno, "btnListaKontOdb");
    QVERIFY(konta.isEmpty());

    wpisz(okno, "odbiorca_nazwa_edt", QStringLiteral("US"));
    wpisz(okno, "wyst_nazwa_edt", QStringLiteral("Now"));
    // F2 is sent with "US" typed yet passes an empty name, while F3 passes "Now" as typed.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F7})
        QTest::keyClick(pole(okno, "uwagi_tekst"), k);
    QCOMPARE(pytania, (QStringList{QStringLiteral("kth:"), QStringLiteral("firma:Now")}));
    QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), urzad.nazwa);
    QCOMPARE(tekst(okno, "odbiorca_nazwacd_edt"), urzad.ulica);
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), QStringLiteral("33 3333"));
    QCOMPARE(tekst(okno, "odb_miejscowosc"), urzad.Miejscowosc);
    QCOMPARE(tekst(okno, "wyst_nazwacd_edt"), firma.ulica);
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), QStringLiteral("Nowak konto"));

    // With both parties chosen, each account button asks for its own party's accounts: the
    // contractors' table for the office, the companies' for the issuer, ZUS flag 0 for both.
    klik(okno, "btnListaKontOdb");
    klik(okno, "btnListaKontWyst");
    QCOMPARE(konta, (QList<QList<int>>{{TdataWspolne::RachunkiKontrahentow, urzad.ID1, 0},
                                       {TdataWspolne::RachunkiFirm, firma.ID1, 0}}));
    // The saved row keeps both parties' ids and the accounts picked last, not their default ones.
    klik(okno, "zapisz_btn");
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QCOMPARE(p.id_kontrah, urzad.ID1);
    QCOMPARE(p.id_my, firma.ID1);
    QCOMPARE(p.dost_konto, QStringLiteral("55 5555"));
    QCOMPARE(p.my_konto, QStringLiteral("55 5555"));
}

// Each row types an identifier under a type and expects either the recipient account or a warning;
// przed is the account typed beforehand, which stays when the button refuses.
void TestFormularzPodatki::mikrorachunek_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("identyfikator");
    QTest::addColumn<QString>("rachunek");
    QTest::addColumn<QString>("ostrzezenie");
    const QString przed = QStringLiteral("11 1111");
    // The expected accounts hold the identifier's digits: 7831916366 followed by 00, and
    // 44051401359 followed by 0.
    QTest::newRow("NIP") << 0 << "783-191-63-66" << "56 1010 0071 2222 7831 9163 6600" << "";
    QTest::newRow("PESEL") << 2 << "44051401359" << "27 1010 0071 2221 4405 1401 3590" << "";
    // The NIP row's digits with the last one changed, so only the check digit fails.
    QTest::newRow("NIP, wrong check digit") << 0 << "7831916367" << przed << "NIP 7831916367 ma błędną cyfrę kontrolną";
    QTest::newRow("NIP of 9 digits") << 0 << "783191636" << przed << "NIP musi mieć 10 cyfr";
    // The same NIP digits typed under REGON are refused by their type alone.
    QTest::newRow("REGON") << 1 << "7831916366" << przed
                           << "Mikrorachunek podatkowy wylicza się tylko z NIP lub PESEL (typ identyfikatora N lub P)";
}

void TestFormularzPodatki::mikrorachunek()
{
    QFETCH(int, typ);
    QFETCH(QString, identyfikator);
    QFETCH(QString, rachunek);
    QFETCH(QString, ostrzezenie);
    Baza b;
    RecordingMessageService msg;
    Tformularz_podatki_frm okno(b.ctx);
    okno.show();
    wpisz(okno, "odbiorca_rachunek_edt", QStringLiteral("11 1111"));
    lista(okno, "identyfikator_uzup_cmb")->setCurrentIndex(typ);
    wpisz(okno, "identyfikator_edt", identyfikator);
    klik(okno, "mikrorachunek_btn");
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), rachunek);
    // Success shows no message; a refusal shows exactly one, as a warning.
    QCOMPARE(msg.texts(), ostrzezenie.isEmpty() ? QStringList() : QStringList{ostrzezenie});
    if (!ostrzezenie.isEmpty())
        QCOMPARE(msg.entries().first().kind, MessageKind::Warning);
}

// Both buttons store the transfer; only the second marks it cyclic, and neither shows a message
// when it succeeds.
void TestFormularzPodatki::nieudany_zapis_data()
{
    QTest::addColumn<QString>("przycisk");
    QTest::newRow("Zapisz") << "zapisz_btn";
    QTest::newRow("Do cyklicznych, no message") << "do_cyklicznych_btn";
}

// The failed statement has been shown by the store; the window stays with what was typed.
void TestFormularzPodatki::nieudany_zapis()
{
    QFETCH(QString, przycisk);
    Baza b;
    RecordingMessageService msg;
    Tformularz_podatki_frm okno(b.ctx);
    okno.show();
    wpisz(okno, "identyfikacja_zobowiazania_edt", QStringLiteral("faktura 1"));
    lista(okno, "nr_okresu_edt")->setEditText(QStringLiteral("07"));
    // With kartoteka renamed away, the table the transfer is saved to is gone, so the save's
    // statement fails.
    QVERIFY(b.sql(QStringLiteral("ALTER TABLE kartoteka RENAME TO kartoteka_x")));
    klik(okno, qPrintable(przycisk));
    QVERIFY(okno.isVisible());
    // The store's reporter has recorded the failing statement; the check at the end shows the
    // window added no message of its own.
    QVERIFY(!b.reporter.statements.isEmpty());
    QCOMPARE(tekst(okno, "identyfikacja_zobowiazania_edt"), QStringLiteral("faktura 1"));
    QCOMPARE(lista(okno, "nr_okresu_edt")->currentText(), QStringLiteral("07"));
    // nr_id is still 0, so no row was made and the retry inserts rather than updates.
    QCOMPARE(okno.get_sel_przelew().nr_id, 0);

    // Once the table is renamed back, the same click saves and closes the window with Accepted.
    QVERIFY(b.sql(QStringLiteral("ALTER TABLE kartoteka_x RENAME TO kartoteka")));
    klik(okno, qPrintable(przycisk));
    QVERIFY(!okno.isVisible());
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    QVERIFY(msg.texts().isEmpty());
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QCOMPARE(p.us_identyfikacjazobowiazania, QStringLiteral("faktura 1"));
    QCOMPARE(p.us_nrokresu, QStringLiteral("07"));
    // Only do_cyklicznych_btn marks the row cyclic.
    QCOMPARE(p.cykliczne, przycisk == u"zapisz_btn" ? 0 : 1);
}

BLANKOR_TEST_MAIN(TestFormularzPodatki)
#include "tst_formularz_podatki.moc"
