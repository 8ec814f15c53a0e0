/*
 * Adds row numbering and a prefix filter to QSortFilterProxyModel; filtruj_poczatkiem stores
 * column, role and prefix, then makes filterAcceptsRow run again.
 */
#include "listaproxy.h"

ListaNumerowana::ListaNumerowana(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

void ListaNumerowana::filtruj_poczatkiem(int kolumna, const QString& poczatek, int rola)
{
    m_kolumna = kolumna;
    m_rola = rola;
    m_poczatek = poczatek;
    invalidateFilter();
}

QVariant ListaNumerowana::data(const QModelIndex& index, int role) const
{
    // Numbers come from the proxy row, so the third visible row shows 3 after any sort or filter.
    if (index.column() == 0 && role == Qt::DisplayRole)
        return index.row() + 1;
    return QSortFilterProxyModel::data(index, role);
}

bool ListaNumerowana::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    if (m_poczatek.isEmpty())
        return true;
    const QString v = sourceModel()->index(row, m_kolumna, parent).data(m_rola).toString();
    return v.startsWith(m_poczatek, Qt::CaseInsensitive);
}
