// The white list's hash chain: the date of the list, the NIP and the account, hashed 5000 times
// with SHA-512, each round over the lowercase hexadecimal text of the previous one. Also the
// masked text of a virtual account and the 64-bit key the store keeps of each hash.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

constexpr int LiczbaRundBialejListy = 5000;
constexpr int DlugoscSkrotu = 128;   // hex characters of one SHA-512
constexpr int DlugoscRachunku = 26;  // digits of an NRB, characters of a mask

// The final 128 lowercase hex characters of the chain that starts with data + nip + rachunek
// (dataYYYYMMDD "20191018", nip of 10 digits, rachunek of 26 digits or a masked text), written
// into out. No checks: the caller passes the cleaned texts.
void lancuch_skrotu(QByteArrayView data, QByteArrayView nip, QByteArrayView rachunek, char out[DlugoscSkrotu]);

// The same as a byte array of 128 hex characters.
QByteArray skrot_bialej_listy(QByteArrayView data, QByteArrayView nip, QByteArrayView rachunek);

// The text a mask gives for an account: the mask's 'X' kept, each 'Y' replaced by the account's
// digit at that position. Both are 26 characters.
QByteArray tekst_maski(QByteArrayView maska, QByteArrayView rachunek);

// Whether a mask applies to an account: its characters 3 to 10 (the sort code) are the account's.
bool maska_pasuje(QByteArrayView maska, QByteArrayView rachunek);

// The key of a hash: its first 16 hex characters as a number. False when the 128 characters are
// not all hex digits (either letter case).
bool klucz_skrotu(const char* hex128, uint64_t* klucz);
