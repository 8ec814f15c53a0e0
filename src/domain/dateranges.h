// Calendar helpers and the date range presets of the list filters.
#pragma once

#include <QDate>
#include <QString>

struct ZakresDat {
    QDate od = QDate::currentDate();
    QDate do_ = QDate::currentDate();
};

bool rok_przestepny(const QDate& data);
int dni_w_miesiacu(const QDate& data);
// The month before the date's month as two digits; January gives "12".
QString poprzedni_miesiac(const QDate& data);
// Presets of the list filters, counted from the date: 1 the day before, 2 the last 7 days,
// 3 the last 31 days, 4 this month, 5 the previous month, 6 this year, 7 the previous year;
// any other kind today to today.
ZakresDat zakres_dat(int rodzaj, const QDate& data);
