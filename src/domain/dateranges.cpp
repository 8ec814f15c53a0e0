/*
 * Computes month lengths and the from-to ranges of the list filter presets. zakres_dat builds
 * whole months and years through miesiac and rok, which take the last day from dni_w_miesiacu.
 */
#include "dateranges.h"

bool rok_przestepny(const QDate& data)
{
    return QDate::isLeapYear(data.year());
}

int dni_w_miesiacu(const QDate& data)
{
    switch (data.month()) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return rok_przestepny(data) ? 29 : 28;
    default:
        return 31;
    }
}

QString poprzedni_miesiac(const QDate& data)
{
    const int m = data.month() == 1 ? 12 : data.month() - 1;
    return QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
}

namespace {
ZakresDat miesiac(int r, int m)
{
    const QDate pierwszy(r, m, 1);
    return {pierwszy, QDate(r, m, dni_w_miesiacu(pierwszy))};
}
ZakresDat rok(int r)
{
    return {QDate(r, 1, 1), QDate(r, 12, 31)};
}
} // namespace

ZakresDat zakres_dat(int rodzaj, const QDate& data)
{
    switch (rodzaj) {
    case 1:
        return {data.addDays(-1), data.addDays(-1)};
    case 2:
        return {data.addDays(-7), data};
    case 3:
        return {data.addDays(-31), data};
    case 4:
        return miesiac(data.year(), data.month());
    case 5:
        // January moves to December of the year before. For 15 March 2024 this gives 1 to 29
        // February 2024.
        return data.month() == 1 ? miesiac(data.year() - 1, 12) : miesiac(data.year(), data.month() - 1);
    case 6:
        return rok(data.year());
    case 7:
        return rok(data.year() - 1);
    default:
        // An unknown kind relies on ZakresDat's defaults, today to today.
        return {};
    }
}
