// Polish number words. Below a million the text is the program's traditional one ("jeden tysiąc",
// every word followed by one space); the larger groups follow the same grammar as the thousands.
#include "slownie.h"

#include <QStringView>

namespace {

constexpr QStringView jednosci[20] = {
    u"", u"jeden", u"dwa", u"trzy", u"cztery", u"pięć", u"sześć", u"siedem", u"osiem", u"dziewięć",
    u"dziesięć", u"jedenaście", u"dwanaście", u"trzynaście", u"czternaście", u"piętnaście",
    u"szesnaście", u"siedemnaście", u"osiemnaście", u"dziewiętnaście",
};
constexpr QStringView dziesiatki[10] = {
    u"", u"", u"dwadzieścia", u"trzydzieści", u"czterdzieści", u"pięćdziesiąt", u"sześćdziesiąt",
    u"siedemdziesiąt", u"osiemdziesiąt", u"dziewięćdziesiąt",
};
constexpr QStringView setki[10] = {
    u"", u"sto", u"dwieście", u"trzysta", u"czterysta", u"pięćset", u"sześćset", u"siedemset",
    u"osiemset", u"dziewięćset",
};

// Forms by formIndex(): exactly one, 2-4 (not 12-14), all others.
using Formy = QStringView[3];
constexpr Formy zlote = {u"złoty", u"złote", u"złotych"};
constexpr Formy grosze = {u"grosz", u"grosze", u"groszy"};
// Group words by power of a thousand; index 0 (the units) has none.
constexpr Formy grupy[7] = {
    {u"", u"", u""},
    {u"tysiąc", u"tysiące", u"tysięcy"},
    {u"milion", u"miliony", u"milionów"},
    {u"miliard", u"miliardy", u"miliardów"},
    {u"bilion", u"biliony", u"bilionów"},
    {u"biliard", u"biliardy", u"biliardów"},
    {u"trylion", u"tryliony", u"trylionów"},
};

constexpr QStringView cyfry[10] = {
    u"zer", u"jed", u"dwa", u"trz", u"czt", u"pie", u"sze", u"sie", u"osi", u"dzi",
};

// The grammar of counted nouns: the last two digits decide, teens and 21, 31 … take the plural
// genitive, and only exactly one takes the singular.
int formIndex(quint64 n)
{
    if (n == 1)
        return 0;
    const quint64 dwie = n % 100;
    if (dwie >= 10 && dwie <= 19)
        return 2;
    const quint64 ostatnia = n % 10;
    return (ostatnia >= 2 && ostatnia <= 4) ? 1 : 2;
}

// Computed in unsigned so the most negative value has a magnitude too.
quint64 magnitude(qint64 v)
{
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

void dopiszTrzyCyfry(QString& s, int n)
{
    const int h = n / 100;
    const int d = n / 10 % 10;
    const int u = n % 10;
    if (h > 0) {
        s += setki[h];
        s += u' ';
    }
    if (d >= 2) {
        s += dziesiatki[d];
        s += u' ';
    }
    const int v = 10 * d + u;
    if (v >= 1 && v <= 19) {
        s += jednosci[v];
        s += u' ';
    } else if (v >= 20 && u > 0) {
        s += jednosci[u];
        s += u' ';
    }
}

void dopiszLiczbe(QString& s, quint64 n)
{
    // 10^18 is the largest group a 64-bit number reaches.
    quint64 dzielnik = 1000000000000000000ULL;
    for (int grupa = 6; grupa >= 1; --grupa, dzielnik /= 1000) {
        const quint64 g = n / dzielnik % 1000;
        if (g == 0)
            continue;
        dopiszTrzyCyfry(s, int(g));
        s += grupy[grupa][formIndex(g)];
        s += u' ';
    }
    dopiszTrzyCyfry(s, int(n % 1000));
}

void dopiszCyfry(QString& s, QStringView digits)
{
    for (QChar c : digits) {
        const int v = c.digitValue();
        if (v >= 0 && v <= 9)
            s += cyfry[v];
        s += u'*';
    }
}

} // namespace

QString trzy_cyfry_slownie(int n)
{
    QString s;
    if (n >= 0 && n <= 999)
        dopiszTrzyCyfry(s, n);
    return s;
}

QString liczba_slownie(qint64 n)
{
    QString s;
    s.reserve(96);
    if (n < 0)
        s += u"minus ";
    dopiszLiczbe(s, magnitude(n));
    return s;
}

QString forma_zlotych(qint64 n)
{
    return zlote[formIndex(magnitude(n))].toString();
}

QString forma_groszy(qint64 n)
{
    return grosze[formIndex(magnitude(n))].toString();
}

QString kwota_slownie(Money kwota)
{
    // Money rounds the grosze half to even; 0,999 becomes 1,00, which is the carry into złoty.
    const qint64 wszystkie = kwota.grosze();
    const quint64 calosc = magnitude(wszystkie);
    const quint64 zl = calosc / 100;
    const quint64 gr = calosc % 100;

    QString s;
    s.reserve(128);
    if (wszystkie < 0)
        s += u"minus ";
    if (zl == 0) {
        s += u"zero złotych";
    } else {
        dopiszLiczbe(s, zl);
        s += zlote[formIndex(zl)];
    }
    s += u' ';
    if (gr == 0) {
        s += u"zero groszy";
    } else {
        dopiszLiczbe(s, gr);
        s += grosze[formIndex(gr)];
    }
    return s;
}

QString kwota_cyframi_slownie(int styl, Money kwota)
{
    if (styl < 0 || styl > 2)
        return {};
    // The złoty digits are never grouped or stripped, so a zero złoty part still gives "zer*".
    const qint64 wszystkie = kwota.grosze();
    const quint64 calosc = magnitude(wszystkie);
    const QString zlDigits = QString::number(calosc / 100);
    const QChar grDigits[2] = {QChar(u'0' + int(calosc % 100 / 10)), QChar(u'0' + int(calosc % 10))};

    QString s;
    s.reserve(4 * zlDigits.size() + 24);
    if (wszystkie < 0)
        s += u"minus ";
    dopiszCyfry(s, zlDigits);
    switch (styl) {
    case 0:
        s += u"zł ";
        dopiszCyfry(s, QStringView(grDigits, 2));
        s += u"gr";
        break;
    case 1:
        s += u' ';
        s += QStringView(grDigits, 2);
        s += u"/100 gr";
        break;
    case 2:
        s += u' ';
        dopiszCyfry(s, QStringView(grDigits, 2));
        break;
    }
    return s;
}

QString cyfra_slownie(int cyfra)
{
    if (cyfra < 0 || cyfra > 9)
        return {};
    return cyfry[cyfra].toString();
}
