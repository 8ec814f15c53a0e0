/*
 * Parsing, rounding and text forms of Money. parse turns typed text into a count of
 * ten-thousandths and rounds any further digits half to even. fromDouble goes through parse, and
 * rounded and toString both use divideHalfEven.
 */
#include "money.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Truncating division, then twice the remainder's size is compared with the divisor. 25/10 gives q
// 2, r 5, twice 10 equal to the divisor, and q even, so 2 stays; 35/10 gives 4; -35/10 gives q -3,
// odd, so -4. The divisor must be positive.
qint64 Money::divideHalfEven(qint64 value, qint64 divisor)
{
    qint64 q = value / divisor;
    qint64 r = value % divisor;
    const qint64 twice = 2 * (r < 0 ? -r : r);
    if (twice > divisor || (twice == divisor && (q % 2 != 0)))
        q += (value < 0) ? -1 : 1;
    return q;
}

Money Money::fromDouble(double value)
{
    // Go through the shortest decimal text of the double so 1234.5 is exactly 12345000,
    // not a neighbour of it.
    const QString text = QString::number(value, 'f', 8);
    if (auto m = parse(text))
        return *m;
    // Reached when the text does not parse, for example for a value beyond what parse accepts; the
    // scaled value is then rounded to the nearest count.
    return Money(qint64(std::nearbyint(value * Scale)));
}

std::optional<Money> Money::parse(QStringView text, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<Money> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return fail(QStringLiteral("Nie podano kwoty."));

    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1).trimmed();
    }

    QString whole, fraction;
    bool seenSeparator = false;
    bool lastWasBlank = false;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            (seenSeparator ? fraction : whole).append(c);
            lastWasBlank = false;
        } else if (c == u',' || c == u'.') {
            if (seenSeparator)
                return fail(QStringLiteral("Kwota może mieć tylko jeden separator dziesiętny."));
            if (lastWasBlank)
                return fail(QStringLiteral("Niepoprawna kwota: \"%1\".").arg(text.toString()));
            seenSeparator = true;
        } else if ((c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) && !seenSeparator && !whole.isEmpty()) {
            lastWasBlank = true; // thousands grouping
        } else {
            return fail(QStringLiteral("Niepoprawna kwota: \"%1\".").arg(text.toString()));
        }
    }
    if (lastWasBlank || (whole.isEmpty() && fraction.isEmpty()))
        return fail(QStringLiteral("Niepoprawna kwota: \"%1\".").arg(text.toString()));

    // Keep four places plus the rest for rounding.
    const QString four = (fraction + QStringLiteral("0000")).left(4);
    const QString rest = fraction.mid(4);
    // The limit keeps units times Scale plus up to 9999 inside qint64.
    const qint64 limit = std::numeric_limits<qint64>::max() / Scale - 1;
    bool ok = true;
    qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok || units > limit || whole.size() > 18)
        return fail(QStringLiteral("Kwota jest za duża."));
    qint64 raw = units * Scale + four.toLongLong();
    if (!rest.isEmpty()) {
        // Half to even on the dropped digits.
        const QChar first = rest.front();
        // "0,00005" gives raw 0 and rest "5", exactly half with raw even, so 0 stays. "0,00015"
        // gives raw 1, which is odd, so 2. "0,000051" is beyond half and gives 1.
        const bool beyondHalf = first > u'5' || (first == u'5' && std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != u'0'; }));
        const bool exactlyHalf = first == u'5' && !beyondHalf;
        if (beyondHalf || (exactlyHalf && raw % 2 != 0))
            ++raw;
    }
    return Money(negative ? -raw : raw);
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    qint64 step = 1;
    // For 2 decimals the step is 100, so the two lowest of the four places are rounded away.
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return Money(divideHalfEven(m_raw, step) * step);
}

QString Money::toString(int decimals, QChar separator) const
{
    decimals = qBound(0, decimals, 4);
    const qint64 r = rounded(decimals).m_raw;
    // Builds the magnitude without negating r itself, so the most negative qint64 does not
    // overflow.
    const quint64 a = r < 0 ? quint64(-(r + 1)) + 1 : quint64(r);
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        s += separator;
        // Raw 12345000 with 2 decimals gives a % Scale 5000, padded to "5000" and cut to "50", so
        // "1234,50". The sign is added last because a / Scale is 0 for -0,50.
        s += QStringLiteral("%1").arg(a % Scale, 4, 10, QChar(u'0')).left(decimals);
    }
    if (r < 0)
        s.prepend(u'-');
    return s;
}

