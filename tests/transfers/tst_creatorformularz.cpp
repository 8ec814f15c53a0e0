// Issuing for many contractors on a fresh database: the bank issuing window (what it shows, the
// accounts from the parties' records, one transfer per listed contractor on either side, a run
// stored whole or not at all, contractors deleted since they were ticked), the ZUS issuing
// window, and the "Dekoduj Adres" buttons of the transfer windows with the real decoding window.
#include "testsupport.h"

#include "kontrolki.h"
#include "bazatestowa.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "store/connection.h"
#include "store/datawspolne.h"
#include "transfers/creatorformularz_frm.h"
#include "transfers/creatorformularz_zus_frm.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

// Sends the key to the amount field, so window shortcuts such as F8 and F10 are reached from
// inside an edit, the way a user triggers them.
void klawisz(QWidget& okno, Qt::Key k)
{
    QTest::keyClick(pole(okno, "kwota_edt"), k);
}

const QString kFirmaZListy = QStringLiteral("<firma z listy>");
const QString kKoniec = QStringLiteral("Koniec");
const QString kNieZapisano = QStringLiteral("Nie zapisano żadnego przelewu.");

// Adds raw SQL on the module's own connection and reading back every stored transfer to the shared
// fixture.
struct Baza : ModulyTestowe {
    // Returns only whether the statement ran. It is used to install and remove the insert-refusing
    // rule.
    bool sql(const QString& statement)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(statement);
    }
    // Every stored transfer in key order.
    QList<TPrzelew> przelewy()
    {
        // Keys come from SQL, but each record is loaded through dw, so its fields are as the
        // windows would see them.
        QList<TPrzelew> out;
        QSqlQuery q(cn->get_glCn());
        if (!q.exec(QStringLiteral("SELECT nr_id FROM kartoteka ORDER BY nr_id")))
            qFatal("kartoteka not read");
        while (q.next())
            out << dw->get_przelew_for_id(q.value(0).toInt());
        return out;
    }
    // A party with both account fields ("<name> R1", "<name> R2") and, when asked, a default
    // account in the account table ("<name> z tabeli kont"), which then wins as in the bank window.
    TPrzKth strona(const QString& nazwa, int domyslnekonto, bool firma, bool kontoWTabeli = false)
    {
        // skrot is the first five characters, so "Kowalski" becomes "Kowal". The account fields
        // repeat the name, for example "Alfa R1" and "Alfa R2".
        TPrzKth k;
        k.nazwa = nazwa;
        k.skrot = nazwa.left(5);
        k.ulica = nazwa + QStringLiteral(" ulica");
        k.kod = QStringLiteral("00-950");
        k.Miejscowosc = nazwa + QStringLiteral(" miasto");
        k.Rachunek1 = nazwa + QStringLiteral(" R1");
        k.Rachunek2 = nazwa + QStringLiteral(" R2");
        k.domyslnekonto = domyslnekonto;
        if (!(firma ? dw->save_my_data(k) : dw->save_przkth_data(k)))
            qFatal("party not saved");
        if (!kontoWTabeli)
            return k;
        // k.ID1 is read after the save above, so the table row is tied to the record just stored.
        TRachBank r;
        r.rach_kontrah_id = k.ID1;
        r.rach_rachunek = nazwa + QStringLiteral(" z tabeli kont");
        r.rach_domyslny = 1;
        if (!dw->save_rachbank_data(r, firma ? TdataWspolne::RachunkiFirm : TdataWspolne::RachunkiKontrahentow))
            qFatal("account not saved");
        return k;
    }
    TPrzKth kontrahent(const QString& nazwa, int domyslnekonto = 0, bool kontoWTabeli = false)
    {
        return strona(nazwa, domyslnekonto, false, kontoWTabeli);
    }
    TPrzKth firma(const QString& nazwa, int domyslnekonto = 0) { return strona(nazwa, domyslnekonto, true); }
};

// What the contractor list hands over: the keys only.
QList<TPrzKth> klucze(std::initializer_list<int> ids)
{
    // Only ID1 is set; every other field is left at its default.
    QList<TPrzKth> out;
    for (int id : ids) {
        TPrzKth k;
        k.ID1 = id;
        out << k;
    }
    return out;
}

QString konto(const TPrzKth& k)
{
    // domyslnekonto 0 picks Rachunek1 and any other value picks Rachunek2. For example, Beta with
    // 1 gives "Beta R2".
    return k.domyslnekonto == 0 ? k.Rachunek1 : k.Rachunek2;
}

// The window filled in once: title, amount, date, and another title for the second copy.
void wypelnij(QWidget& okno)
{
    wpisz(okno, "tytulem_edt", QStringLiteral("Faktura 7/2024"));
    wpisz(okno, "tytulemcd_edt", QStringLiteral("za maj"));
    // "123,45" is Polish notation; generowanie expects Money::fromRaw(1234500), which is 123.45 at
    // four decimal places.
    wpisz(okno, "kwota_edt", QStringLiteral("123,45"));
    pole<QDateEdit>(okno, "data_edt")->setDate(QDate(2024, 5, 6));
    wpisz(okno, "tytulem2_edt", QStringLiteral("inny tytuł"));
}

// The real decoding window: its edits filled as the user would, then saved (or left).
ScriptedDialogRunner::Handler dekodowanie(const DekodowanyAdres& a, bool zapisz)
{
    // Returned as the runner's handler: it first checks which dialog opened, then types each
    // decoded field and leaves with save or escape.
    return [a, zapisz](QDialog& d) {
        QCOMPARE(d.objectName(), QStringLiteral("frmDekodujAdres"));
        wpisz(d, "odbiorca_nazwa_edt", a.nazwa);
        wpisz(d, "odb_adres_edt", a.adres);
        wpisz(d, "odbiorca_kodpocz_edt", a.kodp);
        wpisz(d, "odb_miejscowosc", a.miejscowosc);
        wpisz(d, "odbiorca_rachunek_edt", a.rachunek);
        wpisz(d, "tytulem_edt", a.tytulem);
        wpisz(d, "tytulemcd_edt", a.tytulemcd);
        klik(d, zapisz ? "save_btn" : "esc_btn");
    };
}

} // namespace

class TestCreatorFormularz : public QObject {
    Q_OBJECT
private slots:
    void okno_startowe();
    void generowanie_data();
    void generowanie();
    void nieudany_zapis_data();
    void nieudany_zapis();
    void usuniety_kontrahent_data();
    void usuniety_kontrahent();
    void zus_data();
    void zus();
    void dekoduj_adres_data();
    void dekoduj_adres();
};

// The placeholder as recipient, the default company with the account its record names, the
// controls the bank window has and this one has not, the pickers and the keys.
void TestCreatorFormularz::okno_startowe()
{
    Baza b;
    // "Inna" is saved first but is not made the default. The window must take "Moja" through
    // set_my_domyslna, and show its Rachunek2 because its domyslnekonto is 1.
    b.firma(QStringLiteral("Inna"));
    const TPrzKth f = b.firma(QStringLiteral("Moja"), 1);
    QVERIFY(b.dw->set_my_domyslna(f.ID1));
    const TPrzKth k = b.kontrahent(QStringLiteral("Kowalski"), 1);
    const TPrzKth f2 = b.firma(QStringLiteral("Druga"), 0);
    int tytuly = 0;
    b.ctx.okna.wybierz_kontrahenta = [&](QWidget*, const QString&) -> std::optional<TPrzKth> { return k; };
    b.ctx.okna.wybierz_firme = [&](QWidget*, const QString&) -> std::optional<TPrzKth> { return f2; };
    // Counts the calls so the test can show the title picker is never reached.
    b.ctx.okna.wybierz_tytul = [&](QWidget*) -> std::optional<TSlowTyt> {
        ++tytuly;
        return std::nullopt;
    };
    Tcreatorformularz_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));

    QCOMPARE(okno.windowTitle(), QStringLiteral("Przelew / Wpłata bankowa"));
    QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), kFirmaZListy);
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), QString());
    QCOMPARE(tekst(okno, "odb_adres_edt"), QString());
    QCOMPARE(tekst(okno, "wyst_nazwa_edt"), f.nazwa);
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), f.Rachunek2);
    QCOMPARE(tekst(okno, "wyst_miejscowosc_edt"), f.Miejscowosc);
    QVERIFY(!pole<QCheckBox>(okno, "drukuj_kwote_cmb")->isChecked());
    QCOMPARE(pole<QPushButton>(okno, "generuj_btn")->text(), QStringLiteral("Generuj przelewy"));
    // Controls present in the bank window but hidden in the issuing window are checked by name;
    // the name is the failure text.
    for (const char* ukryty : {"drukuj_btn", "do_cyklicznych_btn", "znaczniki_btn", "btnListaKontOdb", "btnListaKontWyst",
                               "slownik_tytulow_btn", "dodaj_do_slownika_btn", "dekoduj_adres_wystawiajacy_btn"})
        QVERIFY2(!pole<QWidget>(okno, ukryty)->isVisible(), ukryty);
    for (const char* widoczny : {"generuj_btn", "zamien_konta_btn", "dekoduj_adres_odb_btn", "tytulem_edt",
                                 "tytulemcd_edt", "kwota_edt", "uwagi_tekst", "lista_kth_btn"})
        QVERIFY2(pole<QWidget>(okno, widoczny)->isVisible(), widoczny);
    auto* kopie = pole<QTabWidget>(okno, "kopie_tab");
    QCOMPARE(kopie->count(), 2);
    QCOMPARE(kopie->tabText(0), QStringLiteral("1 Kopia"));
    QCOMPARE(kopie->tabText(1), QStringLiteral("2 Kopia"));
    QVERIFY(kopie->widget(0)->isAncestorOf(pole(okno, "kwota_edt")));
    QVERIFY(kopie->widget(1)->isAncestorOf(pole(okno, "tytulemcd2_edt")));
    QCOMPARE(pole<QLabel>(okno, "kopia2_lbl")->text(),
             QStringLiteral("wypełnij powyższe pola jeśli chcesz aby na 2 kopii był inny tytuł wpłaty"));

    // Parties picked show the account their record names.
    klawisz(okno, Qt::Key_F2);
    klawisz(okno, Qt::Key_F3);
    klawisz(okno, Qt::Key_F7);
    QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), k.nazwa);
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), k.Rachunek2);
    QCOMPARE(tekst(okno, "wyst_nazwa_edt"), f2.nazwa);
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), f2.Rachunek1);
    QCOMPARE(tytuly, 0);

    // The print-date box is stored in przel.ini under [lokalne] as drukuj_date_bankowy=1 once the
    // window closes with Esc.
    pole<QCheckBox>(okno, "drukujdate_chbox")->setChecked(true);
    klawisz(okno, Qt::Key_Escape);
    QVERIFY(!okno.isVisible());
    QCOMPARE(czytaj_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                        QStringLiteral("drukuj_date_bankowy")),
             QStringLiteral("1"));
}

void TestCreatorFormularz::generowanie_data()
{
    QTest::addColumn<bool>("zamiana");
    QTest::newRow("contractors are the recipients") << false;
    QTest::newRow("after Zamień konta, the issuers") << true;
}

// Through the contractor list's opener: one transfer per listed contractor in list order, the
// contractor's name, address and account (its default in the account table, else by its
// domyslnekonto) on its side, the rest as typed;
// "Koniec" once and the window stays. F8 prints the last one (before a run, the empty record).
void TestCreatorFormularz::generowanie()
{
    QFETCH(bool, zamiana);
    Baza b;
    const TPrzKth f = b.firma(QStringLiteral("Moja"), 1);
    QVERIFY(b.dw->set_my_domyslna(f.ID1));
    const TPrzKth a = b.kontrahent(QStringLiteral("Alfa"), 0);
    const TPrzKth be = b.kontrahent(QStringLiteral("Beta"), 1);
    const TPrzKth c = b.kontrahent(QStringLiteral("Gamma"), 0, true);
    // c, created last, comes first, so the test shows that transfers follow the list's order.
    const QList<TPrzKth> lista{c, a, be};
    QList<TPrzelew> wydrukowane;
    // Printing is stubbed so each record handed to it can be checked.
    b.ctx.okna.drukuj_przelew = [&](QWidget*, const TPrzelew& p) { wydrukowane << p; };
    RecordingMessageService msg;
    ScriptedDialogRunner runner;
    runner.expect([&](QDialog& okno) {
        QVERIFY(aktywuj(okno));
        wypelnij(okno);
        if (zamiana)
            klik(okno, "zamien_konta_btn");
        // F8 before any run prints the empty record: nr_id 0, empty title. After F10, exactly one
        // "Koniec" appears and the window stays open, so the second F8 prints the last transfer
        // generated, Beta's.
        klawisz(okno, Qt::Key_F8);
        klawisz(okno, Qt::Key_F10);
        QCOMPARE(msg.texts(), QStringList{kKoniec});
        QVERIFY(okno.isVisible());
        klawisz(okno, Qt::Key_F8);
        klawisz(okno, Qt::Key_Escape);
    });
    // The call handles the window scripted above and returns once Esc closes it.
    wystaw_przelewy_bankowe(b.ctx, nullptr, klucze({c.ID1, a.ID1, be.ID1}));
    QCOMPARE(runner.opened(), QStringList{QStringLiteral("creatorformularz_frm")});

    const QList<TPrzelew> przelewy = b.przelewy();
    // przelewy() returns them in key order, and the i-th stored transfer must match lista[i].
    QCOMPARE(przelewy.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const TPrzelew& p = przelewy[i];
        const TPrzKth& k = lista[i];
        QCOMPARE(p.id_kontrah, k.ID1);
        QCOMPARE(p.id_my, f.ID1);
        // Street, postal code and town are joined with single spaces, for example "Alfa ulica
        // 00-950 Alfa miasto".
        const QString kontrahentAdres = k.ulica + u' ' + k.kod + u' ' + k.Miejscowosc;
        const QString firmaAdres = f.ulica + u' ' + f.kod + u' ' + f.Miejscowosc;
        QCOMPARE(zamiana ? p.my_nazwa : p.dost_nazwa, k.nazwa);
        // Gamma's default row in the account table wins over both record fields. The others follow
        // domyslnekonto.
        QCOMPARE(zamiana ? p.my_konto : p.dost_konto, i == 0 ? QStringLiteral("Gamma z tabeli kont") : konto(k));
        QCOMPARE(zamiana ? p.my_adres : p.dost_adres, kontrahentAdres);
        QCOMPARE(zamiana ? p.my_adres_miejscowosc : p.dost_adres_miejscowosc, k.Miejscowosc);
        QCOMPARE(zamiana ? p.dost_nazwa : p.my_nazwa, f.nazwa);
        // Moja has domyslnekonto 1, so its side always carries Rachunek2.
        QCOMPARE(zamiana ? p.dost_konto : p.my_konto, f.Rachunek2);
        QCOMPARE(zamiana ? p.dost_adres : p.my_adres, firmaAdres);
        QCOMPARE(p.tytulem, QStringLiteral("Faktura 7/2024"));
        QCOMPARE(p.tytulemcd, QStringLiteral("za maj"));
        QCOMPARE(p.kwota_money, Money::fromRaw(1234500));
        QCOMPARE(p.data.date(), QDate(2024, 5, 6));
        QCOMPARE(p.rodzaj_przelewu, 0);
        QCOMPARE(p.cykliczne, 0);
        QCOMPARE(p.bufor, 0);
    }
    QCOMPARE(wydrukowane.size(), 2);
    QCOMPARE(wydrukowane[0].nr_id, 0);
    QCOMPARE(wydrukowane[0].tytulem, QString());
    QCOMPARE(wydrukowane[1].nr_id, przelewy.last().nr_id);
    QCOMPARE(wydrukowane[1].id_kontrah, be.ID1);
    // The print-amount box was left unticked. The amount for printing is padded with asterisks,
    // "**123,45".
    QCOMPARE(wydrukowane[1].drukuj_kwote, 0);
    QCOMPARE(wydrukowane[1].kwota_na_wydruk, QStringLiteral("**123,45"));
}

void TestCreatorFormularz::nieudany_zapis_data()
{
    QTest::addColumn<QString>("odrzucony");
    QTest::newRow("the second refused") << "Beta";
    QTest::newRow("the last refused") << "Gamma";
}

// A save refused in the middle of a run stores nothing of it and says so; run again once the
// cause is gone, every contractor gets exactly one transfer.
void TestCreatorFormularz::nieudany_zapis()
{
    QFETCH(QString, odrzucony);
    Baza b;
    QList<int> ids;
    for (const QString& n : {QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma")})
        ids << b.kontrahent(n).ID1;
    const engine::Kind silnik = engine::kindOf(b.cn->get_glCn());
    // The statements from odmowa for this engine make the database refuse an insert into kartoteka
    // when the recipient name equals the row's contractor.
    for (const QString& s : odmowa(silnik, QStringLiteral("odmowa"), QStringLiteral("INSERT"), QStringLiteral("kartoteka"),
                                   QStringLiteral("NEW.dost_nazwa = '%1'").arg(odrzucony)))
        QVERIFY(b.sql(s));
    RecordingMessageService msg;
    Tcreatorformularz_frm okno(b.ctx);
    okno.set_lista_id(klucze({ids[0], ids[1], ids[2]}));
    okno.show();
    wypelnij(okno);

    klik(okno, "generuj_btn");
    // Even when Gamma, the last one, is refused, the transfers already inserted for the others are
    // not kept. The refusal is reported as one statement, the user sees kNieZapisano, and the
    // window stays open.
    QCOMPARE(b.przelewy().size(), 0);
    QCOMPARE(b.reporter.statements.size(), 1);
    QCOMPARE(msg.texts(), QStringList{kNieZapisano});
    QVERIFY(okno.isVisible());

    // With the rule removed, the same window and typed fields produce exactly one transfer per
    // contractor, in list order.
    QVERIFY(b.sql(bez_odmowy(silnik, QStringLiteral("odmowa"), QStringLiteral("kartoteka"))));
    msg.clear();
    klik(okno, "generuj_btn");
    QCOMPARE(msg.texts(), QStringList{kKoniec});
    QList<int> zapisani;
    for (const TPrzelew& p : b.przelewy())
        zapisani << p.id_kontrah;
    QCOMPARE(zapisani, ids);
}

void TestCreatorFormularz::usuniety_kontrahent_data()
{
    QTest::addColumn<QList<bool>>("usuniety");
    QTest::newRow("one in the middle") << QList<bool>{false, true, false};
    QTest::newRow("all of them") << QList<bool>{true, true};
}

// A contractor deleted since it was ticked gets no transfer; the user is told which keys were
// left out after "Koniec" for the others.
void TestCreatorFormularz::usuniety_kontrahent()
{
    QFETCH(QList<bool>, usuniety);
    Baza b;
    QList<TPrzKth> lista;
    QList<int> zostali;
    QStringList pominieci;
    // Contractors are named K0, K1 and so on. The keys of the deleted ones are gathered in list
    // order, for the expected message.
    for (qsizetype i = 0; i < usuniety.size(); ++i) {
        const TPrzKth k = b.kontrahent(QStringLiteral("K%1").arg(i));
        lista << klucze({k.ID1});
        if (usuniety[i]) {
            QVERIFY(b.dw->del_przkth_data(k.ID1));
            pominieci << QString::number(k.ID1);
        } else {
            zostali << k.ID1;
        }
    }
    RecordingMessageService msg;
    Tcreatorformularz_frm okno(b.ctx);
    okno.set_lista_id(lista);
    okno.show();
    wypelnij(okno);
    klik(okno, "generuj_btn");

    QList<int> zapisani;
    for (const TPrzelew& p : b.przelewy()) {
        zapisani << p.id_kontrah;
        // A deleted contractor must not produce a transfer with an empty recipient either.
        QVERIFY(!p.dost_nazwa.isEmpty());
    }
    QCOMPARE(zapisani, zostali);
    // "Koniec" comes first even when every contractor was deleted and nothing was saved.
    QCOMPARE(msg.texts(),
             (QStringList{kKoniec, QStringLiteral("Nie wygenerowano przelewów dla kontrahentów usuniętych z kartoteki "
                                                  "(pominięte id: %1).")
                                       .arg(pominieci.join(QStringLiteral(", ")))}));
    // A skipped contractor is not a database error, so the reporter stays empty.
    QVERIFY(b.reporter.statements.isEmpty());
}

void TestCreatorFormularz::zus_data()
{
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<int>("cykliczne");
    // The "przycisk" column holds either "F10", sent as a key, or the object name of the button to
    // click. "cykliczne" is the value expected in the stored transfer.
    QTest::newRow("Zapisz [F10]") << "F10" << 0;
    QTest::newRow("Do cyklicznych") << "do_cyklicznych_btn" << 1;
}

// The ZUS issuing window stores one transfer from its own fields, whatever the list: the
// company's account by its record, no marker, no payer key; no message; closed with OK.
void TestCreatorFormularz::zus()
{
    QFETCH(QString, przycisk);
    QFETCH(int, cykliczne);
    Baza b;
    const TPrzKth f = b.firma(QStringLiteral("Moja"), 1);
    QVERIFY(b.dw->set_my_domyslna(f.ID1));
    const TPrzKth k1 = b.kontrahent(QStringLiteral("Alfa"));
    const TPrzKth k2 = b.kontrahent(QStringLiteral("Beta"));
    RecordingMessageService msg;
    // The company's made-up account is not a valid number: saved after the question.
    msg.setNextAnswer(true);
    ScriptedDialogRunner runner;
    runner.expect([&](QDialog& okno) {
        QVERIFY(aktywuj(okno));
        QCOMPARE(okno.windowTitle(), QStringLiteral("Zus"));
        QCOMPARE(pole<QGroupBox>(okno, "formularz_grp")->title(), QStringLiteral("Urząd Skarbowy"));
        QVERIFY(pole<QComboBox>(okno, "konta_zus_cmb")->isVisible());
        QVERIFY(!pole<QComboBox>(okno, "znacznik_cmb")->isVisible());
        QVERIFY(!pole<QPushButton>(okno, "znaczniki_btn")->isVisible());
        QCOMPARE(tekst(okno, "wyst_nazwa_edt"), f.nazwa);
        QCOMPARE(tekst(okno, "wyst_rachunek_edt"), f.Rachunek2);
        // A marker left in the hidden box is not stored.
        pole<QComboBox>(okno, "znacznik_cmb")->setCurrentIndex(2);
        wpisz(okno, "kwota_edt", QStringLiteral("10"));
        if (przycisk == u"F10")
            klawisz(okno, Qt::Key_F10);
        else
            klik(okno, qPrintable(przycisk));
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Accepted));
    });
    // Two contractors are handed over, yet only one transfer is stored.
    wystaw_przelew_zus(b.ctx, nullptr, klucze({k1.ID1, k2.ID1}));
    QCOMPARE(runner.opened(), QStringList{QStringLiteral("creatorformularz_zus_frm")});
    QCOMPARE(runner.pending(), 0);

    const QList<TPrzelew> przelewy = b.przelewy();
    QCOMPARE(przelewy.size(), 1);
    const TPrzelew& p = przelewy[0];
    // rodzaj_przelewu 1 is the ZUS kind. Both party keys stay 0, because the window uses its own
    // fields and not the list.
    QCOMPARE(p.rodzaj_przelewu, 1);
    QCOMPARE(p.cykliczne, cykliczne);
    QCOMPARE(p.id_my, 0);
    QCOMPARE(p.id_kontrah, 0);
    QCOMPARE(p.znacznik, 0);
    QCOMPARE(p.my_nazwa, f.nazwa);
    QCOMPARE(p.my_konto, f.Rachunek2);
    QCOMPARE(p.dost_nazwa, QStringLiteral("Zakład Ubezpieczeń Społecznych"));
    QCOMPARE(p.kwota_money, Money::fromUnits(10));
    QCOMPARE(msg.texts(), QStringList{QStringLiteral("Numer rachunku wystawiającego jest błędny "
                                                     "(To nie jest numer rachunku). Zapisać mimo to?")});
}

void TestCreatorFormularz::dekoduj_adres_data()
{
    QTest::addColumn<bool>("wielu"); // the issuing window instead of the bank window
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<bool>("zapisz");
    QTest::addColumn<QString>("strona"); // the side filled: "odbiorca", "wystawiajacy" or none
    QTest::addColumn<bool>("tytuly");
    QTest::newRow("bank window, recipient") << false << "dekoduj_adres_odb_btn" << true << "odbiorca" << true;
    QTest::newRow("bank window, issuer (hidden)") << false << "dekoduj_adres_wystawiajacy_btn" << true << "wystawiajacy"
                                                  << false;
    QTest::newRow("bank window, Wyjdź") << false << "dekoduj_adres_odb_btn" << false << "" << false;
    QTest::newRow("issuing window, recipient without titles") << true << "dekoduj_adres_odb_btn" << true << "odbiorca"
                                                              << false;
}

void TestCreatorFormularz::dekoduj_adres()
{
    QFETCH(bool, wielu);
    QFETCH(QString, przycisk);
    QFETCH(bool, zapisz);
    QFETCH(QString, strona);
    QFETCH(bool, tytuly);
    Baza b;
    // The town's leading space is expected back unchanged in the town field.
    const DekodowanyAdres a{QStringLiteral("Jan Nowak"), QStringLiteral("Długa 5"),  QStringLiteral("00-001"),
                            QStringLiteral(" Warszawa"), QStringLiteral("12 3456"), QStringLiteral("Aukcja 99"),
                            QStringLiteral("Nick: jan")};
    // Both window types are held through Tformularz_frm, so one code path drives either.
    std::unique_ptr<Tformularz_frm> okno;
    if (wielu)
        okno = std::make_unique<Tcreatorformularz_frm>(b.ctx);
    else
        okno = std::make_unique<Tformularz_frm>(b.ctx);
    okno->show();
    const char* pola[2][5] = {
        {"odbiorca_nazwa_edt", "odb_adres_edt", "odbiorca_kodpocz_edt", "odb_miejscowosc", "odbiorca_rachunek_edt"},
        {"wyst_nazwa_edt", "wyst_adres_edt", "wyst_kodp_edt", "wyst_miejscowosc_edt", "wyst_rachunek_edt"}};
    // Every field starts as "stary", so a side the decoding did not fill is detectable.
    for (const auto& strona_pola : pola)
        for (const char* p : strona_pola)
            wpisz(*okno, p, QStringLiteral("stary"));
    wpisz(*okno, "tytulem_edt", QStringLiteral("stary"));
    wpisz(*okno, "tytulemcd_edt", QStringLiteral("stary"));

    ScriptedDialogRunner runner;
    runner.expect(dekodowanie(a, zapisz));
    klik(*okno, qPrintable(przycisk));
    QCOMPARE(runner.opened(), QStringList{QStringLiteral("frmDekodujAdres")});

    const QStringList wartosci{a.nazwa, a.adres, a.kodp, a.miejscowosc, a.rachunek};
    for (int s = 0; s < 2; ++s) {
        // An empty strona matches neither side, so the "Wyjdź" row expects every field still
        // "stary".
        const bool wypelniona = strona == (s == 0 ? u"odbiorca" : u"wystawiajacy");
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tekst(*okno, pola[s][i]), wypelniona ? wartosci[i] : QStringLiteral("stary"));
    }
    // Titles change only in the rows where "tytuly" is true: the issuing window and the issuer
    // button leave them as typed.
    QCOMPARE(tekst(*okno, "tytulem_edt"), tytuly ? a.tytulem : QStringLiteral("stary"));
    QCOMPARE(tekst(*okno, "tytulemcd_edt"), tytuly ? a.tytulemcd : QStringLiteral("stary"));
}

BLANKOR_TEST_MAIN(TestCreatorFormularz)
#include "tst_creatorformularz.moc"
