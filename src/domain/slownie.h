// Amounts in Polish words ("dwa tysiące trzysta czterdzieści pięć złotych sześćdziesiąt siedem
// groszy") and digit by digit ("jed*dwa*trz*zł czt*pie*gr") for the cash-deposit cell row of the
// forms. Pure functions of their arguments; they never fail.
#pragma once

#include "domain/money.h"

#include <QString>

// Złoty part, one space, grosz part. Grosze are rounded half to even and a full 100 carries into
// the złoty. A negative amount reads "minus " and the words of its magnitude.
QString kwota_slownie(Money kwota);

// A whole number in words, every word followed by one space; 0 gives the empty text. Groups
// above the thousands are named too (milion, miliard, bilion, biliard, trylion).
// A negative number reads "minus " and the words of its magnitude.
QString liczba_slownie(qint64 n);

// 0..999 in words, every word followed by one space; 0 and values outside the range give the
// empty text.
QString trzy_cyfry_slownie(int n);

// The form of "złoty" / "grosz" that goes with a count: złoty, złote, złotych; grosz, grosze,
// groszy. The sign of the count does not change the form.
QString forma_zlotych(qint64 n);
QString forma_groszy(qint64 n);

// Digit words by style: 0 "jed*dwa*zł pie*zer*gr", 1 "jed*dwa* 50/100 gr", 2 "jed*dwa* pie*zer*".
// The amount is taken with two decimals (half to even). Another style gives the empty text;
// a negative amount reads "minus " and the digits of its magnitude.
QString kwota_cyframi_slownie(int styl, Money kwota);

// "zer", "jed", "dwa" … "dzi" for 0..9; any other value gives the empty text.
QString cyfra_slownie(int cyfra);
