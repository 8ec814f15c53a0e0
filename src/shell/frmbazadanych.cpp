/*
 * Edits where the program finds its database: a file path or a PostgreSQL server address, stored
 * under the "program" section of the settings file. The constructor fills the edit with the stored
 * location without any password. Every action reads the edit through lokalizacja(), which trims
 * it, keeps a typed password in memory through TGlAdoCn_mod::zapamietaj_haslo and rewrites the
 * edit without it. Checking reports the state of the database at that location. Moving copies the
 * current database file into an empty server database. Saving refuses a server address that has a
 * problem, then writes the settings file and closes.
 */
#include "frmbazadanych.h"

#include "domain/adresserwera.h"
#include "domain/inifile.h"
#include "store/connection.h"
#include "store/engine.h"
#include "store/kopiabazy.h"
#include "store/sprawdzeniebazy.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Resolved against the program folder through m_folder, as the error message in zapisz shows with
// m_folder.path(kIni).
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
    auto* przenies = new QPushButton(QStringLiteral("Przenieś bazę na serwer"));
    przenies->setObjectName(QStringLiteral("btnPrzenies"));
    auto* akcje = new QHBoxLayout;
    akcje->addWidget(sprawdz);
    akcje->addWidget(przenies);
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

    // No button becomes the default, so Enter in the edit does not press Save or any other button
    // by itself.
    for (QPushButton* b : {wybierz, sprawdz, przenies, zapiszBtn, wyjdzBtn})
        b->setAutoDefault(false);
    bez_klawiszy_dialogu(this);

    connect(wybierz, &QPushButton::clicked, this, &TfrmBazaDanych::wybierz_plik);
    connect(sprawdz, &QPushButton::clicked, this, &TfrmBazaDanych::sprawdz_polaczenie);
    connect(przenies, &QPushButton::clicked, this, &TfrmBazaDanych::przenies_na_serwer);
    connect(zapiszBtn, &QPushButton::clicked, this, &TfrmBazaDanych::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Never a password, should an earlier version have saved one.
    m_edit->setText(engine::withoutPassword(czytaj_ini(m_folder, kIni, QStringLiteral("program"),
                                                       QStringLiteral("sciezka_bazy"), m_folder.defaultDatabasePath())));
}

void TfrmBazaDanych::wybierz_plik()
{
    const QString plik = FileDialogService::openFileName(this);
    // An empty result, such as from a cancelled dialog, keeps the current text.
    if (!plik.isEmpty())
        m_edit->setText(plik);
}

void TfrmBazaDanych::sprawdz_polaczenie()
{
    // Going through lokalizacja() first means a password typed into the address is kept in memory
    // and removed from the edit before the check runs. Blankora and Pusta count as usable and get
    // an information box. Every other state gets a warning.
    const StanBazy s = sprawdz_baze(lokalizacja());
    if (s.rodzaj == StanBazy::Rodzaj::Blankora || s.rodzaj == StanBazy::Rodzaj::Pusta)
        MessageService::info(this, s.opis);
    else
        MessageService::warning(this, s.opis);
}

void TfrmBazaDanych::przenies_na_serwer()
{
    // The target is the edited location. The source is the database the program currently uses,
    // taken from the program folder and not from the edit.
    const QString adres = lokalizacja();
    const QString plik = TGlAdoCn_mod::plik_bazy(m_folder);
    // The target must be a server address: copying from one file into another file is not offered.
    if (!engine::isServerAddress(adres)) {
        MessageService::warning(this, QStringLiteral("Wpisz adres pustej bazy danych na serwerze PostgreSQL "
                                                     "(postgresql://użytkownik@serwer:port/baza), do której przenieść dane."));
        return;
    }
    // The source must be a file. A program already working on a server database has nothing to
    // copy.
    if (engine::isServerAddress(plik)) {
        MessageService::warning(this, QStringLiteral("Program pracuje już na bazie danych na serwerze: nie ma pliku do przeniesienia."));
        return;
    }
    // Asks for the password when needed, and tells a database that is not empty.
    const StanBazy stan = sprawdz_baze(adres);
    // Only an empty database goes on. An unreachable one shows just its description. Any other
    // state, such as one already holding the program's data, gets a prefix saying data can only go
    // into an empty database.
    if (stan.rodzaj != StanBazy::Rodzaj::Pusta) {
        MessageService::warning(this, stan.rodzaj == StanBazy::Rodzaj::Niedostepna
                                          ? stan.opis
                                          : QStringLiteral("Dane można przenieść tylko do pustej bazy danych. ") + stan.opis);
        return;
    }
    // The file path is shown with native separators, and the message states that the source file
    // stays unchanged.
    if (!MessageService::question(this, {}, QStringLiteral("Przenieść wszystkie dane z pliku %1 do bazy %2? Plik pozostanie bez zmian.")
                                               .arg(QDir::toNativeSeparators(plik), adres)))
        return;
    // The wait cursor covers only the copy and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The password is looked up by the address without its password, the same key lokalizacja()
    // stores a typed password under.
    const WynikKopiiBazy wynik = kopiuj_baze_na_serwer(plik, adres, TGlAdoCn_mod::haslo_serwera(adres));
    QApplication::restoreOverrideCursor();
    if (!wynik.ok) {
        MessageService::error(this, wynik.raport());
        return;
    }
    // Accepting runs zapisz(), which checks the address again, writes it to the settings file and
    // closes the dialog. Declining leaves the settings untouched.
    if (MessageService::question(this, {}, wynik.raport() + QStringLiteral("\n\nPracować na bazie na serwerze od następnego uruchomienia programu?")))
        zapisz();
}

QString TfrmBazaDanych::lokalizacja() const
{
    // A password typed into the address serves this run only: it is kept in memory and the
    // address is saved without it.
    const QString l = m_edit->text().trimmed();
    // A file path is returned as typed, only trimmed.
    if (!engine::isServerAddress(l))
        return l;
    const QString bez = engine::withoutPassword(l);
    // An address that cannot be read stays as typed in the edit for mending (it is refused
    // before anything is saved); elsewhere it goes without its password.
    if (!AdresSerwera::odczytaj(l).ok())
        return bez;
    // An address without a password leaves any password already kept in memory untouched.
    const QString haslo = engine::passwordOf(l);
    if (!haslo.isEmpty())
        TGlAdoCn_mod::zapamietaj_haslo(bez, haslo);
    // The edit is rewritten only when stripping removed something, so the text is not reset on
    // every call when no password was typed.
    if (bez != l)
        m_edit->setText(bez);
    return bez;
}

void TfrmBazaDanych::zapisz()
{
    // An address the program would not open is not saved (the message never repeats a password).
    const QString wpisany = m_edit->text().trimmed();
    // The check uses the raw typed text before lokalizacja(). A refused address therefore returns
    // before any password is kept in memory or the edit is rewritten.
    if (engine::isServerAddress(wpisany)) {
        if (const QString problem = engine::addressProblem(wpisany); !problem.isEmpty()) {
            MessageService::warning(this, problem);
            return;
        }
    }
    // From here on, only the address without its password is written.
    const QString l = lokalizacja();
    MessageService::info(this, QStringLiteral(
        "Jeśli zmieniłeś ustawienia bazy danych pamiętaj aby zrestartować program"));
    if (!zapisz_ini(m_folder, kIni, QStringLiteral("program"), QStringLiteral("sciezka_bazy"), l)) {
        // Nothing was written: stay, so the user keeps the typed path and knows.
        MessageService::error(this, QStringLiteral("Nie można zapisać ścieżki do bazy w pliku %1")
                                        .arg(m_folder.path(kIni)));
        return;
    }
    // The dialog closes only after the settings file was written.
    accept();
}
