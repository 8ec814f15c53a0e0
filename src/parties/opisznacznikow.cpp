/*
 * Lists the markers of one category in a two-column grid and writes each edited description
 * straight to the dataset. The first column holds the icon and number, the second the editable
 * description. wczytaj fills the model from get_opisy_znacznikow. The model's itemChanged signal
 * drives zapisz_opis, which compares the text against the last saved text and then either records
 * the write or puts the saved text back. m_wczytywanie mutes that path while the code itself
 * changes items. EdytorOpisu remembers the open cell editor so that done can commit it before the
 * window closes.
 */
#include "opisznacznikow.h"

#include "store/dataset.h"
#include "ui/appcontext.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// These are the model's column indices, also used for the delegate and the column widths.
enum Kolumna { Znacznik, Opis };
// The marker number is stored on both cells of a row, so it can be read from whichever item
// changed.
constexpr int RolaNumer = Qt::UserRole + 1;
// This holds the description as last read or written, used to skip unchanged edits and to restore
// the text after a failed write.
constexpr int RolaZapisany = Qt::UserRole + 2;
constexpr int DlugoscOpisu = 255;
} // namespace

// Keeps the editor that is open, so that closing the window can store what it holds.
class EdytorOpisu : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every editor for the description column is capped at DlugoscOpisu characters when it is a
    // line edit, and is remembered as the open one.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* e = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(e))
            line->setMaxLength(DlugoscOpisu);
        m_otwarty = e;
        return e;
    }

    // commitData makes the view write the editor's text into the model, which raises itemChanged
    // and so reaches zapisz_opis.
    void zatwierdz()
    {
        if (m_otwarty)
            emit commitData(m_otwarty);
    }

private:
    // This is mutable because createEditor is const. QPointer becomes null once the editor is
    // destroyed, so zatwierdz does nothing after an edit has ended.
    mutable QPointer<QWidget> m_otwarty;
};

TfrmOpisZnacznikow::TfrmOpisZnacznikow(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmOpisZnacznikow"));
    setWindowTitle(QStringLiteral("Znaczniki"));

    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Znacznik"), QStringLiteral("Opis Znacznika")});
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_edytor = new EdytorOpisu(m_grid);
    m_grid->setItemDelegateForColumn(Opis, m_edytor);
    // AnyKeyPressed lets typing on a selected description start an edit at once.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(Znacznik, 107);
    m_grid->setColumnWidth(Opis, 360);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("TabSheet1"));
    auto* stronaLayout = new QVBoxLayout(strona);
    stronaLayout->addWidget(m_grid);
    tabs->addTab(strona, QStringLiteral("Opisy znaczników"));

    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"));
    zamknij->setObjectName(QStringLiteral("btnZamknij"));
    zamknij->setAutoDefault(false);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(zamknij);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(dol);
    resize(560, 560);

    // Esc and Enter belong to the cell editor; the window binds no keys.
    bez_klawiszy_dialogu(this);
    // "Zamknij" closes with OK so that the lists that opened the window refill their markers.
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_model, &QStandardItemModel::itemChanged, this, &TfrmOpisZnacznikow::zapisz_opis);
}

void TfrmOpisZnacznikow::set_rodzaj_slownika(int kategoria)
{
    m_rodzaj = kategoria;
    wczytaj();
}

void TfrmOpisZnacznikow::wczytaj()
{
    // The guard stays up for the whole refill, so nothing that changes during loading is sent to
    // the dataset.
    m_wczytywanie = true;
    m_model->removeRows(0, m_model->rowCount());
    // Without a dataset the grid stays empty.
    if (m_ctx.ds) {
        for (const OpisZnacznika& o : m_ctx.ds->get_opisy_znacznikow(m_rodzaj)) {
            auto* znacznik = new QStandardItem;
            znacznik->setData(ikona_znacznika(o.nr_znacznika), Qt::DecorationRole);
            znacznik->setData(o.nr_znacznika, RolaNumer);
            znacznik->setToolTip(QString::number(o.nr_znacznika));
            // Only descriptions are edited; the number column is read-only.
            znacznik->setEditable(false);
            auto* opis = new QStandardItem(o.opis_znacznika);
            opis->setData(o.nr_znacznika, RolaNumer);
            opis->setData(o.opis_znacznika, RolaZapisany);
            m_model->appendRow({znacznik, opis});
        }
    }
    m_wczytywanie = false;
    if (m_model->rowCount() > 0) {
        // The first description cell becomes current, so typing edits it straight away.
        m_grid->setCurrentIndex(m_model->index(0, Opis));
        m_grid->scrollToTop();
    }
}

void TfrmOpisZnacznikow::zapisz_opis(QStandardItem* item)
{
    // This ignores changes made while loading and any change to the icon column.
    if (m_wczytywanie || item->column() != Opis)
        return;
    const QString opis = item->text();
    // Unchanged text writes nothing, for example when the editor was opened and left, or when done
    // commits an edit that was already stored.
    if (opis == item->data(RolaZapisany).toString())
        return;
    // With no dataset ok is false, and the cell reverts.
    const bool ok = m_ctx.ds && m_ctx.ds->zapisz_opis_znacznika(m_rodzaj, item->data(RolaNumer).toInt(), opis);
    // Both changes below raise itemChanged again; the guard keeps them from re-entering this
    // method.
    m_wczytywanie = true;
    if (ok)
        item->setData(opis, RolaZapisany);
    else
        item->setText(item->data(RolaZapisany).toString()); // the grid shows what the table holds
    m_wczytywanie = false;
}

void TfrmOpisZnacznikow::done(int r)
{
    // Committing before QDialog::done lets the open editor's text pass through zapisz_opis while
    // the window and model still exist, whichever way the window is closed.
    m_edytor->zatwierdz();
    QDialog::done(r);
}
