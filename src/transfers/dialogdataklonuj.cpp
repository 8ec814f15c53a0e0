/*
 * Builds the dialog that asks which date cloned transfers get: a new date picked in a calendar
 * edit that starts at today, or each source transfer's own date. The caller reads nowa_data and
 * data once the dialog is closed. Ctrl+Enter or "Zapisz" accepts, and Esc or "Wyjdź" rejects.
 */
#include "dialogdataklonuj.h"

#include "ui/windowhelpers.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

TfrmDialogDataKlonuj::TfrmDialogDataKlonuj(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDialogDataKlonuj"));
    setWindowTitle(QStringLiteral("Data"));

    auto* strona = new QGroupBox(QStringLiteral("Jaka ma być data nowego przelewu ?"));
    strona->setObjectName(QStringLiteral("TabSheet1"));
    m_nowa = new QRadioButton(QStringLiteral("Nowa data:"));
    m_nowa->setObjectName(QStringLiteral("nowa_data_rb"));
    // "Nowa data" is the default choice, and the date edit starts enabled to match it.
    m_nowa->setChecked(true);
    m_data = new QDateEdit(QDate::currentDate());
    m_data->setObjectName(QStringLiteral("data_dtp"));
    m_data->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_data->setCalendarPopup(true);
    m_zrodlowa = new QRadioButton(QStringLiteral("Data z przelewu źródłowego"));
    m_zrodlowa->setObjectName(QStringLiteral("data_zrodlowa_rb"));

    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(m_nowa);
    wiersz->addWidget(m_data);
    wiersz->addStretch(1);
    auto* wnetrze = new QVBoxLayout(strona);
    wnetrze->addLayout(wiersz);
    wnetrze->addWidget(m_zrodlowa);

    auto* zapisz = new QPushButton(QStringLiteral("Zapisz [CTRL+ENTER]"));
    zapisz->setObjectName(QStringLiteral("btnZapisz"));
    auto* wyjdz = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    wyjdz->setObjectName(QStringLiteral("btnWyjdz"));
    // With autoDefault off, a focused button does not become the default button and cannot catch a
    // plain Enter.
    for (QPushButton* b : {zapisz, wyjdz})
        b->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(zapisz);
    przyciski->addWidget(wyjdz);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(strona);
    layout->addLayout(przyciski);

    // Ctrl+Enter and Esc from any control; plain Enter does nothing.
    bez_klawiszy_dialogu(this);
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, &QDialog::accept);
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
    connect(zapisz, &QPushButton::clicked, this, &QDialog::accept);
    connect(wyjdz, &QPushButton::clicked, this, &QDialog::reject);
    // toggled fires on both check and uncheck, so picking the source date disables the date edit
    // and picking "Nowa data" enables it again.
    connect(m_nowa, &QRadioButton::toggled, m_data, &QWidget::setEnabled);
}

bool TfrmDialogDataKlonuj::nowa_data() const
{
    return m_nowa->isChecked();
}

QDate TfrmDialogDataKlonuj::data() const
{
    // Returns the edit's date even when the source date is chosen, so callers check nowa_data
    // first.
    return m_data->date();
}
