/*
 * Builds the address decoding dialog and fills it on demand. The first tab holds a memo for the
 * pasted block and the second a read-only help text with the expected line order. Below them are
 * the decode button with allegro_check and seven edits: name, address, postcode, town, account and
 * two title lines. "Dekoduj adres" passes the memo text, the checkbox state and the edits' current
 * values to dekoduj_adres and writes its result back into the edits, where the user can still
 * correct them. wynik reads the edits, and dekoduj_adres_okno returns that reading only when the
 * dialog is accepted.
 */
#include "transfers/dekodujadres_frm.h"

#include "ui/dialogrunner.h"
#include "ui/windowhelpers.h"
#include "ui/znacznikrachunku.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A plain-text editor named for lookup by objectName; the caller takes ownership by placing it in
// a layout.
QPlainTextEdit* memo(const QString& objectName)
{
    auto* m = new QPlainTextEdit;
    m->setObjectName(objectName);
    return m;
}

// Wraps one widget in a page with a vertical layout, so it can be added as a tab.
QWidget* strona(const QString& objectName, QWidget* zawartosc)
{
    auto* s = new QWidget;
    s->setObjectName(objectName);
    auto* l = new QVBoxLayout(s);
    l->addWidget(zawartosc);
    return s;
}

} // namespace

TfrmDekodujAdres::TfrmDekodujAdres(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDekodujAdres"));
    setWindowTitle(QStringLiteral("Dekodowanie adresu"));

    Memo1 = memo(QStringLiteral("Memo1"));
    // Decoding goes by line position: a wrapped line would look like two.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2 = memo(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    // The help text shows the line order that the memo is expected to follow; the two title lines
    // may be left out.
    Memo2->setPlainText(QStringList{
        QStringLiteral("W pole na zakładce \"Pole wprowadzania danych\" wg. wzoru:"),
        QStringLiteral("NAZWA"),
        QStringLiteral("ADRES"),
        QStringLiteral("KOD POCZTOWY MIEJSCOWOŚĆ"),
        QStringLiteral("NR KONTA BANKOWEGO"),
        QStringLiteral("TYTUŁEM"),
        QStringLiteral("TYTUŁEM CD."),
        QString(),
        QStringLiteral("Pola tytułem i tytułem cd nie są obowiązkowe."),
        QStringLiteral("Pamiętaj o tym, że pole z kodem i miejscowością musi mieć następujący format:"),
        QStringLiteral("KK-KKK MMMMMMMMMMM"),
        QString(),
        QStringLiteral("W przypadku aukcji allegro wprowadź w linie TYTUŁEM nr. aukcji"),
        QStringLiteral("a w pole TYTUŁEM CD. swój nick z Allegro."),
    }.join(u'\n'));

    auto* zakladki = new QTabWidget;
    zakladki->setObjectName(QStringLiteral("PageControl1"));
    zakladki->addTab(strona(QStringLiteral("TabSheet1"), Memo1), QStringLiteral("Pole wprowadzania danych"));
    zakladki->addTab(strona(QStringLiteral("TabSheet2"), Memo2), QStringLiteral("Informacje"));

    auto* dekoduj_btn = przycisk(QStringLiteral("dekoduj_btn"), QStringLiteral("Dekoduj adres"));
    allegro_check = new QCheckBox(QStringLiteral("Allegro"));
    allegro_check->setObjectName(QStringLiteral("allegro_check"));
    auto* dekodowanie = new QHBoxLayout;
    dekodowanie->addWidget(dekoduj_btn);
    dekodowanie->addWidget(allegro_check);
    dekodowanie->addStretch(1);

    auto* pola = new QVBoxLayout;
    odbiorca_nazwa_edt = pole_z_etykieta(pola, QStringLiteral("odbiorca_nazwa_edt"), QStringLiteral("Nazwa"));
    odb_adres_edt = pole_z_etykieta(pola, QStringLiteral("odb_adres_edt"), QStringLiteral("Adres"));
    auto* kod = new QVBoxLayout;
    odbiorca_kodpocz_edt = pole_z_etykieta(kod, QStringLiteral("odbiorca_kodpocz_edt"), QStringLiteral("Kod.P."));
    // The postcode edit is capped in width, and the town layout gets stretch 1, so the town takes
    // the rest of the row.
    odbiorca_kodpocz_edt->setMaximumWidth(90);
    auto* miejscowosc = new QVBoxLayout;
    odb_miejscowosc = pole_z_etykieta(miejscowosc, QStringLiteral("odb_miejscowosc"), QStringLiteral("Miejscowość"));
    auto* kodMiejscowosc = new QHBoxLayout;
    kodMiejscowosc->addLayout(kod);
    kodMiejscowosc->addLayout(miejscowosc, 1);
    pola->addLayout(kodMiejscowosc);
    odbiorca_rachunek_edt = pole_z_etykieta(pola, QStringLiteral("odbiorca_rachunek_edt"), QStringLiteral("Rachunek"));
    oznacz_rachunek(odbiorca_rachunek_edt);
    tytulem_edt = pole_z_etykieta(pola, QStringLiteral("tytulem_edt"), QStringLiteral("Tytułem"));
    tytulemcd_edt = pole_z_etykieta(pola, QStringLiteral("tytulemcd_edt"), QStringLiteral("Tytułem cd"));

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    auto* save_btn = przycisk(przyciski, QStringLiteral("save_btn"), QStringLiteral("Zapisz [CTRL+ENTER]"));
    auto* esc_btn = przycisk(przyciski, QStringLiteral("esc_btn"), QStringLiteral("Wyjdź [ESC]"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(zakladki, 1);
    layout->addLayout(dekodowanie);
    layout->addLayout(pola);
    layout->addLayout(przyciski);
    resize(560, 680);

    // Ctrl+Enter and Esc from any control, the memo included; plain Enter does nothing.
    bez_klawiszy_dialogu(this);
    // Return on the main keyboard and Enter on the keypad are separate keys, so both are bound.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        // Accepting runs no check: the edits are handed back as they stand, decoded or typed by
        // hand.
        connect(s, &QShortcut::activated, this, &QDialog::accept);
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
    connect(save_btn, &QPushButton::clicked, this, &QDialog::accept);
    connect(esc_btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(dekoduj_btn, &QPushButton::clicked, this, &TfrmDekodujAdres::dekoduj);

    // Focus starts in the memo, so the text can be pasted straight away.
    Memo1->setFocus();
}

// Reads all seven edits; it is used both as the starting values for decoding and as the dialog's
// result.
DekodowanyAdres TfrmDekodujAdres::wynik() const
{
    DekodowanyAdres a;
    a.nazwa = odbiorca_nazwa_edt->text();
    a.adres = odb_adres_edt->text();
    a.kodp = odbiorca_kodpocz_edt->text();
    a.miejscowosc = odb_miejscowosc->text();
    a.rachunek = odbiorca_rachunek_edt->text();
    a.tytulem = tytulem_edt->text();
    a.tytulemcd = tytulemcd_edt->text();
    return a;
}

void TfrmDekodujAdres::dekoduj()
{
    // Every edit is overwritten with whatever dekoduj_adres returns for these three inputs.
    pokaz(dekoduj_adres(Memo1->toPlainText(), allegro_check->isChecked(), wynik()));
}

void TfrmDekodujAdres::pokaz(const DekodowanyAdres& a)
{
    odbiorca_nazwa_edt->setText(a.nazwa);
    odb_adres_edt->setText(a.adres);
    odbiorca_kodpocz_edt->setText(a.kodp);
    odb_miejscowosc->setText(a.miejscowosc);
    odbiorca_rachunek_edt->setText(a.rachunek);
    tytulem_edt->setText(a.tytulem);
    tytulemcd_edt->setText(a.tytulemcd);
}

std::optional<DekodowanyAdres> dekoduj_adres_okno(QWidget* owner)
{
    TfrmDekodujAdres okno(owner);
    // Esc, "Wyjdź" or closing the window all give a result other than Accepted, and the edits are
    // dropped.
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    // okno is still alive after exec, so its edits can be read here.
    return okno.wynik();
}
