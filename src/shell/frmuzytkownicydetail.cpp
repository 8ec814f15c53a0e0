/*
 * Edits one user record held in m_rec. set_sel_item loads a copy, dsp_data fills the fields from
 * it, and save_data copies the fields back. zapisz checks a new login for duplicates, saves
 * through the data module and accepts, after which the caller reads m_rec through get_sel_item.
 * "Ustaw Hasło" asks for the current password before taking a new one. The new password stays in
 * m_rec as plain text, marked by m_hasloJawne, until the record is saved.
 */
#include "frmuzytkownicydetail.h"

#include "frmuzytkownicyzmianahasla.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmUzytkownicyDetail::TfrmUzytkownicyDetail(TdataWspolne& dw, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_dw(dw)
{
    setObjectName(QStringLiteral("frmUzytkownicyDetail"));
    setWindowTitle(QStringLiteral("Użytkownik"));

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    tabs->addTab(page, QStringLiteral("Użytkownik"));
    auto* fields = new QVBoxLayout(page);
    m_login = pole_z_etykieta(fields, QStringLiteral("edtLogin"), QStringLiteral("Login"));
    m_imie = pole_z_etykieta(fields, QStringLiteral("edtImie"), QStringLiteral("Imie"));
    m_nazwisko = pole_z_etykieta(fields, QStringLiteral("edtNazwisko"), QStringLiteral("Nazwisko"));
    m_email = pole_z_etykieta(fields, QStringLiteral("edtEmail"), QStringLiteral("Email"));
    auto* hasloBtn = new QPushButton(QStringLiteral("Ustaw Hasło"));
    hasloBtn->setObjectName(QStringLiteral("btnUstawHaslo"));
    auto* hasloRow = new QHBoxLayout;
    hasloRow->addWidget(hasloBtn);
    hasloRow->addStretch(1);
    fields->addSpacing(6);
    fields->addLayout(hasloRow);
    fields->addStretch(1);

    auto* zapiszBtn = new QPushButton(QStringLiteral("Zapisz [CTRL+ENTER]"));
    zapiszBtn->setObjectName(QStringLiteral("btnZapisz"));
    auto* closeBtn = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    closeBtn->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(zapiszBtn);
    buttons->addWidget(closeBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    for (QPushButton* b : {hasloBtn, zapiszBtn, closeBtn})
        b->setAutoDefault(false);
    bez_klawiszy_dialogu(this);
    connect(hasloBtn, &QPushButton::clicked, this, &TfrmUzytkownicyDetail::ustaw_haslo);
    connect(zapiszBtn, &QPushButton::clicked, this, &TfrmUzytkownicyDetail::zapisz);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the fields from the default record until set_sel_item supplies a real one.
    dsp_data();
}

void TfrmUzytkownicyDetail::set_sel_item(const TUzytkownicy& user)
{
    m_rec = user;
    // A newly loaded record carries the stored password form, not one typed here, so the flag is
    // cleared.
    m_hasloJawne = false;
    dsp_data();
}

void TfrmUzytkownicyDetail::dsp_data()
{
    m_login->setText(m_rec.uz_login);
    m_imie->setText(m_rec.uz_imie);
    m_nazwisko->setText(m_rec.uz_nazwisko);
    m_email->setText(m_rec.uz_email);
    // The built-in administrator keeps its login.
    m_login->setEnabled(m_rec.uz_aktywny != 1);
}

void TfrmUzytkownicyDetail::save_data()
{
    m_rec.uz_login = m_login->text();
    m_rec.uz_imie = m_imie->text();
    m_rec.uz_nazwisko = m_nazwisko->text();
    m_rec.uz_email = m_email->text();
    // The employee link is always reset to 0 on save, whatever the loaded record held.
    m_rec.uz_prac_id = 0;
}

void TfrmUzytkownicyDetail::ustaw_haslo()
{
    // The check below works on copies of the record and the flag as they were when the dialog
    // opened; only the data module is used by reference.
    const TUzytkownicy kept = m_rec;
    const bool jawne = m_hasloJawne;
    TdataWspolne& dw = m_dw;
    TfrmUzytkownicyZmianaHasla okno(
        [kept, jawne, &dw](const QString& typed) {
            // A password set earlier in this card and not yet saved is plain text, so it is
            // compared directly with the stored value trimmed. Otherwise the data module checks
            // against the stored password. Both are case-sensitive, unlike the login window.
            if (jawne)
                return typed == kept.uz_haslo.trimmed();
            return dw.sprawdz_haslo(kept, typed, Qt::CaseSensitive);
        },
        this);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return;
    // Kept as typed until zapisz(). Cancelling the card afterwards drops it together with the
    // other edits.
    m_rec.uz_haslo = okno.nowe_haslo();
    m_hasloJawne = true;
}

void TfrmUzytkownicyDetail::zapisz()
{
    // The duplicate check runs only for a new record (uz_id 0) and counts the trimmed login.
    if (m_rec.uz_id == 0 && m_dw.policz_login(m_login->text().trimmed()) > 0) {
        MessageService::warning(this, QStringLiteral("Użytkownik o tym loginie już istnieje"));
        return;
    }
    save_data();
    // A failed save has been shown already; stay with what was typed.
    if (!m_dw.save_uzytkownik_data(m_rec))
        return;
    accept();
}
