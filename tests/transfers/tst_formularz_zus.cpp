// The two ZUS transfer windows on a fresh database. Up to 2017: the proposed declaration
// period, the payer and its second identifier, the fixed ZUS accounts, the fields that go to the
// form and back, odd stored codes, saving without a message and a failed save. From 2018: the
// recipient from the company's ZUS accounts, picked or stored, and the id it saves.
#include "testsupport.h"

#include "kontrolki.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "store/connection.h"
#include "store/datawspolne.h"
#include "transfers/formularz_zus_2018_frm.h"
#include "transfers/formularz_zus_frm.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// Returns the text a combo box shows, which is what most checks here compare.
QString lista(QWidget& okno, const char* name)
{
    return pole<QComboBox>(okno, name)->currentText();
}

// As the user does: the choice is announced, not only made.
void wybierz(QWidget& okno, const char* name, int pozycja)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction;
    // emitting it runs the window's handlers for a user's choice.
    auto* box = pole<QComboBox>(okno, name);
    box->setCurrentIndex(pozycja);
    emit box->activated(pozycja);
}

// The recipient name that a saved pre-2018 ZUS transfer is expected to carry.
const QString kZus = QStringLiteral("Zakład Ubezpieczeń Społecznych");

struct Baza : ModulyTestowe {
    // Used by konto_zus to delete a row and by nieudany_zapis to rename kartoteka away and back.
    bool sql(const QString& statement)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(statement);
    }
    // Counts the rows of kartoteka, where the saved transfers land; -1 when the query fails, so a
    // failure never passes for an empty table.
    int wiersze()
    {
        QSqlQuery q(cn->get_glCn());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM kartoteka")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // A company with its identifiers, a default bank account and, when asked, two ZUS accounts
    // of which the second is the default one.
    TPrzKth firma(const QString& nazwa, bool domyslna, bool kontaZus)
    {
        TPrzKth f;
        f.nazwa = nazwa;
        // The short name is the first four characters, e.g. "Moja".
        f.skrot = nazwa.left(4);
        f.ulica = QStringLiteral("Rynek 1");
        f.kod = QStringLiteral("31-001");
        f.Miejscowosc = QStringLiteral("Kraków");
        f.nip = nazwa + QStringLiteral(" NIP");
        f.Regon = nazwa + QStringLiteral(" REGON");
        f.pesel = nazwa + QStringLiteral(" PESEL");
        f.domyslnaFirma = domyslna ? 1 : 0;
        if (!dw->save_my_data(f))
            qFatal("company not saved");
        // Every company gets the default plain account "<name> bank", with ZUS flag 0.
        konto(f.ID1, nazwa + QStringLiteral(" bank"), 0, 1);
        if (kontaZus) {
            // Saved first and not default, so in rach_id order it is the first ZUS account;
            // zus2018_zapisany relies on this order.
            konto(f.ID1, nazwa + QStringLiteral(" ZUS stary"), 1, 0);
            konto(f.ID1, nazwa + QStringLiteral(" ZUS"), 1, 1);
        }
        return f;
    }
    // Saves one account of a company; zus 1 makes it a ZUS account, and its recipient fields are
    // filled from the number so a test can tell which account filled the window.
    TRachBank konto(int firma, const QString& numer, int zus, int domyslny)
    {
        TRachBank r;
        r.rach_kontrah_id = firma;
        r.rach_rachunek = numer;
        r.rach_zus = zus;
        r.rach_domyslny = domyslny;
        // Only ZUS accounts carry recipient data; a plain account leaves those fields empty.
        if (zus == 1) {
            r.rach_kth_nazwa = QStringLiteral("ZUS ") + numer;
            r.rach_kth_adres_ulica = QStringLiteral("Szamocka 3");
            r.rach_kth_adres_kodp = QStringLiteral("01-748");
            r.rach_kth_adres_miejscowosc = QStringLiteral("Warszawa");
            r.rach_kth_adres_skrot = QStringLiteral("ZUS");
            r.rach_tytulem = QStringLiteral("Składki ") + numer;
            r.rach_tytulemcd = QStringLiteral("cd ") + numer;
            r.rach_opis = QStringLiteral("opis ") + numer;
        }
        if (!dw->save_rachbank_data(r, TdataWspolne::RachunkiFirm))
            qFatal("account not saved");
        return r;
    }
};

// The fields of a ZUS transfer that the window shows and saves.
void porownaj_zus(const TPrzelew& a, const TPrzelew& b)
{
    QCOMPARE(a.my_nazwa, b.my_nazwa);
    QCOMPARE(a.my_adres, b.my_adres);
    QCOMPARE(a.my_konto, b.my_konto);
    QCOMPARE(a.my_lk, b.my_lk);
    QCOMPARE(a.my_bank, b.my_bank);
    QCOMPARE(a.id_my, b.id_my);
    QCOMPARE(a.dost_nazwa, b.dost_nazwa);
    QCOMPARE(a.dost_konto, b.dost_konto);
    QCOMPARE(a.tytulem, b.tytulem);
    QCOMPARE(a.kwota_money, b.kwota_money);
    QCOMPARE(a.waluta, b.waluta);
    // Only the date part is compared, so a time of day added on save or load makes no difference.
    QCOMPARE(a.data.date(), b.data.date());
    QCOMPARE(a.p_w, b.p_w);
    QCOMPARE(a.bufor, b.bufor);
    QCOMPARE(a.znacznik, b.znacznik);
    QCOMPARE(a.uwagi_tekst, b.uwagi_tekst);
    QCOMPARE(a.zus_nipplatnik, b.zus_nipplatnik);
    QCOMPARE(a.zus_iduzup, b.zus_iduzup);
    QCOMPARE(a.zus_numeriduzup, b.zus_numeriduzup);
    QCOMPARE(a.zus_typwplaty, b.zus_typwplaty);
    QCOMPARE(a.zus_nrdeklaracji, b.zus_nrdeklaracji);
    QCOMPARE(a.zus_deklaracja1, b.zus_deklaracja1);
    QCOMPARE(a.zus_deklaracja2, b.zus_deklaracja2);
    QCOMPARE(a.zus_nrdecyzji, b.zus_nrdecyzji);
    QCOMPARE(a.zus_cel, b.zus_cel);
    QCOMPARE(a.rodzaj_przelewu, b.rodzaj_przelewu);
}

} // namespace

class TestFormularzZus : public QObject {
    Q_OBJECT
private slots:
    void okres_data();
    void okres();
    void okres_zapisany_data();
    void okres_zapisany();
    void nowy_data();
    void nowy();
    void identyfikator_data();
    void identyfikator();
    void identyfikator_zapisanego();
    void konto_zus_data();
    void konto_zus();
    void zapis_odczyt_data();
    void zapis_odczyt();
    void obce_kody_data();
    void obce_kody();
    void przyciski_data();
    void przyciski();
    void nieudany_zapis();

    void zus2018_nowy_data();
    void zus2018_nowy();
    void zus2018_lista();
    void zus2018_zapisany_data();
    void zus2018_zapisany();
};

// Rows of a date and its default declaration period. They fit counting 32 days back and taking
// that day's year and month: 2 February 2018 gives 1 January 2018, 1 February gives 31 December
// 2017, and 1 March 2016 gives 29 January.
void TestFormularzZus::okres_data()
{
    QTest::addColumn<QDate>("dzis");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("miesiac");
    QTest::newRow("1 March reaches January") << QDate(2017, 3, 1) << "2017" << "01";
    QTest::newRow("leap year: 1 March reaches 29 January") << QDate(2016, 3, 1) << "2016" << "01";
    QTest::newRow("across the year end") << QDate(2018, 1, 20) << "2017" << "12";
    QTest::newRow("1 February still in December") << QDate(2018, 2, 1) << "2017" << "12";
    QTest::newRow("2 February reaches 1 January") << QDate(2018, 2, 2) << "2018" << "01";
    QTest::newRow("late in a month: the month before") << QDate(2017, 10, 31) << "2017" << "09";
}

void TestFormularzZus::okres()
{
    QFETCH(QDate, dzis);
    QFETCH(QString, rok);
    QFETCH(QString, miesiac);
    // okres_deklaracji works from the date given, with no window.
    const OkresDeklaracji o = okres_deklaracji(dzis);
    QCOMPARE(o.rok, rok);
    QCOMPARE(o.miesiac, miesiac);
    // A transfer without a period shows the same.
    const OkresDeklaracji pusty = okres_przelewu({}, {}, dzis);
    QCOMPARE(pusty.rok, rok);
    QCOMPARE(pusty.miesiac, miesiac);
}

// Rows of a stored year and month and what is shown; a field left empty takes the default period
// 2017/01 of 1 March 2017.
void TestFormularzZus::okres_zapisany_data()
{
    QTest::addColumn<QString>("zapisanyRok");
    QTest::addColumn<QString>("zapisanyMiesiac");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("miesiac");
    QTest::newRow("year and month") << "2014" << "04" << "2014" << "04";
    // A six-digit year with no month is split, 201404 into 2014 and 04.
    QTest::newRow("previous generation: YYYYMM in the year") << "201404" << "" << "2014" << "04";
    // When a month is present, the year is kept whole.
    QTest::newRow("YYYYMM with a month kept as stored") << "201404" << "07" << "201404" << "07";
    // 13 is no month, so the year stays "201413" and the month takes the default 01.
    QTest::newRow("six digits that are no period") << "201413" << "" << "201413" << "01";
    QTest::newRow("only the year: this period's month") << "2014" << "" << "2014" << "01";
    QTest::newRow("only the month: this period's year") << "" << "05" << "2017" << "05";
}

// What a stored transfer shows; dates of 1 March 2017 (the default period 2017/01).
void TestFormularzZus::okres_zapisany()
{
    QFETCH(QString, zapisanyRok);
    QFETCH(QString, zapisanyMiesiac);
    QFETCH(QString, rok);
    QFETCH(QString, miesiac);
    const OkresDeklaracji o = okres_przelewu(zapisanyRok, zapisanyMiesiac, QDate(2017, 3, 1));
    QCOMPARE(o.rok, rok);
    QCOMPARE(o.miesiac, miesiac);
}

// Rows with and without a default company; "Inna" is saved in both and, since it is not default,
// is never used.
void TestFormularzZus::nowy_data()
{
    QTest::addColumn<bool>("domyslna");
    QTest::newRow("default company") << true;
    QTest::newRow("no default company") << false;
}

// A new transfer: the default company as payer, its REGON as the second identifier, the first
// ZUS account, the period of the month just closed; saved as kind 1 to ZUS.
void TestFormularzZus::nowy()
{
    QFETCH(bool, domyslna);
    Baza b;
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    b.firma(QStringLiteral("Inna"), false, true);
    // Without a default company f stays an empty TPrzKth, so the payer fields are compared with
    // its empty strings.
    const TPrzKth f = domyslna ? b.firma(QStringLiteral("Moja"), true, true) : TPrzKth();
    Tformularz_zus_frm okno(b.ctx);
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("Zus"));
    QCOMPARE(tekst(okno, "wyst_nazwa_edt"), f.nazwa);
    QCOMPARE(tekst(okno, "wyst_nazwacd_edt"), domyslna ? QStringLiteral("Rynek 1 31-001 Kraków") : QString());
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), domyslna ? QStringLiteral("Moja bank") : QString());
    // The hidden field holds the company's default ZUS account, which is the second one saved.
    QCOMPARE(tekst(okno, "konta_zus_edt"), domyslna ? QStringLiteral("Moja ZUS") : QString());
    QVERIFY(!pole(okno, "konta_zus_edt")->isVisibleTo(&okno));
    QCOMPARE(tekst(okno, "Nip_edt"), f.nip);
    // A new transfer starts with REGON as the second identifier and fills in the payer's REGON.
    QCOMPARE(lista(okno, "zus_iduzup_cmb"), QStringLiteral("R-Regon"));
    QCOMPARE(tekst(okno, "zus_numeriduzup_edt"), f.Regon);
    QCOMPARE(lista(okno, "zus_typwplaty_cmb"), QStringLiteral("S-Składka za 1 m-c"));
    // Four fixed ZUS accounts are offered; position 0 is shown and saved as zus_cel 0.
    QCOMPARE(lista(okno, "konta_zus_cmb"), QStringLiteral("51-FUS"));
    QCOMPARE(pole<QComboBox>(okno, "konta_zus_cmb")->count(), 4);
    QCOMPARE(tekst(okno, "zus_nrdeklaracji_edt"), QStringLiteral("01"));
    // Worked out from the real date, as the window does, so the check holds on any day.
    const OkresDeklaracji o = okres_deklaracji(QDate::currentDate());
    QCOMPARE(lista(okno, "zus_deklaracja1_cmb"), o.rok);
    QCOMPARE(lista(okno, "zus_deklaracja2_cmb"), o.miesiac);

    // The button saves and closes with Accepted; no message box is involved.
    klik(okno, "zapisz_btn");
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QVERIFY(p.nr_id != 0);
    QCOMPARE(p.rodzaj_przelewu, 1);
    QCOMPARE(p.id_my, f.ID1);
    QCOMPARE(p.dost_nazwa, kZus);
    // The fixed account of position 0; konto_zus_data pairs the same number with "51-FUS".
    QCOMPARE(p.dost_konto, QStringLiteral("83101010230000261395100000"));
    // The title is the text of the chosen account entry.
    QCOMPARE(p.tytulem, QStringLiteral("51-FUS"));
    QCOMPARE(p.zus_cel, 0);
    QCOMPARE(p.zus_iduzup, QStringLiteral("R"));
    QCOMPARE(p.zus_typwplaty, QStringLiteral("S"));
    QCOMPARE(p.zus_numeriduzup, f.Regon);
    QCOMPARE(p.zus_deklaracja1, o.rok);
    QCOMPARE(p.zus_deklaracja2, o.miesiac);
    QCOMPARE(p.zus_nrdeklaracji, QStringLiteral("01"));
    // p_w and bufor are 0 and the date is today.
    QCOMPARE(p.p_w, 0);
    QCOMPARE(p.bufor, 0);
    QCOMPARE(p.data.date(), QDate::currentDate());
}

// Positions 0 to 4 of zus_iduzup_cmb save N, R, P, 1 and 2; NIP, REGON and PESEL are filled from
// the payer, while the document types are left empty.
void TestFormularzZus::identyfikator_data()
{
    QTest::addColumn<int>("pozycja");
    QTest::addColumn<bool>("zListy"); // the type first, then another company with F3
    QTest::addColumn<QString>("identyfikator");
    QTest::addColumn<QString>("kod");
    QTest::newRow("N: NIP") << 0 << false << "Moja NIP" << "N";
    QTest::newRow("R: REGON") << 1 << false << "Moja REGON" << "R";
    QTest::newRow("P: PESEL") << 2 << false << "Moja PESEL" << "P";
    QTest::newRow("identity card: empty") << 3 << false << "" << "1";
    QTest::newRow("passport: empty") << 4 << false << "" << "2";
    QTest::newRow("P, then F3: the other company's PESEL") << 2 << true << "Inna PESEL" << "P";
    QTest::newRow("passport, then F3: empty") << 4 << true << "" << "2";
}

// "08." follows the chosen identifier type and the company picked with "Lista [F3]".
void TestFormularzZus::identyfikator()
{
    QFETCH(int, pozycja);
    QFETCH(bool, zListy);
    QFETCH(QString, identyfikator);
    QFETCH(QString, kod);
    Baza b;
    b.firma(QStringLiteral("Moja"), true, false);
    const TPrzKth inna = b.firma(QStringLiteral("Inna"), false, false);
    QStringList pytania;
    // Records the name F3 is called with; the window passes the current payer's name "Moja".
    b.ctx.okna.wybierz_firme = [&](QWidget*, const QString& nazwa) -> std::optional<TPrzKth> {
        pytania << nazwa;
        return inna;
    };
    Tformularz_zus_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));
    // For row 1 the position does not change, but wybierz still emits activated, so the handler
    // runs in every row.
    wybierz(okno, "zus_iduzup_cmb", pozycja);
    if (zListy) {
        // F3 replaces the payer, and the identifier has to follow the type chosen before, not go
        // back to REGON.
        QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F3);
        QCOMPARE(pytania, QStringList{QStringLiteral("Moja")});
        QCOMPARE(tekst(okno, "wyst_nazwa_edt"), inna.nazwa);
        QCOMPARE(tekst(okno, "Nip_edt"), inna.nip);
        QCOMPARE(tekst(okno, "wyst_rachunek_edt"), QStringLiteral("Inna bank"));
    }
    QCOMPARE(tekst(okno, "zus_numeriduzup_edt"), identyfikator);
    okno.save_data();
    QCOMPARE(okno.get_sel_przelew().zus_iduzup, kod);
    QCOMPARE(okno.get_sel_przelew().zus_numeriduzup, identyfikator);
    // Without F3 the payer is still the default company, looked up here through the store.
    QCOMPARE(okno.get_sel_przelew().id_my, zListy ? inna.ID1 : b.dw->get_my_for_id(0, TdataWspolne::MyDomyslna).ID1);
}

// A stored transfer's payer gives the number when the identifier type is changed on it.
void TestFormularzZus::identyfikator_zapisanego()
{
    Baza b;
    // A different default company makes sure the NIP comes from the stored payer and not from the
    // default.
    b.firma(QStringLiteral("Domyślna"), true, false);
    const TPrzKth f = b.firma(QStringLiteral("Płatnik"), false, false);
    TPrzelew p;
    p.rodzaj_przelewu = 1;
    p.id_my = f.ID1;
    p.my_nazwa = f.nazwa;
    p.zus_iduzup = QStringLiteral("R");
    p.zus_numeriduzup = f.Regon;
    // Saved first so the record has a nr_id, as a stored transfer would.
    QVERIFY(b.dw->save_przelew_data(p));
    Tformularz_zus_frm okno(b.ctx);
    okno.set_przelew_data(p);
    QVERIFY(aktywuj(okno));
    QCOMPARE(tekst(okno, "zus_numeriduzup_edt"), f.Regon);
    // Position 0 is NIP, so the number switches from Płatnik's REGON to its NIP.
    wybierz(okno, "zus_iduzup_cmb", 0);
    QCOMPARE(tekst(okno, "zus_numeriduzup_edt"), f.nip);
}

// Rows tie a position to the entry shown and the account expected. With row nr_id 2 deleted,
// position 2 shows "68-FEP", yet the account is looked up by nr_id 2 and comes out empty; position
// 1 is unaffected.
void TestFormularzZus::konto_zus_data()
{
    QTest::addColumn<int>("pozycja");
    QTest::addColumn<bool>("bezWiersza2"); // row nr_id 2 deleted
    QTest::addColumn<QString>("opis");
    QTest::addColumn<QString>("konto");
    QTest::newRow("position 0") << 0 << false << "51-FUS" << "83101010230000261395100000";
    QTest::newRow("position 2") << 2 << false << "53-FP" << "73101010230000261395300000";
    QTest::newRow("position 3, the upgrade's row") << 3 << false << "68-FEP" << "68101010230000261395400000";
    QTest::newRow("row 2 missing: position 2 has no account") << 2 << true << "68-FEP" << "";
    QTest::newRow("row 2 missing: position 1 still row 1") << 1 << true << "52-FUZ" << "78101010230000261395200000";
}

// The position chosen is zus_cel; the account is that of the row numbered as the position, the
// title the description shown. Printed (F8) as it would be saved, nothing stored.
void TestFormularzZus::konto_zus()
{
    QFETCH(int, pozycja);
    QFETCH(bool, bezWiersza2);
    QFETCH(QString, opis);
    QFETCH(QString, konto);
    Baza b;
    if (bezWiersza2)
        QVERIFY(b.sql(QStringLiteral("DELETE FROM konta_zus WHERE nr_id = 2")));
    QList<TPrzelew> wydrukowane;
    b.ctx.okna.drukuj_przelew = [&](QWidget*, const TPrzelew& p) { wydrukowane << p; };
    Tformularz_zus_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));
    wybierz(okno, "konta_zus_cmb", pozycja);
    QCOMPARE(lista(okno, "konta_zus_cmb"), opis);
    // A payer account with a country prefix, dashes and spaces, to check how it is printed.
    wpisz(okno, "wyst_rachunek_edt", QStringLiteral("PL12 3456-7890 1234 5678 9012 3456"));
    wpisz(okno, "kwota_edt", QStringLiteral("1234,5"));
    // F8 prints without saving; the printing stub records the transfer it is given.
    QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F8);

    QCOMPARE(wydrukowane.size(), 1);
    const TPrzelew& p = wydrukowane[0];
    QCOMPARE(p.zus_cel, pozycja);
    QCOMPARE(p.dost_konto, konto);
    QCOMPARE(p.tytulem, opis);
    QCOMPARE(p.dost_nazwa, kZus);
    QCOMPARE(p.rodzaj_przelewu, 1);
    QCOMPARE(p.dost_konto_na_wydruk_tylko_cyfry, konto);
    // The "PL" prefix and the dashes are dropped, and the 26 digits are printed as a group of 2
    // and then groups of 4, each followed by a space.
    QCOMPARE(p.my_konto_na_wydruk, QStringLiteral("12 3456 7890 1234 5678 9012 3456 "));
    // The amount gets asterisks in front and two decimals: "1234,5" prints as "**1234,50".
    QCOMPARE(p.kwota_na_wydruk, QStringLiteral("**1234,50"));
    // No row in kartoteka and the window still open: printing neither saves nor closes.
    QCOMPARE(b.wiersze(), 0);
    QVERIFY(okno.isVisible());
}

// Columns: the positions chosen in the lists with the codes they save, the account position, the
// typed period and the currency.
void TestFormularzZus::zapis_odczyt_data()
{
    QTest::addColumn<int>("typwplaty");
    QTest::addColumn<QString>("typ_kod");
    QTest::addColumn<int>("iduzup");
    QTest::addColumn<QString>("id_kod");
    QTest::addColumn<int>("cel");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("miesiac");
    QTest::addColumn<QString>("waluta");
    // Position 7 is "B-Dodatkowa opłata " with a trailing space, and only the letter "B" is saved.
    QTest::newRow("B with its trailing space, PESEL, euro") << 7 << "B" << 2 << "P" << 3 << "2016" << "11" << "EUR";
    QTest::newRow("A, identity card, default currency") << 6 << "A" << 3 << "1" << 1 << "2004" << "01" << "PLN";
    // " 2031 " and "13 " lie outside the period lists and are saved trimmed, as "2031" and "13".
    QTest::newRow("period typed beyond the lists, blanks trimmed")
        << 0 << "S" << 0 << "N" << 2 << " 2031 " << "13 " << "USD";
}

// Typed in a new window and saved; reopened, every field shows as stored; saved again
// unchanged, the row is the same.
void TestFormularzZus::zapis_odczyt()
{
    QFETCH(int, typwplaty);
    QFETCH(QString, typ_kod);
    QFETCH(int, iduzup);
    QFETCH(QString, id_kod);
    QFETCH(int, cel);
    QFETCH(QString, rok);
    QFETCH(QString, miesiac);
    QFETCH(QString, waluta);
    Baza b;
    // Three currencies with PLN as the default; EUR and USD have to be saved as typed.
    for (const char* s : {"EUR", "PLN", "USD"}) {
        TWaluta w;
        w.symbol = QString::fromLatin1(s);
        w.domyslna = w.symbol == u"PLN" ? 1 : 0;
        QVERIFY(b.dw->save_waluta_data(w));
    }
    // The default company with ZUS accounts fills the window first; the typed fields then
    // overwrite its name, address and account.
    const TPrzKth f = b.firma(QStringLiteral("Moja"), true, true);
    const QDate data(2017, 5, 12);
    ScriptedDialogRunner runner;
    runner.expect([&](QDialog& okno) {
        QVERIFY(aktywuj(okno));
        wpisz(okno, "wyst_nazwa_edt", QStringLiteral("Kowalski Jan"));
        // The blanks around the address are kept, while the NIP, the identifier, the declaration
        // number, the decision number and the period are trimmed.
        wpisz(okno, "wyst_nazwacd_edt", QStringLiteral("  Długa 5, Łódź  "));
        wpisz(okno, "wyst_rachunek_edt", QStringLiteral("11 2222 3333"));
        wpisz(okno, "kwota_edt", QStringLiteral("1 523,77"));
        wpisz(okno, "Nip_edt", QStringLiteral(" 123-456-78-90 "));
        wybierz(okno, "zus_iduzup_cmb", iduzup);
        wpisz(okno, "zus_numeriduzup_edt", QStringLiteral(" ABC123 "));
        wybierz(okno, "zus_typwplaty_cmb", typwplaty);
        wpisz(okno, "zus_nrdeklaracji_edt", QStringLiteral(" 40 "));
        pole<QComboBox>(okno, "zus_deklaracja1_cmb")->setEditText(rok);
        pole<QComboBox>(okno, "zus_deklaracja2_cmb")->setEditText(miesiac);
        wpisz(okno, "zus_nrdecyzji_edt", QStringLiteral(" D/7 "));
        wybierz(okno, "konta_zus_cmb", cel);
        wpisz(okno, "uwagi_tekst", QStringLiteral("uwaga"));
        pole<QComboBox>(okno, "waluta_cmb")->setEditText(waluta);
        // A fixed date, unlike nowy, so the saved date can be compared exactly.
        pole<QDateEdit>(okno, "data_edt")->setDate(data);
        // wplata_rbtn saves p_w 1; leaving zatwierdz_check unchecked saves bufor 1.
        pole<QRadioButton>(okno, "wplata_rbtn")->setChecked(true);
        pole<QCheckBox>(okno, "zatwierdz_check")->setChecked(false);
        pole<QComboBox>(okno, "znacznik_cmb")->setCurrentIndex(3);
        // F10 saves and closes, after which edytuj_przelew_zus returns the saved transfer.
        QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F10);
        QVERIFY(!okno.isVisible());
    });
    const std::optional<TPrzelew> nowy = edytuj_przelew_zus(b.ctx, nullptr, TPrzelew());
    QVERIFY(nowy);
    const TPrzelew p = b.dw->get_przelew_for_id(nowy->nr_id);
    QCOMPARE(p.my_adres, QStringLiteral("  Długa 5, Łódź  "));
    QCOMPARE(p.zus_nipplatnik, QStringLiteral("123-456-78-90"));
    QCOMPARE(p.zus_numeriduzup, QStringLiteral("ABC123"));
    QCOMPARE(p.zus_nrdeklaracji, QStringLiteral("40"));
    QCOMPARE(p.zus_nrdecyzji, QStringLiteral("D/7"));
    QCOMPARE(p.zus_typwplaty, typ_kod);
    QCOMPARE(p.zus_iduzup, id_kod);
    QCOMPARE(p.zus_deklaracja1, rok.trimmed());
    QCOMPARE(p.zus_deklaracja2, miesiac.trimmed());
    QCOMPARE(p.zus_cel, cel);
    // The account is the fixed one for position cel, read from the store rather than written out.
    QCOMPARE(p.dost_konto, b.dw->get_konto_zus_for_id(cel).konto_zus);
    // "1 523,77", with a thousands space, is raw 15237700.
    QCOMPARE(p.kwota_money, Money::fromRaw(15237700));
    QCOMPARE(p.waluta, waluta);
    QCOMPARE(p.data.date(), data);
    QCOMPARE(p.p_w, 1);
    QCOMPARE(p.bufor, 1);
    QCOMPARE(p.znacznik, 3);
    // The company id stays that of the default company, although another name was typed.
    QCOMPARE(p.id_my, f.ID1);

    // The second script checks that every field of the stored record shows again, then saves it
    // unchanged.
    runner.expect([&](QDialog& okno) {
        QVERIFY(aktywuj(okno));
        QCOMPARE(tekst(okno, "wyst_nazwa_edt"), p.my_nazwa);
        QCOMPARE(tekst(okno, "wyst_nazwacd_edt"), p.my_adres);
        QCOMPARE(tekst(okno, "wyst_rachunek_edt"), p.my_konto);
        QCOMPARE(tekst(okno, "Nip_edt"), p.zus_nipplatnik);
        QCOMPARE(pole<QComboBox>(okno, "zus_iduzup_cmb")->currentIndex(), iduzup);
        QCOMPARE(tekst(okno, "zus_numeriduzup_edt"), p.zus_numeriduzup);
        QCOMPARE(pole<QComboBox>(okno, "zus_typwplaty_cmb")->currentIndex(), typwplaty);
        QCOMPARE(tekst(okno, "zus_nrdeklaracji_edt"), p.zus_nrdeklaracji);
        QCOMPARE(lista(okno, "zus_deklaracja1_cmb"), p.zus_deklaracja1);
        QCOMPARE(lista(okno, "zus_deklaracja2_cmb"), p.zus_deklaracja2);
        QCOMPARE(tekst(okno, "zus_nrdecyzji_edt"), p.zus_nrdecyzji);
        QCOMPARE(pole<QComboBox>(okno, "konta_zus_cmb")->currentIndex(), cel);
        QCOMPARE(tekst(okno, "uwagi_tekst"), p.uwagi_tekst);
        QCOMPARE(lista(okno, "waluta_cmb"), waluta);
        QCOMPARE(pole<KwotaEdit>(okno, "kwota_edt")->value(), p.kwota_money);
        QCOMPARE(pole<QDateEdit>(okno, "data_edt")->date(), data);
        QVERIFY(pole<QRadioButton>(okno, "wplata_rbtn")->isChecked());
        QVERIFY(!pole<QCheckBox>(okno, "zatwierdz_check")->isChecked());
        QCOMPARE(pole<QComboBox>(okno, "znacznik_cmb")->currentIndex(), 3);
        QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F10);
    });
    // Passing the stored p makes this an edit of the same row.
    const std::optional<TPrzelew> znowu = edytuj_przelew_zus(b.ctx, nullptr, p);
    QVERIFY(znowu);
    QCOMPARE(znowu->nr_id, p.nr_id);
    // Still one row: an unchanged save updates in place and makes no copy.
    QCOMPARE(b.wiersze(), 1);
    porownaj_zus(b.dw->get_przelew_for_id(p.nr_id), p);
}

void TestFormularzZus::obce_kody_data()
{
    QTest::addColumn<QString>("typwplaty");
    QTest::addColumn<QString>("iduzup");
    QTest::addColumn<int>("cel");
    QTest::addColumn<QString>("typ_pokazany");
    QTest::addColumn<QString>("typ_zapisany");
    QTest::addColumn<QString>("id_zapisany");
    QTest::addColumn<QString>("konto");
    // Empty codes show the first entries and are saved as S and N; unknown or lower-case codes
    // show an empty list and are saved unchanged.
    QTest::newRow("empty codes: first entries") << "" << "" << 0 << "S-Składka za 1 m-c" << "S" << "N"
                                                << "83101010230000261395100000";
    // cel 1 keeps the account that konto_zus_data gives for position 1.
    QTest::newRow("codes in no row: kept") << "Z" << "3" << 1 << "" << "Z" << "3" << "78101010230000261395200000";
    QTest::newRow("lower case is no code") << "b" << "p" << 0 << "" << "b" << "p" << "83101010230000261395100000";
    // M is a known payment type and is shown, but cel 9 has no account row, so the account saved
    // is empty.
    QTest::newRow("position beyond the accounts: kept, no account") << "M" << "R" << 9 << "M-Składka dłuższa niż 2 m-c"
                                                                    << "M" << "R" << "";
}

// Data written by other programs: what the lists show and what an unchanged save keeps.
void TestFormularzZus::obce_kody()
{
    QFETCH(QString, typwplaty);
    QFETCH(QString, iduzup);
    QFETCH(int, cel);
    QFETCH(QString, typ_pokazany);
    QFETCH(QString, typ_zapisany);
    QFETCH(QString, id_zapisany);
    QFETCH(QString, konto);
    Baza b;
    TPrzelew p;
    p.rodzaj_przelewu = 1;
    p.zus_typwplaty = typwplaty;
    p.zus_iduzup = iduzup;
    // The identifier number has to survive whatever happens to the codes.
    p.zus_numeriduzup = QStringLiteral("X1");
    p.zus_cel = cel;
    QVERIFY(b.dw->save_przelew_data(p));
    Tformularz_zus_frm okno(b.ctx);
    okno.set_przelew_data(p);
    okno.show();
    QCOMPARE(lista(okno, "zus_typwplaty_cmb"), typ_pokazany);
    QCOMPARE(tekst(okno, "zus_numeriduzup_edt"), QStringLiteral("X1"));
    // Saved without touching any field.
    klik(okno, "zapisz_btn");
    const TPrzelew z = b.dw->get_przelew_for_id(p.nr_id);
    QCOMPARE(z.zus_typwplaty, typ_zapisany);
    QCOMPARE(z.zus_iduzup, id_zapisany);
    QCOMPARE(z.zus_numeriduzup, QStringLiteral("X1"));
    QCOMPARE(z.zus_cel, cel);
    QCOMPARE(z.dost_konto, konto);
}

// Rows: whether the source is a template, how the window is closed, the row count afterwards and
// the cyclic flag of the saved row. F10 on a template and Do cyklicznych on an ordinary transfer
// save a copy; the other two update in place.
void TestFormularzZus::przyciski_data()
{
    QTest::addColumn<int>("cykliczne");
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<int>("wierszePo");
    QTest::addColumn<int>("cykliczne_po");
    QTest::newRow("F10 updates") << 0 << "F10" << 1 << 0;
    QTest::newRow("template, F10 makes an ordinary copy") << 1 << "F10" << 2 << 0;
    QTest::newRow("Do cyklicznych makes a template, no message") << 0 << "do_cyklicznych_btn" << 2 << 1;
    QTest::newRow("template, Do cyklicznych updates it") << 1 << "do_cyklicznych_btn" << 1 << 1;
    QTest::newRow("Esc stores nothing") << 0 << "Esc" << 1 << 0;
}

// The copy rules of the bank window, no message; "Drukuj datę" remembered under its own key
// whichever way the window closes.
void TestFormularzZus::przyciski()
{
    QFETCH(int, cykliczne);
    QFETCH(QString, przycisk);
    QFETCH(int, wierszePo);
    QFETCH(int, cykliczne_po);
    Baza b;
    // Only the ZUS key is set; the check on drukuj_date_bankowy shows that this window leaves the
    // bank window's key alone.
    QVERIFY(zapisz_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                       QStringLiteral("drukuj_date_zus"), QStringLiteral("1")));
    TPrzelew zrodlo;
    zrodlo.rodzaj_przelewu = 1;
    zrodlo.cykliczne = cykliczne;
    zrodlo.zus_nrdecyzji = QStringLiteral("stary");
    // Saved first, so the source is the only row; an update keeps one row and a copy makes two.
    QVERIFY(b.dw->save_przelew_data(zrodlo));
    RecordingMessageService msg;
    ScriptedDialogRunner runner;
    runner.expect([&](QDialog& okno) {
        QVERIFY(aktywuj(okno));
        QVERIFY(pole<QCheckBox>(okno, "drukujdate_chbox")->isChecked());
        pole<QCheckBox>(okno, "drukujdate_chbox")->setChecked(false);
        wpisz(okno, "zus_nrdecyzji_edt", QStringLiteral("nowy"));
        if (przycisk == u"F10")
            QTest::keyClick(pole(okno, "Nip_edt"), Qt::Key_F10);
        else if (przycisk == u"Esc") {
            // Esc asks whether to close without saving, and the queued answer yes lets it close.
            msg.setNextAnswer(true);
            QTest::keyClick(pole(okno, "Nip_edt"), Qt::Key_Escape);
        } else
            klik(okno, qPrintable(przycisk));
        // Every way out closes the window.
        QVERIFY(!okno.isVisible());
    });
    const std::optional<TPrzelew> wynik = edytuj_przelew_zus(b.ctx, nullptr, zrodlo);
    QCOMPARE(runner.pending(), 0);
    QCOMPARE(msg.texts(), przycisk == u"Esc" ? QStringList{QStringLiteral("Zamknąć okno bez zapisania zmian?")}
                                             : QStringList());
    // The unchecked box is written as "0" even when Esc discards the transfer.
    QCOMPARE(czytaj_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                        QStringLiteral("drukuj_date_zus")),
             QStringLiteral("0"));
    QCOMPARE(czytaj_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                        QStringLiteral("drukuj_date_bankowy")),
             QString());
    QCOMPARE(b.wiersze(), wierszePo);
    if (przycisk == u"Esc") {
        QVERIFY(!wynik);
        // Esc leaves the source row as it was.
        QCOMPARE(b.dw->get_przelew_for_id(zrodlo.nr_id).zus_nrdecyzji, QStringLiteral("stary"));
        return;
    }
    QVERIFY(wynik);
    const TPrzelew z = b.dw->get_przelew_for_id(wynik->nr_id);
    QCOMPARE(z.zus_nrdecyzji, QStringLiteral("nowy"));
    QCOMPARE(z.cykliczne, cykliczne_po);
    QCOMPARE(z.rodzaj_przelewu, 1);
    // When a copy was made, the source keeps its old decision number.
    if (wynik->nr_id != zrodlo.nr_id)
        QCOMPARE(b.dw->get_przelew_for_id(zrodlo.nr_id).zus_nrdecyzji, QStringLiteral("stary"));
}

// The failed statement has been shown by the store; the window stays with what was typed and
// a second try saves.
void TestFormularzZus::nieudany_zapis()
{
    Baza b;
    RecordingMessageService msg;
    Tformularz_zus_frm okno(b.ctx);
    okno.show();
    wpisz(okno, "Nip_edt", QStringLiteral("555"));
    // Position 7 is "B" and position 2 of the accounts is "53-FP"; both have to survive the failed
    // save.
    wybierz(okno, "zus_typwplaty_cmb", 7);
    wybierz(okno, "konta_zus_cmb", 2);
    // With kartoteka renamed away, the save's statement fails.
    QVERIFY(b.sql(QStringLiteral("ALTER TABLE kartoteka RENAME TO kartoteka_x")));
    klik(okno, "zapisz_btn");
    QVERIFY(okno.isVisible());
    QVERIFY(!b.reporter.statements.isEmpty());
    // The store reports the failure through its reporter, and the window adds no message of its
    // own.
    QVERIFY(msg.texts().isEmpty());
    QCOMPARE(tekst(okno, "Nip_edt"), QStringLiteral("555"));
    QCOMPARE(lista(okno, "zus_typwplaty_cmb"), QStringLiteral("B-Dodatkowa opłata "));
    QCOMPARE(lista(okno, "konta_zus_cmb"), QStringLiteral("53-FP"));
    // nr_id is still 0, so the retry inserts a new row.
    QCOMPARE(okno.get_sel_przelew().nr_id, 0);

    QVERIFY(b.sql(QStringLiteral("ALTER TABLE kartoteka_x RENAME TO kartoteka")));
    klik(okno, "zapisz_btn");
    QVERIFY(!okno.isVisible());
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    // Exactly one row after the retry.
    QCOMPARE(b.wiersze(), 1);
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QCOMPARE(p.zus_nipplatnik, QStringLiteral("555"));
    QCOMPARE(p.zus_typwplaty, QStringLiteral("B"));
    QCOMPARE(p.zus_cel, 2);
}

void TestFormularzZus::zus2018_nowy_data()
{
    QTest::addColumn<bool>("kontaZus");
    QTest::newRow("default ZUS account") << true;
    QTest::newRow("no ZUS account") << false;
}

// A new transfer: the default company as issuer and its default ZUS account as recipient;
// saved as kind 3 with the account's key.
void TestFormularzZus::zus2018_nowy()
{
    QFETCH(bool, kontaZus);
    Baza b;
    const TPrzKth f = b.firma(QStringLiteral("Moja"), true, kontaZus);
    // The company's default ZUS account, the second one saved, or a TRachBank with rach_id 0 when
    // there is none, so the field checks below also cover the empty case.
    const TRachBank zus = b.dw->get_rachbank_domyslny(f.ID1, 1, TdataWspolne::RachunkiFirm);
    QCOMPARE(zus.rach_id != 0, kontaZus);
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    Tformularz_zus_2018_frm okno(b.ctx);
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("Przelew / Wpłata ZUS 2018"));
    QCOMPARE(pole<QLabel>(okno, "zus_2018_lbl")->text(), QStringLiteral("ZUS 2018"));
    QCOMPARE(pole<QPushButton>(okno, "lista_kth_btn")->toolTip(), QStringLiteral("Lista kont ZUS"));
    // The two address-decoding buttons are hidden in this window.
    QVERIFY(!pole<QPushButton>(okno, "dekoduj_adres_odb_btn")->isVisible());
    QVERIFY(!pole<QPushButton>(okno, "dekoduj_adres_wystawiajacy_btn")->isVisible());
    QCOMPARE(tekst(okno, "wyst_nazwa_edt"), f.nazwa);
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), QStringLiteral("Moja bank"));
    QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), zus.rach_kth_nazwa);
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), zus.rach_rachunek);
    // The recipient's street, postal code and town, the titles and the remarks all come from the
    // ZUS account's recipient data.
    QCOMPARE(tekst(okno, "odb_adres_edt"), zus.rach_kth_adres_ulica);
    QCOMPARE(tekst(okno, "odbiorca_kodpocz_edt"), zus.rach_kth_adres_kodp);
    QCOMPARE(tekst(okno, "odb_miejscowosc"), zus.rach_kth_adres_miejscowosc);
    QCOMPARE(tekst(okno, "tytulem_edt"), zus.rach_tytulem);
    QCOMPARE(tekst(okno, "tytulemcd_edt"), zus.rach_tytulemcd);
    QCOMPARE(tekst(okno, "uwagi_tekst"), zus.rach_opis);
    if (kontaZus)
        QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), QStringLiteral("Moja ZUS"));
    else
        QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), QString());

    // Unlike the pre-2018 window, Do cyklicznych confirms with a message here.
    klik(okno, "do_cyklicznych_btn");
    QCOMPARE(msg.texts().constLast(), QStringLiteral("Przelew został dodany do cyklicznych"));
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QCOMPARE(p.rodzaj_przelewu, 3);
    QCOMPARE(p.cykliczne, 1);
    // id_kontrah holds the ZUS account's rach_id, 0 when the company has no ZUS account.
    QCOMPARE(p.id_kontrah, zus.rach_id);
    QCOMPARE(p.id_my, f.ID1);
    QCOMPARE(p.dost_nazwa, zus.rach_kth_nazwa);
    QCOMPARE(p.dost_konto, zus.rach_rachunek);
    // dost_skrot comes from the account's rach_kth_adres_skrot.
    QCOMPARE(p.dost_skrot, zus.rach_kth_adres_skrot);
    QCOMPARE(p.tytulem, zus.rach_tytulem);
}

// "Lista [F2]" opens the issuer's ZUS accounts, and only once there is an issuer.
void TestFormularzZus::zus2018_lista()
{
    Baza b;
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    // Not the default company, so the window opens with no issuer.
    const TPrzKth f = b.firma(QStringLiteral("Moja"), false, true);
    // A second, non-default ZUS account, which only the picker returns.
    const TRachBank inne = b.konto(f.ID1, QStringLiteral("Moja ZUS 2"), 1, 0);
    QList<QList<int>> pytania;
    // Records the owner table, company id and ZUS flag of each request, and answers with inne.
    b.ctx.okna.wybierz_rachunek = [&](QWidget*, int wlasciciel, int id, int zus) -> std::optional<TRachBank> {
        pytania << QList<int>{wlasciciel, id, zus};
        return inne;
    };
    b.ctx.okna.wybierz_firme = [&](QWidget*, const QString&) -> std::optional<TPrzKth> { return f; };
    Tformularz_zus_2018_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));
    // F2 before an issuer is chosen asks nothing and leaves the recipient empty.
    QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_F2);
    QVERIFY(pytania.isEmpty());
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), QString());

    // F3 picks the company, whose default ZUS account then fills the recipient.
    QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_F3);
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), QStringLiteral("Moja ZUS"));
    QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_F2);
    // F2 now asks the companies' table for this company's accounts with ZUS flag 1.
    QCOMPARE(pytania, (QList<QList<int>>{{TdataWspolne::RachunkiFirm, f.ID1, 1}}));
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), inne.rach_rachunek);
    QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), inne.rach_kth_nazwa);
    QCOMPARE(tekst(okno, "tytulem_edt"), inne.rach_tytulem);
    QCOMPARE(tekst(okno, "uwagi_tekst"), inne.rach_opis);

    // F10 saves and closes; the key saved is that of the account picked last.
    QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_F10);
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QCOMPARE(p.id_kontrah, inne.rach_id);
    QCOMPARE(p.rodzaj_przelewu, 3);
    QCOMPARE(p.dost_konto, inne.rach_rachunek);
    QCOMPARE(p.tytulemcd, inne.rach_tytulemcd);
    QCOMPARE(p.id_my, f.ID1);
}

// Rows: jak "id" stores the default ZUS account's key, "numer" only an account number, and "brak"
// neither a company nor a key.
void TestFormularzZus::zus2018_zapisany_data()
{
    QTest::addColumn<QString>("jak"); // how the stored transfer names its ZUS account
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("oczekiwane"); // whose key is saved: "zus", "stary", "nowe" or "" (none)
    QTest::newRow("by key") << "id" << "Moja ZUS" << "zus";
    QTest::newRow("by key, then another picked with the account button") << "id" << "Moja ZUS" << "nowe";
    QTest::newRow("by number among the company's ZUS accounts") << "numer" << "Moja ZUS stary" << "stary";
    QTest::newRow("a bank account's number is no ZUS account") << "numer" << "Moja bank" << "";
    QTest::newRow("no company, no key") << "brak" << "Moja ZUS" << "";
}

// A stored transfer keeps its ZUS account: by id_kontrah, or found by its number among the
// issuer's ZUS accounts when it has no key.
void TestFormularzZus::zus2018_zapisany()
{
    QFETCH(QString, jak);
    QFETCH(QString, konto);
    QFETCH(QString, oczekiwane);
    Baza b;
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    const TPrzKth f = b.firma(QStringLiteral("Moja"), true, true);
    QList<TRachBank> zus;
    // The two ZUS accounts in rach_id order: zus[0], "Moja ZUS stary", saved first, and zus[1],
    // the default "Moja ZUS".
    QVERIFY(b.dw->get_rachbank_where(zus, QStringLiteral("WHERE rach_zus = 1 ORDER BY rach_id"),
                                     TdataWspolne::RachunkiFirm) == 2);
    TPrzelew p;
    p.rodzaj_przelewu = 3;
    p.dost_konto = konto;
    // With no company there is nothing to search among, so even a ZUS number saves key 0.
    p.id_my = jak == u"brak" ? 0 : f.ID1;
    p.id_kontrah = jak == u"id" ? zus[1].rach_id : 0;
    QVERIFY(b.dw->save_przelew_data(p));
    // Created after the transfer is saved, so only the account button can reach it.
    const TRachBank nowe = b.konto(f.ID1, QStringLiteral("Moja ZUS nowe"), 1, 0);
    QList<int> pytania;
    // Records the ZUS flag of each request; the button has to ask for ZUS accounts only.
    b.ctx.okna.wybierz_rachunek = [&](QWidget*, int, int, int zus) -> std::optional<TRachBank> {
        pytania << zus;
        return nowe;
    };
    Tformularz_zus_2018_frm okno(b.ctx);
    okno.set_przelew_data(p);
    okno.show();
    // The stored recipient is shown, not the company's default one.
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), konto);
    if (oczekiwane == u"nowe") {
        klik(okno, "btnListaKontOdb");
        QCOMPARE(pytania, QList<int>{1});
        QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), nowe.rach_rachunek);
    }
    // The save keeps the same nr_id and updates the stored row read back below.
    klik(okno, "zapisz_btn");
    const TPrzelew z = b.dw->get_przelew_for_id(p.nr_id);
    // The expected key per row: the stored key, the key found by number, the picked account's key,
    // or 0.
    const int klucz = oczekiwane == u"zus"     ? zus[1].rach_id
                      : oczekiwane == u"stary" ? zus[0].rach_id
                      : oczekiwane == u"nowe"  ? nowe.rach_id
                                               : 0;
    QCOMPARE(z.id_kontrah, klucz);
    // The number stays as stored unless another account was picked.
    QCOMPARE(z.dost_konto, oczekiwane == u"nowe" ? nowe.rach_rachunek : konto);
    QCOMPARE(z.rodzaj_przelewu, 3);
}

BLANKOR_TEST_MAIN(TestFormularzZus)
#include "tst_formularz_zus.moc"
