// Split payment (MPP) and the payment QR code: the texts a bank transfer carries for them.
// Shared by the window, the export writers and the printed form, so all three agree.
#pragma once

#include <QString>
#include <QStringList>

struct TPrzelew;

// The title of a split payment: "/VAT/<VAT with a decimal comma>/IDC/<NIP>/INV/<invoice>/TXT/<text>",
// the text being the title and its continuation. Not cut: see kawalki_tytulu.
QString tytul_mpp(const TPrzelew& p);

// A title as the bank's title field takes it: at most ile pieces of szerokosc characters each,
// as they fall (the last one may be shorter; no empty pieces at the end).
QStringList kawalki_tytulu(const QString& tekst, int ile = 4, int szerokosc = 35);

// What stops a transfer's split-payment fields from being saved, in Polish; empty when nothing
// does (always for a transfer without MPP). The first two rules below come first.
QString blad_mpp(const TPrzelew& p);

// Split payment exists for payments in złoty only; a transfer without a currency (an old record)
// counts as one in złoty.
bool mpp_w_zlotych(const TPrzelew& p);
// A split payment needs a VAT amount above 0,00, to the grosz as the title writes it.
bool mpp_z_kwota_vat(const TPrzelew& p);

// Why a NIP (blanks and dashes ignored) is not valid, in Polish; empty when it is.
QString blad_nip(const QString& nip);

// The content of the payment QR code (ZBP "Standard 2D"):
// NIP|PL|account|grosze (6 digits)|name (20)|title (32)|||. The NIP is the seller's of a split
// payment, otherwise empty. Empty when the recipient's account is not 26 digits (after an optional
// "PL").
QString tresc_kodu_qr(const TPrzelew& p);
