// The database engine's date form: a day count from 30 December 1899 with the time of day
// as the fraction. Conversions are exact to the millisecond both ways.
#pragma once

#include <QDateTime>

double toDayCount(const QDateTime& when);
QDateTime fromDayCount(double days);
// The same day and time of day, without building a QDateTime (which looks up the time zone).
void splitDayCount(double days, QDate* date, QTime* time);
