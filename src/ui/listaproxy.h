// The proxy of the read-only lists: "Lp." in column 0 numbers the rows as they stand, whatever
// the sort; sorting ignores letter case and follows the Polish alphabet; a list may keep only
// the rows whose text in one column starts with what the user typed.
#pragma once

#include <QSortFilterProxyModel>

class ListaNumerowana : public QSortFilterProxyModel {
public:
    explicit ListaNumerowana(QObject* parent = nullptr);

    // Only rows whose `kolumna` holds, in `rola`, a text starting with `poczatek` (letter case
    // ignored); an empty `poczatek` keeps every row.
    void filtruj_poczatkiem(int kolumna, const QString& poczatek, int rola = Qt::DisplayRole);

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    int m_kolumna = 0;
    int m_rola = Qt::DisplayRole;
    QString m_poczatek;
};
