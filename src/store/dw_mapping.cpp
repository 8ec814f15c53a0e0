// Record values as the engine stores them and back; the storage forms themselves belong to
// the engine module (sqliteengine), this file only applies the record layer's rules.
#include "dw_mapping.h"

#include "sqliteengine.h"

namespace dw {

QString collatePL()
{
    return QStringLiteral(" COLLATE ") + QLatin1StringView(sqliteengine::Collation);
}

QVariant bindInt(qint64 v)
{
    return QVariant(v);
}

QVariant bindText(const QString& s)
{
    // An empty text is stored as '', never NULL.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QVariant bindMoney(Money m)
{
    return sqliteengine::storedMoney(m.rounded(2));
}

QVariant bindNumber(double v)
{
    return Money::fromDouble(v).toDouble();
}

// The stored forms at once: the values go to the engine as they are.
QVariant bindDate(const QDateTime& d)
{
    return sqliteengine::storedDate(d.isValid() ? d.date() : QDate());
}

QVariant bindDateTime(const QDateTime& d)
{
    return sqliteengine::storedDateTime(d);
}

int readInt(const QVariant& v)
{
    // The engines hand integers over as 64-bit ones: taken as they are, not through the
    // general conversion.
    if (v.typeId() == QMetaType::LongLong)
        return int(v.toLongLong());
    return v.isNull() ? 0 : v.toInt();
}

QString readText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

Money readMoney(const QVariant& v)
{
    return sqliteengine::moneyFromEngine(v);
}

double readNumber(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime readDateTime(const QVariant& v)
{
    const QDateTime d = sqliteengine::dateTimeFromEngine(v);
    if (d.isValid())
        return d;
    // Day 0 of the old engine's day count.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

} // namespace dw
