/*
 * Converts between QDateTime and the day-count form. splitDayCount does the work for fromDayCount,
 * and toDayCount is its inverse, including the sign rule before the epoch.
 */
#include "daycount.h"

#include <cmath>

namespace {
constexpr qint64 msPerDay = 86400000;
const QDate epoch(1899, 12, 30);
}

double toDayCount(const QDateTime& when)
{
    const qint64 days = epoch.daysTo(when.date());
    const double fraction = double(when.time().msecsSinceStartOfDay()) / msPerDay;
    // Before the epoch the fraction still counts forward from midnight: -1.25 is 29 Dec 1899 06:00.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

void splitDayCount(double days, QDate* date, QTime* time)
{
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * msPerDay);
    // Rounding can reach a whole day: a fraction of 0.9999999999 rounds to 86400000 ms, which then
    // spills into the next day away from zero.
    if (ms >= msPerDay) {
        ms -= msPerDay;
        whole += days < 0 ? -1 : 1;
    }
    *date = epoch.addDays(qint64(whole));
    *time = QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime fromDayCount(double days)
{
    QDate date;
    QTime time;
    splitDayCount(days, &date, &time);
    return QDateTime(date, time);
}
