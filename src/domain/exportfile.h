// Bank import files: lines in the bank's character set, CR LF after each, no byte-order mark.
// A file is written whole or not at all, so a bank never sees half of an export.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Encoding modes of the export profiles.
enum TrybKodowania {
    KodowanieWindows1250 = 0, // a character outside the set becomes "?"
    KodowanieUtf8 = 1,
    KodowanieIso88592 = 2,
    KodowanieBezPolskichLiter = 3, // Windows-1250 after bez_polskich_liter
};

// The bytes of the file: each line followed by CR LF in the mode's encoding (unknown modes as 0).
QByteArray koduj_liste(const QStringList& linie, int tryb);
// Replaces the file with the lines; the old file stays as it was when anything fails, and
// false comes back with the reason in *blad.
bool zapisz_liste_do_pliku(const QStringList& linie, const QString& sciezka, int tryb, QString* blad = nullptr);
// Polish letters to their base letters (Ą to A, ż to z); every other character stays.
QString bez_polskich_liter(const QString& text);
