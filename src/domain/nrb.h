// Polish bank account numbers (NRB: two check digits and 24 digits of bank and account) and
// the tax micro-account, the NRB a tax office gives each taxpayer, made from a NIP or PESEL.
// Also the check of an account number as typed, Polish or foreign (IBAN).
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

// What the check of an account number as typed found. Cheap to make (no allocation), since the
// fields check on every keystroke; the Polish hint is built only when asked for.
struct SprawdzenieRachunku {
    enum class Stan {
        Poprawny,
        Pusty,              // nothing but blanks: a field may stay empty
        BlednaSuma,         // check digits (mod 97) do not match
        ZaMaloCyfr,         // an NRB of fewer than 26 digits (cyfr of them)
        ZaDuzoCyfr,         // more than 26
        BlednyNumerBanku,   // the sort code's own check digit is wrong
        NiedozwoloneZnaki,  // a character that no account number holds
        NieznanyKraj,       // an IBAN of a country not in the table (kraj)
        ZlaDlugoscIban,     // an IBAN of dlugosc characters where kraj has wymagana
        NieRachunek,        // neither digits nor two letters and two digits at the start
    };
    Stan stan = Stan::Pusty;
    bool zagraniczny = false; // an IBAN of another country than PL
    char kraj[3] = {};        // its country code, upper case
    int dlugosc = 0;          // digits of an NRB, characters of an IBAN (blanks and dashes not counted)
    int wymagana = 0;

    bool poprawny() const { return stan == Stan::Poprawny; }
    // The hint in Polish; empty for a correct or an empty number.
    QString komunikat() const;
};

// Checks an account number as typed: 26 digits of an NRB, optionally after "PL" (any case), or a
// foreign IBAN; blanks and dashes are ignored. An NRB must pass both its check digits and its
// bank sort code's check digit; an IBAN its check digits and its country's length.
SprawdzenieRachunku sprawdz_rachunek(QStringView rachunek);
