// Polish bank account numbers (NRB: two check digits and 24 digits of bank and account) and
// the tax micro-account, the NRB a tax office gives each taxpayer, made from a NIP or PESEL.
// Pure text arithmetic, no widgets: the windows only show what comes back.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The two check digits of an NRB whose 24 digits after them are bban24 (ISO 7064 mod 97-10
// with the country PL); empty when bban24 is not 24 digits.
QString cyfry_kontrolne_nrb(QStringView bban24);

// The tenth digit of a NIP from its first nine; -1 when these nine digits start no valid NIP
// (the weighted sum leaves 10) or are not nine digits.
int cyfra_kontrolna_nip(QStringView nip9);
// The eleventh digit of a PESEL from its first ten; -1 when they are not ten digits.
int cyfra_kontrolna_pesel(QStringView pesel10);

// The tax micro-account of an identifier of type typ ("N" a NIP, "P" a PESEL, the codes of the
// identifier types); blanks and dashes in the identifier are ignored. Grouped as accounts are
// shown ("56 1010 0071 2222 7831 9163 6600"). nullopt, with the reason in Polish in *blad,
// for another type, a wrong number of digits or a wrong check digit.
std::optional<QString> mikrorachunek(const QString& identyfikator, const QString& typ, QString* blad = nullptr);
