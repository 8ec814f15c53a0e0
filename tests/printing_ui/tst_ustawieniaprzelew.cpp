// The print settings window on a real program folder: every control shows its key of
// ust_przelew.ini and writes it back, values the window cannot show survive a save, the colour
// and font choosers fill the fields and swatches, the grid layouts are reset, the dictionary
// buttons open their windows, and a save that fails keeps the window open.
#include "testsupport.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "printing/ustprzelew.h"
#include "printing_ui/ustawieniaprzelew_frm.h"
#include "ui/messageservice.h"
#include "ui/wyboryservice.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Looks up a child by type and object name. A missing or renamed control stops the whole run
// through qFatal with the name in the text, instead of a null pointer crashing a later line.
template <class T>
T* kontrolka(QWidget& w, const QString& name)
{
    auto* c = w.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Each of these sixteen names is both the spin box's object name and its key in section
// "marginesy". kontrolki_i_klucze gives entry i the value i+2, so the order matters: the margins
// get 2 to 17, each one different, and a control wired to a neighbour's key would show the wrong
// number.
const QStringList kMarginesy = {
    "bankowy_wydruk_top", "bankowy_wydruk_left", "bankowy_nadruk_top", "bankowy_nadruk_left",
    "pocztowy_wydruk_top", "pocztowy_wydruk_left", "pocztowy_nadruk_top", "pocztowy_nadruk_left",
    "zus_wydruk_top", "zus_wydruk_left", "zus_nadruk_top", "zus_nadruk_left",
    "us_wydruk_top", "us_wydruk_left", "us_nadruk_top", "us_nadruk_left",
};

// The colour fields of all four sets: object name = record field = key (letter case aside).
QStringList polaKolorow()
{
    // Builds 4 sets × 4 stems × 3 channels = 48 names, with the set as the outer loop, for example
    // "kolorTlo1_r", "kolorTlo1_g", "kolorTlo1_b", then "kolorLinie1_r".
    QStringList out;
    for (int n = 1; n <= 4; ++n)
        for (const char* stem : {"kolorTlo", "kolorLinie", "kolorFontNapisZus", "kolorFontNapisPodatki"})
            for (const char* c : {"_r", "_g", "_b"})
                out << QLatin1String(stem) + QString::number(n) + QLatin1String(c);
    return out;
}

// Reads the swatch frame "<stem>_shp". When the frame does not fill its background it returns an
// invalid QColor; bledne_numery_kolorow checks for that to see a row whose numbers failed.
QColor probka(QWidget& w, const QString& stem)
{
    auto* f = kontrolka<QFrame>(w, stem + "_shp");
    // The swatch colour is the palette's Window role, and it counts only while autoFillBackground
    // is set.
    return f->autoFillBackground() ? f->palette().color(QPalette::Window) : QColor();
}

} // namespace

// Each slot builds its own ModulyTestowe, so every test starts from its own program folder, with
// no ust_przelew.ini unless the test writes one.
class TestUstawieniaPrzelew : public QObject {
    Q_OBJECT

    static QString plik(const ModulyTestowe& m) { return sciezka_ust_przelew(m.folder); }
    // The fallback "(brak)" is never an expected value, so a key that reads back as the fallback
    // fails the comparison rather than passing as an empty string.
    static QString wartosc(const ModulyTestowe& m, const QString& sekcja, const QString& klucz)
    {
        return czytaj_ini_plik(plik(m), sekcja, klucz, QStringLiteral("(brak)"));
    }

private slots:
    // Clears any colour or font answer a test queued but did not use, so it cannot answer a
    // chooser in the next test.
    void cleanup() { WyboryService::reset(); }

    // No ini file is written here, so every value the window shows is its built-in default, and
    // building the window raises no message.
    void nowe_stanowisko()
    {
        ModulyTestowe m;
        RecordingMessageService msg;
        TUstawieniaPrzelew_frm okno(m.ctx);
        okno.show();
        QCOMPARE(okno.windowTitle(), QStringLiteral("Ustawienia"));
        // With no "kratki" key, none of the three cell radio buttons is checked; kratki2_rb exists
        // but is hidden.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!kontrolka<QRadioButton>(okno, QStringLiteral("kratki%1_rb").arg(i))->isChecked());
        QVERIFY(!kontrolka<QRadioButton>(okno, "kratki2_rb")->isVisible());
        QVERIFY(kontrolka<QRadioButton>(okno, "jaknazwacd0_rb")->isChecked());
        QCOMPARE(kontrolka<QLineEdit>(okno, "font_name")->text(), QStringLiteral("Courier NEW"));
        QCOMPARE(kontrolka<QLineEdit>(okno, "font_size")->text(), QStringLiteral("13"));
        QCOMPARE(kontrolka<QSpinBox>(okno, "pocztiloscznakow")->value(), 27);
        QVERIFY(kontrolka<QCheckBox>(okno, "zamieniajwielkie")->isChecked());
        QVERIFY(!kontrolka<QCheckBox>(okno, "font_bold")->isChecked());
        auto* kodQr = kontrolka<QCheckBox>(okno, "drukuj_kod_qr_chbox");
        QVERIFY(!kodQr->isChecked());
        QCOMPARE(kodQr->text(), QStringLiteral("Drukuj kod QR"));
        // The QR check box must sit on the general tab, not just somewhere in the window.
        QVERIFY(kontrolka<QWidget>(okno, "ogolne_tab")->isAncestorOf(kodQr));
        QCOMPARE(probka(okno, "kolorTlo1"), QColor(245, 222, 221));
        QCOMPARE(probka(okno, "kolorLinie2"), QColor(115, 115, 115));
        QCOMPARE(probka(okno, "kolorFontNapisPodatki4"), QColor(202, 202, 202));
        // Tab 5 of the page control stays hidden.
        QVERIFY(!kontrolka<QTabWidget>(okno, "PageControl1")->isTabVisible(5));
        QVERIFY(msg.entries().isEmpty());
    }

    // Every spin edit, check box and typeface field shows its key and writes what was edited.
    void kontrolki_i_klucze_data()
    {
        // Name, section and key are the same word for most rows. The exceptions are font_bold,
        // which is key "bold" in section "font", and the QR box, whose object name ends in
        // "_chbox" while its key does not.
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("sekcja");
        QTest::addColumn<QString>("klucz");
        for (const QString& k : kMarginesy)
            QTest::newRow(qPrintable(k)) << k << "marginesy" << k;
        QTest::newRow("pocztiloscznakow") << "pocztiloscznakow" << "opcje_wydrukow" << "pocztiloscznakow";
        QTest::newRow("font_bold") << "font_bold" << "font" << "bold";
        QTest::newRow("zamieniajwielkie") << "zamieniajwielkie" << "opcje_wydrukow" << "zamieniajwielkie";
        QTest::newRow("pionowe_napisy") << "pionowe_napisy" << "opcje_wydrukow" << "pionowe_napisy";
        QTest::newRow("zus_poddruk_mmrrrr") << "zus_poddruk_mmrrrr" << "kolory" << "zus_poddruk_mmrrrr";
        QTest::newRow("zus_napis_zus") << "zus_napis_zus" << "opcje_wydrukow" << "zus_napis_zus";
        QTest::newRow("us_napis_podatki") << "us_napis_podatki" << "opcje_wydrukow" << "us_napis_podatki";
        QTest::newRow("drukuj_kod_qr") << "drukuj_kod_qr_chbox" << "opcje_wydrukow" << "drukuj_kod_qr";
    }
    // Each row writes a full file, checks the control shows its own key's value, changes it,
    // saves, and checks that only that key changed.
    void kontrolki_i_klucze()
    {
        QFETCH(QString, nazwa);
        QFETCH(QString, sekcja);
        QFETCH(QString, klucz);
        ModulyTestowe m;
        // Every control in its own state, so that a control wired to another key shows up.
        QList<IniWartosc> plikowe;
        // Margins get 2 to 17 and the letter count 40; four switches are set to 1 and three to 0.
        // No two neighbouring controls start alike, so swapped wiring shows up.
        for (int i = 0; i < kMarginesy.size(); ++i)
            plikowe.append({"marginesy", kMarginesy[i], QString::number(i + 2)});
        plikowe.append({"opcje_wydrukow", "pocztiloscznakow", "40"});
        for (const auto& [s, k] : {std::pair{"font", "bold"}, std::pair{"opcje_wydrukow", "pionowe_napisy"},
                                   std::pair{"kolory", "zus_poddruk_mmrrrr"}, std::pair{"opcje_wydrukow", "drukuj_kod_qr"}})
            plikowe.append({s, k, "1"});
        for (const auto& [s, k] : {std::pair{"opcje_wydrukow", "zamieniajwielkie"}, std::pair{"opcje_wydrukow", "zus_napis_zus"},
                                   std::pair{"opcje_wydrukow", "us_napis_podatki"}})
            plikowe.append({s, k, "0"});
        QVERIFY(zapisz_ini_plik(plik(m), plikowe));
        // The file value of the key under test; a spin box must show it as a number and a check
        // box as checked exactly when it is "1".
        QString przed;
        for (const IniWartosc& w : plikowe)
            if (w.section == sekcja && w.key == klucz)
                przed = w.value;

        TUstawieniaPrzelew_frm okno(m.ctx);
        QString po;
        // A row's control is a spin box if one carries that name, otherwise a check box; kontrolka
        // aborts when it is neither.
        if (auto* spin = okno.findChild<QSpinBox*>(nazwa)) {
            QCOMPARE(QString::number(spin->value()), przed);
            // Moves the value by ten, for example bankowy_wydruk_top 2 → 12 and pocztiloscznakow
            // 40 → 50. The spin box must allow that, and what it actually holds is what the file
            // must then contain.
            spin->setValue(spin->value() + 10);
            po = QString::number(spin->value());
        } else {
            auto* box = kontrolka<QCheckBox>(okno, nazwa);
            QCOMPARE(box->isChecked(), przed == "1");
            // Toggles the box; the saved value must be "1" or "0" to match its new state.
            box->setChecked(!box->isChecked());
            po = box->isChecked() ? "1" : "0";
        }
        kontrolka<QPushButton>(okno, "btnZapisz")->click();
        // A successful save closes the dialog as Accepted.
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        QCOMPARE(wartosc(m, sekcja, klucz), po);
        // The others are written back as they were.
        for (const IniWartosc& w : plikowe)
            if (w.key != klucz)
                QCOMPARE(wartosc(m, w.section, w.key), w.value);
    }

    // What a save without edits makes of values the controls cannot show.
    void zapis_bez_zmian_data()
    {
        // Rows give a value written to the file and what it must be after a save with no edits. A
        // margin with a decimal comma survives, while an empty or non-numeric margin becomes "0"
        // and a switch that is not 0 or 1 becomes "0". Cell mode and address order are kept even
        // when out of range. Colours of hidden sets, colours with no field and the typeface are
        // kept, and the colour key the window never reads comes back empty.
        QTest::addColumn<QString>("sekcja");
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QString>("wPliku");
        QTest::addColumn<QString>("poZapisie");
        QTest::newRow("margin with a fraction") << "marginesy" << "bankowy_wydruk_top" << "4,5" << "4,5";
        QTest::newRow("empty margin") << "marginesy" << "us_nadruk_left" << "" << "0";
        QTest::newRow("margin not a number") << "marginesy" << "zus_wydruk_top" << "abc" << "0";
        QTest::newRow("no cell mode") << "opcje_wydrukow" << "kratki" << "" << "";
        QTest::newRow("cells") << "opcje_wydrukow" << "kratki" << "1" << "1";
        QTest::newRow("account-only cells") << "opcje_wydrukow" << "kratki" << "2" << "2";
        QTest::newRow("unknown cell mode") << "opcje_wydrukow" << "kratki" << "7" << "7";
        QTest::newRow("unknown address order") << "opcje_wydrukow" << "jaknazwacd" << "5" << "5";
        QTest::newRow("switch not 0 or 1") << "opcje_wydrukow" << "zamieniajwielkie" << "tak" << "0";
        QTest::newRow("hidden colour set 3") << "kolory" << "kolortlo3_g" << "17" << "17";
        QTest::newRow("hidden colour set 4") << "kolory" << "kolorfontnapisPodatki4_b" << "33" << "33";
        QTest::newRow("colour not in the window") << "kolory" << "kolor2_b" << "9" << "9";
        QTest::newRow("never-read colour") << "kolory" << "kolorfontlo1_r" << "5" << "";
        QTest::newRow("typeface") << "font" << "font_name" << "Times New Roman CE" << "Times New Roman CE";
    }
    void zapis_bez_zmian()
    {
        QFETCH(QString, sekcja);
        QFETCH(QString, klucz);
        QFETCH(QString, wPliku);
        QFETCH(QString, poZapisie);
        ModulyTestowe m;
        RecordingMessageService msg;
        // Only this one key is in the file; everything else is absent.
        QVERIFY(zapisz_ini_plik(plik(m), sekcja, klucz, wPliku));
        TUstawieniaPrzelew_frm okno(m.ctx);
        // Saves at once, with no control touched.
        kontrolka<QPushButton>(okno, "btnZapisz")->click();
        QCOMPARE(wartosc(m, sekcja, klucz), poZapisie);
        // None of these values, even the ones that get replaced, raises a message.
        QVERIFY(msg.entries().isEmpty());
    }

    // Both radio groups start at option 1 from the file; clicking option 0 and saving must write
    // "0", and a new window must show it.
    void radiowe()
    {
        ModulyTestowe m;
        QVERIFY(zapisz_ini_plik(plik(m), {{"opcje_wydrukow", "kratki", "1"}, {"opcje_wydrukow", "jaknazwacd", "1"}}));
        TUstawieniaPrzelew_frm okno(m.ctx);
        QVERIFY(kontrolka<QRadioButton>(okno, "kratki1_rb")->isChecked());
        QVERIFY(kontrolka<QRadioButton>(okno, "jaknazwacd1_rb")->isChecked());
        kontrolka<QRadioButton>(okno, "kratki0_rb")->click();
        kontrolka<QRadioButton>(okno, "jaknazwacd0_rb")->click();
        kontrolka<QPushButton>(okno, "btnZapisz")->click();
        QCOMPARE(wartosc(m, "opcje_wydrukow", "kratki"), QStringLiteral("0"));
        QCOMPARE(wartosc(m, "opcje_wydrukow", "jaknazwacd"), QStringLiteral("0"));

        // Reopened, the window shows what was saved.
        TUstawieniaPrzelew_frm znowu(m.ctx);
        QVERIFY(kontrolka<QRadioButton>(znowu, "kratki0_rb")->isChecked());
        QVERIFY(!kontrolka<QRadioButton>(znowu, "kratki1_rb")->isChecked());
    }

    // Writes the 48 colour keys in lower case with values 0 to 47, checks each field shows its own
    // number and is read-only, sets 100 + i from code, and saves.
    void pola_kolorow_i_ich_klucze()
    {
        ModulyTestowe m;
        const QStringList pola = polaKolorow();
        QList<IniWartosc> plikowe;
        for (int i = 0; i < pola.size(); ++i)
            plikowe.append({"kolory", pola[i].toLower(), QString::number(i)});
        QVERIFY(zapisz_ini_plik(plik(m), plikowe));

        TUstawieniaPrzelew_frm okno(m.ctx);
        for (int i = 0; i < pola.size(); ++i) {
            QLineEdit* e = kontrolka<QLineEdit>(okno, pola[i]);
            QCOMPARE(e->text(), QString::number(i));
            // Read-only stops the user typing, but setText from code still changes the field, and
            // the save must take the new text.
            QVERIFY(e->isReadOnly());
            e->setText(QString::number(100 + i));
        }
        kontrolka<QPushButton>(okno, "btnZapisz")->click();
        for (int i = 0; i < pola.size(); ++i)
            QCOMPARE(wartosc(m, "kolory", pola[i]), QString::number(100 + i));
    }

    void wybor_koloru_data()
    {
        // Each row names a colour stem; "ok" false stands for a chooser the user cancelled.
        QTest::addColumn<QString>("wiersz");
        QTest::addColumn<bool>("ok");
        QTest::newRow("set 1 background") << "kolorTlo1" << true;
        QTest::newRow("set 2 ZUS lettering") << "kolorFontNapisZus2" << true;
        QTest::newRow("hidden set 4 tax lettering") << "kolorFontNapisPodatki4" << true;
        QTest::newRow("cancelled") << "kolorLinie1" << false;
    }
    void wybor_koloru()
    {
        QFETCH(QString, wiersz);
        QFETCH(bool, ok);
        ModulyTestowe m;
        TUstawieniaPrzelew_frm okno(m.ctx);
        const QColor przed = probka(okno, wiersz);
        const QColor nowy(12, 200, 7);
        // Queues the chooser's next answer; std::nullopt is the cancel.
        WyboryService::setNextKolor(ok ? std::optional<QColor>(nowy) : std::nullopt);
        kontrolka<QPushButton>(okno, wiersz + "_btn")->click();
        // The queued answer was used up, which shows the button really asked the chooser.
        QVERIFY(!WyboryService::czekaKolor());
        // On cancel the swatch keeps its default, for example kolorLinie1 stays as it was;
        // otherwise it becomes (12, 200, 7).
        const QColor oczekiwany = ok ? nowy : przed;
        QCOMPARE(probka(okno, wiersz), oczekiwany);
        kontrolka<QPushButton>(okno, "btnZapisz")->click();
        // Each channel is saved as a decimal key under the stem, here "12", "200" and "7" for a
        // chosen colour.
        QCOMPARE(wartosc(m, "kolory", wiersz + "_r"), QString::number(oczekiwany.red()));
        QCOMPARE(wartosc(m, "kolory", wiersz + "_g"), QString::number(oczekiwany.green()));
        QCOMPARE(wartosc(m, "kolory", wiersz + "_b"), QString::number(oczekiwany.blue()));
    }

    // Three bad numbers go in: "abc" for set 2 line green, an empty set 3 background red, and 300
    // for set 1 background red.
    void bledne_numery_kolorow()
    {
        ModulyTestowe m;
        // Only the first two count as failures, one message per row; 300 is kept, masked to eight
        // bits.
        QVERIFY(zapisz_ini_plik(plik(m), {{"kolory", "kolorlinie2_g", "abc"}, {"kolory", "kolortlo3_r", ""},
                                          {"kolory", "kolortlo1_r", "300"}}));
        RecordingMessageService msg;
        TUstawieniaPrzelew_frm okno(m.ctx);
        // One message per failing row.
        QCOMPARE(msg.texts(), QStringList({"Nieprawidłowe numery kolorów", "Nieprawidłowe numery kolorów"}));
        // The failed row's swatch does not fill its background.
        QVERIFY(!probka(okno, "kolorLinie2").isValid());
        // Only the low eight bits count: 300 shows as 44.
        QCOMPARE(probka(okno, "kolorTlo1"), QColor(44, 222, 221));

        // A chosen colour mends the row.
        msg.clear();
        // Choosing a colour for the broken row refills all three of its fields.
        WyboryService::setNextKolor(QColor(1, 2, 3));
        kontrolka<QPushButton>(okno, "kolorLinie2_btn")->click();
        QCOMPARE(probka(okno, "kolorLinie2"), QColor(1, 2, 3));
        // The check runs again after the choice, so the still-broken set 3 row raises its message
        // again.
        QCOMPARE(msg.entries().size(), 1); // set 3 still fails
    }

    // A cancelled font chooser leaves the default typeface. A chosen font fills the name and size
    // fields; the save writes both under "font", and settings loaded again from the folder report
    // the new typeface.
    void wybor_czcionki()
    {
        ModulyTestowe m;
        TUstawieniaPrzelew_frm okno(m.ctx);
        WyboryService::setNextCzcionka(std::nullopt);
        kontrolka<QPushButton>(okno, "btnCzcionka")->click();
        QCOMPARE(kontrolka<QLineEdit>(okno, "font_name")->text(), QStringLiteral("Courier NEW"));

        QFont f(QStringLiteral("Liberation Serif"));
        f.setPointSize(11);
        WyboryService::setNextCzcionka(f);
        kontrolka<QPushButton>(okno, "btnCzcionka")->click();
        // The queued font answer was used up by the click.
        QVERIFY(!WyboryService::czekaCzcionka());
        QCOMPARE(kontrolka<QLineEdit>(okno, "font_name")->text(), QStringLiteral("Liberation Serif"));
        QCOMPARE(kontrolka<QLineEdit>(okno, "font_size")->text(), QStringLiteral("11"));
        kontrolka<QPushButton>(okno, "btnZapisz")->click();
        QCOMPARE(wartosc(m, "font", "font_name"), QStringLiteral("Liberation Serif"));
        QCOMPARE(wartosc(m, "font", "font_size"), QStringLiteral("11"));
        // Reads the settings straight from the folder, not from the window, so this shows the save
        // reached the file.
        QCOMPARE(czcionka_danych(get_ust_przelew(m.folder)), QStringLiteral("Liberation Serif"));
    }

    // Puts three empty files in tmp; the reset must delete the two grid layout files, keep
    // karta.tmp, and report "Wykonano".
    void reset_siatek()
    {
        ModulyTestowe m;
        RecordingMessageService msg;
        const QStringList pliki = {"Admin_lista_przelewow_DBGrid1.tmp", "jan_x_MOJGRID.tmp", "karta.tmp"};
        for (const QString& p : pliki) {
            QFile f(m.folder.path("tmp/" + p));
            // Opening for writing is enough to create the empty file.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TUstawieniaPrzelew_frm okno(m.ctx);
        kontrolka<QPushButton>(okno, "btnResetujSiatki")->click();
        QVERIFY(!QFile::exists(m.folder.path("tmp/" + pliki[0])));
        QVERIFY(!QFile::exists(m.folder.path("tmp/" + pliki[1])));
        // Not every .tmp file goes: karta.tmp survives.
        QVERIFY(QFile::exists(m.folder.path("tmp/" + pliki[2])));
        QCOMPARE(msg.texts(), QStringList{"Wykonano"});
    }

    // With no dictionary callbacks set, the buttons do nothing. Once both are set, each button
    // calls its own callback with the window itself as owner, in the order clicked.
    void slowniki()
    {
        ModulyTestowe m;
        {
            // Not landed yet: the buttons do nothing.
            TUstawieniaPrzelew_frm okno(m.ctx);
            kontrolka<QPushButton>(okno, "btnWaluty")->click();
            kontrolka<QPushButton>(okno, "btnSymbolFormularza")->click();
        }
        QStringList otwarte;
        // The callbacks are set before the second window is built, and the first window is already
        // gone by then.
        m.ctx.okna.slownik_walut = [&](QWidget* owner) { otwarte << "waluty:" + owner->objectName(); };
        m.ctx.okna.slownik_symboli = [&](QWidget* owner) { otwarte << "symbole:" + owner->objectName(); };
        TUstawieniaPrzelew_frm okno(m.ctx);
        kontrolka<QPushButton>(okno, "btnWaluty")->click();
        kontrolka<QPushButton>(okno, "btnSymbolFormularza")->click();
        QCOMPARE(otwarte, QStringList({"waluty:" + okno.objectName(), "symbole:" + okno.objectName()}));
    }

    // A folder made at the ini file's path makes the save fail; the window stays shown and reports
    // exactly one error.
    void nieudany_zapis_zostawia_okno()
    {
        ModulyTestowe m;
        RecordingMessageService msg;
        TUstawieniaPrzelew_frm okno(m.ctx);
        okno.show();
        QVERIFY(QDir().mkdir(plik(m))); // a folder where the file should be
        kontrolka<QPushButton>(okno, "btnZapisz")->click();
        QVERIFY(okno.isVisible());
        QCOMPARE(msg.entries().size(), 1);
        QCOMPARE(msg.entries().first().kind, MessageKind::Error);
    }

    // Leaving with an edit made neither saves nor creates the file, and the dialog ends as
    // Rejected.
    void wyjdz_nic_nie_zapisuje()
    {
        ModulyTestowe m;
        TUstawieniaPrzelew_frm okno(m.ctx);
        kontrolka<QCheckBox>(okno, "font_bold")->setChecked(true);
        kontrolka<QPushButton>(okno, "btnWyjdz")->click();
        QCOMPARE(okno.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(plik(m)));
    }
};

BLANKOR_TEST_MAIN(TestUstawieniaPrzelew)
#include "tst_ustawieniaprzelew.moc"
