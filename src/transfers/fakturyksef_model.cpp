/*
 * A table model over received invoices. ustaw replaces the rows, keeps ticks only on invoices
 * still present and applies the last sort again. Ticks are held as a set of invoice keys (klucz),
 * not row numbers, so sorting or reloading never moves a tick to another invoice. Each tick change
 * goes through ustaw_zaznaczenie and then zmienione, which repaints the checkbox column and emits
 * zaznaczenie_zmienione so the window can recompute the per-currency sums. data colours overdue
 * invoices red and greys invoices that are paid or not to be paid.
 */
#include "fakturyksef_model.h"

#include "przelewmodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

// A blank currency counts as złoty, so such invoices are shown and summed together with PLN ones:
// " eur " gives "EUR", and "" gives "PLN".
QString waluta_faktury(const TFakturaKsef& f)
{
    const QString w = f.waluta.trimmed().toUpper();
    return w.isEmpty() ? QStringLiteral("PLN") : w;
}

// An invalid date gives empty text, so a missing date shows as a blank cell rather than a
// placeholder.
QString data_tekst(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Shows the first account to pay. It adds a prefix when factor accounts exist and a count of the
// other accounts, so three accounts show as "first  (+2)". With no account the result is empty.
QString rachunek_tekst(const TFakturaKsef& f)
{
    const QList<TRachunekKsef>& r = f.rachunkiDoZaplaty();
    if (r.isEmpty())
        return {};
    QString t = r.first().numer;
    if (!f.rachunki_faktora.isEmpty())
        t = QStringLiteral("faktor: ") + t;
    if (r.size() > 1)
        t += QStringLiteral("  (+%1)").arg(r.size() - 1);
    return t;
}

// An invoice is overdue only while it is still to be paid, has a valid date and that date is
// strictly before today. An invoice due today is not yet overdue.
bool przeterminowana(const TFakturaKsef& f, const QDate& dzis)
{
    return f.stan == TFakturaKsef::DoZaplaty && f.termin.isValid() && f.termin < dzis;
}

} // namespace

// PLN comes first. The other currencies follow in the map's key order, which is alphabetical, so
// {USD, EUR, PLN} prints as PLN + EUR + USD. A map without PLN simply starts with its first other
// currency.
QString sumy_walut(const QMap<QString, Money>& sumy)
{
    if (sumy.isEmpty())
        return kwota_z_grupami(Money());
    QStringList czesci;
    // Złoty first, the others by symbol.
    if (sumy.contains(QStringLiteral("PLN")))
        czesci << kwota_z_grupami(sumy.value(QStringLiteral("PLN"))) + QStringLiteral(" PLN");
    for (auto it = sumy.cbegin(); it != sumy.cend(); ++it)
        if (it.key() != QLatin1String("PLN"))
            czesci << kwota_z_grupami(it.value()) + u' ' + it.key();
    return czesci.join(QStringLiteral(" + "));
}

// A state with no name here shows as its number, so a new state still appears in the grid.
QString nazwa_stanu_faktury(int stan)
{
    switch (stan) {
    case TFakturaKsef::DoZaplaty: return QStringLiteral("do zapłaty");
    case TFakturaKsef::PrzelewPrzygotowany: return QStringLiteral("przelew przygotowany");
    case TFakturaKsef::Zaplacona: return QStringLiteral("zapłacona");
    case TFakturaKsef::NieDoZaplaty: return QStringLiteral("nie do zapłaty");
    default: return QString::number(stan);
    }
}

FakturyKsefModel::FakturyKsefModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// The intersect step drops the tick of every key that is no longer in the new list. The sort is
// applied after endResetModel because sortuj emits its own layout signals. zaznaczenie_zmienione
// is always emitted so the sums follow the new rows even when no tick changed.
void FakturyKsefModel::ustaw(QList<TFakturaKsef> faktury)
{
    beginResetModel();
    m_faktury = std::move(faktury);
    QSet<QString> sa;
    for (const TFakturaKsef& f : std::as_const(m_faktury))
        sa.insert(f.klucz);
    // Nothing hidden stays ticked: it would be paid without being seen.
    m_zaznaczone.intersect(sa);
    endResetModel();
    if (m_kolumnaSortu >= 0)
        sortuj(m_kolumnaSortu, m_porzadek);
    emit zaznaczenie_zmienione();
}

int FakturyKsefModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_faktury.size());
}

int FakturyKsefModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QVariant FakturyKsefModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_faktury.size())
        return {};
    const TFakturaKsef& f = m_faktury.at(index.row());
    const int k = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (k) {
        // Lp is the row's position plus one, so the numbers always run 1, 2, 3 down the grid after
        // any sort; they do not stay with an invoice.
        case Lp: return index.row() + 1;
        case Stan: return nazwa_stanu_faktury(f.stan);
        case Termin: return data_tekst(f.termin);
        case Sprzedawca: return f.sprzedawca_nazwa;
        case NipSprzedawcy: return f.sprzedawca_nip;
        case Numer: return f.numer;
        case DataWystawienia: return data_tekst(f.data_wystawienia);
        case Brutto: return kwota_z_grupami(f.brutto);
        case Pozostalo: return kwota_z_grupami(f.pozostalo);
        case Waluta: return waluta_faktury(f);
        case Mpp: return f.mpp ? QStringLiteral("MPP") : QString();
        case Rachunek: return rachunek_tekst(f);
        // A company id with no known name shows as the id itself, for example "17".
        case Firma: return m_firmy.value(f.my_id, QString::number(f.my_id));
        case NumerKsef: return f.numer_ksef;
        default: return {};
        }
    case Qt::CheckStateRole:
        if (k == Zaznaczenie)
            return zaznaczony(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (k == Brutto || k == Pozostalo || k == Lp)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (k == Zaznaczenie || k == Mpp || k == Waluta)
            return int(Qt::AlignCenter);
        return {};
    case Qt::ForegroundRole:
        // Overdue invoices turn red only in the payment date and remaining amount cells. Paid
        // invoices and invoices not to be paid are grey in every column.
        if ((k == Termin || k == Pozostalo) && przeterminowana(f, m_dzis))
            return QBrush(QColor(0xb0, 0, 0));
        if (f.stan == TFakturaKsef::Zaplacona || f.stan == TFakturaKsef::NieDoZaplaty)
            return QBrush(QColor(0x70, 0x70, 0x70));
        return {};
    case Qt::FontRole:
        if (k == Sprzedawca || (k == Termin && przeterminowana(f, m_dzis))) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        // With more than one account, the tooltip lists all of them, one per line, because the
        // cell shows only the first.
        if (k == Rachunek && f.rachunkiDoZaplaty().size() > 1) {
            QStringList r;
            for (const TRachunekKsef& a : f.rachunkiDoZaplaty())
                r << a.numer;
            return r.join(u'\n');
        }
        if (k == Sprzedawca)
            return f.sprzedawca_adres;
        return {};
    default:
        return {};
    }
}

QVariant FakturyKsefModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Lp: return QStringLiteral("Lp.");
    case Zaznaczenie: return QString();
    case Stan: return QStringLiteral("Stan");
    case Termin: return QStringLiteral("Termin");
    case Sprzedawca: return QStringLiteral("Sprzedawca");
    case NipSprzedawcy: return QStringLiteral("NIP");
    case Numer: return QStringLiteral("Numer faktury");
    case DataWystawienia: return QStringLiteral("Wystawiona");
    case Brutto: return QStringLiteral("Brutto");
    case Pozostalo: return QStringLiteral("Do zapłaty");
    case Waluta: return QStringLiteral("Waluta");
    case Mpp: return QStringLiteral("MPP");
    case Rachunek: return QStringLiteral("Rachunek");
    case Firma: return QStringLiteral("Firma własna");
    case NumerKsef: return QStringLiteral("Numer KSeF");
    default: return {};
    }
}

int FakturyKsefModel::wiersz_dla_klucza(const QString& klucz) const
{
    for (int i = 0; i < m_faktury.size(); ++i)
        if (m_faktury.at(i).klucz == klucz)
            return i;
    return -1;
}

// The comparator returns -1, 0 or 1. std::stable_sort keeps the previous order for equal keys, so
// sorting by seller leaves each seller's invoices in the store's order. The sort column and order
// are saved first so that ustaw can apply them again.
void FakturyKsefModel::sortuj(int kolumna, Qt::SortOrder porzadek)
{
    m_kolumnaSortu = kolumna;
    m_porzadek = porzadek;
    auto klucz = [this, kolumna](const TFakturaKsef& a, const TFakturaKsef& b) -> int {
        auto porownaj = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
        // Missing dates go last whichever the direction, as in the store's order.
        auto daty = [&](const QDate& x, const QDate& y) {
            if (x.isValid() != y.isValid())
                return x.isValid() ? -1 : 1;
            return porownaj(x, y);
        };
        switch (kolumna) {
        // The arguments are swapped here, so in ascending order ticked rows come first. If a is
        // ticked and b is not, porownaj(false, true) gives -1.
        case Zaznaczenie: return porownaj(m_zaznaczone.contains(b.klucz), m_zaznaczone.contains(a.klucz));
        case Stan: return porownaj(a.stan, b.stan);
        case Termin: return daty(a.termin, b.termin);
        // localeAwareCompare may return any negative or positive value, not just -1 or 1. This is
        // fine because the comparator tests only the sign.
        case Sprzedawca: return QString::localeAwareCompare(a.sprzedawca_nazwa, b.sprzedawca_nazwa);
        case NipSprzedawcy: return porownaj(a.sprzedawca_nip, b.sprzedawca_nip);
        case Numer: return porownaj(a.numer, b.numer);
        case DataWystawienia: return daty(a.data_wystawienia, b.data_wystawienia);
        case Brutto: return porownaj(a.brutto, b.brutto);
        case Pozostalo: return porownaj(a.pozostalo, b.pozostalo);
        case Waluta: return porownaj(a.waluta, b.waluta);
        case Mpp: return porownaj(a.mpp, b.mpp);
        case Rachunek: return porownaj(rachunek_tekst(a), rachunek_tekst(b));
        case Firma: return QString::localeAwareCompare(m_firmy.value(a.my_id), m_firmy.value(b.my_id));
        case NumerKsef: return porownaj(a.numer_ksef, b.numer_ksef);
        default: return 0;
        }
    };
    // Only the order changes, not the number of rows, so layout signals are used instead of a
    // model reset and the view keeps its state.
    emit layoutAboutToBeChanged();
    std::stable_sort(m_faktury.begin(), m_faktury.end(), [&](const TFakturaKsef& a, const TFakturaKsef& b) {
        const int w = klucz(a, b);
        return porzadek == Qt::AscendingOrder ? w < 0 : w > 0;
    });
    emit layoutChanged();
}

// This changes only the key set and emits nothing; callers must follow it with zmienione. The row
// must exist because at() does no bounds check.
void FakturyKsefModel::ustaw_zaznaczenie(int wiersz, bool z)
{
    const QString& k = m_faktury.at(wiersz).klucz;
    if (z)
        m_zaznaczone.insert(k);
    else
        m_zaznaczone.remove(k);
}

// On an empty model the range (0, -1) skips dataChanged, but zaznaczenie_zmienione is still
// emitted.
void FakturyKsefModel::zmienione(int od, int doWiersza)
{
    if (od <= doWiersza)
        emit dataChanged(index(od, Zaznaczenie), index(doWiersza, Zaznaczenie), {Qt::CheckStateRole});
    emit zaznaczenie_zmienione();
}

// A row outside the model is ignored, so a click outside the grid does nothing.
void FakturyKsefModel::przelacz(int wiersz)
{
    if (wiersz < 0 || wiersz >= rowCount())
        return;
    ustaw_zaznaczenie(wiersz, !zaznaczony(wiersz));
    zmienione(wiersz, wiersz);
}

// The ends may come in either order and are clamped to the rows. With 5 rows, a=7 and b=2 tick
// rows 2 to 4.
void FakturyKsefModel::zaznacz_zakres(int a, int b)
{
    if (rowCount() == 0)
        return;
    const int od = qBound(0, qMin(a, b), rowCount() - 1), doW = qBound(0, qMax(a, b), rowCount() - 1);
    for (int i = od; i <= doW; ++i)
        ustaw_zaznaczenie(i, true);
    zmienione(od, doW);
}

void FakturyKsefModel::zaznacz_wszystkie()
{
    for (int i = 0; i < rowCount(); ++i)
        ustaw_zaznaczenie(i, true);
    // On an empty model this passes (0, -1), which only emits the signal.
    zmienione(0, rowCount() - 1);
}

void FakturyKsefModel::odznacz_wszystkie()
{
    m_zaznaczone.clear();
    zmienione(0, rowCount() - 1);
}

// The result follows m_faktury, so it comes out in the current sorted order and not in tick order.
QList<TFakturaKsef> FakturyKsefModel::zaznaczone() const
{
    QList<TFakturaKsef> wynik;
    for (const TFakturaKsef& f : m_faktury)
        if (m_zaznaczone.contains(f.klucz))
            wynik.append(f);
    return wynik;
}

// The sums use the remaining amount, not the gross amount, and group by the normalised currency.
QMap<QString, Money> FakturyKsefModel::suma_wszystkich() const
{
    QMap<QString, Money> s;
    for (const TFakturaKsef& f : m_faktury)
        s[waluta_faktury(f)] += f.pozostalo;
    return s;
}

QMap<QString, Money> FakturyKsefModel::suma_zaznaczonych() const
{
    QMap<QString, Money> s;
    for (const TFakturaKsef& f : m_faktury)
        if (m_zaznaczone.contains(f.klucz))
            s[waluta_faktury(f)] += f.pozostalo;
    return s;
}
