// Small text helpers shared by every subsystem: cleaning and cutting texts, the print-only
// fields of a transfer (account, amount, one-line address) and the key filter of amount fields.
#pragma once

#include "domain/money.h"

#include <QChar>
#include <QString>

class ProgramFolder;
struct TDzielTekst;
struct TPrzelew;

// "TAK" for 1, "NIE" for 0, empty for anything else.
QString tak_nie(int value);
// The print-only texts of a transfer from what it holds: both accounts grouped and as digits
// only, and the amount as printed.
void uzupelnij_teksty_wydruku(TPrzelew& p);
// What the old program trimmed: spaces and control characters (code 32 and below) at both ends.
QString przytnij(const QString& text);
// Empty once spaces and control characters are trimmed from both ends.
bool pusty_tekst(const QString& text);
// The first n characters of the trimmed text when that is longer than n; else the text as given.
QString przytnij_do(const QString& text, int n);
// Collects messages one per line (LF between them).
QString dodaj_linie(const QString& tekst, const QString& linia);
// Replaces the first case-insensitive occurrence of wzorzec.
QString zamien_pierwsze(const QString& text, const QString& wzorzec, const QString& zamiennik);
// Replaces every ch; a blank text comes back empty.
QString zamien_znak(const QString& text, QChar ch, const QString& zamiennik);
// Only the digits 0-9, in order.
QString tylko_cyfry(const QString& text);
// Cuts the text into at most six lines of szerokosc characters; the rest is dropped.
TDzielTekst dziel_tekst(const QString& text, int szerokosc);

// An account of at least 26 digits: tryb 0 grouped 2-4-4-4-4-4-4 with a space after each group
// (a trailing one too), any other tryb the digits alone. Shorter accounts come back as given.
QString formatuj_rachunek(const QString& rachunek, int tryb);
// "**" and the amount with two decimals and a decimal comma ("**1234,50").
QString formatuj_kwote_wydruk(Money kwota);
// One-line address: jaknazwacd "1" gives "kod miejscowosc ulica", anything else "ulica kod miejscowosc".
QString get_adres_linia(const QString& ulica, const QString& kod, const QString& miejscowosc,
                        const QString& jaknazwacd);
// The same with the order taken from the print settings in ust_przelew.ini.
QString get_adres_linia(const QString& ulica, const QString& kod, const QString& miejscowosc,
                        const ProgramFolder& folder);

// Key filter of decimal fields: the character to insert, or a null QChar when the key is refused.
// A dot or comma becomes the decimal comma unless the field already has a separator.
QChar filtr_klawisza_kwoty(const QString& fieldText, QChar key);
// A chosen folder trimmed and ending with "/"; empty stays empty (the chooser was cancelled).
QString katalog_z_separatorem(const QString& katalog);
