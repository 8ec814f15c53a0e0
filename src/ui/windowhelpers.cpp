/*
 * Gives the windows shared widget building blocks and key handling. Each dialog gets its own
 * filter, owned by the dialog, that drops Esc and optionally Enter reaching the dialog itself.
 * Beside it runs one application-wide watcher, created lazily and kept for the process, that
 * remembers whether the current Esc press began while a popup was open. The remaining functions
 * create captioned edits and buttons, configure read-only grids and place a grid's cursor on a key
 * value.
 */
#include "windowhelpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

// Its QObject parent is the dialog it filters, so it is deleted with the dialog; keys a focused
// child leaves unhandled propagate to the dialog and are caught here.
class SwallowDialogKeys : public QObject {
public:
    SwallowDialogKeys(QObject* parent, bool enterToo)
        : QObject(parent)
        , m_enterToo(enterToo)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning true stops the event, so QDialog's own Esc handling (reject) never runs.
            if (key == Qt::Key_Escape)
                return true;
            if (m_enterToo && (key == Qt::Key_Return || key == Qt::Key_Enter))
                return true;
        }
        return false;
    }

private:
    bool m_enterToo;
};

// Watches every Esc: one pressed while a drop-down list (or calendar) is open belongs to the
// list, whatever else reacts to the same press once the list has closed itself.
class EscDlaListy : public QObject {
public:
    bool trwa = false;

protected:
    // It never consumes anything (always returns false); it only sets and clears trwa.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::KeyRelease)
            return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        if (t == QEvent::KeyRelease) {
            // Over once the key is let go (or the press has been handled, below).
            trwa = false;
        } else if (QApplication::activePopupWidget() && !trwa) {
            // trwa is set on the ShortcutOverride or press that arrives while a popup is open, and
            // the queued call clears it once the event loop has finished the current events. A
            // check made later in the same press, after the popup has already closed, therefore
            // still sees it.
            trwa = true;
            QMetaObject::invokeMethod(this, [this] { trwa = false; }, Qt::QueuedConnection);
        }
        return false;
    }
};

// Created on first call and installed on the whole application; with qApp as parent it is deleted
// with the application.
EscDlaListy* straznikEsc()
{
    static EscDlaListy* s = [] {
        auto* f = new EscDlaListy;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    return s;
}

} // namespace

bool esc_dla_listy()
{
    // Without an application there are no popups to ask about and the watcher cannot be installed.
    if (!qApp)
        return false;
    return QApplication::activePopupWidget() || straznikEsc()->trwa;
}

void bez_klawiszy_dialogu(QDialog* dialog, bool enterToo)
{
    // Creating the watcher here means Esc presses are tracked from the first dialog on.
    if (qApp)
        straznikEsc();
    dialog->installEventFilter(new SwallowDialogKeys(dialog, enterToo));
}

QLineEdit* pole_z_etykieta(QBoxLayout* layout, const QString& objectName, const QString& caption, int maxLength)
{
    auto* label = new QLabel(caption);
    label->setObjectName(objectName + QStringLiteral("Label"));
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    // Zero or a negative value keeps QLineEdit's own limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // The buddy lets a mnemonic in the caption move focus to the edit.
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

QPushButton* przycisk(const QString& objectName, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    // Without this, a button in a dialog becomes the default while focused and Enter would press
    // it.
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QPushButton* przycisk(QBoxLayout* layout, const QString& objectName, const QString& caption)
{
    QPushButton* b = przycisk(objectName, caption);
    layout->addWidget(b);
    return b;
}

void siatka_listy(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Section -1 clears the indicator, so enabling sorting below does not sort at once by a
    // column; rows keep the model's order until a header click.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    grid->verticalHeader()->hide();
    // Row height is the font height plus 8 pixels of padding.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setAlternatingRowColors(true);
}

int szerokosc_rachunku(const QTableView* grid)
{
    // The 16 pixels leave room for cell margins around the measured sample.
    return grid->fontMetrics().horizontalAdvance(QStringLiteral("PL00 0000 0000 0000 0000 0000 0000")) + 16;
}

void ustaw_na_kluczu(QTableView* grid, int kolumnaKlucza, int rola, int klucz, int kolumnaKursora)
{
    const QAbstractItemModel* m = grid->model();
    if (!m || m->rowCount() == 0)
        return;
    // Row 0 is the fallback when no row matches; the first matching row wins if the key repeats.
    // Example: keys 5, 7, 7 with klucz 7 give row 1, with klucz 9 give row 0.
    int wiersz = 0;
    for (int i = 0; i < m->rowCount(); ++i) {
        // Compared through toInt, so a missing or non-numeric value reads as 0 and matches klucz
        // 0.
        if (m->index(i, kolumnaKlucza).data(rola).toInt() == klucz) {
            wiersz = i;
            break;
        }
    }
    grid->setCurrentIndex(m->index(wiersz, kolumnaKursora));
}
