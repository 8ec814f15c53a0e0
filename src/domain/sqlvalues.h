// Values written as Access SQL literals, and the condition text of list filters.
// Statements sent to the engine bind their values; these forms remain for the places that
// show or log a statement and for the filters, whose condition text is built here while the
// values themselves are bound separately.
#pragma once

#include "domain/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// 'text' with every apostrophe doubled.
QString sql_str(const QString& text);
QString sql_int(qint64 value);
// 'yyyy-mm-dd'; the time of day is dropped.
QString sql_date(const QDate& date);
QString sql_date(const QDateTime& when);
// 'yyyy-mm-dd hh:mm:ss' (24-hour clock).
QString sql_datetime(const QDateTime& when);
// Two decimals, a comma whatever the locale, no grouping: '1234,50'.
QString sql_money(Money amount);
QString sql_money(double amount);
// Four decimals right-aligned in at least ten characters: '    2,5000'.
QString sql_money4(Money amount);
QString sql_money4(double amount);
// m/d/yyyy without leading zeros or apostrophes (the #...# date form): 3/31/2017.
QString sql_date_mdy(const QDate& date);

// Joins a condition to those collected so far with " AND "; a blank condition changes nothing.
QString dodaj_warunek(const QString& warunki, const QString& warunek);
// " WHERE " in front of a non-blank condition.
QString dodaj_where(const QString& warunki);
