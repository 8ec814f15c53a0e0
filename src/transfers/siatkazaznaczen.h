// The ticking of the program's lists, as it has always been: a plain click moves the cursor and
// clears the ticks, Ctrl+click ticks or unticks a row, Shift+click ticks the rows from the cursor
// to the clicked one, a click in the tick column ticks or unticks that row alone. The ticks are
// the model's (przelacz, zaznacz_zakres, odznacz_wszystkie); the view only moves the cursor.
#pragma once

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

template <typename Model, int KolumnaZaznaczenia>
class SiatkaZaznaczen : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        auto* m = static_cast<Model*>(model());
        const QModelIndex idx = indexAt(e->position().toPoint());
        if (!idx.isValid() || e->button() != Qt::LeftButton || !m) {
            QTableView::mousePressEvent(e);
            return;
        }
        const int wiersz = idx.row();
        const Qt::KeyboardModifiers mod = e->modifiers();
        if (mod & Qt::ControlModifier)
            m->przelacz(wiersz);
        else if (mod & Qt::ShiftModifier)
            m->zaznacz_zakres(currentIndex().isValid() ? currentIndex().row() : wiersz, wiersz);
        else if (idx.column() == KolumnaZaznaczenia)
            m->przelacz(wiersz);
        else
            m->odznacz_wszystkie();
        QMouseEvent zwykly(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                           e->buttons(), Qt::NoModifier, e->pointingDevice());
        QTableView::mousePressEvent(&zwykly);
    }
};

// The look the ticking lists share: whole rows, one current row, no editing, no wrapping, fixed
// row height, no row numbers of the view's own, clickable titles.
inline void wyglad_listy(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(false);
}
