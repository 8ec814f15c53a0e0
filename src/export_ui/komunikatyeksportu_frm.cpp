#include "komunikatyeksportu_frm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKomunikatyEksportu::TfrmKomunikatyEksportu(const QStringList& komunikaty, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKomunikatyEksportu"));
    setWindowTitle(QStringLiteral("Błędy w eksportowanych przelewach"));

    auto* opis = new QLabel(QStringLiteral("Pola z błędnymi numerami kont zostały w pliku puste:"));
    auto* tekst = new QPlainTextEdit;
    tekst->setObjectName(QStringLiteral("memKomunikaty"));
    tekst->setReadOnly(true);
    tekst->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    tekst->setPlainText(komunikaty.join(u'\n'));

    auto* kopiujBtn = new QPushButton(QStringLiteral("Kopiuj"));
    kopiujBtn->setObjectName(QStringLiteral("btnKopiuj"));
    auto* zamknijBtn = new QPushButton(QStringLiteral("Zamknij"));
    zamknijBtn->setObjectName(QStringLiteral("btnZamknij"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kopiujBtn);
    buttons->addStretch(1);
    buttons->addWidget(zamknijBtn);
    kopiujBtn->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(opis);
    layout->addWidget(tekst, 1);
    layout->addLayout(buttons);
    resize(640, 320);

    connect(kopiujBtn, &QPushButton::clicked, this,
            [tekst] { QGuiApplication::clipboard()->setText(tekst->toPlainText()); });
    connect(zamknijBtn, &QPushButton::clicked, this, &QDialog::accept);
}
