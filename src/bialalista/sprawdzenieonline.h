// The ministry's public white-list service asked for one NIP and account on a date. Used only
// when the user turned it on; a failure of any kind is "no data", never a false "on the list".
#pragma once

#include <QDate>
#include <QString>

struct OdpowiedzOnline {
    enum class Stan { NaLiscie, NieMaNaLiscie, BrakDanych };
    Stan stan = Stan::BrakDanych;
    // The service's identifier of the answer, the proof a business keeps; empty without one.
    QString requestId;
    // Why there is no answer, in Polish; empty when there is one.
    QString blad;
};

// GET <adres>/api/check/nip/<nip>/bank-account/<account>?date=YYYY-MM-DD, waiting at most
// limitMs. NIP and account as typed (blanks, dashes and "PL" dropped).
OdpowiedzOnline sprawdz_online(const QString& adres, const QString& nip, const QString& rachunek, QDate data,
                               int limitMs = 10000);
