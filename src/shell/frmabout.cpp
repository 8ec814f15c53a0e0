#include "frmabout.h"

#include "domain/platform.h"
#include "shell/ustawieniaadresow.h"
#include "ui/style.h"
#include "ui/windowhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPlainTextEdit* tekstTylkoDoOdczytu(const QString& name, const QString& text, int lines)
{
    auto* edit = new QPlainTextEdit(text);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::StyledPanel);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(lines * lineHeight + 14);
    return edit;
}

} // namespace

frmAbout::frmAbout(const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* productName = new QLabel(QStringLiteral("Blankor 2017    "));
    productName->setObjectName(QStringLiteral("ProductName"));
    QFont big = productName->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    productName->setFont(big);
    QPalette accent = productName->palette();
    accent.setColor(QPalette::WindowText, kolor_akcentu());
    productName->setPalette(accent);

    auto* version = new QLabel(wersja_programu());
    version->setObjectName(QStringLiteral("Version"));

    const QString adres = adres_wydawcy(folder);
    auto* www = new QLabel;
    www->setObjectName(QStringLiteral("lblAdresWww"));
    www->setTextFormat(Qt::PlainText);
    www->setText(adres);
    www->setTextInteractionFlags(Qt::TextSelectableByMouse);
    www->setVisible(!adres.isEmpty());

    const QString zastrzezenia = QStringLiteral(
        "Autor dołożył wszelkich starań by program działał \n"
        "prawidłowo, nie ponosi jednak odpowiedzialności \n"
        "za wszelkie szkody wynikłe z działania programu.\n"
        "\n"
        "W programie wykorzystano komponenty Jedi\n"
        "http://jvcl.delphi-jedi.org");
    auto* uwagi = tekstTylkoDoOdczytu(QStringLiteral("Memo1"), zastrzezenia, 7);
    auto* wydawca = tekstTylkoDoOdczytu(QStringLiteral("Memo2"), QStringLiteral("Veldmar"), 3);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addWidget(productName);
    layout->addWidget(version);
    layout->addWidget(www);
    layout->addSpacing(8);
    layout->addWidget(uwagi);
    layout->addWidget(wydawca);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    bez_klawiszy_dialogu(this, false);
    uwagi->setLineWrapMode(QPlainTextEdit::NoWrap);
    uwagi->setMinimumWidth(uwagi->fontMetrics().horizontalAdvance(zastrzezenia.section(u'\n', 1, 1)) + 40);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
