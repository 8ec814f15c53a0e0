// The address decoding window: paste, decode, correct, take with Ctrl+Enter or leave with Esc;
// a repeated decode over the edits as corrected; the opener through the dialog runner.
#include "testsupport.h"

#include "kontrolki.h"

#include "transfers/dekodujadres_frm.h"
#include "ui/dialogrunner.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Fills Memo1 through the system clipboard and paste(), so the text reaches the window the way a
// user's paste does.
void wklej(QWidget& okno, const QString& t)
{
    auto* memo = pole<QPlainTextEdit>(okno, "Memo1");
    // Clearing first matters when a window is pasted into twice: paste() inserts at the cursor, so
    // the earlier text would otherwise stay.
    memo->clear();
    QGuiApplication::clipboard()->setText(t);
    memo->paste();
}

const QString konto = QStringLiteral("61 1090 1014 0000 0712 1981 2874");
// Lines end in \r\n and come in this order: name, street, postal code with town, account, auction
// number and nick, which is how the checks below pair them.
const QString wplata = QStringLiteral("Jan Łęcki\r\nPolna 2\r\n00-950 Łódź\r\n") + konto
    + QStringLiteral("\r\n123456789\r\nłęcki_77\r\n");

} // namespace

class TestDekodujAdres : public QObject {
    Q_OBJECT
private slots:
    void decode_correct_and_take_with_ctrl_enter()
    {
        TfrmDekodujAdres okno;
        QVERIFY(aktywuj(okno));
        wklej(okno, wplata);
        // With allegro_check ticked, the title and its continuation get the prefixes seen below;
        // the second test leaves the box alone and its expected title is the bare number.
        pole<QCheckBox>(okno, "allegro_check")->setChecked(true);
        klik(okno, "dekoduj_btn");
        QCOMPARE(tekst(okno, "odbiorca_nazwa_edt"), QStringLiteral("Jan Łęcki"));
        QCOMPARE(tekst(okno, "odb_adres_edt"), QStringLiteral("Polna 2"));
        QCOMPARE(tekst(okno, "odbiorca_kodpocz_edt"), QStringLiteral("00-950"));
        // The town keeps the space that followed the postal code on its line.
        QCOMPARE(tekst(okno, "odb_miejscowosc"), QStringLiteral(" Łódź"));
        QCOMPARE(tekst(okno, "odbiorca_rachunek_edt"), konto);
        QCOMPARE(tekst(okno, "tytulem_edt"), QStringLiteral("Zapłata za aukcję: 123456789"));
        QCOMPARE(tekst(okno, "tytulemcd_edt"), QStringLiteral("Nick: łęcki_77"));

        // The correction drops that space, and the taken result must carry the edited value, not
        // the decoded one.
        pole(okno, "odb_miejscowosc")->setText(QStringLiteral("Łódź"));
        // Ctrl+Enter is sent to the memo, where a plain Return would only start a new line, and it
        // must still accept the dialog.
        QTest::keyClick(pole<QPlainTextEdit>(okno, "Memo1"), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        QVERIFY(!okno.isVisible());
        const DekodowanyAdres a = okno.wynik();
        QCOMPARE((QStringList{a.nazwa, a.adres, a.kodp, a.miejscowosc, a.rachunek, a.tytulem, a.tytulemcd}),
                 (QStringList{"Jan Łęcki", "Polna 2", "00-950", "Łódź", konto, "Zapłata za aukcję: 123456789",
                              "Nick: łęcki_77"}));
    }

    void enter_does_nothing_esc_cancels()
    {
        TfrmDekodujAdres okno;
        QVERIFY(aktywuj(okno));
        // Return in a line edit must not close the dialog; only Esc does, with a Rejected result.
        QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_Return);
        QVERIFY(okno.isVisible());
        QTest::keyClick(pole(okno, "tytulem_edt"), Qt::Key_Escape);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Rejected));
    }

    // The second run starts from the edits as the user left them, not from the first result.
    void second_decode_keeps_fields_of_empty_lines()
    {
        // The window is never shown here; decoding and wynik() work on the hidden dialog.
        TfrmDekodujAdres okno;
        wklej(okno, wplata);
        klik(okno, "dekoduj_btn");
        pole(okno, "odbiorca_nazwa_edt")->setText(QStringLiteral("Jan Łęcki s.c."));
        // The name, account and title lines are empty, so those fields keep their values,
        // including the edited name. The short code 00-95 leaves 00-950 and the town in place, and
        // only the street and the continuation change.
        wklej(okno, QStringLiteral("\nLipowa 7\n00-95\n\n\nza czerwiec"));
        klik(okno, "dekoduj_btn");
        const DekodowanyAdres a = okno.wynik();
        QCOMPARE((QStringList{a.nazwa, a.adres, a.kodp, a.miejscowosc, a.rachunek, a.tytulem, a.tytulemcd}),
                 (QStringList{"Jan Łęcki s.c.", "Lipowa 7", "00-950", " Łódź", konto, "123456789", "za czerwiec"}));
    }

    void opener()
    {
        ScriptedDialogRunner runner;
        // Each expect() scripts one opening of the dialog, used in order: the first decodes, edits
        // the title and saves, the second decodes and leaves with esc_btn.
        runner.expect([](QDialog& d) {
            wklej(d, wplata);
            klik(d, "dekoduj_btn");
            pole(d, "tytulem_edt")->setText(QStringLiteral("Faktura 7"));
            klik(d, "save_btn");
        });
        runner.expect([](QDialog& d) {
            wklej(d, wplata);
            klik(d, "dekoduj_btn");
            klik(d, "esc_btn");
        });
        QWidget owner;
        // The saved run yields the decoded data with the edited title.
        const std::optional<DekodowanyAdres> wziete = dekoduj_adres_okno(&owner);
        QVERIFY(wziete);
        QCOMPARE(wziete->nazwa, QStringLiteral("Jan Łęcki"));
        QCOMPARE(wziete->rachunek, konto);
        QCOMPARE(wziete->tytulem, QStringLiteral("Faktura 7"));
        // Leaving with esc_btn gives an empty optional even after a decode.
        QVERIFY(!dekoduj_adres_okno(&owner));
        // Both openings are recorded under the dialog's object name.
        QCOMPARE(runner.opened(), (QStringList{"frmDekodujAdres", "frmDekodujAdres"}));
    }
};

BLANKOR_TEST_MAIN(TestDekodujAdres)
#include "tst_dekodujadres.moc"
