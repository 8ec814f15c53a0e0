/*
 * Takes one name for a contractor group. set_idparentgrupy prepares a new group under a parent,
 * and set_kanaltree loads an existing group to rename it. zapisz checks the name, sets kanal_typ
 * and accepts, leaving the result in m_kanal for get_tmpkanaltree. Call one of the two setters
 * before showing the dialog; otherwise m_kanal keeps its default-constructed value.
 */
#include "nowagrupa_frm.h"

#include "ui/appcontext.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

Tnowagrupa_frm::Tnowagrupa_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("nowagrupa_frm"));
    setWindowTitle(QStringLiteral("Katalog "));

    m_nazwa = new QLineEdit;
    m_nazwa->setObjectName(QStringLiteral("edtNazwa"));
    auto* zapisz = new QPushButton(QStringLiteral("Zapisz [CTRL+ENTER]"));
    zapisz->setObjectName(QStringLiteral("btnZapisz"));
    auto* wyjdz = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    wyjdz->setObjectName(QStringLiteral("btnWyjdz"));

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    // With auto-default off no button becomes the default, so a plain Enter in the name field
    // presses nothing. Saving goes through Ctrl+Enter or a click.
    for (QPushButton* b : {zapisz, wyjdz}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_nazwa);
    layout->addLayout(przyciski);
    setMinimumWidth(320);

    bez_klawiszy_dialogu(this);
    // Ctrl with either the main Return key or the keypad Enter saves.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, &Tnowagrupa_frm::zapisz);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::reject);
    connect(zapisz, &QPushButton::clicked, this, &Tnowagrupa_frm::zapisz);
    connect(wyjdz, &QPushButton::clicked, this, &QDialog::reject);
}

void Tnowagrupa_frm::set_idparentgrupy(int idParent)
{
    // A fresh record drops any key or name left from an earlier use of the same dialog, so only
    // the parent is carried over.
    m_kanal = TKanalTree();
    m_kanal.kanal_parent = idParent;
    m_nazwa->clear();
}

void Tnowagrupa_frm::set_kanaltree(const TKanalTree& k)
{
    m_kanal = k;
    m_nazwa->setText(k.kanal_nazwa);
}

void Tnowagrupa_frm::zapisz()
{
    // A name of spaces only counts as empty. The stored name is the trimmed one, so "  A  "
    // becomes "A".
    const QString nazwa = m_nazwa->text().trimmed();
    if (nazwa.isEmpty()) {
        MessageService::warning(this, QStringLiteral("Nazwa grupy nie może być pusta"),
                                QStringLiteral("Nie można zapisać - błędne dane :"));
        return;
    }
    m_kanal.kanal_nazwa = nazwa;
    // This is set on every accepted save, for a rename as well as for a new group.
    m_kanal.kanal_typ = 2;
    accept();
}
