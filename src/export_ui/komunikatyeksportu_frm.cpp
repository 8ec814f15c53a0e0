/*
 * Shows the export messages in a read-only dialog. pogrupuj_komunikaty splits them into groups,
 * and each group gets a heading label over a selectable plain-text box. Each label is the buddy of
 * its box. The Copy button puts every group on the clipboard, each with its heading and separated
 * by blank lines. Close accepts the dialog.
 */
#include "komunikatyeksportu_frm.h"

#include "export/eksport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object-name suffix and the heading shown for one kind of message.
struct Naglowek {
    const char* nazwa; // the object names: "lbl" and "mem" + this
    QString tekst;
};

// Uwaga falls out of the switch to the final return, so it gets the "Uwagi" heading. So does any
// value that no case names.
Naglowek naglowek(RodzajKomunikatu rodzaj)
{
    switch (rodzaj) {
    case RodzajKomunikatu::PustePole:
        return {"PustePola", QStringLiteral("Pola z błędnymi numerami kont zostały w pliku puste:")};
    case RodzajKomunikatu::PominietaMppFormat:
        return {"PominieteMpp",
                QStringLiteral("Pominięte przelewy - ten format banku nie obsługuje podzielonej płatności (MPP):")};
    case RodzajKomunikatu::Pominiety:
        return {"Pominiete", QStringLiteral("Pominięte przelewy - z innych powodów:")};
    case RodzajKomunikatu::Uwaga:
        break;
    }
    return {"Uwagi", QStringLiteral("Uwagi do przelewów zapisanych w pliku:")};
}

} // namespace

TfrmKomunikatyEksportu::TfrmKomunikatyEksportu(const QStringList& komunikaty, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKomunikatyEksportu"));
    setWindowTitle(QStringLiteral("Błędy w eksportowanych przelewach"));

    auto* layout = new QVBoxLayout(this);
    // A heading only for a kind that has messages.
    QStringList wszystko;
    // Each group adds a label and its text box. The box gets stretch factor 1, so all boxes share
    // the spare height evenly.
    for (const GrupaKomunikatow& g : pogrupuj_komunikaty(komunikaty)) {
        const Naglowek n = naglowek(g.rodzaj);
        auto* opis = new QLabel(n.tekst);
        opis->setObjectName(QStringLiteral("lbl") + QLatin1String(n.nazwa));
        opis->setWordWrap(true);
        auto* tekst = new QPlainTextEdit;
        tekst->setObjectName(QStringLiteral("mem") + QLatin1String(n.nazwa));
        tekst->setReadOnly(true);
        tekst->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        tekst->setPlainText(g.linie.join(u'\n'));
        opis->setBuddy(tekst);
        layout->addWidget(opis);
        layout->addWidget(tekst, 1);
        // Builds the copied text in the same order and with the same headings as the widgets.
        wszystko << n.tekst + u'\n' + g.linie.join(u'\n');
    }

    auto* kopiujBtn = new QPushButton(QStringLiteral("Kopiuj"));
    kopiujBtn->setObjectName(QStringLiteral("btnKopiuj"));
    auto* zamknijBtn = new QPushButton(QStringLiteral("Zamknij"));
    zamknijBtn->setObjectName(QStringLiteral("btnZamknij"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kopiujBtn);
    buttons->addStretch(1);
    buttons->addWidget(zamknijBtn);
    // Copy never becomes the default button, so Enter does not copy.
    kopiujBtn->setAutoDefault(false);
    layout->addLayout(buttons);
    resize(640, 320);

    // Everything, with the headings, as the user reads it.
    const QString doSchowka = wszystko.join(QStringLiteral("\n\n"));
    // The text is captured by value when the dialog is built, so Copy always copies what the
    // dialog shows.
    connect(kopiujBtn, &QPushButton::clicked, this, [doSchowka] { QGuiApplication::clipboard()->setText(doSchowka); });
    connect(zamknijBtn, &QPushButton::clicked, this, &QDialog::accept);
}
