/*
 * Checks a login and password against the database's users. The login field is pre-filled from the
 * formatki/logowanieuser key of the settings file, with Admin when the key is absent. done()
 * writes the trimmed login back on every close, whether accepted or cancelled. An event filter on
 * the dialog and all its children handles Enter and Escape before the controls see them. wejdz()
 * checks the password through the data module and, on success, keeps the user's full record for
 * ret_uzytkownik_login.
 */
#include "frmuzytkownicylogowanie.h"

#include "domain/inifile.h"
#include "shell/polahasla.h"
#include "store/datawspolne.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kIni = QStringLiteral("ust_przelew.ini");
const QString kSekcja = QStringLiteral("formatki");
const QString kKlucz = QStringLiteral("logowanieuser");
} // namespace

TfrmUzytkownicyLogowanie::TfrmUzytkownicyLogowanie(TdataWspolne& dw, const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent)
    , m_dw(dw)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("frmUzytkownicyLogowanie"));
    setWindowTitle(QStringLiteral("Logowanie"));
    // No context-help button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* fields = new QVBoxLayout;
    m_login = pole_z_etykieta(fields, QStringLiteral("edtLogin"), QStringLiteral("Nazwa użytkownika (login)"));
    fields->addSpacing(6);
    m_haslo = pole_hasla(fields, QStringLiteral("edtHaslo"), QStringLiteral("Hasło"));

    auto* uwaga = new QLabel(QStringLiteral("Po zainstalowaniu użytkownik Admin ma puste hasło"));
    uwaga->setObjectName(QStringLiteral("StaticText1"));
    QPalette p = uwaga->palette();
    p.setColor(QPalette::WindowText, QColor(90, 96, 105));
    uwaga->setPalette(p);

    auto* wejdzBtn = new QPushButton(QStringLiteral("Otwórz"));
    wejdzBtn->setObjectName(QStringLiteral("btnWejdz"));
    auto* anulujBtn = new QPushButton(QStringLiteral("Anuluj"));
    anulujBtn->setObjectName(QStringLiteral("btnAnuluj"));
    for (QPushButton* b : {wejdzBtn, anulujBtn}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(wejdzBtn);
    buttons->addWidget(anulujBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(uwaga);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    setMinimumWidth(340);
    // The window keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(wejdzBtn, &QPushButton::clicked, this, &TfrmUzytkownicyLogowanie::wejdz);
    connect(anulujBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The window sees the keys before its controls.
    installEventFilter(this);
    // Only the widgets created above receive the filter; a widget added later would not.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    m_login->setText(czytaj_ini(m_folder, kIni, kSekcja, kKlucz, QStringLiteral("Admin")));
}

void TfrmUzytkownicyLogowanie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the password, since the login is usually already filled in.
    m_haslo->setFocus();
}

bool TfrmUzytkownicyLogowanie::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter anywhere, or Enter in the password field, logs in. Enter in the login field
        // moves to the password. Enter anywhere else does nothing. Returning true stops the key
        // from reaching the control or the dialog's own Enter handling.
        if (key->modifiers() & Qt::ControlModifier || watched == m_haslo)
            wejdz();
        else if (watched == m_login)
            m_haslo->setFocus();
        return true;
    case Qt::Key_Escape:
        // Goes through done(), so the typed login is saved even on cancel.
        reject();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TfrmUzytkownicyLogowanie::wejdz()
{
    const QString login = m_login->text().trimmed();
    const TUzytkownicy wpis = m_dw.get_uzytkownik_for_login(login);
    // Login ignores the letter case of the password.
    if (!m_dw.sprawdz_haslo(wpis, m_haslo->text().trimmed(), Qt::CaseInsensitive)) {
        MessageService::warning(this, QStringLiteral("Złe hasło lub login"));
        return;
    }
    // The login lookup is only used to check the password; the returned record is read again by id
    // to get the full record.
    const TUzytkownicy pelny = m_dw.get_uzytkownik_for_id(wpis.uz_id);
    // An id of 0 from either lookup means no such user, even when the password check passed.
    if (wpis.uz_id == 0 || pelny.uz_id == 0) {
        MessageService::warning(this, QStringLiteral("Nie ma użytkownika o takim loginie"));
        return;
    }
    m_uzytkownik = pelny;
    accept();
}

void TfrmUzytkownicyLogowanie::done(int result)
{
    // Runs for accept and reject alike, so the next start offers the login typed last.
    zapisz_ini(m_folder, kIni, kSekcja, kKlucz, m_login->text().trimmed());
    QDialog::done(result);
}
