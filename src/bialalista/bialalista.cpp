/*
 * Maps the white-list store and answers look-ups against it, writes new store files in the same
 * layout, and turns a typed NIP and account into a check result. otworz accepts a file only when
 * its header is valid and its counts account for every byte of the file. Only then does it aim the
 * two key spans and the mask block into the mapping; zamknij resets all of them. szukaj hashes the
 * account itself, then each mask with the account's sort code, and each hash is binary-searched in
 * the active keys before the exempt ones. zapisz sorts keys and masks so that those searches hold
 * on the file it writes.
 */
#include "bialalista.h"

#include "skrot.h"

#include "domain/nrb.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// A char array rather than a string literal, so it has no terminating zero and sizeof is exactly
// 8.
constexpr char Magia[8] = {'B', 'L', 'K', 'B', 'L', 'I', 'S', 'T'};
constexpr qint64 DlugoscNaglowka = 64;

// The fields as read from little-endian offsets 8, 12, 16, 24 and 32; bytes 40 to 63 are written
// as zeros and never read.
struct Naglowek {
    uint32_t wersja = 0;
    uint32_t data = 0;
    uint64_t czynne = 0;
    uint64_t zwolnione = 0;
    uint64_t maski = 0;
};

// Splits the YYYYMMDD number: d / 10000 is the year, d / 100 % 100 the month and d % 100 the day;
// an impossible combination gives an invalid QDate, which otworz rejects.
QDate data_z_liczby(uint32_t d)
{
    return QDate(int(d / 10000), int(d / 100 % 100), int(d % 100));
}

// Reads the header of the first 64 bytes; false when it is not one of ours.
bool czytaj_naglowek(const uchar* b, qint64 rozmiar, Naglowek* n)
{
    if (rozmiar < DlugoscNaglowka || std::memcmp(b, Magia, sizeof Magia) != 0)
        return false;
    n->wersja = qFromLittleEndian<uint32_t>(b + 8);
    n->data = qFromLittleEndian<uint32_t>(b + 12);
    n->czynne = qFromLittleEndian<uint64_t>(b + 16);
    n->zwolnione = qFromLittleEndian<uint64_t>(b + 24);
    n->maski = qFromLittleEndian<uint64_t>(b + 32);
    return true;
}

bool zawiera(std::span<const uint64_t> klucze, uint64_t k)
{
    return std::binary_search(klucze.begin(), klucze.end(), k);
}

// Digits only, after dropping blanks and dashes; anything else makes the text invalid.
QByteArray cyfry(QString tekst, bool dopuscPL)
{
    tekst.remove(u' ').remove(u'-').remove(u'\t');
    // Only for the account: a leading "PL" in either case is dropped before the digits are taken.
    if (dopuscPL && tekst.startsWith(QStringLiteral("PL"), Qt::CaseInsensitive))
        tekst.remove(0, 2);
    QByteArray wynik;
    wynik.reserve(tekst.size());
    for (QChar c : tekst) {
        // Any other character returns the one-byte text "!", which fails the caller's 10- and
        // 26-digit length tests; a text of blanks alone stays empty and is reported as no NIP.
        if (c < u'0' || c > u'9')
            return QByteArray("!");
        wynik += char(c.unicode());
    }
    return wynik;
}

} // namespace

QString BialaLista::sciezka(const ProgramFolder& folder)
{
    return folder.dataDir() + QStringLiteral("/biala_lista.dat");
}

QDate BialaLista::data_pliku(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.read(DlugoscNaglowka);
    Naglowek n;
    if (!czytaj_naglowek(reinterpret_cast<const uchar*>(b.constData()), b.size(), &n) || n.wersja != WersjaFormatu)
        return {};
    return data_z_liczby(n.data);
}

bool BialaLista::otworz(const QString& plik, QString* blad)
{
    // Any earlier mapping is dropped first, and nie closes again on every failure, so a failed
    // open leaves otwarta() false.
    zamknij();
    const auto nie = [&](const QString& tekst) {
        zamknij();
        if (blad)
            *blad = tekst;
        return false;
    };
    m_plik.setFileName(plik);
    if (!m_plik.exists())
        return nie(QStringLiteral("Nie wczytano pliku białej listy"));
    if (!m_plik.open(QIODevice::ReadOnly))
        return nie(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(QDir::toNativeSeparators(plik), m_plik.errorString()));
    const qint64 rozmiar = m_plik.size();
    uchar* mapa = rozmiar >= DlugoscNaglowka ? m_plik.map(0, rozmiar) : nullptr;
    Naglowek n;
    const QString uszkodzony = QStringLiteral("Plik białej listy %1 jest uszkodzony - wczytaj plik listy ponownie")
                                   .arg(QDir::toNativeSeparators(plik));
    if (!mapa || !czytaj_naglowek(mapa, rozmiar, &n))
        return nie(uszkodzony);
    if (n.wersja != WersjaFormatu)
        return nie(QStringLiteral("Plik białej listy %1 ma nieznaną wersję %2 - wczytaj plik listy ponownie")
                       .arg(QDir::toNativeSeparators(plik))
                       .arg(n.wersja));
    const QDate data = data_z_liczby(n.data);
    // Each count may be at most size / 8, which keeps the sum below from overflowing 64 bits
    // before it is compared with the size.
    const uint64_t limit = uint64_t(rozmiar) / 8;
    // The counts must fill the file exactly: 1 active key, 2 exempt keys and 2 masks require 64 +
    // 8 * 3 + 26 * 2 = 140 bytes, and any extra or missing byte counts as damage.
    if (!data.isValid() || n.czynne > limit || n.zwolnione > limit || n.maski > limit
        || DlugoscNaglowka + 8 * (n.czynne + n.zwolnione) + DlugoscRachunku * n.maski != uint64_t(rozmiar))
        return nie(uszkodzony);
    m_mapa = mapa;
    m_data = data;
    // Keys are read in place from the mapping. Active keys come first and exempt keys right after
    // them, and the masks follow the last key with no padding.
    const auto* klucze = reinterpret_cast<const uint64_t*>(mapa + DlugoscNaglowka);
    m_czynne = {klucze, size_t(n.czynne)};
    m_zwolnione = {klucze + n.czynne, size_t(n.zwolnione)};
    m_maski = reinterpret_cast<const char*>(klucze + n.czynne + n.zwolnione);
    m_liczbaMasek = qint64(n.maski);
    return true;
}

void BialaLista::zamknij()
{
    if (m_mapa)
        m_plik.unmap(m_mapa);
    m_mapa = nullptr;
    m_plik.close();
    m_data = QDate();
    m_czynne = {};
    m_zwolnione = {};
    m_maski = nullptr;
    m_liczbaMasek = 0;
}

std::optional<RodzajWpisu> BialaLista::szukaj_skrotu(const char* hex128) const
{
    uint64_t k = 0;
    // A closed list, or a text klucz_skrotu cannot turn into a key, gives nullopt, the same answer
    // as a hash on neither list.
    if (!otwarta() || !klucz_skrotu(hex128, &k))
        return std::nullopt;
    // The keys are stored little-endian; this program runs on little-endian machines only.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    // Active keys are searched first, so a key present in both ranges is reported as Czynny.
    if (zawiera(m_czynne, k))
        return RodzajWpisu::Czynny;
    if (zawiera(m_zwolnione, k))
        return RodzajWpisu::Zwolniony;
    return std::nullopt;
}

std::optional<RodzajWpisu> BialaLista::szukaj(QByteArrayView nip, QByteArrayView rachunek) const
{
    if (!otwarta() || rachunek.size() != DlugoscRachunku)
        return std::nullopt;
    const QByteArray data = data_tekst();
    char skrot[DlugoscSkrotu];
    lancuch_skrotu(data, nip, rachunek, skrot);
    if (const auto r = szukaj_skrotu(skrot))
        return r;
    // Masks sorted by their sort code: only those of the account's bank are tried.
    const auto kod = [&](qint64 i) { return QByteArrayView(m_maski + i * DlugoscRachunku + 2, 8); };
    const QByteArrayView szukany = rachunek.sliced(2, 8);
    // Lower-bound binary search: lo ends at the first mask whose sort code is not less than the
    // account's. For codes [A, B, B, C] searched for B, lo becomes 1.
    qint64 lo = 0, hi = m_liczbaMasek;
    while (lo < hi) {
        const qint64 mid = (lo + hi) / 2;
        if (kod(mid).compare(szukany) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Masks with the same sort code lie together from lo. Each is filled from the account by
    // tekst_maski and hashed the same way, and the first hit on either list makes the account
    // virtual.
    for (qint64 i = lo; i < m_liczbaMasek && kod(i) == szukany; ++i) {
        const QByteArray tekst = tekst_maski(QByteArrayView(m_maski + i * DlugoscRachunku, DlugoscRachunku), rachunek);
        lancuch_skrotu(data, nip, tekst, skrot);
        if (szukaj_skrotu(skrot))
            return RodzajWpisu::Wirtualny;
    }
    return std::nullopt;
}

bool BialaLista::zapisz(const QString& plik, QDate data, std::span<uint64_t> czynne, std::span<uint64_t> zwolnione,
                        QList<QByteArray> maski, QString* blad)
{
    // The caller's ranges are sorted in place; this ordering is what allows binary search on the
    // mapped file.
    std::sort(czynne.begin(), czynne.end());
    std::sort(zwolnione.begin(), zwolnione.end());
    // Sorted by sort code so that szukaj finds all of one bank's masks together; the whole mask
    // breaks ties.
    std::sort(maski.begin(), maski.end(), [](const QByteArray& a, const QByteArray& b) {
        const int k = a.mid(2, 8).compare(b.mid(2, 8));
        return k != 0 ? k < 0 : a < b;
    });

    QDir().mkpath(QFileInfo(plik).absolutePath());
    QSaveFile f(plik);
    const auto nie = [&](const QString& powod) {
        // Discards the temporary file, so a failed write never replaces an existing store.
        f.cancelWriting();
        if (blad)
            *blad = QStringLiteral("Nie można zapisać pliku białej listy %1: %2").arg(QDir::toNativeSeparators(plik), powod);
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return nie(f.errorString());
    uchar n[DlugoscNaglowka] = {};
    std::memcpy(n, Magia, sizeof Magia);
    qToLittleEndian<uint32_t>(WersjaFormatu, n + 8);
    qToLittleEndian<uint32_t>(uint32_t(data.year() * 10000 + data.month() * 100 + data.day()), n + 12);
    qToLittleEndian<uint64_t>(czynne.size(), n + 16);
    qToLittleEndian<uint64_t>(zwolnione.size(), n + 24);
    qToLittleEndian<uint64_t>(uint64_t(maski.size()), n + 32);
    bool ok = f.write(reinterpret_cast<const char*>(n), DlugoscNaglowka) == DlugoscNaglowka;
    // Once ok is false, && skips the remaining writes, so the first failure's errorString is the
    // one reported.
    for (const auto& zakres : {czynne, zwolnione}) {
        const qint64 bajty = qint64(zakres.size_bytes());
        ok = ok && f.write(reinterpret_cast<const char*>(zakres.data()), bajty) == bajty;
    }
    for (const QByteArray& m : maski)
        ok = ok && m.size() == DlugoscRachunku && f.write(m) == DlugoscRachunku;
    if (!ok)
        return nie(f.errorString());
    // The target is replaced only here, after every byte has been written.
    if (!f.commit())
        return nie(f.errorString());
    return true;
}

QString SprawdzenieBialejListy::tekst() const
{
    switch (stan) {
    case Stan::NaLiscie:
        return QStringLiteral("na liście");
    case Stan::NieMaNaLiscie:
        return QStringLiteral("nie ma na liście");
    case Stan::BrakDanych:
        break;
    }
    return QStringLiteral("brak danych");
}

QString SprawdzenieBialejListy::opis() const
{
    QString szczegol;
    if (stan == Stan::NaLiscie) {
        szczegol = rodzaj == RodzajWpisu::Czynny      ? QStringLiteral("czynny podatnik VAT")
                   : rodzaj == RodzajWpisu::Zwolniony ? QStringLiteral("podatnik zwolniony z VAT")
                                                      : QStringLiteral("rachunek wirtualny");
    } else if (stan == Stan::BrakDanych) {
        switch (powod) {
        case Powod::Brak:
        case Powod::BrakListy:
            szczegol = QStringLiteral("nie wczytano pliku białej listy");
            break;
        case Powod::BrakNip:
            szczegol = QStringLiteral("odbiorca nie ma numeru NIP");
            break;
        case Powod::BlednyNip:
            szczegol = QStringLiteral("błędny numer NIP");
            break;
        case Powod::BlednyRachunek:
            szczegol = QStringLiteral("błędny numer rachunku");
            break;
        case Powod::ListaNieaktualna:
            szczegol = QStringLiteral("lista jest nieaktualna");
            break;
        }
    }
    QString wynik = tekst();
    if (!szczegol.isEmpty())
        wynik += QStringLiteral(" (%1)").arg(szczegol);
    if (dataListy.isValid())
        wynik += QStringLiteral(", lista z dnia %1").arg(dataListy.toString(QStringLiteral("yyyy-MM-dd")));
    return wynik;
}

SprawdzenieBialejListy sprawdz_na_bialej_liscie(const BialaLista& lista, const QString& nip, const QString& rachunek,
                                                QDate dataPrzelewu, int maxWiekDni)
{
    using S = SprawdzenieBialejListy;
    S w;
    // Set before any validation, so even a rejected NIP or account shows which list was loaded.
    w.dataListy = lista.otwarta() ? lista.data() : QDate();
    const auto brak = [&](S::Powod p) {
        w.stan = S::Stan::BrakDanych;
        w.powod = p;
        return w;
    };
    const QByteArray n = cyfry(nip, false);
    if (n.isEmpty())
        return brak(S::Powod::BrakNip);
    if (n.size() != 10 || cyfra_kontrolna_nip(QString::fromLatin1(n.left(9))) != n.at(9) - '0')
        return brak(S::Powod::BlednyNip);
    const QByteArray r = cyfry(rachunek, true);
    if (r.size() != DlugoscRachunku || cyfry_kontrolne_nrb(QString::fromLatin1(r.mid(2))) != QLatin1String(r.left(2)))
        return brak(S::Powod::BlednyRachunek);
    if (!lista.otwarta())
        return brak(S::Powod::BrakListy);
    // daysTo counts from the list's date to the transfer date. With maxWiekDni 1, a list from the
    // day before passes and one from two days before is outdated. A list newer than the transfer
    // gives a negative count and passes.
    if (lista.data().daysTo(dataPrzelewu.isValid() ? dataPrzelewu : QDate::currentDate()) > maxWiekDni)
        return brak(S::Powod::ListaNieaktualna);
    w.powod = S::Powod::Brak;
    if (const auto rodzaj = lista.szukaj(n, r)) {
        w.stan = S::Stan::NaLiscie;
        w.rodzaj = *rodzaj;
    } else {
        w.stan = S::Stan::NieMaNaLiscie;
    }
    return w;
}

SprawdzenieBialejListy sprawdz_na_bialej_liscie(const ProgramFolder& folder, const QString& nip, const QString& rachunek,
                                                QDate dataPrzelewu, int maxWiekDni)
{
    BialaLista lista;
    // The result of otworz is not checked: a missing or damaged store leaves the list closed, and
    // the check ends in BrakListy once the NIP and account pass.
    lista.otworz(folder);
    return sprawdz_na_bialej_liscie(lista, nip, rachunek, dataPrzelewu, maxWiekDni);
}
