/*
 * Holds the contractor rows read by one query and serves them to a grid. m_wszystkie keeps every
 * row, sorted in place by posortuj, and m_widoczne holds the indexes of the rows the prefix filter
 * leaves, so the filter and the title sort work on memory only. wczytaj or ustaw_wiersze replaces
 * the rows, then sorts and refilters; ustaw_filtr and sort only rebuild m_widoczne. Ticks are kept
 * by contractor key, in a set for lookup and a list for tick order, so they survive sorting,
 * filtering and, on request, a reload. warunek_szukania separately builds the SQL search condition
 * with bound values.
 */
#include "kontrahenci_model.h"

#include "store/dataset.h"
#include "store/sqliteengine.h"
#include "ui/znaczniki.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMimeData>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace {

// Indexed by the pole of warunek_szukania. Entry 0 is never read, because pole 0 turns the text
// search off.
const QString kKolumnySzukania[] = {QString(), QStringLiteral("skrot"), QStringLiteral("nazwa"),
                                    QStringLiteral("Miejscowosc")};

} // namespace

// Puts a backslash before each backslash, percent and underscore. For example 50%_a becomes
// 50\%\_a, so a pattern built from it matches those characters themselves.
QString escape_like(const QString& tekst)
{
    QString out;
    out.reserve(tekst.size());
    for (const QChar c : tekst) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

WarunekKth warunek_szukania(int pole, const QString& tekst, int znacznik, engine::Kind silnik)
{
    WarunekKth w;
    QString t = tekst.trimmed();
    // Only pole 1 to 3 with a non-blank text searches by text. Otherwise only the marker part
    // below can add a condition.
    const bool poTekscie = pole >= 1 && pole <= 3 && !t.isEmpty();
    if (poTekscie) {
        // Only the first star counts, and it is removed. Traced: *kow gives p 1 and the bind %kow
        // (values ending in kow); Kow* gives p 4 and Kow%; Ko*w gives p 3, the text Kow and the
        // bind Kow%.
        const int p = int(t.indexOf(u'*')) + 1; // 1-based, 0 when there is none
        if (p > 0)
            t.remove(p - 1, 1);
        const QString kolumna = kKolumnySzukania[pole];
        // Without a star the whole text must match, compared under the collation named by
        // sqliteengine::Collation.
        if (p == 0) {
            w.sql = QStringLiteral(" WHERE %1 = ? COLLATE %2").arg(kolumna, QLatin1String(sqliteengine::Collation));
            w.binds << t;
        } else {
            // The LIKE form comes from the engine. The bind is escaped so that a % or _ typed by
            // the user matches literally.
            w.sql = QStringLiteral(" WHERE ") + engine::likeNoCase(silnik, kolumna);
            w.binds << (p == 1 ? QStringLiteral("%") + escape_like(t) : escape_like(t) + QStringLiteral("%"));
        }
    }
    if (znacznik > 0) {
        // The marker is joined with AND only when a text condition has already opened the WHERE.
        // With znacznik 0 or less no marker is added, and with neither part the result is empty.
        w.sql += poTekscie ? QStringLiteral(" AND znacznik = ?") : QStringLiteral(" WHERE znacznik = ?");
        w.binds << znacznik;
    }
    return w;
}

KontrahenciModel::KontrahenciModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

bool KontrahenciModel::wczytaj(TGlAdoDs_mod& ds, const QString& warunek, const QVariantList& binds,
                               const QString& porzadek, bool zachowajZaznaczenie)
{
    std::vector<WierszKth> wiersze;
    auto q = ds.get_lista_kontrahentow(warunek, binds, porzadek);
    // A failed reading leaves the rows shown before: an empty list would pass for the truth
    // (the user has been told why).
    if (!q || !q->isActive())
        return false;
    {
        // Columns are read by position, so the select of get_lista_kontrahentow must keep the
        // order ID1, znacznik, skrot, nazwa, nip, miejscowosc, ulica, kod.
        while (q->next()) {
            WierszKth w;
            w.ID1 = q->value(0).toInt();
            w.znacznik = q->value(1).toInt();
            w.skrot = q->value(2).toString();
            w.nazwa = q->value(3).toString();
            w.nip = q->value(4).toString();
            w.miejscowosc = q->value(5).toString();
            w.ulica = q->value(6).toString();
            w.kod = q->value(7).toString();
            wiersze.push_back(std::move(w));
        }
    }
    // A reading that stops part-way also returns false before the model is touched, so a cut-short
    // list never replaces the rows shown.
    if (!ds.readComplete(*q, q->lastQuery()))
        return false;
    ustaw_wiersze(std::move(wiersze), zachowajZaznaczenie);
    return true;
}

void KontrahenciModel::ustaw_wiersze(std::vector<WierszKth> wiersze, bool zachowajZaznaczenie)
{
    // A full reset: every index into the old rows becomes invalid, so views lose their current row
    // and selection.
    beginResetModel();
    m_wszystkie = std::move(wiersze);
    // On a refresh, ticks of keys no longer among the rows are dropped from the order list. The
    // set is then rebuilt from that list, so both hold the same keys.
    if (zachowajZaznaczenie) {
        QSet<int> sa;
        for (const WierszKth& w : m_wszystkie)
            sa.insert(w.ID1);
        m_kolejnoscZaznaczen.removeIf([&](int id) { return !sa.contains(id); });
        m_zaznaczone = QSet<int>(m_kolejnoscZaznaczen.begin(), m_kolejnoscZaznaczen.end());
    } else {
        m_kolejnoscZaznaczen.clear();
        m_zaznaczone.clear();
    }
    // The rows themselves are kept sorted, so the filter keeps the order.
    posortuj();
    // The filter runs after the sort, so m_widoczne points at the new positions.
    przelicz_widoczne();
    endResetModel();
}

void KontrahenciModel::ustaw_filtr(int pole, const QString& tekst)
{
    const QString t = tekst.trimmed();
    // A keystroke that leaves the trimmed text and the field unchanged skips the reset, which
    // would lose the view's current row.
    if (pole == m_polefiltru && t == m_filtr)
        return;
    beginResetModel();
    m_polefiltru = pole;
    m_filtr = t;
    przelicz_widoczne();
    endResetModel();
}

void KontrahenciModel::przelicz_widoczne()
{
    m_widoczne.clear();
    m_widoczne.reserve(m_wszystkie.size());
    // FiltrNazwa searches Nazwa, FiltrNip searches Nip, and FiltrSkrot or any other value searches
    // Skrot. Example: the filter ko on Skrot keeps Kowal but not akord, since the match is a
    // case-blind prefix.
    const int kolumna = m_polefiltru == FiltrNazwa ? Nazwa : m_polefiltru == FiltrNip ? Nip : Skrot;
    for (int i = 0; i < int(m_wszystkie.size()); ++i)
        if (m_filtr.isEmpty() || tekst_pola(m_wszystkie[i], kolumna).startsWith(m_filtr, Qt::CaseInsensitive))
            m_widoczne.push_back(i);
}

// Returns a reference into the row, so it must not be kept past a change of m_wszystkie. Lp,
// Zaznacz, Z and any unknown column fall to skrot.
const QString& KontrahenciModel::tekst_pola(const WierszKth& w, int kolumna) const
{
    switch (kolumna) {
    case Nazwa:
        return w.nazwa;
    case Nip:
        return w.nip;
    case Miejscowosc:
        return w.miejscowosc;
    case Adres:
        return w.ulica;
    default:
        return w.skrot;
    }
}

int KontrahenciModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_widoczne.size());
}

int KontrahenciModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QVariant KontrahenciModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_widoczne.size()))
        return {};
    const WierszKth& w = wiersz(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Lp:
            // Lp counts the shown rows from 1, so the numbers follow the current filter and sort
            // rather than staying with a contractor.
            return index.row() + 1;
        case Zaznacz:
        case Z:
            return {};
        default:
            return tekst_pola(w, index.column());
        }
    case Qt::DecorationRole:
        if (index.column() == Z)
            return ikona_znacznika(w.znacznik);
        return {};
    case Qt::CheckStateRole:
        if (index.column() == Zaznacz)
            return m_zaznaczone.contains(w.ID1) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::UserRole:
        // Qt::UserRole gives the contractor key in any column.
        return w.ID1;
    default:
        return {};
    }
}

bool KontrahenciModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Zaznacz || role != Qt::CheckStateRole)
        return false;
    // zaznacz keeps the tick set and order list and emits dataChanged. It changes nothing for a
    // row out of range or a tick already in the requested state.
    zaznacz(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant KontrahenciModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Lp:
        return QStringLiteral("Lp.");
    case Zaznacz:
        return QString();
    case Z:
        return QStringLiteral("Z");
    case Skrot:
        return QStringLiteral("Skrót");
    case Nazwa:
        return QStringLiteral("Nazwa");
    case Nip:
        return QStringLiteral("Nip");
    case Miejscowosc:
        return QStringLiteral("Miejscowość");
    case Adres:
        return QStringLiteral("Adres");
    default:
        return {};
    }
}

Qt::ItemFlags KontrahenciModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == Zaznacz)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void KontrahenciModel::sort(int column, Qt::SortOrder order)
{
    // Z sorts by marker number, and the text columns sort by Polish collation.
    if (column < Z || column >= LiczbaKolumn)
        return; // "Lp." and the ticks are not sort keys
    emit layoutAboutToBeChanged();
    // The current row and the selection follow their contractors.
    const QModelIndexList stare = persistentIndexList();
    QList<int> idStarych;
    for (const QModelIndex& i : stare)
        idStarych << id_wiersza(i.row());
    // Reversing the rows gives the other order without comparing again. This relies on m_wszystkie
    // already being sorted by this column, which posortuj keeps after every load.
    if (column == m_kolumnaSortu && order != m_porzadek) {
        // The second click on a title only turns the order round.
        std::reverse(m_wszystkie.begin(), m_wszystkie.end());
        m_porzadek = order;
    } else {
        m_kolumnaSortu = column;
        m_porzadek = order;
        posortuj();
    }
    przelicz_widoczne();
    // Maps each key to its new row once, so remapping costs one lookup per persistent index
    // instead of a scan.
    QHash<int, int> wierszId;
    for (int r = 0; r < int(m_widoczne.size()); ++r)
        wierszId.insert(wiersz(r).ID1, r);
    QModelIndexList nowe;
    for (int k = 0; k < stare.size(); ++k) {
        const int r = wierszId.value(idStarych[k], -1);
        nowe << (r < 0 ? QModelIndex() : index(r, stare[k].column()));
    }
    changePersistentIndexList(stare, nowe);
    emit layoutChanged();
}

void KontrahenciModel::posortuj()
{
    // While no column has been chosen (m_kolumnaSortu -1), the rows keep the order the query
    // returned.
    const int column = m_kolumnaSortu;
    if (column < Z || column >= LiczbaKolumn)
        return;
    // A permutation of indexes is sorted instead of the rows, so each comparison reads a
    // precomputed key and each row is moved only once.
    std::vector<int> porzadek(m_wszystkie.size());
    std::iota(porzadek.begin(), porzadek.end(), 0);
    if (column == Z) {
        // The sort is stable, so contractors with the same marker keep their previous relative
        // order.
        std::stable_sort(porzadek.begin(), porzadek.end(),
                         [&](int a, int b) { return m_wszystkie[a].znacznik < m_wszystkie[b].znacznik; });
    } else {
        // Polish order, letter case ignored; keys made once per row, not once per comparison.
        QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> klucze;
        klucze.reserve(m_wszystkie.size());
        for (const WierszKth& w : m_wszystkie)
            klucze.push_back(collator.sortKey(tekst_pola(w, column)));
        std::stable_sort(porzadek.begin(), porzadek.end(),
                         [&](int a, int b) { return klucze[a].compare(klucze[b]) < 0; });
    }
    // Descending order reverses the ascending permutation, so rows with equal keys also come out
    // reversed.
    if (m_porzadek == Qt::DescendingOrder)
        std::reverse(porzadek.begin(), porzadek.end());
    std::vector<WierszKth> posortowane;
    posortowane.reserve(m_wszystkie.size());
    // Rows are moved, not copied. The emptied rows of the old vector are discarded by the
    // assignment below.
    for (int i : porzadek)
        posortowane.push_back(std::move(m_wszystkie[i]));
    m_wszystkie = std::move(posortowane);
}

QStringList KontrahenciModel::mimeTypes() const
{
    return {QString::fromLatin1(MimeType)};
}

QMimeData* KontrahenciModel::mimeData(const QModelIndexList& indexes) const
{
    // The drop acts on the ticked rows (or the current one) of the window; this only carries
    // the dragged keys so the tree knows where the drag came from.
    QByteArray ids;
    // indexes holds one entry per selected cell, so the same contractor appears once per column;
    // the set keeps each key once. Example: two rows with keys 12 and 7, three cells each, give 12
    // 7.
    QSet<int> bylo;
    for (const QModelIndex& i : indexes) {
        const int id = id_wiersza(i.row());
        if (i.isValid() && !bylo.contains(id)) {
            bylo.insert(id);
            ids += QByteArray::number(id) + ' ';
        }
    }
    // Under Qt's model rules the caller takes ownership of the returned object.
    auto* m = new QMimeData;
    // The trailing space is trimmed; no valid index gives empty data.
    m->setData(QString::fromLatin1(MimeType), ids.trimmed());
    return m;
}

int KontrahenciModel::id_wiersza(int row) const
{
    // 0 stands for no row when the row is negative or past the shown rows.
    return row >= 0 && row < int(m_widoczne.size()) ? wiersz(row).ID1 : 0;
}

int KontrahenciModel::wiersz_dla_id(int ID1) const
{
    // A linear scan of the shown rows: a contractor hidden by the filter gives -1 even though it
    // is loaded.
    for (int r = 0; r < int(m_widoczne.size()); ++r)
        if (wiersz(r).ID1 == ID1)
            return r;
    return -1;
}

int KontrahenciModel::wiersz_dla_nazwy(const QString& nazwa) const
{
    for (int r = 0; r < int(m_widoczne.size()); ++r)
        if (wiersz(r).nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

QList<int> KontrahenciModel::zaznaczone() const
{
    // Ticked contractors hidden by the filter are left out but keep their tick. Example: ticks in
    // the order 7, 3, 9 with 3 filtered out give 7, 9.
    if (m_zaznaczone.isEmpty())
        return {};
    QSet<int> widoczne;
    for (int i : m_widoczne)
        if (m_zaznaczone.contains(m_wszystkie[i].ID1))
            widoczne.insert(m_wszystkie[i].ID1);
    QList<int> out;
    for (int id : m_kolejnoscZaznaczen)
        if (widoczne.contains(id))
            out << id;
    return out;
}

bool KontrahenciModel::czy_zaznaczony(int row) const
{
    return m_zaznaczone.contains(id_wiersza(row));
}

void KontrahenciModel::zaznacz(int row, bool tak)
{
    const int id = id_wiersza(row);
    // Leaving when the state already matches keeps a key from being added twice to the order list.
    if (row < 0 || row >= int(m_widoczne.size()) || m_zaznaczone.contains(id) == tak)
        return;
    if (tak) {
        m_zaznaczone.insert(id);
        m_kolejnoscZaznaczen << id;
    } else {
        m_zaznaczone.remove(id);
        m_kolejnoscZaznaczen.removeOne(id);
    }
    const QModelIndex i = index(row, Zaznacz);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void KontrahenciModel::zaznacz_wszystkie(bool tak)
{
    for (int i : m_widoczne) {
        const int id = m_wszystkie[i].ID1;
        // Only shown rows change, and ticks of hidden rows stay. Newly ticked keys go to the end
        // of the tick order, in shown order.
        if (tak && !m_zaznaczone.contains(id)) {
            m_zaznaczone.insert(id);
            m_kolejnoscZaznaczen << id;
        } else if (!tak) {
            m_zaznaczone.remove(id);
        }
    }
    // Unticked keys are cleared from the order list in one pass after the loop.
    if (!tak)
        m_kolejnoscZaznaczen.removeIf([this](int id) { return !m_zaznaczone.contains(id); });
    // One signal covers the tick column of every shown row; none is sent when nothing is shown.
    if (!m_widoczne.empty())
        emit dataChanged(index(0, Zaznacz), index(int(m_widoczne.size()) - 1, Zaznacz), {Qt::CheckStateRole});
}
