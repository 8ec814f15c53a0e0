/*
 * Copies contractors and own-company records from a database file of the older program into the
 * current database. dzialaj() asks for confirmation and checks the path. It then opens the source
 * once with openLegacySource and runs the checked imports inside one Transaction on the shared
 * data module's dataset. It commits only when every step succeeded: the first failure records a
 * message and skips the remaining steps. A scope-bound helper holds the wait cursor for exactly
 * that work. The window centres itself on its screen the first time it is shown.
 */
#include "frmprzeniesieniedanych.h"

#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/legacysource.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Sets the override cursor on construction and restores it on destruction, so the cursor comes
// back on any way out of the scope. Copying is deleted so that each set is matched by exactly one
// restore.
class KursorCzekania {
public:
    KursorCzekania() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorCzekania() { QApplication::restoreOverrideCursor(); }
    KursorCzekania(const KursorCzekania&) = delete;
    KursorCzekania& operator=(const KursorCzekania&) = delete;
};

} // namespace

TfrmPrzeniesienieDanych::TfrmPrzeniesienieDanych(TdataWspolne& dw, QWidget* parent)
    : QDialog(parent)
    , m_dw(dw)
{
    setObjectName(QStringLiteral("frmPrzeniesienieDanych"));
    setWindowTitle(QStringLiteral("Przeniesienie danych"));

    auto* label = new QLabel(QStringLiteral("Wskaż plik bazy danych programu Blankor 1"));
    label->setObjectName(QStringLiteral("Label1"));
    // Pre-filled with a typical location of the older program's database, which the user can edit
    // or replace.
    m_sciezka = new QLineEdit(QStringLiteral("C:\\Blankor\\dane\\przelewy.mdb"));
    m_sciezka->setObjectName(QStringLiteral("Edit1"));
    m_sciezka->setMinimumWidth(380);
    label->setBuddy(m_sciezka);
    auto* wskaz = new QPushButton(QStringLiteral("...."));
    wskaz->setObjectName(QStringLiteral("wskaz_baze_btn"));
    // Both imports start checked.
    m_kth = new QCheckBox(QStringLiteral("Przenieś kontrahentów"));
    m_kth->setObjectName(QStringLiteral("kth_check"));
    m_kth->setChecked(true);
    m_my = new QCheckBox(QStringLiteral("Przenieś kartoteki firm własnych"));
    m_my->setObjectName(QStringLiteral("my_check"));
    m_my->setChecked(true);

    auto* dzialajBtn = new QPushButton(QStringLiteral("Działaj"));
    dzialajBtn->setObjectName(QStringLiteral("BitBtn1"));
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"));
    zamknij->setObjectName(QStringLiteral("esc_btn"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_sciezka, 1);
    pathRow->addWidget(wskaz);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(dzialajBtn);
    buttons->addWidget(zamknij);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(pathRow);
    layout->addWidget(m_kth);
    layout->addWidget(m_my);
    layout->addStretch(1);
    layout->addLayout(buttons);

    for (QPushButton* b : {wskaz, dzialajBtn, zamknij})
        b->setAutoDefault(false);
    bez_klawiszy_dialogu(this);

    connect(wskaz, &QPushButton::clicked, this, &TfrmPrzeniesienieDanych::wskaz_baze);
    connect(dzialajBtn, &QPushButton::clicked, this, &TfrmPrzeniesienieDanych::dzialaj);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPrzeniesienieDanych::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen rather than on the main window.
    if (!m_wysrodkowane && screen()) {
        // Set once, so later showings keep wherever the user moved the window.
        m_wysrodkowane = true;
        // Moves the window's centre onto the centre of the screen's usable area. For example, with
        // an area of 1920x1040 at the origin, the centre is (959, 519). A 400x200 window has a
        // rect centre of (199, 99), so it moves to (760, 420).
        move(screen()->availableGeometry().center() - rect().center());
    }
}

void TfrmPrzeniesienieDanych::wskaz_baze()
{
    const QString plik = FileDialogService::openFileName(this);
    if (!plik.isEmpty())
        m_sciezka->setText(plik);
}

void TfrmPrzeniesienieDanych::dzialaj()
{
    // The confirmation comes before the path is checked, so an empty path is reported only after
    // the user agreed.
    if (!MessageService::question(this, QStringLiteral("Wczytanie danych Blankor"),
                                  QStringLiteral("Czy na pewno chcesz wczytać dane ?")))
        return;
    const QString sciezka = m_sciezka->text().trimmed();
    if (sciezka.isEmpty()) {
        MessageService::warning(this, QStringLiteral("Wybrano niewłaściwą bazę programu Blankor 1.2"));
        return;
    }

    QString blad;
    // With neither box checked, nothing is opened or written, blad stays empty and "Gotowe" is
    // still shown.
    if (m_kth->isChecked() || m_my->isChecked()) {
        KursorCzekania kursor;
        // Opened once for both imports; a file that cannot be read is said so, not passed off
        // as done.
        const auto zrodlo = openLegacySource(sciezka);
        if (!zrodlo) {
            blad = QStringLiteral("Nie można odczytać bazy programu Blankor 1.2:\n%1\nNic nie zostało przeniesione.")
                       .arg(sciezka);
        } else {
            // Both imports in one transaction: after a failure nothing of the run stays, so a
            // second run brings every party exactly once.
            Transaction tx(m_dw.ds());
            const QString nic = QStringLiteral(" - nic nie zostało przeniesione.");
            // Each import returns a negative number on failure; any value of zero or more counts
            // as success. The else-if chain stops at the first failure, and commit is reached only
            // when every checked import succeeded.
            if (!tx.isActive())
                blad = QStringLiteral("Nie można rozpocząć zapisu w bazie danych") + nic;
            else if (m_kth->isChecked() && m_dw.importuj_kontrahentow_12(*zrodlo) < 0)
                blad = QStringLiteral("Nie udało się przenieść kontrahentów") + nic;
            else if (m_my->isChecked() && m_dw.importuj_firmy_12(*zrodlo) < 0)
                blad = QStringLiteral("Nie udało się przenieść kartotek firm własnych") + nic;
            else if (!tx.commit())
                blad = QStringLiteral("Nie udało się zapisać przeniesionych danych") + nic;
        }
    }
    // By this point the cursor object has gone out of scope, so the message box appears with the
    // normal cursor.
    if (blad.isEmpty())
        MessageService::info(this, QStringLiteral("Gotowe"));
    else
        MessageService::error(this, blad);
}
