// The bank transfer window on a fresh database: print texts of accounts and amounts, the
// save and copy rules of ordinary and recurring transfers, the pickers (fake windows of other
// subsystems), swapping the parties, the title dictionary, the currency box, the remembered
// "Drukuj datę", and a failed save that keeps the window open.
#include "testsupport.h"

#include "kontrolki.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "transfers/formularz_frm.h"
#include "transfers/formularz_podatki_frm.h"
#include "transfers/formularz_zus_frm.h"
#include "transfers/formularz_zus_2018_frm.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/messageservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// Test fixture built on ModulyTestowe, which supplies cn, dw, ctx, folder and reporter. It adds
// raw SQL helpers and seeding helpers; each seeding helper stops the whole run with qFatal when a
// save fails, so a test never goes on with missing rows.
struct Baza : ModulyTestowe {
    // Counts rows through the main connection. It returns -1 when the statement fails or yields no
    // row, so a renamed or missing table shows as -1 rather than 0. The table name goes into the
    // statement as given.
    int wiersze(const QString& tabela)
    {
        QSqlQuery q(cn->get_glCn());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // Reports only whether exec succeeded. Tests use it to delete marker descriptions and to
    // rename kartoteka and then rename it back.
    bool sql(const QString& statement)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(statement);
    }
    // Saves a contractor with a fixed street, postcode and city. skrot is the first five
    // characters of the name, so "Kowalski" gives "Kowal". The three accounts are then filed under
    // k.ID1 as it stands after the save, in the contractors' account set.
    TPrzKth kontrahent(const QString& nazwa, const QString& rachunek)
    {
        TPrzKth k;
        k.nazwa = nazwa;
        k.skrot = nazwa.left(5);
        k.ulica = QStringLiteral("Polna 2");
        k.kod = QStringLiteral("00-950");
        k.Miejscowosc = QStringLiteral("Radom");
        if (!dw->save_przkth_data(k))
            qFatal("contractor not saved");
        rachunek_dla(k.ID1, rachunek, TdataWspolne::RachunkiKontrahentow);
        return k;
    }
    // Same as kontrahent, but saves through save_my_data into the companies' tables, sets
    // domyslnaFirma to 1 or 0, and files the accounts in the companies' set. The address gives
    // "Rynek 1 31-001 Kraków" once the window joins it.
    TPrzKth firma(const QString& nazwa, const QString& rachunek, bool domyslna)
    {
        TPrzKth f;
        f.nazwa = nazwa;
        f.skrot = nazwa.left(5);
        f.ulica = QStringLiteral("Rynek 1");
        f.kod = QStringLiteral("31-001");
        f.Miejscowosc = QStringLiteral("Kraków");
        f.domyslnaFirma = domyslna ? 1 : 0;
        if (!dw->save_my_data(f))
            qFatal("company not saved");
        rachunek_dla(f.ID1, rachunek, TdataWspolne::RachunkiFirm);
        return f;
    }
    // A non-default account, a default ZUS account and the default bank account.
    void rachunek_dla(int id, const QString& rachunek, int zestaw)
    {
        // Tuple fields are number, rach_zus and rach_domyslny. The given number is the only one
        // that is both default and not ZUS. It is the one the window is expected to show, for
        // example "22 2222" in nowy_przelew and "33 3333" in wybor_z_list, even though the ZUS
        // account is also marked default.
        const std::tuple<QString, int, int> konta[] = {
            {QStringLiteral("11 1111 1111 1111 1111 1111 1111"), 0, 0},
            {QStringLiteral("83 1010 1023 0000 2613 9510 0000"), 1, 1},
            {rachunek, 0, 1}};
        for (const auto& [nr, zus, domyslny] : konta) {
            TRachBank r;
            r.rach_kontrah_id = id;
            r.rach_rachunek = nr;
            r.rach_zus = zus;
            r.rach_domyslny = domyslny;
            if (!dw->save_rachbank_data(r, zestaw))
                qFatal("account not saved");
        }
    }
    // Stores a transfer titled "stary" with an amount of 100 units and the given cykliczne flag.
    // zapis checks that this title survives whenever the dialog writes a copy instead of an
    // update.
    TPrzelew przelew(int cykliczne)
    {
        TPrzelew p;
        p.tytulem = QStringLiteral("stary");
        p.dost_nazwa = QStringLiteral("Odbiorca");
        p.kwota_money = Money::fromUnits(100);
        p.cykliczne = cykliczne;
        if (!dw->save_przelew_data(p))
            qFatal("transfer not saved");
        return p;
    }
};

} // namespace

// Qt Test runs each slot once for every row that its matching _data slot adds, fetching the
// columns with QFETCH; each test builds its own Baza, so no row sees what another row stored.
class TestFormularz : public QObject {
    Q_OBJECT
private slots:
    void wydruk_data();
    void wydruk();
    void kwota_z_klawiatury();
    void kalkulator_kwoty_data();
    void kalkulator_kwoty();
    void zapis_data();
    void zapis();
    void nowy_przelew_data();
    void nowy_przelew();
    void wybor_z_list();
    void strony_zapisanego();
    void tytul_do_slownika_data();
    void tytul_do_slownika();
    void waluty_data();
    void waluty();
    void drukuj_date_data();
    void drukuj_date();
    void znacznik_data();
    void znacznik();
    void nieudany_zapis_data();
    void nieudany_zapis();
    void brak_kalkulatora();
    void bledny_rachunek_data();
    void bledny_rachunek();
    void podzielona_platnosc();
    void podzielona_platnosc_bledy_data();
    void podzielona_platnosc_bledy();
    void kwota_za_duza();
    void esc_z_lista_data();
    void esc_z_lista();
};

// konto is typed into both account edits. druk and cyfry are the grouped and the digits-only print
// texts expected for both parties. kwota is the typed amount, wartosc the Money the window builds
// from it, and kwota_druk the amount text that gets printed.
void TestFormularz::wydruk_data()
{
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("druk");
    QTest::addColumn<QString>("cyfry");
    QTest::addColumn<QString>("kwota");
    QTest::addColumn<Money>("wartosc");
    QTest::addColumn<QString>("kwota_druk");
    // 26 digits regroup as 2 then six groups of 4, each followed by a space, which is why grupy26
    // ends in a space.
    const QString cyfry26 = QStringLiteral("12345678901234567890123456");
    const QString grupy26 = QStringLiteral("12 3456 7890 1234 5678 9012 3456 ");
    // Country letters and dashes are dropped before grouping. "1234.5" with a dot becomes raw
    // 12345000, so Money here holds four decimals, and it prints padded to two decimals behind two
    // asterisks.
    QTest::newRow("country letters and dashes, dot decimal")
        << "PL12 3456-7890 1234 5678 9012 3456" << grupy26 << cyfry26 << "1234.5" << Money::fromRaw(12345000)
        << "**1234,50";
    // With 25 digits the number is not regrouped; the leading space stays in both print texts.
    // "1234,56789" rounds to four places, raw 12345679, and prints rounded again to two places as
    // 1234,57.
    QTest::newRow("25 digits as typed, four decimals rounded to two on print")
        << " 1234567890123456789012345" << " 1234567890123456789012345" << " 1234567890123456789012345"
        << "1234,56789" << Money::fromRaw(12345679) << "**1234,57";
    // An already grouped number prints unchanged. The spaces in the amount are ignored, and the
    // fifth decimal is exactly half a raw unit: raw 10000000000.5 rounds to the even 10000000000,
    // which equals fromUnits(1000000).
    QTest::newRow("already grouped, grouped amount, half to even")
        << grupy26 << grupy26 << cyfry26 << "1 000 000,00005" << Money::fromUnits(1000000) << "**1000000,00";
    // Empty edits give an empty Money and still print "**0,00".
    QTest::newRow("empty") << "" << "" << "" << "" << Money() << "**0,00";
}

// The print fields go to the print window with F8; printing stores nothing.
void TestFormularz::wydruk()
{
    QFETCH(QString, konto);
    QFETCH(QString, druk);
    QFETCH(QString, cyfry);
    QFETCH(QString, kwota);
    QFETCH(Money, wartosc);
    QFETCH(QString, kwota_druk);
    Baza b;
    QList<TPrzelew> wydrukowane;
    // The print window is replaced by a lambda that collects each TPrzelew it is handed. This lets
    // the test read the print fields directly, and the count proves F8 printed exactly once.
    b.ctx.okna.drukuj_przelew = [&](QWidget*, const TPrzelew& p) { wydrukowane << p; };
    Tformularz_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));
    wpisz(okno, "odbiorca_rachunek_edt", konto);
    wpisz(okno, "wyst_rachunek_edt", konto);
    wpisz(okno, "kwota_edt", kwota);
    wpisz(okno, "odb_adres_edt", QStringLiteral("Długa 1"));
    wpisz(okno, "odbiorca_kodpocz_edt", QStringLiteral("00-001"));
    wpisz(okno, "odb_miejscowosc", QStringLiteral("Warszawa"));
    // Unticking this box is what makes drukuj_kwote 0 in the printed transfer.
    pole<QCheckBox>(okno, "drukuj_kwote_cmb")->setChecked(false);
    // F8 is pressed in the title edit, not on the amount or account edits, so the print fields are
    // built from the whole window whichever edit has focus.
    QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_F8);

    QCOMPARE(wydrukowane.size(), 1);
    const TPrzelew& p = wydrukowane[0];
    QCOMPARE(p.dost_konto_na_wydruk, druk);
    QCOMPARE(p.my_konto_na_wydruk, druk);
    QCOMPARE(p.dost_konto_na_wydruk_tylko_cyfry, cyfry);
    QCOMPARE(p.my_konto_na_wydruk_tylko_cyfry, cyfry);
    QCOMPARE(p.kwota_money, wartosc);
    QCOMPARE(p.kwota_na_wydruk, kwota_druk);
    // Street, postcode and city are joined with single spaces into one recipient address.
    QCOMPARE(p.dost_adres, QStringLiteral("Długa 1 00-001 Warszawa"));
    QCOMPARE(p.drukuj_kwote, 0);
    QCOMPARE(p.drukuj_date, 0);
    QCOMPARE(p.rodzaj_przelewu, 0);
    // An empty kartoteka and a window still shown prove that printing neither saves nor closes.
    QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), 0);
    QVERIFY(okno.isVisible());
}

void TestFormularz::kwota_z_klawiatury()
{
    KwotaEdit e;
    QVERIFY(aktywuj(e));
    e.setFocus();
    QCOMPARE(e.text(), QString());
    // The letter is dropped. The first '.' becomes the decimal comma, and the second '.' and the
    // ',' are ignored because a separator already exists, leaving "12,57".
    for (char c : QByteArray("1a2.5.,7"))
        QTest::keyClick(&e, c);
    QCOMPARE(e.text(), QStringLiteral("12,57"));
    // With everything selected, '.' replaces the text with a lone comma. Leaving the edit then
    // formats that lone comma as "0,00".
    e.selectAll();
    QTest::keyClick(&e, '.');
    QCOMPARE(e.text(), QStringLiteral(","));
    e.clearFocus();
    QCOMPARE(e.text(), QStringLiteral("0,00"));
    // Raw 12345671234 with four decimals is 1234567,1234. Thousands are grouped with non-breaking
    // spaces and all four nonzero decimals are shown, while -1500 units shows only two.
    e.setValue(Money::fromRaw(12345671234));
    QCOMPARE(e.text(), QStringLiteral("1\u00A0234\u00A0567,1234"));
    e.setValue(Money::fromUnits(-1500));
    QCOMPARE(e.text(), QStringLiteral("-1\u00A0500,00"));
    QCOMPARE(e.value(), Money::fromUnits(-1500));
}

// An amount beyond 999 999 999 999,99 (or beyond what Money holds) is refused where it comes in:
// the edit keeps the last amount it took and says why, and the window saves nothing it did not show.
void TestFormularz::kwota_za_duza()
{
    // Collects the message texts shown through the message service. Answers to questions come from
    // setNextAnswer or setDefaultAnswer.
    RecordingMessageService msg;
    const QString komunikat = QStringLiteral("Kwota nie może przekraczać 999\u00A0999\u00A0999\u00A0999,99.");
    {
        KwotaEdit e;
        QVERIFY(aktywuj(e));
        e.setFocus();
        // Each of the 13th to 15th integer digits is refused with one message, giving three
        // identical texts. ",99" is then accepted, so the value is 999999999999,99, that is raw
        // 9999999999999900.
        for (char c : QByteArray("999999999999999,99"))
            QTest::keyClick(&e, c);
        QCOMPARE(e.text(), QStringLiteral("999999999999,99"));
        QCOMPARE(msg.texts(), QStringList(3, komunikat)); // the three digits too many
        QCOMPARE(e.value(), Money::fromRaw(9999999999999900));
        QTest::keyClick(&e, '9'); // a third decimal would go beyond it too
        QCOMPARE(e.text(), QStringLiteral("999999999999,99"));
        // Formatting with grouping happens only once the edit loses focus.
        e.clearFocus();
        QCOMPARE(e.text(), QStringLiteral("999\u00A0999\u00A0999\u00A0999,99"));
    }
    msg.clear();
    Baza b;
    Tformularz_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));
    wpisz(okno, "odbiorca_nazwa_edt", QStringLiteral("Odbiorca"));
    auto* kwota = pole<KwotaEdit>(okno, "kwota_edt");
    // 500 units is the last amount the edit took, so each refused paste must fall back to it.
    kwota->setValue(Money::fromUnits(500));
    // Put in without a key (as a paste from the menu): refused on leaving the edit and on F10.
    for (const bool f10 : {false, true}) {
        kwota->setFocus();
        wpisz(okno, "kwota_edt", QStringLiteral("999999999999999,99"));
        if (f10)
            QTest::keyClick(kwota, Qt::Key_F10);
        else
            pole(okno, "odbiorca_nazwa_edt")->setFocus();
        QCOMPARE(msg.texts(), QStringList{komunikat});
        msg.clear();
        QCOMPARE(kwota->value(), Money::fromUnits(500));
        QVERIFY(okno.isVisible());
        QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), 0);
    }
    // With the valid 500 back in place, F10 saves and closes, and the stored row carries 500.
    QTest::keyClick(kwota, Qt::Key_F10);
    QVERIFY(!okno.isVisible());
    QCOMPARE(b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id).kwota_money, Money::fromUnits(500));
}

void TestFormularz::esc_z_lista_data()
{
    // rodzaj picks the window class in esc_z_lista; lista is the object name of the combo box
    // whose drop-down is opened.
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<QString>("lista");
    QTest::newRow("bank, marker") << 0 << "znacznik_cmb";
    QTest::newRow("ZUS up to 2017, 07.") << 1 << "zus_iduzup_cmb";
    QTest::newRow("ZUS from 2018, marker") << 3 << "znacznik_cmb";
    QTest::newRow("tax, period type") << 2 << "typ_okresu_cmb";
}

// Esc with a drop-down list open closes the list only. Then Esc on a changed window asks
// ("Nie" first, and keeps what was typed); an unchanged window closes without a question.
void TestFormularz::esc_z_lista()
{
    QFETCH(int, rodzaj);
    QFETCH(QString, lista);
    RecordingMessageService msg;
    Baza b;
    // Builds a fresh window of the row's kind behind the common OknoPrzelewu type. Reassigning the
    // unique_ptr later destroys the first window before the second is shown.
    const auto otworz = [&]() -> std::unique_ptr<OknoPrzelewu> {
        switch (rodzaj) {
        case 1: return std::make_unique<Tformularz_zus_frm>(b.ctx);
        case 2: return std::make_unique<Tformularz_podatki_frm>(b.ctx);
        case 3: return std::make_unique<Tformularz_zus_2018_frm>(b.ctx);
        default: return std::make_unique<Tformularz_frm>(b.ctx);
        }
    };
    const QString pytanie = QStringLiteral("Zamknąć okno bez zapisania zmian?");

    auto okno = otworz();
    QVERIFY(aktywuj(*okno));
    auto* kwota = pole<KwotaEdit>(*okno, "kwota_edt");
    // Typing the amount key by key marks the window as changed, which is what makes the later Esc
    // ask its question.
    kwota->setFocus();
    for (char c : QByteArray("500"))
        QTest::keyClick(kwota, c);
    auto* combo = pole<QComboBox>(*okno, qPrintable(lista));
    // The open drop-down is found as the application's active popup, and Esc is sent to it.
    // Afterwards no popup is left, the window is still shown and no question was asked.
    combo->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(okno->isVisible());
    QCOMPARE(msg.texts(), QStringList());

    // The question is asked with No as its default. The recorded answer leaves the window open
    // with the typed 500 still in the edit.
    QTest::keyClick(kwota, Qt::Key_Escape);
    QCOMPARE(msg.texts(), QStringList{pytanie});
    QVERIFY(msg.entries().last().domyslnieNie);
    QVERIFY(okno->isVisible());
    QCOMPARE(kwota->value(), Money::fromUnits(500));
    // With Yes queued, close() closes the changed window without saving, so kartoteka stays empty.
    msg.setNextAnswer(true);
    okno->close();
    QVERIFY(!okno->isVisible());
    QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), 0);

    msg.clear();
    // The fresh window has no changes, so Esc closes it with no message at all.
    okno = otworz();
    QVERIFY(aktywuj(*okno));
    QTest::keyClick(pole(*okno, "kwota_edt"), Qt::Key_Escape);
    QVERIFY(!okno->isVisible());
    QCOMPARE(msg.texts(), QStringList());
}

void TestFormularz::kalkulator_kwoty_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QByteArray>("klawisze");
    QTest::addColumn<QString>("wynik");
    // Operators work left to right, not by precedence: (12+3)*2 gives 30, shown with two decimals.
    QTest::newRow("left to right") << "12" << QByteArray("+3*2\r") << "30,00";
    // The calculator starts from the edit's current value, 1000,5. The result 250,125 is put back
    // with its three decimals.
    QTest::newRow("on the edit's value") << "1 000,5" << QByteArray("/4\r") << "250,125";
    // Division by zero leaves the original text "7" untouched, not even reformatted.
    QTest::newRow("division by zero changes nothing") << "7" << QByteArray("/0\r") << "7";
}

// The drop-down calculator works on the amount and puts its result back with OK (Enter).
void TestFormularz::kalkulator_kwoty()
{
    QFETCH(QString, start);
    QFETCH(QByteArray, klawisze);
    QFETCH(QString, wynik);
    KwotaEdit e;
    // The calculator has to be switched on before pokazKalkulator can open it.
    e.setKalkulator(true);
    e.show();
    e.setText(start);
    e.pokazKalkulator();
    QWidget* popup = nullptr;
    // The popup is a top-level widget, so it is found by its object name "kalkulator_popup" among
    // the visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"kalkulator_popup" && w->isVisible())
            popup = w;
    QVERIFY(popup);
    // '\r' in the key string stands for Enter, which is the calculator's OK.
    for (char c : klawisze)
        if (c == '\r')
            QTest::keyClick(popup, Qt::Key_Return);
        else
            QTest::keyClick(popup, c);
    // A popup still open after the keys is closed here so it does not outlive the row. The edit's
    // text is compared either way.
    if (popup->isVisible())
        popup->close();
    QCOMPARE(e.text(), wynik);
}

void TestFormularz::zapis_data()
{
    // zapisany decides whether a source transfer is stored first, and cykliczne is its flag.
    // jakoNowy ticks "save as new". przycisk is F10, Esc or a button name. nowyWiersz says whether
    // the result is a different row, and cykliczne_po is the flag expected on the saved row.
    QTest::addColumn<bool>("zapisany");
    QTest::addColumn<int>("cykliczne");
    QTest::addColumn<bool>("jakoNowy");
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<bool>("nowyWiersz");
    QTest::addColumn<int>("cykliczne_po");
    QTest::newRow("new, F10") << false << 0 << false << "F10" << true << 0;
    QTest::newRow("stored, F10 updates") << true << 0 << false << "F10" << false << 0;
    QTest::newRow("stored, save as new") << true << 0 << true << "F10" << true << 0;
    // F10 on a recurring template never touches the template; it writes an ordinary copy with
    // cykliczne 0.
    QTest::newRow("template, F10 makes an ordinary copy") << true << 1 << false << "F10" << true << 0;
    // "Do cyklicznych" on an ordinary stored transfer leaves it as it is and adds a new template
    // row. On a template, shown in the next row, it updates that template in place.
    QTest::newRow("stored, Do cyklicznych makes a template") << true << 0 << false << "do_cyklicznych_btn" << true << 1;
    QTest::newRow("template, Do cyklicznych updates it") << true << 1 << false << "do_cyklicznych_btn" << false << 1;
    QTest::newRow("new, Do cyklicznych") << false << 0 << false << "do_cyklicznych_btn" << true << 1;
    QTest::newRow("stored, Esc") << true << 0 << false << "Esc" << false << 0;
}

void TestFormularz::zapis()
{
    QFETCH(bool, zapisany);
    QFETCH(int, cykliczne);
    QFETCH(bool, jakoNowy);
    QFETCH(QString, przycisk);
    QFETCH(bool, nowyWiersz);
    QFETCH(int, cykliczne_po);
    Baza b;
    // When nothing is stored, the dialog starts from an empty TPrzelew, so its title is empty and
    // any saved result is a new row.
    const TPrzelew zrodlo = zapisany ? b.przelew(cykliczne) : TPrzelew();
    RecordingMessageService msg;
    // The scripted runner hands the dialog opened by edytuj_przelew_bankowy to the expect
    // callback. pending() being 0 afterwards shows the callback actually ran.
    ScriptedDialogRunner runner;
    runner.expect([&](QDialog& okno) {
        QVERIFY(aktywuj(okno));
        QCOMPARE(tekst(okno, "tytulem_edt"), zrodlo.tytulem);
        wpisz(okno, "tytulem_edt", QStringLiteral("nowy"));
        pole<QCheckBox>(okno, "zapisz_jako_nowe_check")->setChecked(jakoNowy);
        if (przycisk == u"F10")
            QTest::keyClick(pole(okno, "kwota_edt"), Qt::Key_F10);
        else if (przycisk == u"Esc") {
            // Yes is queued for the unsaved-changes question, so Esc closes the dialog without
            // saving the typed title.
            msg.setNextAnswer(true); // "Zamknąć okno bez zapisania zmian?"
            QTest::keyClick(pole(okno, "odbiorca_nazwa_edt"), Qt::Key_Escape);
        } else
            klik(okno, qPrintable(przycisk));
        QVERIFY(!okno.isVisible());
    });
    // Returns no value when the dialog was left without saving; otherwise it returns the saved
    // transfer, whose nr_id is checked to be set.
    const std::optional<TPrzelew> wynik = edytuj_przelew_bankowy(b.ctx, nullptr, zrodlo);
    QCOMPARE(runner.pending(), 0);

    if (przycisk == u"Esc") {
        QVERIFY(!wynik);
        QCOMPARE(b.dw->get_przelew_for_id(zrodlo.nr_id).tytulem, QStringLiteral("stary"));
        QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), 1);
        QCOMPARE(msg.texts(), QStringList{QStringLiteral("Zamknąć okno bez zapisania zmian?")});
        return;
    }
    QVERIFY(wynik);
    QVERIFY(wynik->nr_id != 0);
    QCOMPARE(wynik->nr_id != zrodlo.nr_id, nowyWiersz);
    // The count is the source row plus one if a new row was written. For example, a stored
    // transfer saved as new leaves 2 rows.
    QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), (zapisany ? 1 : 0) + (nowyWiersz ? 1 : 0));
    const TPrzelew zapisanyWynik = b.dw->get_przelew_for_id(wynik->nr_id);
    QCOMPARE(zapisanyWynik.tytulem, QStringLiteral("nowy"));
    QCOMPARE(zapisanyWynik.cykliczne, cykliczne_po);
    // The dialog never edits the amount, so the saved amount must equal the source's: 100 units,
    // or an empty Money for a new transfer.
    QCOMPARE(zapisanyWynik.kwota_money, zrodlo.kwota_money);
    if (zapisany && nowyWiersz) {
        // The source row is never changed by a copy.
        const TPrzelew stary = b.dw->get_przelew_for_id(zrodlo.nr_id);
        QCOMPARE(stary.tytulem, QStringLiteral("stary"));
        QCOMPARE(stary.cykliczne, cykliczne);
    }
    // Only saving to recurring transfers shows a confirmation; F10 saves silently.
    const QStringList oczekiwane = przycisk == u"F10" ? QStringList()
                                                      : QStringList{QStringLiteral("Przelew został dodany do cyklicznych")};
    QCOMPARE(msg.texts(), oczekiwane);
}

void TestFormularz::nowy_przelew_data()
{
    QTest::addColumn<bool>("domyslna");
    QTest::newRow("default company") << true;
    QTest::newRow("no default company") << false;
}

void TestFormularz::nowy_przelew()
{
    QFETCH(bool, domyslna);
    Baza b;
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    // A non-default company is stored first, so the window has to choose by the default flag
    // rather than take the first row.
    b.firma(QStringLiteral("Inna"), QStringLiteral("99 9999"), false);
    // Without a default company, f stays an empty TPrzKth, and the issuer fields and id_my are
    // expected to be empty as well.
    const TPrzKth f = domyslna ? b.firma(QStringLiteral("Moja Firma"), QStringLiteral("22 2222"), true) : TPrzKth();
    Tformularz_frm okno(b.ctx);
    okno.show();
    QCOMPARE(tekst(okno, "wyst_nazwa_edt"), f.nazwa);
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), domyslna ? QStringLiteral("22 2222") : QString());
    QCOMPARE(tekst(okno, "wyst_miejscowosc_edt"), f.Miejscowosc);
    klik(okno, "zapisz_btn");
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QCOMPARE(p.id_my, f.ID1);
    QCOMPARE(p.my_nazwa, f.nazwa);
    // The issuer address is street, postcode and city joined by single spaces, so three empty
    // parts give two spaces.
    QCOMPARE(p.my_adres, domyslna ? QStringLiteral("Rynek 1 31-001 Kraków") : QStringLiteral("  "));
    // The defaults of a new transfer.
    QCOMPARE(p.p_w, 0);
    QCOMPARE(p.bufor, 0);
    // Only the date part is compared, so the time of day does not matter.
    QCOMPARE(p.data.date(), QDate::currentDate());
}

// Pickers fill the controls; the account picker asks for the chosen party's bank accounts;
// "Zamień konta" swaps the texts but keeps the parties' ids.
void TestFormularz::wybor_z_list()
{
    Baza b;
    RecordingMessageService msg;
    // The made-up account numbers are saved as they are.
    msg.setDefaultAnswer(true);
    const TPrzKth k = b.kontrahent(QStringLiteral("Kowalski"), QStringLiteral("33 3333"));
    const TPrzKth f = b.firma(QStringLiteral("Nowak"), QStringLiteral("44 4444"), false);
    QStringList pytania;
    QList<QList<int>> konta;
    // Each picker lambda records the name it was given and returns a fixed party. From this the
    // test sees that the contractor picker gets the typed "Kow" and the company picker gets the
    // empty issuer name.
    b.ctx.okna.wybierz_kontrahenta = [&](QWidget*, const QString& nazwa) -> std::optional<TPrzKth> {
        pytania << QStringLiteral("kth:") + nazwa;
        return k;
    };
    b.ctx.okna.wybierz_firme = [&](QWidget*, const QString& nazwa) -> std::optional<TPrzKth> {
        pytania << QStringLiteral("firma:") + nazwa;
        return f;
    };
    // Records the account set, the owner id and the ZUS flag the window asks with, then returns an
    // account that carries only a number.
    b.ctx.okna.wybierz_rachunek = [&](QWidget*, int wlasciciel, int id, int zus) -> std::optional<TRachBank> {
        konta << QList<int>{wlasciciel, id, zus};
        TRachBank r;
        r.rach_rachunek = QStringLiteral("55 5555");
        return r;
    };
    // slow_tytulem1 is filled as well, but only the first two title fields are checked in the
    // edits.
    b.ctx.okna.wybierz_tytul = [&](QWidget*) -> std::optional<TSlowTyt> {
        TSlowTyt t;
        t.slow_tytulem = QStringLiteral("Czynsz");
        t.slow_tytulemcd = QStringLiteral("za maj");
        t.slow_tytulem1 = QStringLiteral("inne");
        return t;
    };
    Tformularz_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));

    // No party chosen yet: the account picker does not open.
    klik(okno, "btnListaKontOdb");
    QVERIFY(konta.isEmpty());

    // F2, F3 and F7 open the contractor, company and title pickers, in the order the recorded
    // calls show. All three are pressed in the remarks edit.
    wpisz(okno, "odbiorca_nazwa_edt", QStringLiteral("Kow"));
    QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F2);
    QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F3);
    QTest::keyClick(pole(okno, "uwagi_tekst"), Qt::Key_F7);
    QCOMPARE(pytania, (QStringList{QStringLiteral("kth:Kow"), QStringLiteral("firma:")}));
    QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), QStringLiteral("Kowalski"));
    QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), QStringLiteral("33 3333"));
    QCOMPARE(tekst(okno, "odb_miejscowosc"), QStringLiteral("Radom"));
    QCOMPARE(tekst(okno, "wyst_nazwa_edt"), QStringLiteral("Nowak"));
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), QStringLiteral("44 4444"));
    QCOMPARE(tekst(okno, "tytulem_edt"), QStringLiteral("Czynsz"));
    QCOMPARE(tekst(okno, "tytulemcd_edt"), QStringLiteral("za maj"));

    // The issuer's account list is asked for the companies' set, the chosen company's id and ZUS
    // 0. The number it returns replaces the default account already shown.
    klik(okno, "btnListaKontWyst");
    QCOMPARE(konta, (QList<QList<int>>{{TdataWspolne::RachunkiFirm, f.ID1, 0}}));
    QCOMPARE(tekst(okno, "wyst_rachunek_edt"), QStringLiteral("55 5555"));

    // After the swap, the texts of the two parties trade places, but id_kontrah, id_my and
    // dost_skrot stay with the original contractor and company.
    klik(okno, "zamien_konta_btn");
    klik(okno, "zapisz_btn");
    const TPrzelew p = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    QCOMPARE(p.dost_nazwa, QStringLiteral("Nowak"));
    QCOMPARE(p.dost_konto, QStringLiteral("55 5555"));
    QCOMPARE(p.dost_adres_miejscowosc, QStringLiteral("Kraków"));
    QCOMPARE(p.my_nazwa, QStringLiteral("Kowalski"));
    QCOMPARE(p.my_konto, QStringLiteral("33 3333"));
    QCOMPARE(p.id_kontrah, k.ID1);
    QCOMPARE(p.id_my, f.ID1);
    QCOMPARE(p.dost_skrot, k.skrot);
}

// A stored transfer finds its contractor by name when it has no id; an id that finds no
// company is kept from the hidden edit.
void TestFormularz::strony_zapisanego()
{
    Baza b;
    // "Inny" is stored first, so finding the contractor by name must not simply take the first
    // row.
    b.kontrahent(QStringLiteral("Inny"), QStringLiteral("1"));
    const TPrzKth k = b.kontrahent(QStringLiteral("Kowalski"), QStringLiteral("33 3333"));
    TPrzelew p;
    p.dost_nazwa = k.nazwa;
    // No company has id 777; the window must keep this id as it is rather than reset it.
    p.id_my = 777;
    QVERIFY(b.dw->save_przelew_data(p));
    QList<QList<int>> konta;
    // The account picker returns no value, which stands for a cancelled choice, so the issuer
    // account must stay unchanged.
    b.ctx.okna.wybierz_rachunek = [&](QWidget*, int wlasciciel, int id, int zus) -> std::optional<TRachBank> {
        konta << QList<int>{wlasciciel, id, zus};
        return std::nullopt;
    };
    Tformularz_frm okno(b.ctx);
    // The transfer is loaded before show, so the name lookup happens when the form is filled.
    okno.set_przelew_data(p);
    okno.show();
    QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), k.nazwa);
    klik(okno, "btnListaKontWyst");
    klik(okno, "zapisz_btn");
    const TPrzelew zapisany = b.dw->get_przelew_for_id(p.nr_id);
    // The stored row had no contractor id; saving writes the id of the contractor found by name.
    QCOMPARE(zapisany.id_kontrah, k.ID1);
    QCOMPARE(zapisany.id_my, 777);
    // Cancelled picker: the account stays.
    QCOMPARE(konta, (QList<QList<int>>{{TdataWspolne::RachunkiFirm, 777, 0}}));
}

void TestFormularz::tytul_do_slownika_data()
{
    QTest::addColumn<QString>("tytul");
    QTest::addColumn<QString>("tytulcd");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("title") << "Czynsz" << "za maj" << "Tytuł został dodany do słownika";
    // A title of spaces only counts as blank, because the check trims it, so no dictionary row is
    // added.
    QTest::newRow("blank title") << "   " << "za maj" << "Przynajmniej Tytułem musi być wypełnione";
}

void TestFormularz::tytul_do_slownika()
{
    QFETCH(QString, tytul);
    QFETCH(QString, tytulcd);
    QFETCH(QString, komunikat);
    Baza b;
    RecordingMessageService msg;
    Tformularz_frm okno(b.ctx);
    okno.show();
    wpisz(okno, "tytulem_edt", tytul);
    wpisz(okno, "tytulemcd_edt", tytulcd);
    klik(okno, "dodaj_do_slownika_btn");
    QCOMPARE(msg.texts(), QStringList{komunikat});
    const bool dodany = !tytul.trimmed().isEmpty();
    QCOMPARE(b.wiersze(QStringLiteral("tb_slowtyt")), dodany ? 1 : 0);
    if (dodany) {
        QSqlQuery q(b.cn->get_glCn());
        // The only row's id is read back so the dictionary entry can be loaded by id. The second
        // title field is saved and the third stays empty.
        QVERIFY(q.exec(QStringLiteral("SELECT slow_id FROM tb_slowtyt")) && q.next());
        const TSlowTyt t = b.dw->get_slowtyt_for_id(q.value(0).toInt());
        QCOMPARE(t.slow_tytulem, tytul);
        QCOMPARE(t.slow_tytulemcd, tytulcd);
        QCOMPARE(t.slow_tytulem1, QString());
    }
}

void TestFormularz::waluty_data()
{
    QTest::addColumn<QStringList>("waluty"); // "*" marks a default one
    QTest::addColumn<QString>("zPrzelewu");
    QTest::addColumn<QString>("pokazana");
    // With no currencies stored, the box is empty and still shows PLN, which is also what gets
    // saved.
    QTest::newRow("empty dictionary") << QStringList{} << "" << "PLN";
    // With no default, the first symbol in alphabetical order is shown, EUR, not the first one
    // stored.
    QTest::newRow("no default: first by symbol") << QStringList{"USD", "EUR", "PLN"} << "" << "EUR";
    // With USD and PLN both default, the last of them by symbol, USD, wins.
    QTest::newRow("two defaults: last by symbol") << QStringList{"USD*", "EUR", "PLN*"} << "" << "USD";
    // A currency not in the dictionary is shown as the transfer's own. The item count still equals
    // the dictionary size, so it is not added to the list.
    QTest::newRow("transfer's own") << QStringList{"EUR", "PLN*"} << "CHF" << "CHF";
    // A blank currency counts as none, so the default PLN is shown.
    QTest::newRow("blank in transfer") << QStringList{"EUR", "PLN*"} << "  " << "PLN";
}

void TestFormularz::waluty()
{
    QFETCH(QStringList, waluty);
    QFETCH(QString, zPrzelewu);
    QFETCH(QString, pokazana);
    Baza b;
    // The loop copies each string, so remove only strips the '*' from the copy that becomes the
    // symbol.
    for (QString s : waluty) {
        TWaluta w;
        w.domyslna = s.endsWith(u'*') ? 1 : 0;
        w.symbol = s.remove(u'*');
        QVERIFY(b.dw->save_waluta_data(w));
    }
    TPrzelew p;
    p.waluta = zPrzelewu;
    Tformularz_frm okno(b.ctx);
    okno.set_przelew_data(p);
    okno.show();
    QCOMPARE(pole<QComboBox>(okno, "waluta_cmb")->currentText(), pokazana);
    QCOMPARE(pole<QComboBox>(okno, "waluta_cmb")->count(), waluty.size());
    // save_data takes the shown currency text into the transfer without closing the window.
    okno.save_data();
    QCOMPARE(okno.get_sel_przelew().waluta, pokazana);
}

void TestFormularz::drukuj_date_data()
{
    // A null value means no przel.ini is written. zaznaczone is the expected initial tick, and ok
    // chooses Zapisz or Wyjście as the way to close.
    QTest::addColumn<QString>("wartosc"); // null: no przel.ini
    QTest::addColumn<bool>("zaznaczone");
    QTest::addColumn<bool>("ok");
    QTest::newRow("no file") << QString() << false << false;
    // "0" leaves the box unticked. "1" and any other number tick it, while text that is not a
    // number leaves it unticked.
    QTest::newRow("0") << "0" << false << true;
    QTest::newRow("1") << "1" << true << false;
    QTest::newRow("other number") << "7" << true << true;
    QTest::newRow("not a number") << "tak" << false << false;
}

// Read when the window is made, written back on closing whichever way it closes.
void TestFormularz::drukuj_date()
{
    QFETCH(QString, wartosc);
    QFETCH(bool, zaznaczone);
    QFETCH(bool, ok);
    Baza b;
    // The key drukuj_date_bankowy is written in section lokalne of przel.ini in the test's folder
    // before the window reads it.
    if (!wartosc.isNull())
        QVERIFY(zapisz_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                           QStringLiteral("drukuj_date_bankowy"), wartosc));
    Tformularz_frm okno(b.ctx);
    okno.show();
    auto* box = pole<QCheckBox>(okno, "drukujdate_chbox");
    QCOMPARE(box->isChecked(), zaznaczone);
    // The box is flipped before closing, so the file must afterwards hold the opposite of the
    // starting tick: "1" when it started unticked.
    box->setChecked(!zaznaczone);
    klik(okno, ok ? "zapisz_btn" : "wyjscie_btn");
    QVERIFY(!okno.isVisible());
    QCOMPARE(czytaj_ini(b.folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"),
                        QStringLiteral("drukuj_date_bankowy")),
             zaznaczone ? QStringLiteral("0") : QStringLiteral("1"));
}

void TestFormularz::znacznik_data()
{
    // zapisany is the marker stored in the transfer. wybrany is the box index chosen by hand, with
    // -2 meaning the box is left alone. po is the marker expected after save_data.
    QTest::addColumn<int>("zapisany");
    QTest::addColumn<int>("wybrany");
    QTest::addColumn<int>("po");
    QTest::newRow("position kept") << 3 << -2 << 3;
    QTest::newRow("position chosen") << 0 << 2 << 2;
    // A stored marker past the last position is kept as it is on save, even though the box cannot
    // show it.
    QTest::newRow("beyond the described, kept") << 25 << -2 << 25;
}

// The marker is the position in the box (rows 1, 2, 5: position 3 shows marker 5).
void TestFormularz::znacznik()
{
    QFETCH(int, zapisany);
    QFETCH(int, wybrany);
    QFETCH(int, po);
    Baza b;
    // Only descriptions 1, 2 and 5 of category 1 remain, so the box has four positions.
    QVERIFY(b.sql(QStringLiteral("DELETE FROM opis_znacznikow WHERE kategoria_znacznika = 1 AND nr_znacznika NOT IN (1, 2, 5)")));
    TPrzelew p;
    p.znacznik = zapisany;
    Tformularz_frm okno(b.ctx);
    okno.set_przelew_data(p);
    okno.show();
    auto* box = pole<QComboBox>(okno, "znacznik_cmb");
    QCOMPARE(box->count(), 4);
    // The shown index is checked only when the stored marker fits in the box.
    if (zapisany < box->count())
        QCOMPARE(box->currentIndex(), zapisany);
    if (wybrany >= 0)
        box->setCurrentIndex(wybrany);
    okno.save_data();
    QCOMPARE(okno.get_sel_przelew().znacznik, po);
}

void TestFormularz::nieudany_zapis_data()
{
    QTest::addColumn<QString>("przycisk");
    QTest::newRow("Zapisz") << "zapisz_btn";
    QTest::newRow("Do cyklicznych") << "do_cyklicznych_btn";
}

// The failed statement has been shown by the store; the window stays with what was typed and
// a second try behaves as the first.
void TestFormularz::nieudany_zapis()
{
    QFETCH(QString, przycisk);
    Baza b;
    RecordingMessageService msg;
    Tformularz_frm okno(b.ctx);
    okno.show();
    wpisz(okno, "tytulem_edt", QStringLiteral("Faktura 1"));
    // Renaming kartoteka makes the save statement fail.
    QVERIFY(b.sql(QStringLiteral("ALTER TABLE kartoteka RENAME TO kartoteka_x")));
    klik(okno, qPrintable(przycisk));
    QVERIFY(okno.isVisible());
    // The failure goes through the store's reporter, not through a message box. The window keeps
    // the typed title, and neither nr_id nor cykliczne is set by the failed try.
    QVERIFY(!b.reporter.statements.isEmpty());
    QVERIFY(msg.texts().isEmpty());
    QCOMPARE(tekst(okno, "tytulem_edt"), QStringLiteral("Faktura 1"));
    QCOMPARE(okno.get_sel_przelew().nr_id, 0);
    QCOMPARE(okno.get_sel_przelew().cykliczne, 0);

    // With the table restored, the same button now saves once and closes with Accepted. The row's
    // cykliczne flag depends on which button was used.
    QVERIFY(b.sql(QStringLiteral("ALTER TABLE kartoteka_x RENAME TO kartoteka")));
    klik(okno, qPrintable(przycisk));
    QVERIFY(!okno.isVisible());
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), 1);
    QCOMPARE(b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id).cykliczne,
             przycisk == u"zapisz_btn" ? 0 : 1);
}

void TestFormularz::brak_kalkulatora()
{
    Baza b;
    QTemporaryDir pusty;
    // PATH is pointed at an empty temporary directory so no calculator program can be found when
    // F5 asks for one.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", pusty.path().toLocal8Bit());
    RecordingMessageService msg;
    Tformularz_frm okno(b.ctx);
    QVERIFY(aktywuj(okno));
    QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_F5);
    // PATH is restored right after the key and before any check, so a failing comparison, which
    // returns early, cannot leave PATH changed for later tests.
    qputenv("PATH", path);
    // A missing calculator gives one message and leaves the window open.
    QCOMPARE(msg.entries().size(), 1);
    QVERIFY(msg.lastText().startsWith(QStringLiteral("Nie znaleziono kalkulatora")));
    QVERIFY(okno.isVisible());
}

void TestFormularz::bledny_rachunek_data()
{
    QTest::addColumn<QString>("odbiorcy");
    QTest::addColumn<QString>("wystawiajacego");
    QTest::addColumn<bool>("wplata");
    QTest::addColumn<bool>("tak");
    QTest::addColumn<QString>("pytanie");
    const QString dobry = QStringLiteral("61 1090 1014 0000 0712 1981 2874");
    const QString zlaSuma = QStringLiteral("12 1020 1026 0000 1234 5678 9999");
    // Two valid numbers and two blank ones both save without a question.
    QTest::newRow("both valid: no question") << dobry << dobry << false << false << "";
    QTest::newRow("blank accounts: no question") << "" << "" << false << false << "";
    QTest::newRow("bad recipient, No keeps the window")
        << zlaSuma << dobry << false << false
        << "Numer rachunku odbiorcy jest błędny (Błędna suma kontrolna). Zapisać mimo to?";
    QTest::newRow("bad recipient, Yes saves")
        << zlaSuma << dobry << false << true
        << "Numer rachunku odbiorcy jest błędny (Błędna suma kontrolna). Zapisać mimo to?";
    // Both bad numbers are named in a single question, the recipient's first. The recipient number
    // here is one digit short, 25 of 26.
    QTest::newRow("both bad: one question naming both")
        << "61 1090 1014 0000 0712 1981 287" << zlaSuma << false << true
        << "Numer rachunku odbiorcy jest błędny (Za mało cyfr: 25 z 26). "
           "Numer rachunku wystawiającego jest błędny (Błędna suma kontrolna). Zapisać mimo to?";
    // With wplata_rbtn chosen, the issuer field holds words rather than a number, so it is not
    // checked and no question is asked.
    QTest::newRow("cash deposit: the issuer field holds words")
        << dobry << "sto złotych" << true << false << "";
}

// A wrong account number is saved only after one question whose default is No; a stored one
// shows in the list (the list's own test).
void TestFormularz::bledny_rachunek()
{
    QFETCH(QString, odbiorcy);
    QFETCH(QString, wystawiajacego);
    QFETCH(bool, wplata);
    QFETCH(bool, tak);
    QFETCH(QString, pytanie);
    Baza b;
    RecordingMessageService msg;
    // The queued answer is used only when a question is actually asked.
    msg.setNextAnswer(tak);
    Tformularz_frm okno(b.ctx);
    okno.show();
    wpisz(okno, "odbiorca_rachunek_edt", odbiorcy);
    wpisz(okno, "wyst_rachunek_edt", wystawiajacego);
    if (wplata)
        klik(okno, "wplata_rbtn");
    klik(okno, "zapisz_btn");
    QCOMPARE(msg.texts(), pytanie.isEmpty() ? QStringList() : QStringList{pytanie});
    if (!pytanie.isEmpty()) {
        // The single message must be a question whose default is No.
        QVERIFY(msg.entries().constLast().question);
        QVERIFY(msg.entries().constLast().domyslnieNie);
    }
    // The transfer is saved when no question was needed or when it was answered Yes; otherwise the
    // window stays open and nothing is stored.
    const bool zapisany = pytanie.isEmpty() || tak;
    QCOMPARE(okno.isVisible(), !zapisany);
    QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), zapisany ? 1 : 0);
    if (!zapisany) {
        // After No, the typed number is kept and the transfer still has no nr_id.
        QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), odbiorcy);
        QCOMPARE(okno.get_sel_przelew().nr_id, 0);
    }
}

// The split-payment box: NIP proposed from the picked contractor, the fields saved and shown
// again, the ZUS 2018 window without it.
void TestFormularz::podzielona_platnosc()
{
    Baza b;
    TPrzKth k = b.kontrahent(QStringLiteral("Hurtownia"), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    // The NIP is added and saved again, so the picker hands back a contractor that has one.
    k.nip = QStringLiteral("783-191-63-66");
    QVERIFY(b.dw->save_przkth_data(k));
    b.ctx.okna.wybierz_kontrahenta = [&](QWidget*, const QString&) -> std::optional<TPrzKth> { return k; };
    RecordingMessageService msg;
    TPrzelew zapisany;
    {
        Tformularz_frm okno(b.ctx);
        okno.show();
        QVERIFY(!pole<QGroupBox>(okno, "mpp_grp")->isChecked());
        // The contractor is picked before the group is ticked; ticking the group then proposes
        // that contractor's NIP.
        klik(okno, "lista_kth_btn");
        pole<QGroupBox>(okno, "mpp_grp")->setChecked(true);
        QCOMPARE(tekst(okno, "mpp_nip_edt"), QStringLiteral("783-191-63-66"));
        // A VAT of 3450 on a 18450 amount stays within the limit checked in
        // podzielona_platnosc_bledy.
        pole<KwotaEdit>(okno, "kwota_edt")->setValue(Money::fromUnits(18450));
        pole<KwotaEdit>(okno, "mpp_kwota_vat_edt")->setValue(Money::fromUnits(3450));
        wpisz(okno, "mpp_nr_faktury_edt", QStringLiteral("FV 7/12/2026"));
        wpisz(okno, "tytulem_edt", QStringLiteral("Towar"));
        klik(okno, "zapisz_btn");
        // If the window stayed open, the failure message lists the texts it showed, joined with
        // '|'.
        QVERIFY2(!okno.isVisible(), qPrintable(msg.texts().join(u'|')));
        zapisany = b.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
    }
    QCOMPARE(zapisany.mpp, 1);
    QCOMPARE(zapisany.mpp_kwota_vat, Money::fromUnits(3450));
    QCOMPARE(zapisany.mpp_nip, QStringLiteral("783-191-63-66"));
    QCOMPARE(zapisany.mpp_nr_faktury, QStringLiteral("FV 7/12/2026"));

    Tformularz_frm znowu(b.ctx);
    znowu.set_przelew_data(zapisany);
    znowu.show();
    QVERIFY(pole<QGroupBox>(znowu, "mpp_grp")->isChecked());
    QCOMPARE(pole<KwotaEdit>(znowu, "mpp_kwota_vat_edt")->value(), Money::fromUnits(3450));
    QCOMPARE(tekst(znowu, "mpp_nr_faktury_edt"), QStringLiteral("FV 7/12/2026"));
    // Unticked, nothing of it stays.
    pole<QGroupBox>(znowu, "mpp_grp")->setChecked(false);
    klik(znowu, "zapisz_btn");
    const TPrzelew zwykly = b.dw->get_przelew_for_id(zapisany.nr_id);
    // Unticking the group clears the stored flag, NIP and VAT amount, not just the shown state.
    QCOMPARE(zwykly.mpp, 0);
    QCOMPARE(zwykly.mpp_nip, QString());
    QCOMPARE(zwykly.mpp_kwota_vat, Money());

    Tformularz_zus_2018_frm zus(b.ctx);
    zus.show();
    // The ZUS 2018 window has the group but hides it.
    QVERIFY(pole<QGroupBox>(zus, "mpp_grp")->isHidden());
}

void TestFormularz::podzielona_platnosc_bledy_data()
{
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("nip");
    QTest::addColumn<QString>("faktura");
    QTest::addColumn<QString>("komunikat");
    // Each row breaks one rule and keeps the others valid. Here 100,01 exceeds the amount of
    // 100,00, and both amounts appear in the message.
    QTest::newRow("VAT above the amount") << "100,01" << "7831916366" << "F1"
                                          << "Kwota VAT (100,01) nie może być większa od kwoty przelewu (100,00).";
    // Only the last digit of the NIP differs from a valid one, so the check-digit rule is what
    // fails.
    QTest::newRow("NIP check digit") << "23" << "7831916367" << "F1" << "NIP sprzedawcy: Błędna cyfra kontrolna NIP.";
    QTest::newRow("no invoice") << "23" << "7831916366" << "" << "Podaj numer faktury.";
}

void TestFormularz::podzielona_platnosc_bledy()
{
    QFETCH(QString, vat);
    QFETCH(QString, nip);
    QFETCH(QString, faktura);
    QFETCH(QString, komunikat);
    Baza b;
    RecordingMessageService msg;
    Tformularz_frm okno(b.ctx);
    okno.show();
    pole<QGroupBox>(okno, "mpp_grp")->setChecked(true);
    pole<KwotaEdit>(okno, "kwota_edt")->setValue(Money::fromUnits(100));
    // Each row's VAT text parses, so the result of Money::parse is dereferenced without a check.
    pole<KwotaEdit>(okno, "mpp_kwota_vat_edt")->setValue(*Money::parse(vat));
    wpisz(okno, "mpp_nip_edt", nip);
    wpisz(okno, "mpp_nr_faktury_edt", faktura);
    klik(okno, "zapisz_btn");
    // Exactly one message for the broken rule. The window stays open and kartoteka stays empty.
    QCOMPARE(msg.texts(), QStringList{komunikat});
    QVERIFY(okno.isVisible());
    QCOMPARE(b.wiersze(QStringLiteral("kartoteka")), 0);
}

// The test class is declared in this .cpp file, so its moc output is included at the end of the
// file.
BLANKOR_TEST_MAIN(TestFormularz)
#include "tst_formularz.moc"
