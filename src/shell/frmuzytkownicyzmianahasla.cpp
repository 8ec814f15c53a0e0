/*
 * A modal dialog for changing a password, with three masked fields: the old password, the new one
 * and its repetition. The old password is not checked here; the caller passes a check function,
 * and the dialog passes it the trimmed text. Zapisz runs zapisz(), which accepts the dialog only
 * when both checks pass. The caller should read nowe_haslo() only after the dialog closes as
 * accepted, because Wyjdź rejects it and leaves the fields unread.
 */
#include "frmuzytkownicyzmianahasla.h"

#include "shell/polahasla.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUzytkownicyZmianaHasla::TfrmUzytkownicyZmianaHasla(SprawdzHaslo sprawdzStare, QWidget* parent)
    : QDialog(parent)
    , m_sprawdzStare(std::move(sprawdzStare))
{
    setObjectName(QStringLiteral("frmUzytkownicyZmianaHasla"));
    setWindowTitle(QStringLiteral("Zmiana hasła"));

    auto* fields = new QVBoxLayout;
    m_stare = pole_hasla(fields, QStringLiteral("edtStareHaslo"), QStringLiteral("Stare hasło"));
    fields->addSpacing(6);
    m_nowe = pole_hasla(fields, QStringLiteral("edtNoweHaslo"), QStringLiteral("Nowe hasło"));
    m_powtorz = pole_hasla(fields, QStringLiteral("edtNoweHasloPowtorz"), QStringLiteral("Powtórz nowe hasło"));

    auto* zapiszBtn = new QPushButton(QStringLiteral("Zapisz "));
    zapiszBtn->setObjectName(QStringLiteral("btnZapisz"));
    auto* wyjdzBtn = new QPushButton(QStringLiteral("Wyjdź "));
    wyjdzBtn->setObjectName(QStringLiteral("btnWyjdz"));
    // With auto-default off, pressing Enter in a password field does not press Zapisz or Wyjdź
    // behind the user's back.
    for (QPushButton* b : {zapiszBtn, wyjdzBtn})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(zapiszBtn);
    buttons->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    bez_klawiszy_dialogu(this);
    connect(zapiszBtn, &QPushButton::clicked, this, &TfrmUzytkownicyZmianaHasla::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmUzytkownicyZmianaHasla::nowe_haslo() const
{
    return m_nowe->text().trimmed();
}

void TfrmUzytkownicyZmianaHasla::zapisz()
{
    // Both errors are collected before the message is shown, so a user who got both wrong sees
    // both lines at once rather than fixing them one at a time.
    QStringList bledy;
    if (m_nowe->text().trimmed().toUpper() != m_powtorz->text().trimmed().toUpper())
        bledy << QStringLiteral("Nowe hasła nie zgadzają się");
    // A dialog built without a check function treats every old password as wrong, so it can never
    // be accepted.
    if (!m_sprawdzStare || !m_sprawdzStare(m_stare->text().trimmed()))
        bledy << QStringLiteral("Stare hasło błędne");
    if (!bledy.isEmpty()) {
        MessageService::warning(this, bledy.join(u'\n'), QStringLiteral("Błędne dane :"));
        return;
    }
    accept();
}
