// Splitting a pasted block of text (a payment request copied from an e-mail or an auction
// site) into a recipient's name, street, postcode, town, account and two title lines.
#pragma once

#include <QString>

struct DekodowanyAdres {
    QString nazwa;
    QString adres; // street
    QString kodp;
    QString miejscowosc;
    QString rachunek;
    QString tytulem;
    QString tytulemcd;
};

// The fields after decoding tekst line by line over `poprzedni` (a line empty after trimming
// leaves its field as it was; lines after the sixth are ignored). With allegro the fifth line
// is an auction number and the sixth a nick.
DekodowanyAdres dekoduj_adres(const QString& tekst, bool allegro, const DekodowanyAdres& poprzedni);
