// Money: an exact signed amount held as a 64-bit count of ten-thousandths.
// All rounding goes through one rule, half to even, in this file only.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromUnits(qint64 units) { return Money(units * Scale); }
    // From a floating value (legacy engines, tests); the fraction beyond four places rounds half to even.
    static Money fromDouble(double value);
    // What a user types: "1234,5", "1 234,50", "1234.5", "-5". Digits may be grouped by
    // blanks; one decimal separator, comma or dot. Places beyond the fourth round half to even.
    // Anything else fails, with the reason in *error (Polish, for the user).
    static std::optional<Money> parse(QStringView text, QString* error = nullptr);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }

    // Rounded to the given number of decimals (0..4), half to even.
    Money rounded(int decimals) const;
    // Whole grosze after rounding to two decimals.
    qint64 grosze() const { return rounded(2).m_raw / 100; }
    // Whole units, truncated toward zero, and the rest.
    qint64 wholeUnits() const { return m_raw / Scale; }

    // Exactly `decimals` places (rounded half to even), no grouping, the given separator.
    QString toString(int decimals = 2, QChar separator = u',') const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    constexpr Money operator+(Money o) const { return Money(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return Money(m_raw - o.m_raw); }
    constexpr Money operator-() const { return Money(-m_raw); }
    Money& operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money& operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

    // Half-to-even division of a raw count by a power of ten; the one rounding rule.
    static qint64 divideHalfEven(qint64 value, qint64 divisor);

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};
