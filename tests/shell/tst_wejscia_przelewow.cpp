// Every control that starts a transfer, in the real program (the program's own window openers,
// no stand-ins): the main window's buttons and menu items open the list, which opens the window
// of the kind; the list's buttons and context items do the same; a stored row of each kind
// opens in its own window with its own data.
#include "testsupport.h"
#include "modulytestowe.h"

#include "parties/kontrahenci_model.h"
#include "parties/kthprz_master_frm.h"
#include "shell/main_frm.h"
#include "shell/windowopeners.h"
#include "store/connection.h"
#include "store/datawspolne.h"
#include "transfers/przelewlistmaster_frm.h"
#include "transfers/przelewmodel.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTabWidget>

namespace {

QAction* akcjaMenu(QMainWindow& w, const QString& menu, const QString& item)
{
    for (QAction* top : w.menuBar()->actions())
        if (top->text() == menu)
            for (QAction* a : top->menu()->actions())
                if (a->text() == item)
                    return a;
    return nullptr;
}

} // namespace

class TestWejsciaPrzelewow : public QObject {
    Q_OBJECT
private slots:
    void z_okna_glownego_data();
    void z_okna_glownego();
    void z_listy_data();
    void z_listy();
    void zapisany_wiersz_data();
    void zapisany_wiersz();
    void z_kontrahentow_data();
    void z_kontrahentow();
};

void TestWejsciaPrzelewow::z_okna_glownego_data()
{
    QTest::addColumn<QString>("przycisk"); // a navigation button, or empty for the menu item
    QTest::addColumn<QString>("pozycja");
    QTest::addColumn<QString>("okno");
    QTest::newRow("Zus do 2017") << "ButtonZusDo2017" << "" << "formularz_zus_frm";
    QTest::newRow("Zus od 2018") << "ButtonZusOd2018" << "" << "formularz_zus_2018_frm";
    QTest::newRow("Podatkowy - wystaw") << "JvNavPanelButton3" << "" << "formularz_podatki_frm";
    QTest::newRow("Bankowy - wystaw") << "JvNavPanelButton1" << "" << "formularz_frm";
    QTest::newRow("menu Zus - wystaw") << "" << "Zus - wystaw" << "formularz_zus_frm";
    QTest::newRow("menu Podatkowy - wystaw") << "" << "Podatkowy - wystaw" << "formularz_podatki_frm";
}

// The list opens and at once starts a new transfer of the kind in its own window.
void TestWejsciaPrzelewow::z_okna_glownego()
{
    QFETCH(QString, przycisk);
    QFETCH(QString, pozycja);
    QFETCH(QString, okno);
    ModulyTestowe m;
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    Tmain_frm w(m.ctx, okna_programu(m.ctx));
    w.show();

    // The list's handler waits while the list starts the transfer; the transfer window is
    // closed by the runner.
    runner.expect([&](QDialog&) { QTRY_COMPARE(runner.opened().size(), 2); });
    if (przycisk.isEmpty())
        akcjaMenu(w, QStringLiteral("Przelewy"), pozycja)->trigger();
    else
        w.findChild<QPushButton*>(przycisk)->click();
    QCOMPARE(runner.opened(), (QStringList{QStringLiteral("PrzelewListMaster_frm"), okno}));
    QVERIFY(messages.entries().isEmpty());
}

void TestWejsciaPrzelewow::z_listy_data()
{
    QTest::addColumn<QString>("kontrolka"); // a button, or a context menu item
    QTest::addColumn<QString>("okno");
    QTest::addColumn<QString>("tytul");
    QTest::newRow("ZUS do 2017") << "btnZus" << "formularz_zus_frm" << "Zus";
    QTest::newRow("ZUS od 2018") << "btnZus2018" << "formularz_zus_2018_frm" << "Przelew / Wpłata ZUS 2018";
    QTest::newRow("Podatki") << "btnPodatki" << "formularz_podatki_frm" << "Podatki";
    QTest::newRow("Dodaj ZUS") << "DodajZUS1" << "formularz_zus_frm" << "Zus";
    QTest::newRow("Dodaj podatkowy") << "Dodajpodatkowy1" << "formularz_podatki_frm" << "Podatki";
}

// Saving in the window stores a transfer of the kind, and the list stands on it.
void TestWejsciaPrzelewow::z_listy()
{
    QFETCH(QString, kontrolka);
    QFETCH(QString, okno);
    QFETCH(QString, tytul);
    ModulyTestowe m;
    RecordingMessageService messages;
    okna_programu(m.ctx);
    TPrzelewListMaster_frm lista(m.ctx);
    lista.show();
    ScriptedDialogRunner runner;
    runner.expect([&](QDialog& d) {
        QCOMPARE(d.windowTitle(), tytul);
        d.findChild<QLineEdit*>(QStringLiteral("uwagi_tekst"))->setText(QStringLiteral("z listy"));
        d.findChild<QPushButton*>(QStringLiteral("zapisz_btn"))->click();
    });
    if (auto* b = lista.findChild<QPushButton*>(kontrolka))
        b->click();
    else
        lista.findChild<QAction*>(kontrolka)->trigger();
    QCOMPARE(runner.opened(), QStringList{okno});
    QCOMPARE(lista.model()->rowCount(), 1);
    const TPrzelew p = m.dw->get_przelew_for_id(lista.model()->nr_id(lista.biezacy_wiersz()));
    QCOMPARE(p.uwagi_tekst, QStringLiteral("z listy"));
    const int oczekiwany = okno == u"formularz_zus_frm" ? 1 : okno == u"formularz_podatki_frm" ? 2 : 3;
    QCOMPARE(p.rodzaj_przelewu, oczekiwany);
    QVERIFY(messages.entries().isEmpty());
}

void TestWejsciaPrzelewow::zapisany_wiersz_data()
{
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<QString>("okno");
    QTest::addColumn<QString>("pole");
    QTest::newRow("ZUS up to 2017") << 1 << "formularz_zus_frm" << "zus_numeriduzup_edt";
    QTest::newRow("tax") << 2 << "formularz_podatki_frm" << "identyfikator_edt";
    QTest::newRow("ZUS from 2018") << 3 << "formularz_zus_2018_frm" << "tytulem_edt";
    QTest::newRow("bank") << 0 << "formularz_frm" << "tytulem_edt";
}

// "Edytuj [F4]" on a stored row opens the window of its kind showing what was stored.
void TestWejsciaPrzelewow::zapisany_wiersz()
{
    QFETCH(int, rodzaj);
    QFETCH(QString, okno);
    QFETCH(QString, pole);
    ModulyTestowe m;
    RecordingMessageService messages;
    okna_programu(m.ctx);
    TPrzelew p;
    p.rodzaj_przelewu = rodzaj;
    p.data = QDate::currentDate().startOfDay();
    p.tytulem = QStringLiteral("zapisany");
    p.zus_numeriduzup = QStringLiteral("zapisany");
    p.us_iduzup = QStringLiteral("zapisany");
    QVERIFY(m.dw->save_przelew_data(p));
    TPrzelewListMaster_frm lista(m.ctx);
    lista.show();
    QCOMPARE(lista.model()->rowCount(), 1);
    lista.siatka()->setCurrentIndex(lista.model()->index(0, 1));

    ScriptedDialogRunner runner;
    QString pokazane;
    runner.expect([&](QDialog& d) { pokazane = d.findChild<QLineEdit*>(pole)->text(); });
    lista.findChild<QPushButton*>(QStringLiteral("btnEdytuj"))->click();
    QCOMPARE(runner.opened(), QStringList{okno});
    QCOMPARE(pokazane, QStringLiteral("zapisany"));
    QVERIFY(messages.entries().isEmpty());
}

void TestWejsciaPrzelewow::z_kontrahentow_data()
{
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<QString>("okno");
    QTest::addColumn<int>("rodzaj");
    QTest::newRow("Generuj Bankowy") << "btnGenerujBankowy" << "creatorformularz_frm" << 0;
    QTest::newRow("Generuj ZUS") << "btnGenerujZus" << "creatorformularz_zus_frm" << 1;
}

// The contractor list's "Generuj" buttons open the issuing window of their kind; saving in it
// stores transfers of that kind.
void TestWejsciaPrzelewow::z_kontrahentow()
{
    QFETCH(QString, przycisk);
    QFETCH(QString, okno);
    QFETCH(int, rodzaj);
    ModulyTestowe m;
    RecordingMessageService messages;
    okna_programu(m.ctx);
    for (const QString& nazwa : {QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
        TPrzKth k;
        k.nazwa = nazwa;
        k.skrot = nazwa;
        k.Rachunek1 = QStringLiteral("61109010140000071219812874"); // no question about a missing one
        QVERIFY(m.dw->save_przkth_data(k));
    }
    Tkthprz_master_frm lista(m.ctx);
    lista.show();
    auto* grid = lista.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        QVERIFY(grid->model()->setData(grid->model()->index(r, KontrahenciModel::Zaznacz), Qt::Checked,
                                       Qt::CheckStateRole));

    ScriptedDialogRunner runner;
    QString nazwaOkna;
    runner.expect([&](QDialog& d) {
        nazwaOkna = d.objectName();
        d.findChild<QPushButton*>(rodzaj == 0 ? QStringLiteral("generuj_btn") : QStringLiteral("zapisz_btn"))->click();
    });
    lista.findChild<QPushButton*>(przycisk)->click();
    QCOMPARE(nazwaOkna, okno);
    QSqlQuery q(m.cn->get_glCn());
    QVERIFY(q.exec(QStringLiteral("SELECT rodzaj_przelewu, COUNT(*) FROM kartoteka GROUP BY rodzaj_przelewu")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), rodzaj);
    // Bank: one transfer per contractor; ZUS: the one transfer of the window.
    QCOMPARE(q.value(1).toInt(), rodzaj == 0 ? 2 : 1);
}

BLANKOR_TEST_MAIN(TestWejsciaPrzelewow)
#include "tst_wejscia_przelewow.moc"
