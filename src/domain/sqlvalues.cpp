/*
 * Builds SQL literal texts, every quoted form going through sql_str, and builds filter conditions
 * in two steps: dodaj_warunek is called once per condition to grow the AND chain, then dodaj_where
 * puts the keyword in front of the result.
 */
#include "sqlvalues.h"

#include "domain/texthelpers.h"

// The program runs with "-" between date parts and ":" between time parts.
static constexpr QLatin1StringView kDateFormat("yyyy-MM-dd");
static constexpr QLatin1StringView kTimeFormat("HH:mm:ss");

QString sql_str(const QString& text)
{
    QString s;
    // Two extra places for the enclosing quotes; each doubled apostrophe grows the text beyond the
    // reserve.
    s.reserve(text.size() + 2);
    s += u'\'';
    for (QChar c : text) {
        s += c;
        // An apostrophe is appended twice, so O'Neil becomes 'O''Neil'.
        if (c == u'\'')
            s += c;
    }
    s += u'\'';
    return s;
}

QString sql_int(qint64 value)
{
    return QString::number(value);
}

QString sql_date(const QDate& date)
{
    return sql_str(date.toString(kDateFormat));
}

QString sql_date(const QDateTime& when)
{
    return sql_date(when.date());
}

QString sql_datetime(const QDateTime& when)
{
    return sql_str(when.date().toString(kDateFormat) + u' ' + when.time().toString(kTimeFormat));
}

QString sql_money(Money amount)
{
    return sql_str(amount.toString(2, u','));
}

QString sql_money(double amount)
{
    return sql_money(Money::fromDouble(amount));
}

QString sql_money4(Money amount)
{
    // rightJustified pads on the left and never cuts a longer text, so '12345678,5000' keeps every
    // character.
    return sql_str(amount.toString(4, u',').rightJustified(10, u' '));
}

QString sql_money4(double amount)
{
    return sql_money4(Money::fromDouble(amount));
}

QString sql_date_mdy(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

QString dodaj_warunek(const QString& warunki, const QString& warunek)
{
    if (pusty_tekst(warunek))
        return warunki;
    if (pusty_tekst(warunki))
        return u' ' + warunek;
    return warunki + QStringLiteral(" AND ") + warunek;
}

QString dodaj_where(const QString& warunki)
{
    // A blank condition list comes back unchanged, whitespace included.
    if (pusty_tekst(warunki))
        return warunki;
    return QStringLiteral(" WHERE ") + warunki;
}
