// Conversion of an Access database of an earlier program generation into the engine's own
// format: every table (those the program no longer knows too), every column and every row,
// with the schema version it had, so the ordinary upgrade carries it on from there.
#pragma once

#include "domain/kopiapliku.h"

#include "accessfile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// Writes the whole Access database into a new file `cel` (which must not exist), in one
// transaction: money exact in ten-thousandths, date-times as 'yyyy-MM-dd HH:mm:ss' text (a
// date column of the program's schema as 'yyyy-MM-dd' while the time is midnight). A table the
// program knows gets the program's definition (its types and key, and the columns its version
// must have), the others keep their Access types and key. False with the reason in *blad
// (Polish); `cel` is then removed.
// The tables a damaged file could not give whole go to *niepelne, with what was read of them
// written: rows lost, and definitions that disagree with the schema version the file records
// (a table or column missing, a column of another type or stored over others; such a column
// stays empty). Without niepelne such a file fails, so that nothing is lost unnoticed.
bool konwertuj_access_do_sqlite(const AccessFile& zrodlo, const QString& cel, QString* blad = nullptr,
                                QList<AccessTableRead>* niepelne = nullptr);

// For the user, one line a table: "kartoteka (przelewy): odczytano 9 995 z 10 000 wierszy;
// pominięto stronę 465 pliku", followed by a line for each damaged column ("  kolumna
// kwota_money: oczekiwano: kwota (typ Waluta); w pliku: brak kolumny").
QString opis_niepelnych_tabel(const QList<AccessTableRead>& niepelne);

// The original keeps beside the converted file the name nazwa_kopii_zapasowej gives
// (domain/kopiapliku.h).

struct WynikKonwersji {
    bool ok = false;
    QString blad;    // for the user, when !ok
    QString kopia;   // where the Access original now lies
    int wersja = 0;  // schema version the file had (0 when it kept none)
    QList<AccessTableRead> niepelne; // tables of a damaged file that were not read whole
    bool przerwano = false;          // not converted because the incomplete reading was refused
};

// Asked when a damaged file did not give every row: true to use what was read.
using PrzyjecieNiepelnych = std::function<bool(const QList<AccessTableRead>& niepelne)>;

// Converts the Access database at `sciezka` in place: written to a temporary file first, then
// the original is renamed to `kopia` (a name from nazwa_kopii_zapasowej that must not exist)
// and the new file takes the original's name. On any failure the original stays as it was.
// Refused while another program holds the file open (its lock file is live) and for an
// Access file without the transfers table, which is no database of this program.
// When tables were not read whole, `przyjmij` decides before anything is renamed; refused, or
// with no one to ask, the original stays as it was and nothing else is left behind.
WynikKonwersji przeksztalc_baze_access(const QString& sciezka, const QString& kopia,
                                       const PrzyjecieNiepelnych& przyjmij = {});
