/*
 * Reads the transfer rows of kartoteka with one query and serves them to a Qt table view, with
 * sorting, a prefix filter, ticks and sums. The loaded rows live in m_wiersze; m_porzadek holds
 * their indexes in sort order, m_widoczne the subset of that order that passes the filter, and
 * m_zaznaczone the ticks by loaded row, with a running count and sum of ticked amounts.
 * ustaw_wiersze and odswiez_wiersze rebuild order, filter and sums in that order inside one model
 * reset. sortuj reorders in place and keeps persistent indexes, filtruj changes the shown subset
 * and drops ticks of rows it hides. Text sorting uses Polish alphabet weights, four characters at
 * a time, with a comparison sort for small runs and a radix sort for large ones.
 */
#include "przelewmodel.h"

#include "domain/nrb.h"
#include "store/dataset.h"
#include "ui/znacznikrachunku.h"
#include "ui/znaczniki.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace {

// The position of each column here is the index read by q->value() in wczytaj_przelewy (0 nr_id up
// to 18 wl_opis); adding or moving a column means renumbering those reads.
const QString kKolumny = QStringLiteral(
    "nr_id, rodzaj_przelewu, bufor, znacznik, data, dost_nazwa, kwota_money, tytulem, my_nazwa, uwagi_tekst, "
    "zus_nrdecyzji, us_identyfikacjazobowiazania, cykliczne, mpp, p_w, dost_konto, my_konto, wl_stan, wl_opis");

// Blank accounts are left alone, as when saving.
bool zly_rachunek(const QString& v)
{
    // True only for an account that is not blank and fails the check.
    const SprawdzenieRachunku s = sprawdz_rachunek(v);
    return !s.poprawny() && s.stan != SprawdzenieRachunku::Stan::Pusty;
}

// Reads exactly n ASCII digits as a number, or -1 on any other character: "0315" gives 315, "03-1"
// gives -1.
int cyfry(const QChar* t, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int c = t[i].unicode() - '0';
        if (c < 0 || c > 9)
            return -1;
        v = v * 10 + c;
    }
    return v;
}

// Dates are stored as 'yyyy-MM-dd' (with a time after them in old rows); the server's
// driver hands a date column over as a date already.
qint64 dzien(const QVariant& v)
{
    // A null column has no date; a string shorter than ten characters has none either.
    if (v.isNull())
        return WierszPrzelewu::BrakDaty;
    if (v.typeId() == QMetaType::QDate) {
        const QDate date = v.toDate();
        return date.isValid() ? date.toJulianDay() : WierszPrzelewu::BrakDaty;
    }
    const QString s = v.toString();
    if (s.size() < 10)
        return WierszPrzelewu::BrakDaty;
    // Fixed positions, separators not checked: "2021-03-15 10:00" gives 2021, 3, 15 and the time
    // is ignored; a month or day that is not two digits makes the date invalid, hence BrakDaty.
    const int y = cyfry(s.constData(), 4), m = cyfry(s.constData() + 5, 2), d = cyfry(s.constData() + 8, 2);
    const QDate date(y, m, d);
    return date.isValid() ? date.toJulianDay() : WierszPrzelewu::BrakDaty;
}

// Sort weights of the Polish alphabet, letter case ignored: a ą b c ć d e ę ... l ł ... z ź ż;
// other accented Latin letters go with their base letter; blanks and punctuation before
// digits, digits before letters, as the database's own collation orders them.
class WagiPL {
public:
    // Weights of code points below 0x250 are worked out once; higher ones are computed on each
    // call by dalsze.
    WagiPL()
    {
        for (char16_t c = 0; c < m_tab.size(); ++c)
            m_tab[c] = policz(c);
    }
    // Lower weight sorts first, and equal weight means equal letters, so 'A' and 'a' compare
    // equal.
    char16_t operator()(char16_t c) const { return c < m_tab.size() ? m_tab[c] : dalsze(c); }

private:
    static constexpr char16_t Litery = 0x1000;
    // Four slots per base letter leave room for the Polish variants: 'a' is 0x1000, 'ą' 0x1001,
    // 'b' 0x1004, 'z' 0x1064, 'ż' 0x1066.
    static char16_t litera(char16_t base, int po = 0) { return char16_t(Litery + (base - u'a') * 4 + po); }
    static char16_t dalsze(char16_t c)
    {
        const QChar q(c);
        if (q.isLetter() || q.isSurrogate())
            return char16_t(0x2000 + c / 2);
        return q.isDigit() ? char16_t(0x0800 + qMax(0, q.digitValue())) : char16_t(0x0700);
    }
    static char16_t policz(char16_t c)
    {
        switch (c) {
        case u'ą': case u'Ą': return litera(u'a', 1);
        case u'ć': case u'Ć': return litera(u'c', 1);
        case u'ę': case u'Ę': return litera(u'e', 1);
        case u'ł': case u'Ł': return litera(u'l', 1);
        case u'ń': case u'Ń': return litera(u'n', 1);
        case u'ó': case u'Ó': return litera(u'o', 1);
        case u'ś': case u'Ś': return litera(u's', 1);
        case u'ź': case u'Ź': return litera(u'z', 1);
        case u'ż': case u'Ż': return litera(u'z', 2);
        default: break;
        }
        const QChar q(c);
        if (q.isDigit())
            return char16_t(0x0800 + q.digitValue());
        // Non-letters keep their code point order under the digits, all above 0, which kawalek
        // uses as padding.
        if (!q.isLetter())
            return char16_t(0x0100 + c);
        QChar base = q;
        const QString dec = q.decomposition();
        // A precomposed letter sorts with the first character of its decomposition, so 'é' weighs
        // as 'e'.
        if (!dec.isEmpty())
            base = dec.at(0);
        const char16_t b = base.toLower().unicode();
        if (b >= u'a' && b <= u'z')
            return litera(b);
        // Letters with no base in a to z go after 'z' slots, in code point order.
        return char16_t(Litery + 26 * 4 + c);
    }

    std::array<char16_t, 0x250> m_tab{};
};

const WagiPL& wagi()
{
    // Built once on first use; the language makes this initialisation happen once even across
    // threads.
    static const WagiPL w;
    return w;
}

// Sorting by a key of the row, row index as the last key: equal keys keep the query's order.
struct Para {
    quint64 klucz;
    int i;
};

// Sorts by klucz only; the order of equal keys is the input order, which callers keep as row
// order.
void sortujPary(std::vector<Para>::iterator b, std::vector<Para>::iterator e, bool malejaco)
{
    const size_t n = size_t(e - b);
    if (n < 4096) {
        if (malejaco)
            std::sort(b, e, [](const Para& x, const Para& y) { return x.klucz > y.klucz || (x.klucz == y.klucz && x.i < y.i); });
        else
            std::sort(b, e, [](const Para& x, const Para& y) { return x.klucz < y.klucz || (x.klucz == y.klucz && x.i < y.i); });
        return;
    }
    // Many rows: a stable radix sort on 16-bit digits. The pairs come in row order, which the
    // stable passes keep for equal keys; digits equal in every key are skipped.
    quint64 wszystkie = ~quint64(0), ktorykolwiek = 0;
    for (auto it = b; it != e; ++it) {
        if (malejaco)
            it->klucz = ~it->klucz;
        wszystkie &= it->klucz;
        ktorykolwiek |= it->klucz;
    }
    std::vector<Para> drugi(n);
    std::vector<quint32> licznik(1u << 16);
    Para* z = &*b;
    Para* do_ = drugi.data();
    for (int przesuniecie = 0; przesuniecie < 64; przesuniecie += 16) {
        // A 16-bit digit where the AND and OR of all keys agree is the same in every key and would
        // not change the order, so that pass is skipped.
        if (((wszystkie ^ ktorykolwiek) >> przesuniecie & 0xFFFF) == 0)
            continue;
        std::fill(licznik.begin(), licznik.end(), 0u);
        for (size_t i = 0; i < n; ++i)
            ++licznik[(z[i].klucz >> przesuniecie) & 0xFFFF];
        quint32 suma = 0;
        for (quint32& c : licznik)
            suma += std::exchange(c, suma);
        for (size_t i = 0; i < n; ++i)
            do_[licznik[(z[i].klucz >> przesuniecie) & 0xFFFF]++] = z[i];
        // The buffers alternate between passes; after an odd number of passes the result is in
        // drugi, which the copy below moves back.
        std::swap(z, do_);
    }
    if (z != &*b)
        std::copy(z, z + n, b);
    if (malejaco)
        for (auto it = b; it != e; ++it)
            it->klucz = ~it->klucz;
}

// Four sort weights of a text from position `od`, padded with 0 (below every weight), so
// that comparing the numbers compares the texts there.
quint64 kawalek(const QString& t, qsizetype od)
{
    const WagiPL& w = wagi();
    // The first character lands in the top 16 bits: "ab" gives 0x1000 then 0x1004 then two zeros,
    // which sorts before "abc" because 0 is below every weight.
    quint64 k = 0;
    for (qsizetype j = od; j < od + 4; ++j)
        k = (k << 16) | (j < t.size() ? w(t.at(j).unicode()) : 0u);
    return k;
}

// Texts sorted four characters at a time: each run of rows equal so far is sorted on the next
// four, so long shared beginnings ("Zapłata za fakturę nr ...") cost little.
void sortujTeksty(std::vector<Para>::iterator b, std::vector<Para>::iterator e, const std::vector<WierszPrzelewu>& w,
                  QString WierszPrzelewu::*pole, qsizetype od, bool malejaco)
{
    // rozne tells whether the run differs in these four characters; with all keys equal the run is
    // left as it came.
    bool rozne = false;
    for (auto it = b; it != e; ++it) {
        it->klucz = kawalek(w[size_t(it->i)].*pole, od);
        rozne = rozne || it->klucz != b->klucz;
    }
    // A run already stands in the query's order; when it is equal here too it stays so.
    if (rozne)
        sortujPary(b, e, malejaco);
    for (auto r = b; r != e;) {
        auto s = r + 1;
        while (s != e && s->klucz == r->klucz)
            ++s;
        // Texts that ended inside these four characters are equal: nothing more to sort.
        if (s - r > 1 && (r->klucz & 0xFFFF) != 0)
            sortujTeksty(r, s, w, pole, od + 4, malejaco);
        r = s;
    }
}

// Member pointer of the text column to sort by, or nullptr for a column that has none.
QString WierszPrzelewu::*polePoKolumnie(int kolumna)
{
    switch (kolumna) {
    case PrzelewListaModel::Kontrahent: return &WierszPrzelewu::dost_nazwa;
    case PrzelewListaModel::Tytulem: return &WierszPrzelewu::tytulem;
    case PrzelewListaModel::FirmaWlasna: return &WierszPrzelewu::my_nazwa;
    case PrzelewListaModel::Uwagi: return &WierszPrzelewu::uwagi_tekst;
    case PrzelewListaModel::NrDecyzji: return &WierszPrzelewu::zus_nrdecyzji;
    case PrzelewListaModel::IdentZobowiazania: return &WierszPrzelewu::us_identyfikacjazobowiazania;
    default: return nullptr;
    }
}

} // namespace

// The condition is pasted as it is between the table and ORDER BY, so it carries its own WHERE or
// is empty; ordering by data then nr_id gives the base order that sorts and ties keep.
QString sql_listy_przelewow(const QString& warunek)
{
    return QStringLiteral("SELECT ") + kKolumny + QStringLiteral(" FROM kartoteka ") + warunek
        + QStringLiteral(" ORDER BY data, nr_id");
}

std::optional<std::vector<WierszPrzelewu>> wczytaj_przelewy(TGlAdoDs_mod& ds, const QString& warunek,
                                                            const QVariantList& binds)
{
    std::vector<WierszPrzelewu> wiersze;
    const QString sql = sql_listy_przelewow(warunek);
    auto q = ds.get_DataSet(sql, binds);
    // A query that did not run gives nullopt rather than an empty list, so callers can tell a
    // failed read from no transfers.
    if (!q || !q->isActive())
        return std::nullopt;
    // Contractors, own companies and remarks repeat from row to row: one copy of each.
    QSet<QString> wspolne;
    auto jeden = [&wspolne](QString t) {
        if (t.isEmpty())
            return QString();
        // QSet::insert returns the stored copy when an equal text is there already, so repeated
        // names share one string.
        return *wspolne.insert(std::move(t));
    };
    // So do accounts: each is checked once per reading.
    QHash<QString, bool> zle;
    // A null account counts as fine; each distinct text is checked once and the answer reused for
    // later rows.
    auto zly = [&zle](const QVariant& v) {
        if (v.isNull())
            return false;
        QString t = v.toString();
        const auto it = zle.constFind(t);
        if (it != zle.cend())
            return *it;
        const bool z = zly_rachunek(t);
        zle.insert(std::move(t), z);
        return z;
    };
    while (q->next()) {
        WierszPrzelewu w;
        w.nr_id = q->value(0).toInt();
        w.rodzaj_przelewu = qint8(q->value(1).toInt());
        w.bufor = qint8(q->value(2).toInt());
        w.znacznik = qint8(q->value(3).toInt());
        w.data = dzien(q->value(4));
        w.dost_nazwa = jeden(q->value(5).toString());
        // Read as the raw integer of Money; sums add these integers and display goes through
        // Money::fromRaw.
        w.kwota = q->value(6).toLongLong();
        w.tytulem = q->value(7).toString();
        w.my_nazwa = jeden(q->value(8).toString());
        w.uwagi_tekst = jeden(q->value(9).toString());
        w.zus_nrdecyzji = q->value(10).toString();
        w.us_identyfikacjazobowiazania = q->value(11).toString();
        w.cykliczne = qint8(q->value(12).toInt());
        w.mpp = qint8(q->value(13).toInt());
        // A cash deposit's issuer field holds the amount in words.
        const bool wplata = q->value(14).toInt() == 1;
        w.zle_rachunki = qint8((zly(q->value(15)) ? WierszPrzelewu::ZlyRachunekOdbiorcy : 0)
                               | (!wplata && zly(q->value(16)) ? WierszPrzelewu::ZlyRachunekWystawcy : 0));
        w.wl_stan = qint8(q->value(17).toInt());
        // The white list description is kept only when there is a state to describe, which is the
        // only case data() shows it.
        if (w.wl_stan != 0)
            w.wl_opis = q->value(18).toString();
        wiersze.push_back(std::move(w));
    }
    // A read that stopped part way returns nothing, so a shortened list never stands for the whole
    // one.
    if (!ds.readComplete(*q, sql))
        return std::nullopt;
    return wiersze;
}

QString kwota_bez_grup(Money m)
{
    // Two decimals with the locale's decimal point and no group separators.
    return m.toString(2, QLocale().decimalPoint().at(0));
}

QString kwota_z_grupami(Money m)
{
    const QLocale loc;
    QString s = m.toString(2, loc.decimalPoint().at(0));
    const QString grupa = loc.groupSeparator();
    const int znak = s.startsWith(u'-') ? 1 : 0;
    // Separators go every three digits leftwards from before the three characters of decimal point
    // and cents: "1234567,89" becomes "1 234 567,89"; i must stay past a leading minus, so
    // "-123,45" gets none.
    for (qsizetype i = s.size() - 6; i > znak; i -= 3)
        s.insert(i, grupa);
    return s;
}

// ---- PrzelewListaModel ----

PrzelewListaModel::PrzelewListaModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void PrzelewListaModel::ustaw_wiersze(std::vector<WierszPrzelewu> wiersze)
{
    beginResetModel();
    m_wiersze = std::move(wiersze);
    // A new reading drops every tick.
    m_zaznaczone.assign(m_wiersze.size(), 0);
    m_liczbaZaznaczonych = 0;
    m_sumaZaznaczonych = 0;
    ulozPorzadek();
    zastosujFiltr();
    przeliczSumy();
    endResetModel();
    emit zaznaczenie_zmienione();
}

void PrzelewListaModel::odswiez_wiersze(std::vector<WierszPrzelewu> wiersze)
{
    // Ticks are carried over by nr_id, sorted for binary search; ticked rows that are gone lose
    // them.
    std::vector<int> byly;
    for (size_t i = 0; i < m_wiersze.size(); ++i)
        if (m_zaznaczone[i])
            byly.push_back(m_wiersze[i].nr_id);
    std::sort(byly.begin(), byly.end());
    beginResetModel();
    m_wiersze = std::move(wiersze);
    m_zaznaczone.assign(m_wiersze.size(), 0);
    for (size_t i = 0; i < m_wiersze.size(); ++i)
        m_zaznaczone[i] = std::binary_search(byly.begin(), byly.end(), m_wiersze[i].nr_id) ? 1 : 0;
    // The current sort column and filter stay in force on the refreshed rows.
    ulozPorzadek();
    zastosujFiltr();
    przeliczSumy();
    endResetModel();
    emit zaznaczenie_zmienione();
}

int PrzelewListaModel::rowCount(const QModelIndex& parent) const
{
    // Counts shown rows only, after the filter.
    return parent.isValid() ? 0 : int(m_widoczne.size());
}

int PrzelewListaModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QVariant PrzelewListaModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const WierszPrzelewu& w = wiersz(index.row());
    const int k = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (k) {
        // Numbered by shown position, so Lp renumbers after every sort or filter.
        case Lp: return index.row() + 1;
        case Data: return w.data == WierszPrzelewu::BrakDaty ? QString() : w.dataJakoQDate().toString(QStringLiteral("yyyy-MM-dd"));
        case Kontrahent: return w.dost_nazwa;
        case Kwota: return kwota_z_grupami(Money::fromRaw(w.kwota));
        case Tytulem: return w.mpp ? QStringLiteral("MPP: ") + w.tytulem : w.tytulem;
        case FirmaWlasna: return w.my_nazwa;
        case Uwagi: return w.uwagi_tekst;
        case NrDecyzji: return w.zus_nrdecyzji;
        case IdentZobowiazania: return w.us_identyfikacjazobowiazania;
        default: return {};
        }
    case Qt::DecorationRole:
        switch (k) {
        case Rodzaj: return ikona_rodzaju(w.rodzaj_przelewu);
        case Zatwierdzenie: return ikona_zatwierdzenia(w.bufor);
        case Znacznik: return ikona_znacznika(w.znacznik);
        case Kontrahent: return w.zle_rachunki ? ikona_znacznika_rachunku(false) : QVariant();
        // The white list's answer: a tick on the list, the red sign off it, nothing without data.
        case Kwota: return w.wl_stan == 1 || w.wl_stan == 2 ? ikona_znacznika_rachunku(w.wl_stan == 1) : QVariant();
        default: return {};
        }
    case Qt::CheckStateRole:
        if (k == Zaznaczenie)
            return zaznaczony(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole:
        if (k == Kontrahent) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (k == Kwota || k == Uwagi) {
            QFont f;
            f.setItalic(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        // A ticked row is coloured in every column, over the amount column's own background.
        if (zaznaczony(index.row()))
            return QBrush(QColor(0xCF, 0xE2, 0xF7));
        if (k == Kwota)
            return QBrush(QColor(0xFF, 0xF6, 0xD5));
        return {};
    case Qt::TextAlignmentRole:
        if (k == Kwota || k == Lp)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ToolTipRole:
        if (k == Rodzaj)
            return QStringLiteral("Rodzaj przelewu");
        if (k == Kontrahent && w.zle_rachunki) {
            QStringList t;
            if (w.zle_rachunki & WierszPrzelewu::ZlyRachunekOdbiorcy)
                t << QStringLiteral("Błędny numer rachunku odbiorcy");
            if (w.zle_rachunki & WierszPrzelewu::ZlyRachunekWystawcy)
                t << QStringLiteral("Błędny numer rachunku wystawiającego");
            return t.join(u'\n');
        }
        if (k == Tytulem && w.mpp)
            return QStringLiteral("Podzielona płatność (MPP)");
        if (k == Kwota && w.wl_stan != 0)
            return QStringLiteral("Biała lista VAT: ") + w.wl_opis;
        return {};
    default: return {};
    }
}

QVariant PrzelewListaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case Lp: return QStringLiteral("Lp.");
        case Zatwierdzenie: return QStringLiteral("Zatw.");
        case Znacznik: return QStringLiteral("Z");
        case Data: return QStringLiteral("Data");
        case Kontrahent: return QStringLiteral("Kontrahent");
        case Kwota: return QStringLiteral("Kwota");
        case Tytulem: return QStringLiteral("Tytułem");
        case FirmaWlasna: return QStringLiteral("Firma własna");
        case Uwagi: return QStringLiteral("Uwagi");
        case NrDecyzji: return QStringLiteral("Nr dec/um/Tyt.(ZUS)");
        case IdentZobowiazania: return QStringLiteral("Ident. Zobow.(US)");
        default: return QString();
        }
    }
    if (role == Qt::ToolTipRole && section == Rodzaj)
        return QStringLiteral("Rodzaj przelewu");
    // The title of the column sorted on is bold; sortuj signals the change of both old and new
    // column.
    if (role == Qt::FontRole && section == m_kolumnaSortu) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

int PrzelewListaModel::wiersz_dla_nr_id(int nr_id) const
{
    // Linear search of the shown rows; -1 when the transfer is filtered out or not loaded.
    for (size_t i = 0; i < m_widoczne.size(); ++i)
        if (m_wiersze[size_t(m_widoczne[i])].nr_id == nr_id)
            return int(i);
    return -1;
}

void PrzelewListaModel::sortuj(int kolumna, Qt::SortOrder porzadek)
{
    // Columns before Rodzaj are not sortable and are ignored.
    if (kolumna < Rodzaj || kolumna >= LiczbaKolumn)
        return;
    const int bylaKolumna = m_kolumnaSortu;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes (the view's current row) follow their rows.
    const QModelIndexList stare = persistentIndexList();
    std::vector<int> zrodla;
    for (const QModelIndex& i : stare)
        zrodla.push_back(i.row() >= 0 && i.row() < rowCount() ? m_widoczne[size_t(i.row())] : -1);
    m_kolumnaSortu = kolumna;
    m_porzadekSortu = porzadek;
    // Kept on, so later readings come back sorted the same way.
    m_posortowane = true;
    ulozPorzadek();
    zastosujFiltr();
    if (!stare.isEmpty()) {
        std::vector<int> pozycja(m_wiersze.size(), -1);
        for (size_t i = 0; i < m_widoczne.size(); ++i)
            pozycja[size_t(m_widoczne[i])] = int(i);
        QModelIndexList nowe;
        for (qsizetype k = 0; k < stare.size(); ++k) {
            const int z = zrodla[size_t(k)];
            // An index whose row is now hidden becomes invalid.
            nowe << (z >= 0 && pozycja[size_t(z)] >= 0 ? index(pozycja[size_t(z)], stare[k].column()) : QModelIndex());
        }
        changePersistentIndexList(stare, nowe);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (bylaKolumna != kolumna)
        emit headerDataChanged(Qt::Horizontal, qMin(bylaKolumna, kolumna), qMax(bylaKolumna, kolumna));
}

void PrzelewListaModel::ulozPorzadek()
{
    const int n = int(m_wiersze.size());
    m_porzadek.resize(size_t(n));
    std::iota(m_porzadek.begin(), m_porzadek.end(), 0);
    if (!m_posortowane || n == 0)
        return;
    const bool malejaco = m_porzadekSortu == Qt::DescendingOrder;
    const auto& w = m_wiersze;
    std::vector<Para> pary(static_cast<size_t>(n));
    auto liczbowo = [&](auto klucz) {
        for (int i = 0; i < n; ++i)
            // Signed keys shifted to unsigned order.
            pary[size_t(i)] = {quint64(qint64(klucz(w[size_t(i)]))) ^ (quint64(1) << 63), i};
        sortujPary(pary.begin(), pary.end(), malejaco);
    };
    switch (m_kolumnaSortu) {
    case Rodzaj: liczbowo([](const WierszPrzelewu& r) { return r.rodzaj_przelewu; }); break;
    case Zatwierdzenie: liczbowo([](const WierszPrzelewu& r) { return r.bufor; }); break;
    case Znacznik: liczbowo([](const WierszPrzelewu& r) { return r.znacznik; }); break;
    case Data: liczbowo([](const WierszPrzelewu& r) { return r.data; }); break;
    case Kwota: liczbowo([](const WierszPrzelewu& r) { return r.kwota; }); break;
    default:
        if (QString WierszPrzelewu::*pole = polePoKolumnie(m_kolumnaSortu)) {
            // The pairs are value-initialised, so row indexes must be set before the text sort
            // reads them.
            for (int i = 0; i < n; ++i)
                pary[size_t(i)].i = i;
            sortujTeksty(pary.begin(), pary.end(), w, pole, 0, malejaco);
        }
        break;
    }
    for (int i = 0; i < n; ++i)
        m_porzadek[size_t(i)] = pary[size_t(i)].i;
}

void PrzelewListaModel::filtruj(PoleFiltru pole, const QString& tekst)
{
    const QString t = tekst.trimmed();
    // Whitespace around the filter is ignored; the same field and text change nothing and emit
    // nothing.
    if (pole == m_poleFiltru && t == m_filtr)
        return;
    beginResetModel();
    m_poleFiltru = pole;
    m_filtr = t;
    zastosujFiltr();
    endResetModel();
    // Hidden rows lose their ticks: what is acted on is what is seen.
    if (m_liczbaZaznaczonych > 0) {
        std::vector<quint8> widoczny(m_wiersze.size(), 0);
        for (int i : m_widoczne)
            widoczny[size_t(i)] = 1;
        // ustawZaznaczenie keeps the ticked count and sum right while hidden rows are unticked.
        for (size_t i = 0; i < m_wiersze.size(); ++i)
            if (m_zaznaczone[i] && !widoczny[i])
                ustawZaznaczenie(int(i), false);
    }
    emit zaznaczenie_zmienione();
}

void PrzelewListaModel::zastosujFiltr()
{
    if (m_filtr.isEmpty()) {
        m_widoczne = m_porzadek;
        return;
    }
    // Prefix match, letter case ignored, on title, own company or, by default, the contractor.
    QString WierszPrzelewu::*pole = m_poleFiltru == WgTytulu ? &WierszPrzelewu::tytulem
        : m_poleFiltru == WgFirmyWlasnej                     ? &WierszPrzelewu::my_nazwa
                                                             : &WierszPrzelewu::dost_nazwa;
    m_widoczne.clear();
    // Walks the sorted order, so the shown rows stay sorted.
    for (int i : m_porzadek)
        if ((m_wiersze[size_t(i)].*pole).startsWith(m_filtr, Qt::CaseInsensitive))
            m_widoczne.push_back(i);
}

void PrzelewListaModel::przeliczSumy()
{
    m_sumaWszystkich = 0;
    m_sumaZaznaczonych = 0;
    m_liczbaZaznaczonych = 0;
    for (size_t i = 0; i < m_wiersze.size(); ++i) {
        // The total covers every loaded row, shown or not; the ticked sum covers ticked rows
        // wherever they are.
        m_sumaWszystkich += m_wiersze[i].kwota;
        if (m_zaznaczone[i]) {
            ++m_liczbaZaznaczonych;
            m_sumaZaznaczonych += m_wiersze[i].kwota;
        }
    }
}

void PrzelewListaModel::ustawZaznaczenie(int zrodlowy, bool z)
{
    quint8& t = m_zaznaczone[size_t(zrodlowy)];
    // Nothing changes when the row already has that state, so count and sum never count a row
    // twice.
    if (bool(t) == z)
        return;
    t = z ? 1 : 0;
    const qint64 kwota = m_wiersze[size_t(zrodlowy)].kwota;
    m_liczbaZaznaczonych += z ? 1 : -1;
    m_sumaZaznaczonych += z ? kwota : -kwota;
}

void PrzelewListaModel::zaznaczenieKolumnyZmienione(int od, int doWiersza)
{
    // With no shown rows the range is 0 to -1 and no signal is sent.
    if (od > doWiersza)
        return;
    // Ticked rows are coloured across: every column repaints.
    emit dataChanged(index(od, 0), index(doWiersza, LiczbaKolumn - 1), {Qt::CheckStateRole, Qt::BackgroundRole});
    emit zaznaczenie_zmienione();
}

void PrzelewListaModel::przelacz(int widoczny)
{
    // Takes a shown row; out of range is ignored.
    if (widoczny < 0 || widoczny >= rowCount())
        return;
    ustawZaznaczenie(m_widoczne[size_t(widoczny)], !zaznaczony(widoczny));
    zaznaczenieKolumnyZmienione(widoczny, widoczny);
}

void PrzelewListaModel::zaznacz_zakres(int a, int b)
{
    if (rowCount() == 0)
        return;
    // Order of the ends does not matter and both are clamped: (7, 3) with five shown rows ticks
    // rows 3 and 4.
    const int od = qBound(0, qMin(a, b), rowCount() - 1), doW = qBound(0, qMax(a, b), rowCount() - 1);
    for (int i = od; i <= doW; ++i)
        ustawZaznaczenie(m_widoczne[size_t(i)], true);
    zaznaczenieKolumnyZmienione(od, doW);
}

void PrzelewListaModel::zaznacz_wszystkie()
{
    for (int i : m_widoczne)
        ustawZaznaczenie(i, true);
    zaznaczenieKolumnyZmienione(0, rowCount() - 1);
}

void PrzelewListaModel::odznacz_wszystkie()
{
    if (m_liczbaZaznaczonych == 0)
        return;
    // Clears ticks of hidden rows as well as shown ones.
    std::fill(m_zaznaczone.begin(), m_zaznaczone.end(), 0);
    m_liczbaZaznaczonych = 0;
    m_sumaZaznaczonych = 0;
    zaznaczenieKolumnyZmienione(0, rowCount() - 1);
}

std::vector<int> PrzelewListaModel::zaznaczone_widoczne() const
{
    std::vector<int> wynik;
    if (m_liczbaZaznaczonych == 0)
        return wynik;
    // Returns shown positions in grid order, not loaded row indexes.
    for (size_t i = 0; i < m_widoczne.size(); ++i)
        if (m_zaznaczone[size_t(m_widoczne[i])])
            wynik.push_back(int(i));
    return wynik;
}
