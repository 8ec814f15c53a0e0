/*
 * Builds the batch print dialog. On its first showing it reads every handed-over transfer again by
 * nr_id, sorts the records into three lists by rodzaj_przelewu and shows how many there are of
 * each kind. "Drukuj" sends the list of the chosen kind, with the amount and date switches written
 * into it, to the print callback in the context. Loading waits for showEvent, so
 * set_lista_przelewow has to be called before the dialog is shown. A failed read while loading
 * empties all three lists and disables printing.
 */
#include "drukujzbiorczo_frm.h"

#include "store/dataset.h"

#include "domain/texthelpers.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/windowhelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

TfrmDrukujZbiorczo::TfrmDrukujZbiorczo(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmDrukujZbiorczo"));
    setWindowTitle(QStringLiteral("Drukuj zbiorczo"));

    ilosci_mem = new QPlainTextEdit;
    ilosci_mem->setObjectName(QStringLiteral("ilosci_mem"));
    ilosci_mem->setReadOnly(true);
    // Room for four lines of text plus 12 pixels, enough for the three count lines.
    ilosci_mem->setFixedHeight(ilosci_mem->fontMetrics().lineSpacing() * 4 + 12);

    auto* rodzaj = new QGroupBox(QStringLiteral("Jaki rodzaj wydrukować ?"));
    rodzaj->setObjectName(QStringLiteral("rodzaj_grp"));
    bankowe_rbtn = new QRadioButton(QStringLiteral("Bankowe, ZUS od 2018"));
    bankowe_rbtn->setObjectName(QStringLiteral("bankowe_rbtn"));
    bankowe_rbtn->setChecked(true);
    zus_rbtn = new QRadioButton(QStringLiteral("ZUS do 2017"));
    zus_rbtn->setObjectName(QStringLiteral("zus_rbtn"));
    podatki_rbtn = new QRadioButton(QStringLiteral("Podatki"));
    podatki_rbtn->setObjectName(QStringLiteral("podatki_rbtn"));
    auto* rodzajL = new QVBoxLayout(rodzaj);
    for (QRadioButton* r : {bankowe_rbtn, zus_rbtn, podatki_rbtn})
        rodzajL->addWidget(r);

    drukuj_kwoty_chbox = new QCheckBox(QStringLiteral("Drukuj kwoty"));
    drukuj_kwoty_chbox->setObjectName(QStringLiteral("drukuj_kwoty_chbox"));
    drukuj_kwoty_chbox->setChecked(true);
    drukuj_daty_chbox = new QCheckBox(QStringLiteral("Drukuj daty"));
    drukuj_daty_chbox->setObjectName(QStringLiteral("drukuj_daty_chbox"));
    drukuj_daty_chbox->setChecked(true);
    auto* przelaczniki = new QHBoxLayout;
    przelaczniki->addWidget(drukuj_kwoty_chbox);
    przelaczniki->addWidget(drukuj_daty_chbox);
    przelaczniki->addStretch(1);

    auto* drukuj_btn = przycisk(QStringLiteral("drukuj_btn"), QStringLiteral("Drukuj  [F8]"));
    auto* anuluj_btn = przycisk(QStringLiteral("anuluj_btn"), QStringLiteral("Anuluj [ESC]"));
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(drukuj_btn);
    dol->addWidget(anuluj_btn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ilosci_mem);
    layout->addWidget(rodzaj);
    layout->addLayout(przelaczniki);
    layout->addStretch(1);
    layout->addLayout(dol);
    resize(360, 300);

    bez_klawiszy_dialogu(this);
    // F8 clicks the button instead of calling drukuj directly, and a disabled button ignores
    // click, so F8 does nothing after a failed read.
    connect(new QShortcut(QKeySequence(Qt::Key_F8), this), &QShortcut::activated, drukuj_btn, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::reject);
    connect(drukuj_btn, &QPushButton::clicked, this, &TfrmDrukujZbiorczo::drukuj);
    connect(anuluj_btn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDrukujZbiorczo::set_lista_przelewow(const QList<TPrzelew>& rows)
{
    m_wiersze = rows;
}

void TfrmDrukujZbiorczo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent comes again whenever the dialog is shown again; the flag stops a second load from
    // appending every record twice.
    if (m_pokazane)
        return;
    m_pokazane = true;
    wczytaj_przelewy();
}

void TfrmDrukujZbiorczo::wczytaj_przelewy()
{
    // Snapshot of the failure counter; any rise after a read means that read failed.
    const quint64 bledyPrzed = m_ctx.ds->failures();
    for (const TPrzelew& w : m_wiersze) {
        TPrzelew p = m_ctx.dw->get_przelew_for_id(w.nr_id);
        if (m_ctx.ds->failures() != bledyPrzed) {
            // Printing part of the ticked transfers would pass for printing them all.
            fListaPrzel.clear();
            fListaPrzelZus.clear();
            fListaPrzelUs.clear();
            ilosci_mem->setPlainText(QStringLiteral("Nie odczytano przelewów z bazy danych - nie ma czego drukować."));
            if (auto* b = findChild<QPushButton*>(QStringLiteral("drukuj_btn")))
                b->setEnabled(false);
            return;
        }
        if (p.nr_id == 0)
            continue; // deleted meanwhile
        uzupelnij_teksty_wydruku(p);
        // Kinds 0 and 3 go to the bank form. Any other value is neither printed nor counted.
        switch (p.rodzaj_przelewu) {
        case 0:
        case 3:
            fListaPrzel << p;
            break;
        case 1:
            fListaPrzelZus << p;
            break;
        case 2:
            fListaPrzelUs << p;
            break;
        default:
            break;
        }
    }
    // Only kinds that have records get a line: with 3 bank and 2 tax transfers the memo reads
    // "Bankowe, ZUS 2018: 3" and "Przelewów US: 2". With no records at all it stays empty.
    QStringList linie;
    if (!fListaPrzel.isEmpty())
        linie << QStringLiteral("Bankowe, ZUS 2018: ") + QString::number(fListaPrzel.size());
    if (!fListaPrzelZus.isEmpty())
        linie << QStringLiteral("ZUS 2017: ") + QString::number(fListaPrzelZus.size());
    if (!fListaPrzelUs.isEmpty())
        linie << QStringLiteral("Przelewów US: ") + QString::number(fListaPrzelUs.size());
    ilosci_mem->setPlainText(linie.join(u'\n'));
}

void TfrmDrukujZbiorczo::drukuj()
{
    // Bank is chosen when neither of the other two radio buttons is checked.
    QList<TPrzelew>& lista = zus_rbtn->isChecked() ? fListaPrzelZus : podatki_rbtn->isChecked() ? fListaPrzelUs : fListaPrzel;
    const int kwoty = drukuj_kwoty_chbox->isChecked() ? 1 : 0;
    const int daty = drukuj_daty_chbox->isChecked() ? 1 : 0;
    // The flags are written into the stored list, so they stay set for a later print of the same
    // kind while this window is open.
    for (TPrzelew& p : lista) {
        p.drukuj_kwote = kwoty;
        p.drukuj_date = daty;
    }
    // The print window takes its kind from the first transfer: an empty list has none, and
    // there is nothing to print.
    if (lista.isEmpty() || !m_ctx.okna.drukuj_przelewy)
        return;
    m_ctx.okna.drukuj_przelewy(this, lista);
}
