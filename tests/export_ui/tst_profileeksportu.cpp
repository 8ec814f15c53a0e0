// The export profile list and editor on a real database: add, edit, delete, the validation
// message, the folder chooser, the remembered profile in ep.ini, and the export run from the
// window with its "Zapisano", its error and the window with the run's messages under their
// headings.
#include "testsupport.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "export_ui/listaprofiliexportu.h"
#include "export_ui/profilexp_detail_frm.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

namespace {

// Finds a child by object name, a QPushButton by default; qFatal stops the whole run, so a renamed
// control fails at once instead of as a null pointer.
template <typename T = QPushButton>
T* kontrolka(QWidget& w, const char* name)
{
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The profile names in column 1 of the grid, in row order.
QStringList nazwy(QWidget& w)
{
    QStringList out;
    QAbstractItemModel* model = kontrolka<QTableView>(w, "DBGrid1")->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 1).data().toString();
    return out;
}

// The name in column 1 of the current row; with no current row the index is invalid and the text
// empty.
QString biezaca(QWidget& w)
{
    auto* grid = kontrolka<QTableView>(w, "DBGrid1");
    return grid->model()->index(grid->currentIndex().row(), 1).data().toString();
}

// Selects the row whose column 1 holds the name; the name must be in the list.
void ustaw_wiersz(QWidget& w, const QString& nazwa)
{
    auto* grid = kontrolka<QTableView>(w, "DBGrid1");
    const int r = int(nazwy(w).indexOf(nazwa));
    QVERIFY(r >= 0);
    grid->setCurrentIndex(grid->model()->index(r, 1));
}

// Saves a profile with only the name, folder, fixed file name przelewy.txt and "0" set, and
// returns the id the save assigned; qFatal is used because QVERIFY cannot return from a function
// that returns a value.
int dodaj_profil(ModulyTestowe& m, const QString& nazwa, const QString& katalog = QStringLiteral("/tmp/"))
{
    TProfilExp p;
    p.prof_nazwa = nazwa;
    p.prof_katalog_out = katalog;
    p.prof_nazwa_stala = QStringLiteral("przelewy.txt");
    p.prof_maks_w_pliku = QStringLiteral("0");
    if (!m.dw->save_profil_data(p))
        qFatal("profile not saved");
    return p.prof_id;
}

QByteArray czytaj(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each test function builds its own ModulyTestowe, so no database or ini file is shared between
// them.
class TestProfileEksportu : public QObject {
    Q_OBJECT
private slots:
    void dodajEdytujUsun();
    void edytorPokazujeIZapisujeWszystko();
    void zapamietanyProfil();
    void eksportZOkna();
    void naglowkiKomunikatow_data();
    void naglowkiKomunikatow();
    void bialaLista();
    void klawisze();
};

void TestProfileEksportu::dodajEdytujUsun()
{
    ModulyTestowe m;
    dodaj_profil(m, QStringLiteral("Bank A"));
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmListaProfiliExportu okno(m.ctx);
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("Profile eksportu"));
    // Column 2 of the grid is the target folder, which the add step below checks.
    QCOMPARE(kontrolka<QTableView>(okno, "DBGrid1")->model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("Katalog docelowy"));

    // An empty name is refused and the editor stays open; then a name is typed and saved.
    runner.expect([&](QDialog& d) {
        // A new profile starts with today's date, a fixed file name and a date set by hand.
        QCOMPARE(kontrolka<QDateEdit>(d, "dtpData")->date(), QDate::currentDate());
        QVERIFY(kontrolka<QRadioButton>(d, "rbStala")->isChecked());
        QVERIFY(kontrolka<QRadioButton>(d, "rbUstawDate")->isChecked());
        // A name of blanks only counts as empty.
        kontrolka<QLineEdit>(d, "edtNazwa")->setText(QStringLiteral("   "));
        kontrolka(d, "btnZapisz")->click();
        QVERIFY(d.isVisible());
        QCOMPARE(messages.entries().size(), 1);
        QCOMPARE(messages.entries().last().caption, QStringLiteral("Nie można zapisać - błędne dane :"));
        QCOMPARE(messages.lastText(), QStringLiteral("Nazwa profilu nie może być pusta"));
        kontrolka<QLineEdit>(d, "edtNazwa")->setText(QStringLiteral("Bank B"));
        // The folder chooser returns this path next; the editor adds the closing separator, so
        // "/dane/bank" is shown as "/dane/bank/".
        FileDialogService::setNextDirectory(QStringLiteral("/dane/bank"));
        kontrolka(d, "btnKatalog")->click();
        QCOMPARE(kontrolka<QLineEdit>(d, "edtKatalogOut")->text(), QStringLiteral("/dane/bank/"));
        kontrolka(d, "btnZapisz")->click();
    });
    kontrolka(okno, "btnDodaj")->click();
    QCOMPARE(runner.opened(), QStringList{"ProfilExp_detail_frm"});
    QCOMPARE(nazwy(okno), (QStringList{"Bank A", "Bank B"}));
    // After adding, the new profile is the current row.
    QCOMPARE(biezaca(okno), QStringLiteral("Bank B"));
    QCOMPARE(kontrolka<QTableView>(okno, "DBGrid1")->model()->index(1, 2).data().toString(), QStringLiteral("/dane/bank/"));

    // Edit: the stored profile is shown; cancel changes nothing, save renames.
    ustaw_wiersz(okno, QStringLiteral("Bank A"));
    runner.expect([](QDialog& d) {
        // btnWyjdz leaves the typed name unsaved; the next edit shows the names are unchanged up
        // to the save.
        QCOMPARE(kontrolka<QLineEdit>(d, "edtNazwa")->text(), QStringLiteral("Bank A"));
        kontrolka<QLineEdit>(d, "edtNazwa")->setText(QStringLiteral("zmienione"));
        kontrolka(d, "btnWyjdz")->click();
    });
    kontrolka(okno, "btnEdytuj")->click();
    runner.expect([](QDialog& d) {
        kontrolka<QLineEdit>(d, "edtNazwa")->setText(QStringLiteral("Bank A2"));
        kontrolka(d, "btnZapisz")->click();
    });
    kontrolka(okno, "btnEdytuj")->click();
    QCOMPARE(nazwy(okno), (QStringList{"Bank A2", "Bank B"}));
    QCOMPARE(biezaca(okno), QStringLiteral("Bank A2"));

    // Delete asks; No keeps the row, Yes deletes it.
    messages.clear();
    // The first question gets the service's default answer, which keeps the row;
    // setNextAnswer(true) answers only the next question.
    kontrolka(okno, "btnUsun")->click();
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries().first().caption, QStringLiteral("Usuwanie kartoteki"));
    QCOMPARE(messages.lastText(), QStringLiteral("Czy na pewno chcesz usunąć kartotekę ?"));
    QCOMPARE(nazwy(okno).size(), 2);
    messages.setNextAnswer(true);
    kontrolka(okno, "btnUsun")->click();
    QCOMPARE(nazwy(okno), QStringList{"Bank B"});
}

void TestProfileEksportu::edytorPokazujeIZapisujeWszystko()
{
    ModulyTestowe m;
    TProfilExp p;
    p.prof_nazwa = QStringLiteral("Wszystko");
    p.prof_opis = QStringLiteral("opis");
    p.prof_katalog_out = QStringLiteral("/out/");
    p.prof_rodzaj_nazwy_pliku = 1;
    p.prof_nazwa_stala = QStringLiteral("stala.txt");
    p.prof_nazwa_gen_rozsz = QStringLiteral("pli");
    p.prof_rodzaj_formatu = 3;
    p.prof_rodzaj_kodowania = 2;
    p.prof_rodzaj_daty = 1;
    p.prof_data_do_wczytania = QDateTime(QDate(2017, 3, 1), QTime(0, 0));
    p.prof_maks_w_pliku = QStringLiteral("25");
    QVERIFY(m.dw->save_profil_data(p));

    TProfilExp_detail_frm karta(m.ctx);
    karta.set_sel_item(m.dw->get_profil_for_id(p.prof_id));
    // Stored 1 in prof_rodzaj_nazwy_pliku selects rbGenerowana, stored 1 in prof_rodzaj_daty
    // selects rbDataWystawienia, and encoding 2 is shown as "ISO 8859-2".
    QVERIFY(kontrolka<QRadioButton>(karta, "rbGenerowana")->isChecked());
    QVERIFY(kontrolka<QRadioButton>(karta, "rbDataWystawienia")->isChecked());
    QCOMPARE(kontrolka<QComboBox>(karta, "cbJakiBank")->currentText(), QStringLiteral("MBank"));
    QCOMPARE(kontrolka<QComboBox>(karta, "cbKodowanie")->currentText(), QStringLiteral("ISO 8859-2"));
    QCOMPARE(kontrolka<QSpinBox>(karta, "edtMaksWPliku")->value(), 25);
    QCOMPARE(kontrolka<QDateEdit>(karta, "dtpData")->date(), QDate(2017, 3, 1));

    // Saving without changes writes back what was read.
    kontrolka<QRadioButton>(karta, "rbUstawDate")->setChecked(true);
    kontrolka<QComboBox>(karta, "cbJakiBank")->setCurrentIndex(1);
    kontrolka(karta, "btnZapisz")->click();
    QCOMPARE(karta.result(), int(QDialog::Accepted));
    const TProfilExp z = m.dw->get_profil_for_id(p.prof_id);
    QCOMPARE(z.prof_rodzaj_daty, 0);
    QCOMPARE(z.prof_rodzaj_formatu, 1);
    QCOMPARE(z.prof_rodzaj_kodowania, 2);
    QCOMPARE(z.prof_rodzaj_nazwy_pliku, 1);
    QCOMPARE(z.prof_nazwa_gen_rozsz, QStringLiteral("pli"));
    QCOMPARE(z.prof_nazwa_stala, QStringLiteral("stala.txt"));
    QCOMPARE(z.prof_maks_w_pliku, QStringLiteral("25"));
    QCOMPARE(z.prof_opis, QStringLiteral("opis"));
    QCOMPARE(z.prof_data_do_wczytania.date(), QDate(2017, 3, 1));
}

void TestProfileEksportu::zapamietanyProfil()
{
    ModulyTestowe m;
    dodaj_profil(m, QStringLiteral("Pierwszy"));
    dodaj_profil(m, QStringLiteral("Drugi"));
    // Reads the remembered profile name from ep.ini each time it is called.
    const auto ep = [&] {
        return czytaj_ini(m.folder, QStringLiteral("ep.ini"), QStringLiteral("frmListaProfiliExportu"),
                          QStringLiteral("domyslnyprofil"));
    };
    // Stored in upper case, "DRUGI" still selects "Drugi", so the lookup ignores case.
    QVERIFY(zapisz_ini(m.folder, QStringLiteral("ep.ini"), QStringLiteral("frmListaProfiliExportu"),
                       QStringLiteral("domyslnyprofil"), QStringLiteral("DRUGI")));
    {
        TfrmListaProfiliExportu okno(m.ctx);
        okno.show();
        QCOMPARE(biezaca(okno), QStringLiteral("Drugi"));
        ustaw_wiersz(okno, QStringLiteral("Pierwszy"));
        // Leaving the window writes the current profile's name, as shown in the list, to ep.ini.
        kontrolka(okno, "btnWyjdz")->click();
    }
    QCOMPARE(ep(), QStringLiteral("Pierwszy"));

    // A name no longer in the list: the first row.
    QVERIFY(zapisz_ini(m.folder, QStringLiteral("ep.ini"), QStringLiteral("frmListaProfiliExportu"),
                       QStringLiteral("domyslnyprofil"), QStringLiteral("Usunięty")));
    TfrmListaProfiliExportu okno(m.ctx);
    okno.show();
    QCOMPARE(biezaca(okno), QStringLiteral("Pierwszy"));
}

void TestProfileEksportu::eksportZOkna()
{
    ModulyTestowe m;
    const QString katalog = m.tpf.path("tmp/");
    dodaj_profil(m, QStringLiteral("Dobry"), katalog);
    dodaj_profil(m, QStringLiteral("Zły katalog"), m.tpf.path("brak/"));
    // The two transfers are not saved; the window exports the list it is given. A's recipient
    // account "1234" is too short, b's is valid.
    TPrzelew a;
    a.data = QDateTime(QDate(2017, 1, 5), QTime(0, 0));
    a.kwota_money = Money::fromUnits(10);
    a.dost_nazwa = QStringLiteral("Kowalski");
    a.my_konto = QStringLiteral("60102010260000042270201111");
    a.dost_konto = QStringLiteral("1234");
    TPrzelew b = a;
    b.dost_nazwa = QStringLiteral("Nowak");
    b.dost_konto = QStringLiteral("17114020044000360212345678");

    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmListaProfiliExportu okno(m.ctx);
    okno.set_lista_przelewow({a, b});
    okno.show();
    ustaw_wiersz(okno, QStringLiteral("Dobry"));
    kontrolka<QDateEdit>(okno, "dtpData")->setDate(QDate(2017, 3, 15));
    QString skopiowane;
    runner.expect([&](QDialog& d) {
        // What the line could not hold, and the check of the number.
        QCOMPARE(kontrolka<QPlainTextEdit>(d, "memPustePola")->toPlainText(),
                 QStringLiteral("Przelew dla: Kowalski na kwotę: 10,00 BŁĘDNE KONTO ODBIORCY\n"
                                "Przelew dla: Kowalski na kwotę: 10,00 BŁĘDNE KONTO ODBIORCY"));
        QCOMPARE(kontrolka<QPlainTextEdit>(d, "memUwagi")->toPlainText(),
                 QStringLiteral("Przelew dla: Kowalski na kwotę: 10,00 - błędny numer rachunku odbiorcy "
                                "(Za mało cyfr: 4 z 26)"));
        kontrolka(d, "btnZamknij")->click();
    });
    kontrolka(okno, "btnEksportuj")->click();
    QCOMPARE(messages.texts(), QStringList{"Zapisano"});
    QCOMPARE(runner.opened(), QStringList{"frmKomunikatyEksportu"});
    const QByteArray plik = czytaj(katalog + QStringLiteral("przelewy.txt"));
    // Two CRLF lines: the transfer with the short account is written as well, only reported.
    QCOMPARE(plik.count("\r\n"), 2);
    // The file's date field is the one picked in dtpData, not the transfers' own date.
    QVERIFY(plik.startsWith("110,20170315,1000,"));

    // "Data wystawienia przelewu": each transfer's own date.
    messages.clear();
    kontrolka<QRadioButton>(okno, "rbDataWystawienia")->setChecked(true);
    // The messages window opens again because the short account is still reported; an empty
    // callback just lets it close.
    runner.expect([](QDialog&) {});
    kontrolka(okno, "btnEksportuj")->click();
    QVERIFY(czytaj(katalog + QStringLiteral("przelewy.txt")).startsWith("110,20170105,1000,"));

    // A file that cannot be written: the error, never "Zapisano".
    messages.clear();
    ustaw_wiersz(okno, QStringLiteral("Zły katalog"));
    runner.expect([](QDialog&) {});
    kontrolka(okno, "btnEksportuj")->click();
    // A profile whose folder does not exist gives exactly one message, of the error kind.
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries().first().kind, MessageKind::Error);
    QVERIFY(messages.lastText().startsWith(QStringLiteral("Nie można zapisać pliku ")));
}

void TestProfileEksportu::naglowkiKomunikatow_data()
{
    QTest::addColumn<int>("format");
    // One letter a transfer: z ordinary, k with a recipient account too short, s with wrong
    // check digits, m split payment, e split payment in EUR.
    QTest::addColumn<QString>("przelewy");
    QTest::addColumn<bool>("zapisano");
    // The headings shown, in order, each with the letters of the transfers under it.
    QTest::addColumn<QStringList>("naglowki");
    QTest::newRow("split payment in BZ WBK: its own heading only")
        << 2 << "zm" << true << QStringList{"PominieteMpp:m"};
    // "k" appears under PustePola and Uwagi, "s" under Uwagi only, "m" under PominieteMpp, and
    // "e", a split payment in EUR, under Pominiete instead of the split-payment heading.
    QTest::newRow("every kind") << 2 << "kmes" << true << QStringList{"PustePola:k", "PominieteMpp:m", "Pominiete:e", "Uwagi:ks"};
    QTest::newRow("EUR in mBank") << 3 << "ze" << true << QStringList{"Pominiete:e"};
    // With every transfer left out no file is written and the single message is an error.
    QTest::newRow("nothing written") << 2 << "me" << false << QStringList{"PominieteMpp:m", "Pominiete:e"};
}

// Each kind of message under its own heading, a heading only when it has messages.
void TestProfileEksportu::naglowkiKomunikatow()
{
    QFETCH(int, format);
    QFETCH(QString, przelewy);
    QFETCH(bool, zapisano);
    QFETCH(QStringList, naglowki);
    ModulyTestowe m;
    const QString katalog = m.tpf.path("tmp/");
    TProfilExp prof;
    prof.prof_nazwa = QStringLiteral("Bank");
    prof.prof_katalog_out = katalog;
    prof.prof_nazwa_stala = QStringLiteral("przelewy.txt");
    prof.prof_rodzaj_formatu = format;
    prof.prof_maks_w_pliku = QStringLiteral("0");
    QVERIFY(m.dw->save_profil_data(prof));
    QList<TPrzelew> lista;
    // Each recipient's name is its letter, so the names under a heading spell the row's letters.
    for (const QChar k : przelewy) {
        TPrzelew p;
        p.data = QDateTime(QDate(2017, 1, 5), QTime(0, 0));
        p.kwota_money = Money::fromUnits(100);
        p.dost_nazwa = QString(k);
        p.my_konto = QStringLiteral("60102010260000042270201111");
        // "s" differs from the valid number only in the last digit, so only the check digits are
        // wrong.
        p.dost_konto = k == u'k' ? QStringLiteral("1234")
                       : k == u's' ? QStringLiteral("17114020044000360212345679")
                                   : QStringLiteral("17114020044000360212345678");
        if (k == u'm' || k == u'e') {
            p.mpp = 1;
            p.mpp_kwota_vat = Money::fromUnits(18);
            p.mpp_nip = QStringLiteral("1234563218");
            p.mpp_nr_faktury = QStringLiteral("FV 1");
            p.waluta = k == u'e' ? QStringLiteral("EUR") : QStringLiteral("PLN");
        }
        lista << p;
    }

    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmListaProfiliExportu okno(m.ctx);
    okno.set_lista_przelewow(lista);
    okno.show();
    QStringList pokazane;
    runner.expect([&](QDialog& d) {
        for (QLabel* l : d.findChildren<QLabel*>()) {
            // Each label and its buddy share a suffix: label "lblUwagi" goes with edit "memUwagi",
            // giving the heading "Uwagi".
            const QString rodzaj = l->objectName().mid(3);
            QCOMPARE(l->objectName(), QStringLiteral("lbl") + rodzaj);
            QCOMPARE(l->buddy(), kontrolka<QPlainTextEdit>(d, qPrintable(QStringLiteral("mem") + rodzaj)));
            // The recipients of the messages, each once, in order.
            QString odbiorcy;
            for (const QString& linia : kontrolka<QPlainTextEdit>(d, qPrintable(QStringLiteral("mem") + rodzaj))->toPlainText().split(u'\n')) {
                // "Przelew dla: " is 13 characters, so "Przelew dla: k na kwotę: 100,00 ..." gives
                // "k".
                const QString kto = linia.section(QStringLiteral(" na kwotę:"), 0, 0).mid(13);
                // A recipient repeated on consecutive lines is written once, so two "k" lines
                // under one heading give "k".
                if (!odbiorcy.endsWith(kto))
                    odbiorcy += kto;
            }
            pokazane << rodzaj + u':' + odbiorcy;
        }
        kontrolka(d, "btnZamknij")->click();
    });
    kontrolka(okno, "btnEksportuj")->click();
    QCOMPARE(runner.opened(), QStringList{"frmKomunikatyEksportu"});
    QCOMPARE(pokazane, naglowki);
    // One final message: information when the file was written, an error when nothing was.
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries().first().kind, zapisano ? MessageKind::Information : MessageKind::Error);
    QCOMPARE(QFile::exists(katalog + QStringLiteral("przelewy.txt")), zapisano);
}

// A transfer at the threshold kept as off the white list: asked before writing ("Nie" first);
// No writes nothing, Yes writes the file without listing it again afterwards.
void TestProfileEksportu::bialaLista()
{
    ModulyTestowe m;
    const QString katalog = m.tpf.path("tmp/");
    dodaj_profil(m, QStringLiteral("Dobry"), katalog);
    TPrzelew a;
    a.data = QDateTime(QDate(2017, 1, 5), QTime(0, 0));
    a.kwota_money = Money::fromUnits(15000);
    a.dost_nazwa = QStringLiteral("Kowalski");
    a.my_konto = QStringLiteral("60102010260000042270201111");
    a.dost_konto = QStringLiteral("17114020044000360212345678");
    a.wl_stan = 2;
    a.wl_opis = QStringLiteral("nie ma na liście, lista z dnia 2017-01-05");
    TPrzelew b = a;
    b.dost_nazwa = QStringLiteral("Nowak");
    // wl_stan 1 is not asked about; only Kowalski, with wl_stan 2, appears in the question.
    b.wl_stan = 1;

    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    TfrmListaProfiliExportu okno(m.ctx);
    okno.set_lista_przelewow({a, b});
    okno.show();
    ustaw_wiersz(okno, QStringLiteral("Dobry"));
    const QString pytanie = QStringLiteral(
        "Rachunki odbiorców tych przelewów nie figurują na białej liście podatników VAT:\n"
        "Przelew dla: Kowalski na kwotę: 15000,00 - rachunek odbiorcy poza białą listą VAT (nie ma na liście, lista z "
        "dnia 2017-01-05)\n\nZapisać plik mimo to?");
    // The service's default answer is No, so the first run writes nothing.
    kontrolka(okno, "btnEksportuj")->click();
    QCOMPARE(messages.texts(), QStringList{pytanie});
    QVERIFY(messages.entries().first().domyslnieNie);
    QVERIFY(!QFile::exists(katalog + QStringLiteral("przelewy.txt")));

    messages.clear();
    messages.setNextAnswer(true);
    kontrolka(okno, "btnEksportuj")->click();
    QCOMPARE(messages.texts(), (QStringList{pytanie, QStringLiteral("Zapisano")}));
    // After Yes the messages window does not open, since the white-list notice was the only
    // message.
    QVERIFY(runner.opened().isEmpty());
    // Both transfers are written, the one off the list included.
    QCOMPARE(czytaj(katalog + QStringLiteral("przelewy.txt")).count("\r\n"), 2);
}

void TestProfileEksportu::klawisze()
{
    ModulyTestowe m;
    dodaj_profil(m, QStringLiteral("Jeden"));
    RecordingMessageService messages;
    ScriptedDialogRunner runner;
    // Through the slot function, as the transfer list opens it.
    runner.expect([&](QDialog& lista) {
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        lista.activateWindow();
        // Ctrl+Insert opens the editor for a new profile, hence its empty name; Ctrl+Return opens
        // the current profile "Jeden".
        QTest::keyClick(&lista, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(&lista, Qt::Key_Return, Qt::ControlModifier);
        // F4 and Ctrl+Del name keys that are not bound.
        QTest::keyClick(&lista, Qt::Key_F4);
        QTest::keyClick(&lista, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(messages.entries().isEmpty());
        QTest::keyClick(&lista, Qt::Key_Escape);
        QVERIFY(!lista.isVisible());
    });
    runner.expect([](QDialog& d) { QCOMPARE(kontrolka<QLineEdit>(d, "edtNazwa")->text(), QString()); });
    runner.expect([](QDialog& d) { QCOMPARE(kontrolka<QLineEdit>(d, "edtNazwa")->text(), QStringLiteral("Jeden")); });
    // With no parent and an empty transfer list the profile list opens as a dialog, the way the
    // transfer list opens it.
    eksportuj_przelewy(m.ctx, nullptr, {});
    QCOMPARE(runner.opened(), (QStringList{"frmListaProfiliExportu", "ProfilExp_detail_frm", "ProfilExp_detail_frm"}));
}

BLANKOR_TEST_MAIN(TestProfileEksportu)
#include "tst_profileeksportu.moc"
