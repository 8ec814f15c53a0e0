#include "frmbazadanych.h"

#include "domain/inifile.h"
#include "store/connection.h"
#include "store/engine.h"
#include "store/sprawdzeniebazy.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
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
    auto* podpowiedz = new QLabel(QStringLiteral("Plik bazy danych albo adres bazy na serwerze PostgreSQL, np. "
                                                 "postgresql://ksiegowosc@serwer:5432/blankor (hasło z pliku .pgpass "
                                                 "albo podawane przy starcie, nigdy nie zapisywane)."));
    podpowiedz->setObjectName(QStringLiteral("lblPodpowiedz"));
    podpowiedz->setWordWrap(true);
    auto* sprawdz = new QPushButton(QStringLiteral("Sprawdź połączenie"));
    sprawdz->setObjectName(QStringLiteral("btnSprawdz"));
    auto* akcje = new QHBoxLayout;
    akcje->addWidget(sprawdz);
    akcje->addStretch(1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(label);
    pageLayout->addLayout(pathRow);
    pageLayout->addWidget(podpowiedz);
    pageLayout->addLayout(akcje);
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

    for (QPushButton* b : {wybierz, sprawdz, zapiszBtn, wyjdzBtn})
        b->setAutoDefault(false);
    bez_klawiszy_dialogu(this);

    connect(wybierz, &QPushButton::clicked, this, &TfrmBazaDanych::wybierz_plik);
    connect(sprawdz, &QPushButton::clicked, this, &TfrmBazaDanych::sprawdz_polaczenie);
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

void TfrmBazaDanych::sprawdz_polaczenie()
{
    const StanBazy s = sprawdz_baze(lokalizacja());
    if (s.rodzaj == StanBazy::Rodzaj::Blankora || s.rodzaj == StanBazy::Rodzaj::Pusta)
        MessageService::info(this, s.opis);
    else
        MessageService::warning(this, s.opis);
}

QString TfrmBazaDanych::lokalizacja() const
{
    // A password typed into the address serves this run only: it is kept in memory and the
    // address is saved without it.
    const QString l = m_edit->text().trimmed();
    if (engine::isServerAddress(l)) {
        const QString bez = engine::withoutPassword(l);
        if (bez != l) {
            TGlAdoCn_mod::zapamietaj_haslo(bez, QUrl(l).password());
            m_edit->setText(bez);
        }
        return bez;
    }
    return l;
}

void TfrmBazaDanych::zapisz()
{
    const QString l = lokalizacja();
    MessageService::info(this, QStringLiteral(
        "Jeśli zmieniłeś ustawienia bazy danych pamiętaj aby zrestartować program"));
    if (!zapisz_ini(m_folder, kIni, QStringLiteral("program"), QStringLiteral("sciezka_bazy"), l)) {
        // Nothing was written: stay, so the user keeps the typed path and knows.
        MessageService::error(this, QStringLiteral("Nie można zapisać ścieżki do bazy w pliku %1")
                                        .arg(m_folder.path(kIni)));
        return;
    }
    accept();
}
