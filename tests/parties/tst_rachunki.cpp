// Bank and ZUS accounts of contractors and own companies: the default-account rules, the two
// account windows and the account chooser, on a real database.
#include "testsupport.h"
#include "bazatestowa.h"
#include "modulytestowe.h"

#include "domain/nrb.h"

#include "store/connection.h"

#include "parties/listakont.h"
#include "parties/rachunekbankowy_detail.h"
#include "parties/rachunki.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The two account sets of TdataWspolne, passed as zestaw to every store call.
constexpr int Kth = TdataWspolne::RachunkiKontrahentow;
constexpr int Firma = TdataWspolne::RachunkiFirm;
// The owner key every helper uses by default; Wlasciciel + 1 stands for an unrelated owner whose
// accounts must never change.
constexpr int Wlasciciel = 5;

// An account stored as given, past the default rules.
int konto(TdataWspolne& dw, int zestaw, int zus, int domyslny, const QString& numer = QStringLiteral("11 2222"),
          int wlasciciel = Wlasciciel)
{
    // Goes straight to save_rachbank_data, so the default flag is exactly the one passed; the
    // rach_id returned is the one the save wrote back into r.
    TRachBank r;
    r.rach_kontrah_id = wlasciciel;
    r.rach_zus = zus;
    r.rach_domyslny = domyslny;
    r.rach_rachunek = numer;
    if (!dw.save_rachbank_data(r, zestaw))
        qFatal("account not saved");
    return r.rach_id;
}

// An account added as the windows add one.
int dodaj(TdataWspolne& dw, int zestaw, int zus, const QString& numer = QStringLiteral("33 4444"))
{
    // Goes through zapisz_rachunek with no default flag set, so whether the account becomes the
    // default is left to the rules under test.
    TRachBank r;
    r.rach_kontrah_id = Wlasciciel;
    r.rach_zus = zus;
    r.rach_rachunek = numer;
    if (!zapisz_rachunek(dw, r, zestaw))
        qFatal("account not added");
    return r.rach_id;
}

int domyslny(TdataWspolne& dw, int rach_id, int zestaw)
{
    return dw.get_rachbank_for_id(rach_id, zestaw).rach_domyslny;
}

// Counts all accounts of Wlasciciel in the set, taking the value get_rachbank_where returns as the
// row count.
int liczba(TdataWspolne& dw, int zestaw)
{
    QList<TRachBank> l;
    return dw.get_rachbank_where(l, QStringLiteral("WHERE rach_kontrah_id = ?"), zestaw, {Wlasciciel});
}

template <class T>
T* kontrolka(QWidget& w, const char* name)
{
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TestRachunki : public QObject {
    Q_OBJECT
private slots:
    void jedynyRachunekJestDomyslny_data();
    void jedynyRachunekJestDomyslny();
    void ustawienieDomyslnego_data();
    void ustawienieDomyslnego();
    void bladZapisuWycofujeCalosc();
    void oknaRachunku_data();
    void oknaRachunku();
    void listaKont_data();
    void listaKont();
};

// Add A, add B, delete A: the rule "the only account of its kind is the default" against an
// account of the other kind that was the default before.
void TestRachunki::jedynyRachunekJestDomyslny_data()
{
    // innyRodzaj stores, first, a default account of the other kind (1 - zus); jedynyWGrupie says
    // whether an account that is alone in its group must become the default.
    QTest::addColumn<int>("zestaw");
    QTest::addColumn<int>("zus");
    QTest::addColumn<bool>("innyRodzaj");
    QTest::addColumn<bool>("jedynyWGrupie");

    QTest::newRow("kontrahent") << Kth << 0 << false << true;
    // A contractor has one default among all its accounts, whatever their kind.
    QTest::newRow("kontrahent z kontem ZUS") << Kth << 0 << true << false;
    QTest::newRow("firma, bankowe") << Firma << 0 << false << true;
    // For a company, bank and ZUS accounts form separate groups, so a default of the other kind
    // does not stop the new one from becoming the default.
    QTest::newRow("firma, bankowe obok ZUS") << Firma << 0 << true << true;
    QTest::newRow("firma, ZUS obok bankowego") << Firma << 1 << true << true;
}

void TestRachunki::jedynyRachunekJestDomyslny()
{
    QFETCH(int, zestaw);
    QFETCH(int, zus);
    QFETCH(bool, innyRodzaj);
    QFETCH(bool, jedynyWGrupie);
    ModulyTestowe m;
    TdataWspolne& dw = *m.dw;
    // 0 means no account of the other kind was stored; the check below runs only when one was.
    const int inny = innyRodzaj ? konto(dw, zestaw, 1 - zus, 1) : 0;

    const int a = dodaj(dw, zestaw, zus);
    // Traced for the contractor with a ZUS default: that account already is the contractor's one
    // default, so a gets 0.
    QCOMPARE(domyslny(dw, a, zestaw), jedynyWGrupie ? 1 : 0);
    const int b = dodaj(dw, zestaw, zus);
    // Adding a second account leaves the first one's flag as it was and never makes the newcomer
    // the default.
    QCOMPARE(domyslny(dw, a, zestaw), jedynyWGrupie ? 1 : 0);
    QCOMPARE(domyslny(dw, b, zestaw), 0);

    QVERIFY(usun_rachunek(dw, a, zestaw));
    // rach_id 0 from the lookup means the row is gone.
    QCOMPARE(dw.get_rachbank_for_id(a, zestaw).rach_id, 0);
    // Once b is the only account of its group it becomes the default, unless a default of the
    // other kind already counts for the contractor.
    QCOMPARE(domyslny(dw, b, zestaw), jedynyWGrupie ? 1 : 0);
    if (inny)
        QCOMPARE(domyslny(dw, inny, zestaw), 1);
    QVERIFY(m.reporter.statements.isEmpty());
}

// X (default) and Y of one group, O of the other kind and default: Y becomes the default, then
// X is saved as the default.
void TestRachunki::ustawienieDomyslnego_data()
{
    // innyPotem is the flag of O after Y becomes the default: 0 for a contractor, which has one
    // default across kinds, 1 for a company, where kinds are separate.
    QTest::addColumn<int>("zestaw");
    QTest::addColumn<int>("zus");
    QTest::addColumn<int>("innyPotem");

    QTest::newRow("kontrahent") << Kth << 0 << 0;
    QTest::newRow("firma, bankowe") << Firma << 0 << 1;
    QTest::newRow("firma, ZUS") << Firma << 1 << 1;
}

void TestRachunki::ustawienieDomyslnego()
{
    QFETCH(int, zestaw);
    QFETCH(int, zus);
    QFETCH(int, innyPotem);
    ModulyTestowe m;
    TdataWspolne& dw = *m.dw;
    const int x = konto(dw, zestaw, zus, 1);
    const int y = konto(dw, zestaw, zus, 0);
    const int o = konto(dw, zestaw, 1 - zus, 1);
    // Same set, same kind, also default, but another owner: neither step below may clear it.
    const int obcy = konto(dw, zestaw, zus, 1, QStringLiteral("99"), Wlasciciel + 1);

    // Arguments are the account, its owner, the set and the kind whose default changes.
    QVERIFY(ustaw_domyslny_rachunek(dw, y, Wlasciciel, zestaw, zus));
    QCOMPARE(domyslny(dw, x, zestaw), 0);
    QCOMPARE(domyslny(dw, y, zestaw), 1);
    QCOMPARE(domyslny(dw, o, zestaw), innyPotem);
    QCOMPARE(domyslny(dw, obcy, zestaw), 1);

    // Saving X with the flag set through zapisz_rachunek must clear Y's flag, just as the explicit
    // call cleared X's.
    TRachBank r = dw.get_rachbank_for_id(x, zestaw);
    r.rach_domyslny = 1;
    QVERIFY(zapisz_rachunek(dw, r, zestaw));
    QCOMPARE(domyslny(dw, x, zestaw), 1);
    QCOMPARE(domyslny(dw, y, zestaw), 0);
    QCOMPARE(domyslny(dw, obcy, zestaw), 1);
}

// When making the default fails, the account added or deleted in the same step is not.
void TestRachunki::bladZapisuWycofujeCalosc()
{
    ModulyTestowe m;
    TdataWspolne& dw = *m.dw;
    const int a = konto(dw, Kth, 0, 0);
    const int b = konto(dw, Kth, 0, 0);
    // After these statements, built for the engine of the open connection, any change to
    // rach_domyslny is refused, and the two steps below depend on that refusal.
    for (const QString& s : odmowa(engine::kindOf(m.cn->get_glCn()), QStringLiteral("bez_domyslnych"),
                                   QStringLiteral("UPDATE OF rach_domyslny"), QStringLiteral("tb_rachbank")))
        QVERIFY(m.ds->execSQL(s));

    // Deleting a would make b the only account and so the default; that update is refused and the
    // delete is undone with it, leaving a stored.
    QVERIFY(!usun_rachunek(dw, a, Kth));
    QCOMPARE(dw.get_rachbank_for_id(a, Kth).rach_id, a);
    QVERIFY(!m.reporter.statements.isEmpty());

    // del_rachbank_data removes both rows without touching any default flag, so it is not refused.
    QVERIFY(dw.del_rachbank_data(a, Kth) && dw.del_rachbank_data(b, Kth));
    TRachBank r;
    r.rach_kontrah_id = Wlasciciel;
    r.rach_rachunek = QStringLiteral("12 3456");
    // A lone new account must become the default; the refused flag update takes the insert back
    // with it, so rach_id stays 0 and no row is left.
    QVERIFY(!zapisz_rachunek(dw, r, Kth));
    QCOMPARE(r.rach_id, 0);
    QCOMPARE(liczba(dw, Kth), 0);
}

// Both windows refuse a blank number, keep a wrong one only after "Tak" to the question ("Nie"
// first: the window stays with what was typed) and otherwise hand back what was typed, untrimmed,
// with the fields they have no control for untouched.
void TestRachunki::oknaRachunku_data()
{
    QTest::addColumn<bool>("zusOkno");
    QTest::addColumn<QString>("numer");
    QTest::addColumn<QString>("pytanie"); // empty: no question
    QTest::addColumn<bool>("tak");
    QTest::addColumn<bool>("przyjete");

    // Expected question texts are built from sprawdz_rachunek's own message, so only the wrapping
    // sentence is fixed here.
    const QString krotki = QStringLiteral("Numer rachunku jest błędny (%1). Zapisać mimo to?")
                               .arg(sprawdz_rachunek(QStringLiteral("12 1020-3000 4000")).komunikat());
    const QString zlaSuma = QStringLiteral("Numer rachunku jest błędny (%1). Zapisać mimo to?")
                                .arg(sprawdz_rachunek(QStringLiteral("83 1010 1023 0000 2613 9510 0001")).komunikat());
    QTest::newRow("puste") << false << QString() << QString() << false << false;
    QTest::newRow("same spacje") << false << QStringLiteral("   ") << QString() << false << false;
    QTest::newRow("ZUS, same spacje") << true << QStringLiteral("  ") << QString() << false << false;
    // The surrounding blanks are typed on purpose: when accepted, the number is stored with them.
    QTest::newRow("za krótki, Tak") << false << QStringLiteral(" 12 1020-3000 4000 ") << krotki << true << true;
    QTest::newRow("za krótki, Nie") << false << QStringLiteral(" 12 1020-3000 4000 ") << krotki << false << false;
    QTest::newRow("ZUS, zła suma, Nie") << true << QStringLiteral("83 1010 1023 0000 2613 9510 0001") << zlaSuma
                                        << false << false;
    QTest::newRow("ZUS, zła suma, Tak") << true << QStringLiteral("83 1010 1023 0000 2613 9510 0001") << zlaSuma
                                        << true << true;
    // A number with no question: nothing is asked and the window closes at once.
    QTest::newRow("ZUS") << true << QStringLiteral("83 1010 1023 0000 2613 9510 0000") << QString() << false << true;
}

void TestRachunki::oknaRachunku()
{
    QFETCH(bool, zusOkno);
    QFETCH(QString, numer);
    QFETCH(QString, pytanie);
    QFETCH(bool, tak);
    QFETCH(bool, przyjete);
    ModulyTestowe m;
    RecordingMessageService msg;
    // Every question in this case gets the row's answer.
    msg.setDefaultAnswer(tak);
    TRachBank wej;
    wej.rach_kontrah_id = Wlasciciel;
    // Fields neither window has a control for, set to recognisable values so the round trip shows
    // they come back unchanged.
    wej.rach_zus = 2;
    wej.rach_flaga = 3;
    wej.rach_zus_domyslny = 1;
    wej.rach_kth_adres_skrot = QStringLiteral("skrót");
    wej.rach_tytulem = QStringLiteral("zostaje");

    std::unique_ptr<QDialog> okno;
    if (zusOkno) {
        auto* w = new TfrmRachunekBankowyZusDetail(m.ctx);
        w->set_rachbank(wej);
        okno.reset(w);
        // Only the ZUS window shows rach_tytulem; it is changed here, while the bank window must
        // hand back "zostaje".
        QCOMPARE(kontrolka<QLineEdit>(*w, "edTytulem")->text(), QStringLiteral("zostaje"));
        kontrolka<QLineEdit>(*w, "edTytulem")->setText(QStringLiteral(" Składka  za 05 "));
        kontrolka<QLineEdit>(*w, "edNazwa")->setText(QStringLiteral("ZUS O/Łódź"));
    } else {
        auto* w = new TfrmRachunekBankowyDetail(m.ctx);
        w->set_rachbank(wej);
        okno.reset(w);
    }
    kontrolka<QLineEdit>(*okno, "edWBanku")->setText(QStringLiteral(" PKO "));
    kontrolka<QLineEdit>(*okno, "edRachunek")->setText(numer);
    // Shown so that isVisible below tells an open window from a closed one.
    okno->show();
    kontrolka<QPushButton>(*okno, "btnZapisz")->click();

    // A wrong number asks a question whose default button is No; the list is cleared so the checks
    // below see only later messages.
    if (!pytanie.isEmpty()) {
        QCOMPARE(msg.texts(), QStringList{pytanie});
        QVERIFY(msg.entries().front().question);
        QVERIFY(msg.entries().front().domyslnieNie);
        msg.clear();
    }
    // A refused number keeps the window open with the typed text; a blank one is refused with a
    // warning instead of a question.
    if (!przyjete) {
        QVERIFY(okno->isVisible());
        QCOMPARE(kontrolka<QLineEdit>(*okno, "edRachunek")->text(), numer);
        if (pytanie.isEmpty()) {
            QCOMPARE(msg.entries().size(), 1);
            QCOMPARE(msg.entries().front().caption, QStringLiteral("Nie można zapisać - błędne dane :"));
            QCOMPARE(msg.entries().front().text, QStringLiteral("Numer rachunku nie może być pusty"));
        }
        return;
    }
    QCOMPARE(okno->result(), int(QDialog::Accepted));
    QVERIFY(msg.entries().isEmpty());
    TRachBank wyj = zusOkno ? static_cast<TfrmRachunekBankowyZusDetail*>(okno.get())->get_rachbank()
                            : static_cast<TfrmRachunekBankowyDetail*>(okno.get())->get_rachbank();
    // Stored through zapisz_rachunek in the company set so the checks read what the database
    // keeps.
    QVERIFY(zapisz_rachunek(*m.dw, wyj, Firma));
    const TRachBank zapisany = m.dw->get_rachbank_for_id(wyj.rach_id, Firma);
    QCOMPARE(zapisany.rach_rachunek, numer);
    QCOMPARE(zapisany.rach_wbanku, QStringLiteral(" PKO "));
    QCOMPARE(zapisany.rach_zus, 2);
    QCOMPARE(zapisany.rach_flaga, 3);
    QCOMPARE(zapisany.rach_zus_domyslny, 1);
    QCOMPARE(zapisany.rach_kth_adres_skrot, QStringLiteral("skrót"));
    // rach_aktywny was never set in wej, yet the stored account comes back active.
    QCOMPARE(zapisany.rach_aktywny, 1);
    if (zusOkno) {
        QCOMPARE(zapisany.rach_tytulem, QStringLiteral(" Składka  za 05 "));
        QCOMPARE(zapisany.rach_kth_nazwa, QStringLiteral("ZUS O/Łódź"));
    } else {
        QCOMPARE(zapisany.rach_tytulem, QStringLiteral("zostaje"));
    }
}

// The chooser lists one owner's accounts of one kind; "Użyj " closes with OK even on an empty
// list (an empty number), "Wyjdź [ESC]" with Cancel.
void TestRachunki::listaKont_data()
{
    QTest::addColumn<int>("zestaw");
    QTest::addColumn<int>("zus");
    QTest::addColumn<QString>("wybierz"); // the number to choose; empty: press "Użyj " as listed
    QTest::addColumn<int>("wierszy");
    QTest::addColumn<bool>("wyjdz");

    // K1 and K2 belong to the owner, the company has only Z1, so the empty rows check an owner
    // with no account of the asked kind.
    QTest::newRow("kontrahent, drugie konto") << Kth << 0 << QStringLiteral("K2") << 2 << false;
    QTest::newRow("firma, konta ZUS") << Firma << 1 << QStringLiteral("Z1") << 1 << false;
    QTest::newRow("firma bez kont bankowych") << Firma << 0 << QString() << 0 << false;
    QTest::newRow("kontrahent bez kont ZUS") << Kth << 1 << QString() << 0 << false;
    QTest::newRow("wyjdź") << Kth << 0 << QStringLiteral("K1") << 2 << true;
}

void TestRachunki::listaKont()
{
    QFETCH(int, zestaw);
    QFETCH(int, zus);
    QFETCH(QString, wybierz);
    QFETCH(int, wierszy);
    QFETCH(bool, wyjdz);
    ModulyTestowe m;
    TdataWspolne& dw = *m.dw;
    konto(dw, Kth, 0, 1, QStringLiteral("K1"));
    konto(dw, Kth, 0, 0, QStringLiteral("K2"));
    // Belongs to another owner and must never appear in the chooser.
    konto(dw, Kth, 0, 0, QStringLiteral("inny"), Wlasciciel + 1);
    // The company has ZUS accounts only.
    konto(dw, Firma, 1, 1, QStringLiteral("Z1"));
    ScriptedDialogRunner runner;
    // Checks the row count and the kind shown in column 2, selects the row whose column-4 number
    // equals wybierz, then presses the row's button.
    runner.expect([&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Lista kont"));
        auto* grid = kontrolka<QTableView>(d, "DBGrid1");
        QCOMPARE(grid->model()->rowCount(), wierszy);
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QCOMPARE(grid->model()->index(r, 2).data().toString(), zus == 1 ? QStringLiteral("ZUS") : QStringLiteral("Bankowy"));
            if (grid->model()->index(r, 4).data().toString() == wybierz)
                grid->setCurrentIndex(grid->model()->index(r, 4));
        }
        // The label follows the selection; with no matching row it stays empty, which the
        // empty-list rows expect.
        QCOMPARE(kontrolka<QLabel>(d, "lblWybraneKonto")->text(), wybierz);
        kontrolka<QPushButton>(d, wyjdz ? "btnWyjdz" : "btnUzyj")->click();
    });

    // The chooser returns nullopt when closed with Wyjdź and a record otherwise, even an empty
    // one.
    const std::optional<TRachBank> r = wybierz_rachunek(m.ctx, nullptr, zestaw, Wlasciciel, zus);
    // Zero pending scripts means the chooser window was really opened and the script ran.
    QCOMPARE(runner.pending(), 0);
    QCOMPARE(r.has_value(), !wyjdz);
    if (r) {
        QCOMPARE(r->rach_rachunek, wybierz);
        // An empty choice comes back as a record with rach_id 0 and an empty number.
        QCOMPARE(r->rach_id == 0, wybierz.isEmpty());
    }
}

BLANKOR_TEST_MAIN(TestRachunki)
#include "tst_rachunki.moc"
