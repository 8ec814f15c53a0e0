// The default-account rules of contractors and own companies, kept by every window that adds,
// deletes or picks an account. An owner's accounts live in tb_rachbank (contractors,
// TdataWspolne::RachunkiKontrahentow) or tb_rachbank_my (own companies, RachunkiFirm).
//  - a contractor has at most one default among all its accounts;
//  - an own company has at most one default among its bank accounts (rach_zus 0) and at most
//    one among its ZUS accounts (rach_zus 1);
//  - when, after an account was added or deleted, the owner holds exactly one account of that
//    kind (any kind for a contractor), that account is the default.
// Each operation runs in one transaction: it happens whole or not at all. Failed statements
// have been shown by the dataset module's reporter; false comes back.
#pragma once

#include "domain/records.h"

#include <QString>

class TdataWspolne;

// "Bankowy" for 0, "ZUS" for 1, a single space for anything else.
QString rodzaj_rachunku_tekst(int rach_zus);

// Inserts (rach_id 0: the account gets its key) or updates the account. An account saved with
// rach_domyslny 1 becomes the only default of its group; a new account that is its owner's only
// one of its kind becomes the default. On failure a new account keeps rach_id 0.
bool zapisz_rachunek(TdataWspolne& dw, TRachBank& r, int zestaw);

// Deletes the account; when exactly one of the owner's accounts of its kind is left, that one
// becomes the default.
bool usun_rachunek(TdataWspolne& dw, int rach_id, int zestaw);

// The account becomes the only default among the owner's accounts (contractors) or among the
// owner's accounts of kind `zus` (own companies; for contractors `zus` is not used).
bool ustaw_domyslny_rachunek(TdataWspolne& dw, int rach_id, int wlasciciel, int zestaw, int zus = 0);

// When the owner has exactly one account of kind `zus` (any kind for a contractor), it becomes
// the default; otherwise nothing changes. True when nothing failed.
bool ustal_jedyny_domyslny(TdataWspolne& dw, int wlasciciel, int zestaw, int zus = 0);
