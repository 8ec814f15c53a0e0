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
