#include "domain/nrb.h"

#include "domain/texthelpers.h"

namespace {

bool jest_n_cyfr(QStringView s, qsizetype n)
{
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int cyfra(QChar c)
{
    return c.unicode() - u'0';
}

std::optional<QString> odmowa(QString* blad, const QString& powod)
{
    if (blad)
        *blad = powod;
    return std::nullopt;
}

} // namespace

QString cyfry_kontrolne_nrb(QStringView bban24)
{
    if (!jest_n_cyfr(bban24, 24))
        return {};
    // The digits, then PL as 25 21 and 00 in place of the check digits, taken mod 97 as we go.
    int r = 0;
    for (QChar c : bban24)
        r = (r * 10 + cyfra(c)) % 97;
    for (int d : {2, 5, 2, 1, 0, 0})
        r = (r * 10 + d) % 97;
    return QStringLiteral("%1").arg(98 - r, 2, 10, QChar(u'0'));
}

int cyfra_kontrolna_nip(QStringView nip9)
{
    if (!jest_n_cyfr(nip9, 9))
        return -1;
    static constexpr int wagi[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int suma = 0;
    for (int i = 0; i < 9; ++i)
        suma += wagi[i] * cyfra(nip9[i]);
    const int k = suma % 11;
    return k == 10 ? -1 : k;
}

int cyfra_kontrolna_pesel(QStringView pesel10)
{
    if (!jest_n_cyfr(pesel10, 10))
        return -1;
    static constexpr int wagi[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += wagi[i] * cyfra(pesel10[i]);
    return (10 - suma % 10) % 10;
}

std::optional<QString> mikrorachunek(const QString& identyfikator, const QString& typ, QString* blad)
{
    const bool nip = typ == u"N";
    if (!nip && typ != u"P")
        return odmowa(blad, QStringLiteral("Mikrorachunek podatkowy wylicza się tylko z NIP lub PESEL "
                                           "(typ identyfikatora N lub P)"));
    const QString nazwa = nip ? QStringLiteral("NIP") : QStringLiteral("PESEL");
    const qsizetype dlugosc = nip ? 10 : 11;

    QString cyfry;
    for (QChar c : identyfikator)
        if (!c.isSpace() && c != u'-')
            cyfry += c;
    // A NIP is often written as the Polish VAT number, "PL" first; another country's VAT
    // number is not a NIP at all.
    if (nip && !cyfry.isEmpty() && cyfry.front().isLetter()) {
        if (!cyfry.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
            return odmowa(blad, QStringLiteral("Przed numerem NIP może stać tylko \"PL\" "
                                               "(zagraniczny numer VAT nie jest NIP-em)"));
        cyfry.remove(0, 2);
    }
    if (!jest_n_cyfr(cyfry, dlugosc))
        return odmowa(blad, QStringLiteral("%1 musi mieć %2 cyfr").arg(nazwa).arg(dlugosc));
    const QStringView cialo = QStringView(cyfry).first(dlugosc - 1);
    const int kontrolna = nip ? cyfra_kontrolna_nip(cialo) : cyfra_kontrolna_pesel(cialo);
    if (kontrolna != cyfra(cyfry.back()))
        return odmowa(blad, QStringLiteral("%1 %2 ma błędną cyfrę kontrolną").arg(nazwa, cyfry));

    // Bank 1010 0071, 222, then 2 NIP 00 or 1 PESEL 0.
    const QString bban = nip ? QStringLiteral("101000712222") + cyfry + QStringLiteral("00")
                             : QStringLiteral("101000712221") + cyfry + QStringLiteral("0");
    return formatuj_rachunek(cyfry_kontrolne_nrb(bban) + bban, 0).trimmed();
}

namespace {

// Blanks and dashes only group the digits for the eye.
bool pomijany(QChar c)
{
    return c.isSpace() || c == u'-';
}

bool cyfra_ascii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A-Z or a-z as 0..25; -1 for anything else (Polish letters included: no IBAN holds them).
int litera_ascii(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    return -1;
}

// The digits of an IBAN, with its letters as A = 10 … Z = 35, taken into the running remainder.
int dopisz_mod97(int r, QChar c)
{
    const int l = litera_ascii(c);
    return l < 0 ? (r * 10 + cyfra(c)) % 97 : (r * 100 + 10 + l) % 97;
}

struct DlugoscIban {
    char kraj[3];
    int dlugosc;
};

// IBAN lengths of the countries a Polish payer sends to (the EU and EEA, their neighbours and
// the usual trading partners), sorted by code. Poland itself goes through the NRB rules.
constexpr DlugoscIban dlugosci_iban[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27},
    {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28},
    {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20},
    {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"MD", 24},
    {"ME", 22}, {"MK", 19}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NL", 18}, {"NO", 15}, {"PK", 24},
    {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"SA", 24}, {"SC", 31}, {"SE", 24},
    {"SI", 19}, {"SK", 24}, {"SM", 27}, {"ST", 25}, {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26},
    {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
};

// 0 for a country not in the table.
int dlugosc_iban(const char* kraj)
{
    for (const DlugoscIban& d : dlugosci_iban)
        if (d.kraj[0] == kraj[0] && d.kraj[1] == kraj[1])
            return d.dlugosc;
    return 0;
}

SprawdzenieRachunku wynik(SprawdzenieRachunku w, SprawdzenieRachunku::Stan stan)
{
    w.stan = stan;
    return w;
}

// 26 digits after an optional "PL": the sort code's check digit, then mod 97 with PL as 2521.
SprawdzenieRachunku sprawdz_nrb(QStringView rachunek, qsizetype od)
{
    using Stan = SprawdzenieRachunku::Stan;
    SprawdzenieRachunku w;
    w.wymagana = 26;
    int d[26];
    for (qsizetype i = od; i < rachunek.size(); ++i) {
        const QChar c = rachunek[i];
        if (pomijany(c))
            continue;
        if (!cyfra_ascii(c))
            return wynik(w, Stan::NiedozwoloneZnaki);
        if (w.dlugosc < 26)
            d[w.dlugosc] = cyfra(c);
        ++w.dlugosc;
    }
    if (w.dlugosc < 26)
        return wynik(w, Stan::ZaMaloCyfr);
    if (w.dlugosc > 26)
        return wynik(w, Stan::ZaDuzoCyfr);

    static constexpr int wagi[] = {3, 9, 7, 1, 3, 9, 7};
    int suma = 0;
    for (int i = 0; i < 7; ++i)
        suma += wagi[i] * d[2 + i];
    if (d[9] != (10 - suma % 10) % 10)
        return wynik(w, Stan::BlednyNumerBanku);

    int r = 0;
    for (int i = 2; i < 26; ++i)
        r = (r * 10 + d[i]) % 97;
    for (int i : {2, 5, 2, 1, d[0], d[1]})
        r = (r * 10 + i) % 97;
    return wynik(w, r == 1 ? Stan::Poprawny : Stan::BlednaSuma);
}

// Two letters, two check digits, then letters and digits: the first four move to the end and
// the whole is taken mod 97; the length must be the country's.
SprawdzenieRachunku sprawdz_iban(QStringView rachunek, qsizetype od, char a, char b)
{
    using Stan = SprawdzenieRachunku::Stan;
    SprawdzenieRachunku w;
    w.zagraniczny = true;
    w.kraj[0] = a;
    w.kraj[1] = b;
    int r = 0;
    int kontrolne = 0;
    for (qsizetype i = od; i < rachunek.size(); ++i) {
        const QChar c = rachunek[i];
        if (pomijany(c))
            continue;
        const int k = w.dlugosc++;
        if (k < 2)
            continue; // the letters, taken in at the end
        if (k < 4) {
            // A name or a word typed in the field: no check digits after the letters.
            if (!cyfra_ascii(c))
                return wynik(w, Stan::NieRachunek);
            kontrolne = kontrolne * 10 + cyfra(c);
            continue;
        }
        if (!cyfra_ascii(c) && litera_ascii(c) < 0)
            return wynik(w, Stan::NiedozwoloneZnaki);
        r = dopisz_mod97(r, c);
    }
    w.wymagana = dlugosc_iban(w.kraj);
    if (w.wymagana == 0)
        return wynik(w, Stan::NieznanyKraj);
    if (w.dlugosc != w.wymagana)
        return wynik(w, Stan::ZlaDlugoscIban);
    r = dopisz_mod97(r, QLatin1Char(a));
    r = dopisz_mod97(r, QLatin1Char(b));
    r = (r * 100 + kontrolne) % 97;
    return wynik(w, r == 1 ? Stan::Poprawny : Stan::BlednaSuma);
}

} // namespace

SprawdzenieRachunku sprawdz_rachunek(QStringView rachunek)
{
    using Stan = SprawdzenieRachunku::Stan;
    // The first two characters that count decide between an NRB and a foreign IBAN.
    qsizetype pierwszy = -1, drugi = -1;
    for (qsizetype i = 0; i < rachunek.size() && drugi < 0; ++i)
        if (!pomijany(rachunek[i]))
            (pierwszy < 0 ? pierwszy : drugi) = i;
    if (pierwszy < 0)
        return {};
    if (cyfra_ascii(rachunek[pierwszy]))
        return sprawdz_nrb(rachunek, pierwszy);
    const int a = litera_ascii(rachunek[pierwszy]);
    const int b = drugi < 0 ? -1 : litera_ascii(rachunek[drugi]);
    if (a < 0 || b < 0)
        return wynik({}, Stan::NieRachunek);
    if (a == 'P' - 'A' && b == 'L' - 'A')
        return sprawdz_nrb(rachunek, drugi + 1);
    return sprawdz_iban(rachunek, pierwszy, char('A' + a), char('A' + b));
}

QString SprawdzenieRachunku::komunikat() const
{
    switch (stan) {
    case Stan::Poprawny:
    case Stan::Pusty:
        return {};
    case Stan::BlednaSuma:
        return QStringLiteral("Błędna suma kontrolna");
    case Stan::ZaMaloCyfr:
        return QStringLiteral("Za mało cyfr: %1 z %2").arg(dlugosc).arg(wymagana);
    case Stan::ZaDuzoCyfr:
        return QStringLiteral("Za dużo cyfr: %1 z %2").arg(dlugosc).arg(wymagana);
    case Stan::BlednyNumerBanku:
        return QStringLiteral("Błędny numer rozliczeniowy banku");
    case Stan::NiedozwoloneZnaki:
        return QStringLiteral("Niedozwolone znaki w numerze rachunku");
    case Stan::NieznanyKraj:
        return QStringLiteral("Nieznany kod kraju: %1").arg(QLatin1String(kraj));
    case Stan::ZlaDlugoscIban:
        return QStringLiteral("Zła długość numeru IBAN dla kraju %1: %2 zamiast %3")
            .arg(QLatin1String(kraj))
            .arg(dlugosc)
            .arg(wymagana);
    case Stan::NieRachunek:
        return QStringLiteral("To nie jest numer rachunku");
    }
    return {};
}
