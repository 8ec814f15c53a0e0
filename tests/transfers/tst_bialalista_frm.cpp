// The VAT white list in the windows: reading the day's file in its own window (progress, a
// damaged file leaving the previous list, the settings), and the bank window's answer beside
// the recipient's account, the question at the threshold and the answer kept with the transfer.
#include "testsupport.h"

#include "kontrolki.h"
#include "modulytestowe.h"
#include "uslugatestowa.h"

#include "bialalista/generator.h"
#include "bialalista/ocena.h"
#include "store/datawspolne.h"
#include "transfers/bialalista_frm.h"
#include "transfers/creatorformularz_frm.h"
#include "transfers/przelewlistmaster_frm.h"
#include "transfers/przelewmodel.h"
#include "transfers/formularz_frm.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Nip and Konto are the one entry written as active (Czynny) into every generated list file. Inne
// is an account the list never contains, so it gives the "not on the list" cases.
const QString Nip = QStringLiteral("7831916366");
const QString Konto = QStringLiteral("56 1010 0071 2222 7831 9163 6600");
const QString Inne = QStringLiteral("61 1090 1014 0000 0712 1981 2874");

// Generates a JSON list file dated `data`, with 200 active and 20 exempt taxpayer hashes (the
// status label reports these counts) plus the Nip/Konto entry. Any failure stops the run, because
// every caller needs the file.
QString plik_listy(const QTemporaryDir& dir, QDate data, const char* nazwa = "lista.json")
{
    const QString plik = dir.filePath(QString::fromLatin1(nazwa));
    if (!generuj_plik_bialej_listy(plik, data, 200, 20, {}, {{Nip, Konto, RodzajWpisu::Czynny}},
                                   FormatPlikuBialejListy::Json))
        qFatal("list not generated");
    return plik;
}

// Reading runs while the window keeps processing events. QTRY re-checks wczytuje() with events
// processed, for up to 20 s, so the label and the messages are settled before the caller checks
// them.
void wczytaj(TfrmBialaLista& okno, const QString& plik)
{
    okno.wczytaj_plik(plik);
    QTRY_VERIFY_WITH_TIMEOUT(!okno.wczytuje(), 20000);
}

} // namespace

class TestBialaListaFrm : public QObject {
    Q_OBJECT
private slots:
    void wczytywanie()
    {
        ModulyTestowe m;
        QTemporaryDir dir;
        // msg records every message the windows show, so the test can compare their texts, kinds
        // and count instead of showing dialogs.
        RecordingMessageService msg;
        TfrmBialaLista okno(m.ctx);
        QCOMPARE(pole<QLabel>(okno, "stan_listy_lbl")->text(), QStringLiteral("Nie wczytano jeszcze białej listy."));

        // A good file gives exactly one message, naming the list's date in yyyy-MM-dd form.
        wczytaj(okno, plik_listy(dir, QDate::currentDate()));
        QCOMPARE(msg.texts(), QStringList{QStringLiteral("Wczytano białą listę z dnia %1.")
                                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))});
        // The label after the good file is kept so that the damaged read below can be checked
        // against it.
        const QString stan = pole<QLabel>(okno, "stan_listy_lbl")->text();
        QVERIFY2(stan.startsWith(QStringLiteral("Lista z dnia %1:\n200 skrótów podatników czynnych, 20 zwolnionych")
                                     .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))),
                 qPrintable(stan));

        // A damaged file says what is wrong and leaves the list read before.
        msg.clear();
        // The JSON breaks off inside the header's date string, so parsing must fail.
        const QString zly = dir.filePath(QStringLiteral("zly.json"));
        QFile f(zly);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"naglowek\": {\"dataGenerowaniaDanych\": \"2026");
        f.close();
        wczytaj(okno, zly);
        // Exactly one message, and it is a warning. The label is unchanged, which shows the
        // previously read list is still in use.
        QCOMPARE(msg.entries().size(), 1);
        QCOMPARE(msg.entries().first().kind, MessageKind::Warning);
        QVERIFY(msg.lastText().endsWith(QStringLiteral("\nPoprzednia lista zostaje.")));
        QCOMPARE(pole<QLabel>(okno, "stan_listy_lbl")->text(), stan);
    }

    void ustawienia()
    {
        ModulyTestowe m;
        TfrmBialaLista okno(m.ctx);
        okno.show();
        // Defaults before anything is saved: threshold 15000 zł, maximum list age 1 day, online
        // check off. The address field stays disabled while the online box is unticked.
        QCOMPARE(pole<KwotaEdit>(okno, "prog_edt")->value(), Money::fromUnits(15000));
        QCOMPARE(pole<QSpinBox>(okno, "wiek_spn")->value(), 1);
        QVERIFY(!pole<QCheckBox>(okno, "online_chbox")->isChecked());
        QVERIFY(!pole(okno, "adres_edt")->isEnabled());
        pole<KwotaEdit>(okno, "prog_edt")->setValue(Money::fromUnits(20000));
        pole<QSpinBox>(okno, "wiek_spn")->setValue(2);
        pole<QCheckBox>(okno, "online_chbox")->setChecked(true);
        wpisz(okno, "adres_edt", QStringLiteral("http://127.0.0.1:9"));
        // Saving accepts the dialog, and the settings read back from the program folder match
        // every changed control.
        klik(okno, "btnZapisz");
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        const UstawieniaBialejListy u = czytaj_ustawienia_bialej_listy(m.folder);
        QCOMPARE(u.prog, Money::fromUnits(20000));
        QCOMPARE(u.maksWiekDni, 2);
        QVERIFY(u.online);
        QCOMPARE(u.adres, QStringLiteral("http://127.0.0.1:9"));
    }

    // The bank window: the answer beside the account, the question at the threshold ("Nie"
    // first), the answer kept with the transfer; a split payment is not asked.
    void okno_przelewu_data()
    {
        // Each row gives the account typed, the amount as Polish-format text, whether a split
        // payment is used, the answer given to the threshold question, the expected label prefix,
        // whether the question is asked, and the expected wl_stan. A wl_stan of -1 means the save
        // is refused and the window stays open. For example, "off, at it, No": Inne is off the
        // list and 15000 reaches the threshold, so the question is asked, "No" keeps the window
        // open, and the row expects -1.
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("kwota");
        QTest::addColumn<bool>("mpp");
        QTest::addColumn<bool>("tak");
        QTest::addColumn<QString>("etykieta");
        QTest::addColumn<bool>("pytanie");
        QTest::addColumn<int>("stan");
        QTest::newRow("on the list") << Konto << "20000" << false << false << "Biała lista VAT: na liście" << false << 1;
        QTest::newRow("off, below the threshold") << Inne << "14999,99" << false << false
                                                  << "Biała lista VAT: nie ma na liście" << false << 2;
        QTest::newRow("off, at it, No") << Inne << "15000" << false << false << "Biała lista VAT: nie ma na liście"
                                        << true << -1;
        QTest::newRow("off, at it, Yes") << Inne << "15000" << false << true << "Biała lista VAT: nie ma na liście"
                                         << true << 2;
        QTest::newRow("split payment not asked") << Inne << "90000" << true << false
                                                 << "Biała lista VAT: nie ma na liście" << false << 2;
    }
    void okno_przelewu()
    {
        QFETCH(QString, konto);
        QFETCH(QString, kwota);
        QFETCH(bool, mpp);
        QFETCH(bool, tak);
        QFETCH(QString, etykieta);
        QFETCH(bool, pytanie);
        QFETCH(int, stan);
        ModulyTestowe m;
        QTemporaryDir dir;
        RecordingMessageService msg;
        {
            // The list window lives only inside this scope. The bank window opened later still
            // sees the list read here.
            TfrmBialaLista lista(m.ctx);
            wczytaj(lista, plik_listy(dir, QDate::currentDate()));
        }
        // Drops the "list read" message, so only the bank window's messages are checked.
        msg.clear();
        TPrzKth k;
        k.nazwa = QStringLiteral("Hurtownia");
        k.nip = Nip;
        QVERIFY(m.dw->save_przkth_data(k));
        // The contractor picker is replaced, so lista_kth_btn fills in k without opening a dialog.
        m.ctx.okna.wybierz_kontrahenta = [&](QWidget*, const QString&) -> std::optional<TPrzKth> { return k; };

        msg.setDefaultAnswer(true); // the account question, for the made-up issuer
        // tak answers the threshold question. Every other question, such as the one about the
        // issuer's account, gets the default Yes.
        msg.setNextAnswer(tak);
        Tformularz_frm okno(m.ctx);
        okno.show();
        klik(okno, "lista_kth_btn");
        wpisz(okno, "odbiorca_rachunek_edt", konto);
        // The label can update after typing, so QTRY waits for it with events processed.
        QTRY_VERIFY(pole<QLabel>(okno, "biala_lista_lbl")->text().startsWith(etykieta));
        pole<KwotaEdit>(okno, "kwota_edt")->setValue(*Money::parse(kwota));
        // A split payment also needs a VAT amount and an invoice number, or the save would stop
        // for other reasons.
        if (mpp) {
            pole<QGroupBox>(okno, "mpp_grp")->setChecked(true);
            pole<KwotaEdit>(okno, "mpp_kwota_vat_edt")->setValue(Money::fromUnits(1));
            wpisz(okno, "mpp_nr_faktury_edt", QStringLiteral("F1"));
        }
        klik(okno, "zapisz_btn");
        // Only the white-list question is counted. The issuer-account question also lands in msg
        // and must not change the count.
        const QStringList pytania = [&] {
            QStringList p;
            for (const auto& e : msg.entries())
                if (e.question && e.text.startsWith(QStringLiteral("Rachunek odbiorcy nie figuruje")))
                    p << e.text;
            return p;
        }();
        QCOMPARE(pytania.size(), pytanie ? 1 : 0);
        if (pytanie)
            QVERIFY(pytania.first().endsWith(QStringLiteral("a kwota przelewu wynosi co najmniej 15000,00 zł. Zapisać mimo to?")));
        // The window stays visible exactly when the save was refused.
        QCOMPARE(okno.isVisible(), stan < 0);
        if (stan < 0)
            return;
        // The saved transfer is read back by its key. wl_stan is 1 for on the list and 2 for off
        // it, and wl_opis names today's date, the date of the list read.
        const TPrzelew p = m.dw->get_przelew_for_id(okno.get_sel_przelew().nr_id);
        QCOMPARE(p.wl_stan, stan);
        QVERIFY(p.wl_opis.contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    // With the service turned on its answer wins and its request id stays visible on the transfer.
    void usluga_online()
    {
        ModulyTestowe m;
        RecordingMessageService msg;
        msg.setDefaultAnswer(true);
        // The fake service answers every request with a 200 response: the account is assigned
        // (TAK), with this request id.
        UslugaTestowa usluga(UslugaTestowa::http(200, R"({"result":{"accountAssigned":"TAK","requestId":"d2v1z-8e7bk1f"}})"));
        UstawieniaBialejListy u;
        u.online = true;
        u.adres = usluga.adres();
        // The settings are written before the bank window opens, so the window starts with the
        // online check on and the service's address.
        QVERIFY(zapisz_ustawienia_bialej_listy(m.folder, u));
        TPrzKth k;
        k.nazwa = QStringLiteral("Hurtownia");
        k.nip = Nip;
        QVERIFY(m.dw->save_przkth_data(k));
        m.ctx.okna.wybierz_kontrahenta = [&](QWidget*, const QString&) -> std::optional<TPrzKth> { return k; };

        int nr = 0;
        {
            Tformularz_frm okno(m.ctx);
            okno.show();
            klik(okno, "lista_kth_btn");
            wpisz(okno, "odbiorca_rachunek_edt", Inne);
            // No list file was read in this test, so before saving the label reports no data. The
            // "at save" label stays hidden for a transfer not yet saved.
            QTRY_VERIFY(pole<QLabel>(okno, "biala_lista_lbl")->text().startsWith(QStringLiteral("Biała lista VAT: brak danych")));
            QVERIFY(!pole<QLabel>(okno, "biala_lista_zapis_lbl")->isVisible());
            pole<KwotaEdit>(okno, "kwota_edt")->setValue(Money::fromUnits(20000));
            // The window waits for the service without freezing: what is typed meanwhile is saved.
            usluga.wstrzymana = true;
            klik(okno, "zapisz_btn");
            // One request arrives, and the window neither closes nor blocks; the label shows that
            // the check is running.
            QTRY_COMPARE(usluga.zadania.size(), 1);
            QVERIFY(okno.isVisible());
            QVERIFY(pole<QLabel>(okno, "biala_lista_lbl")->text().startsWith(QStringLiteral("Sprawdzanie")));
            // The second save must not send another request; the count is checked again after the
            // window is gone.
            klik(okno, "zapisz_btn"); // a second F10 waits for the same answer
            // Typed while waiting; the stored title proves that the edit made during the wait is
            // saved.
            wpisz(okno, "tytulem_edt", QStringLiteral("Faktura 7"));
            usluga.wypusc();
            QTRY_VERIFY(!okno.isVisible());
            // The key is taken before the window goes out of scope.
            nr = okno.get_sel_przelew().nr_id;
        }
        QCOMPARE(usluga.zadania.size(), 1);
        const TPrzelew p = m.dw->get_przelew_for_id(nr);
        // The service's TAK gives wl_stan 1, and its request id is stored with the transfer.
        QCOMPARE(p.wl_stan, 1);
        QCOMPARE(p.wl_request_id, QStringLiteral("d2v1z-8e7bk1f"));
        QCOMPARE(p.tytulem, QStringLiteral("Faktura 7"));

        Tformularz_frm okno(m.ctx);
        // Loading the saved transfer into a new window shows the kept answer with its source, date
        // and request id.
        okno.set_przelew_data(p);
        okno.show();
        const QLabel* zapis = pole<QLabel>(okno, "biala_lista_zapis_lbl");
        QVERIFY(zapis->isVisible());
        QCOMPARE(zapis->text(), QStringLiteral("Przy zapisie: na liście (usługa MF, %1, identyfikator d2v1z-8e7bk1f)")
                                    .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    // Transfers saved without the bank window keep the list's answer as well: those generated for
    // ticked contractors, and clones moved to a new date (the old date's answer no longer holds).
    // The list shows the kept answer on the amount.
    void bez_okna_przelewu()
    {
        ModulyTestowe m;
        QTemporaryDir dir;
        RecordingMessageService msg;
        msg.setDefaultAnswer(true);
        const QDate dzis = QDate::currentDate();
        {
            TfrmBialaLista lista(m.ctx);
            wczytaj(lista, plik_listy(dir, dzis));
        }
        QList<TPrzKth> ktorzy;
        // Both contractors share Nip. One has the listed Konto in both account fields and the
        // other has Inne, so one of them is on the list and one is off it.
        for (const auto& [nazwa, konto] : {std::pair{"Na liście", Konto}, std::pair{"Poza listą", Inne}}) {
            TPrzKth k;
            k.nazwa = QString::fromUtf8(nazwa);
            k.nip = Nip;
            k.Rachunek1 = k.Rachunek2 = konto;
            QVERIFY(m.dw->save_przkth_data(k));
            ktorzy << k;
        }
        {
            // The issuing window generates one transfer per contractor at 20000 zł. It is
            // destroyed at the end of this scope.
            Tcreatorformularz_frm okno(m.ctx);
            okno.set_lista_id(ktorzy);
            okno.show();
            pole<KwotaEdit>(okno, "kwota_edt")->setValue(Money::fromUnits(20000));
            klik(okno, "generuj_btn");
        }
        TPrzelewListMaster_frm lista(m.ctx);
        // Sets the list window's date range. Each call refilters the model.
        const auto pokaz = [&](QDate od, QDate doDnia) {
            pole<QDateEdit>(lista, "od_wszystkie_dtp")->setDate(od);
            pole<QDateEdit>(lista, "do_wszystkie_dtp")->setDate(doDnia);
        };
        // For a row this returns the amount cell's tooltip, and whether the cell has an icon.
        const auto stan = [&](int wiersz) {
            const QModelIndex i = lista.model()->index(wiersz, PrzelewListaModel::Kwota);
            return std::pair{lista.model()->data(i, Qt::ToolTipRole).toString(),
                             !lista.model()->data(i, Qt::DecorationRole).isNull()};
        };
        pokaz(dzis, dzis);
        QCOMPARE(lista.model()->rowCount(), 2);
        const QString zDnia = QStringLiteral("lista z dnia %1").arg(dzis.toString(QStringLiteral("yyyy-MM-dd")));
        QStringList podpowiedzi;
        for (int w = 0; w < 2; ++w) {
            QVERIFY(stan(w).second);
            podpowiedzi << stan(w).first;
        }
        // Row order is not asserted, so the tooltips are sorted: "…: na liście" comes before "…:
        // nie ma na liście", because "na" sorts before "ni".
        podpowiedzi.sort();
        QVERIFY2(podpowiedzi[0].startsWith(QStringLiteral("Biała lista VAT: na liście")), qPrintable(podpowiedzi[0]));
        QVERIFY2(podpowiedzi[1].startsWith(QStringLiteral("Biała lista VAT: nie ma na liście")), qPrintable(podpowiedzi[1]));
        QVERIFY(podpowiedzi[0].contains(zDnia) && podpowiedzi[1].contains(zDnia));

        // Cloned a week on, past the list's age: no data now.
        ScriptedDialogRunner runner;
        // The clone dialog is scripted to choose a new date seven days on and then save.
        runner.expect([&](QDialog& d) {
            pole<QRadioButton>(d, "nowa_data_rb")->setChecked(true);
            pole<QDateEdit>(d, "data_dtp")->setDate(dzis.addDays(7));
            klik(d, "btnZapisz");
        });
        // Both rows are toggled, so the clone takes both transfers.
        for (int w = 0; w < 2; ++w)
            lista.model()->przelacz(w);
        klik(lista, "btnKlonuj");
        // Seven days is past the one-day default age, so each clone shows no data and no icon on
        // its amount.
        pokaz(dzis.addDays(7), dzis.addDays(7));
        QCOMPARE(lista.model()->rowCount(), 2);
        for (int w = 0; w < 2; ++w) {
            QVERIFY2(stan(w).first.startsWith(QStringLiteral("Biała lista VAT: brak danych")), qPrintable(stan(w).first));
            QVERIFY(!stan(w).second);
        }
    }
};

BLANKOR_TEST_MAIN(TestBialaListaFrm)
#include "tst_bialalista_frm.moc"
