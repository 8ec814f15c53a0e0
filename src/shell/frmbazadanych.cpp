#include "frmbazadanych.h"

#include "domain/inifile.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kIni = QStringLiteral("ust_przelew.ini");
}

TfrmBazaDanych::TfrmBazaDanych(const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("frmBazaDanych"));
    setWindowTitle(QStringLiteral("Baza danych"));

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    tabs->addTab(page, QStringLiteral("Konfiguracja Bazy"));

    auto* label = new QLabel(QStringLiteral("Ścieżka do bazy"));
    label->setObjectName(QStringLiteral("Label1"));
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setMinimumWidth(460);
    label->setBuddy(m_edit);
    auto* wybierz = new QPushButton(QStringLiteral("......"));
    wybierz->setObjectName(QStringLiteral("Button1"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_edit, 1);
    pathRow->addWidget(wybierz);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(label);
    pageLayout->addLayout(pathRow);
    pageLayout->addStretch(1);

    auto* zapiszBtn = new QPushButton(QStringLiteral("Zapisz [CTRL+ENTER]"));
    zapiszBtn->setObjectName(QStringLiteral("save_btn"));
    auto* wyjdzBtn = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    wyjdzBtn->setObjectName(QStringLiteral("esc_btn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(zapiszBtn);
    buttons->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    for (QPushButton* b : {wybierz, zapiszBtn, wyjdzBtn})
        b->setAutoDefault(false);
    bez_klawiszy_dialogu(this);

    connect(wybierz, &QPushButton::clicked, this, &TfrmBazaDanych::wybierz_plik);
    connect(zapiszBtn, &QPushButton::clicked, this, &TfrmBazaDanych::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    m_edit->setText(czytaj_ini(m_folder, kIni, QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                               m_folder.defaultDatabasePath()));
}

void TfrmBazaDanych::wybierz_plik()
{
    const QString plik = FileDialogService::openFileName(this);
    if (!plik.isEmpty())
        m_edit->setText(plik);
}

void TfrmBazaDanych::zapisz()
{
    MessageService::info(this, QStringLiteral(
        "Jeśli zmieniłeś ustawienia bazy danych pamiętaj aby zrestartować program"));
    if (!zapisz_ini(m_folder, kIni, QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                    m_edit->text().trimmed())) {
        // Nothing was written: stay, so the user keeps the typed path and knows.
        MessageService::error(this, QStringLiteral("Nie można zapisać ścieżki do bazy w pliku %1")
                                        .arg(m_folder.path(kIni)));
        return;
    }
    accept();
}
