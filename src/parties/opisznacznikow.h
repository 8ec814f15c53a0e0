// The marker descriptions window "Znaczniki": the numbered markers of one category (0
// contractors, 1 transfers) with their descriptions, edited in place; each changed description
// is written to opis_znacznikow at once. No rows are added or removed, no number changes.
#pragma once

#include <QDialog>

class QStandardItem;
class QStandardItemModel;
class QTableView;
class EdytorOpisu;
struct AppContext;

class TfrmOpisZnacznikow : public QDialog {
    Q_OBJECT
public:
    TfrmOpisZnacznikow(AppContext& ctx, QWidget* parent = nullptr);

    // The category to show (0 or 1); reads its rows.
    void set_rodzaj_slownika(int kategoria);
    int rodzaj_slownika() const { return m_rodzaj; }

    // A description still being typed when the window closes is stored too.
    void done(int r) override;

private:
    void wczytaj();
    void zapisz_opis(QStandardItem* item);

    AppContext& m_ctx;
    int m_rodzaj = 0;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    EdytorOpisu* m_edytor = nullptr;
    bool m_wczytywanie = false;
};
