// Realistic data for the benchmarks: contractors, own companies, their bank accounts and
// transfers of every kind, with Polish names, towns and addresses. Everything comes from a
// seeded QRandomGenerator, so a given seed gives the same data on every run and machine.
//
// What the rows look like (roughly; the shares are drawn, not exact):
//  - accounts: 26 digits whose bank sort number carries its weighted check digit and whose
//    first two digits are the IBAN check (mod 97) of the rest; most written in groups of four
//    as users type them, some as plain digits;
//  - amounts: a few złoty up to tens of millions, always whole grosze;
//  - transfers: 70 % bank (some of them cash deposits), 10 % ZUS up to 2017, 10 % ZUS from
//    2018 (dated from 2018 on), 10 % tax office (some customs duty), dated over 2015-2019;
//    about one in seven a draft (bufor 1), one in five with a marker, a few recurring templates.
#pragma once

#include "domain/records.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace benchdata {

inline constexpr quint32 Ziarno = 20170101;
// How many parties the transfers of losowyPrzelew(rng, i) are spread over.
inline constexpr int DomyslnieKontrahentow = 2000;
inline constexpr int DomyslnieFirm = 3;

// 26 digits of a Polish account number with both check digits right.
QString losowyNrb(QRandomGenerator& rng);
// The same with a given 8-digit bank sort number (its check digit is recomputed) and
// a given start of the 16 account digits, the rest drawn.
QString nrbBanku(QRandomGenerator& rng, const QString& numerBanku, const QString& poczatekKonta = {});
// Whether a number (blanks and a "PL" prefix allowed) passes the mod-97 check.
bool nrbPoprawny(const QString& rachunek);
// Digits in groups as users type them: "12 1020 1026 0000 0402 0123 4567".
QString nrbWGrupach(const QString& nrb);

// Tax and personal numbers with their check digits.
QString losowyNip(QRandomGenerator& rng);
QString losowyRegon(QRandomGenerator& rng);
QString losowyPesel(QRandomGenerator& rng);

// A contractor, not stored yet (ID1 0). `i` numbers it: its short name carries the number,
// so short names are unique.
TPrzKth losowyKontrahent(QRandomGenerator& rng, int i);
// An own company, not stored yet; the first (i 1) is the default one.
TPrzKth losowaFirma(QRandomGenerator& rng, int i);
// Contractor or company number `id` (ID1 = id), the same on every call: drawn from its own
// generator seeded with the number, so transfers can name parties without holding them.
TPrzKth kontrahentNr(int id);
TPrzKth firmaNr(int id);

// A bank account of `wlasciciel`, not stored yet. zus 1: a ZUS contribution account with the
// office's name and address and a default title.
TRachBank losowyRachunek(QRandomGenerator& rng, int wlasciciel, int zus = 0);
// The accounts a party holds: its account fields as account rows (the first the default),
// and for an own company (firma true) also its ZUS account.
QList<TRachBank> rachunkiStrony(QRandomGenerator& rng, const TPrzKth& strona, bool firma);

// Transfer `i`, not stored yet (nr_id 0): the ordering party is one of DomyslnieFirm own
// companies, the beneficiary one of DomyslnieKontrahentow contractors (by kontrahentNr and
// firmaNr), or ZUS or a tax office for those kinds.
TPrzelew losowyPrzelew(QRandomGenerator& rng, int i);
// The same between the given parties, whose ids, names, addresses and accounts are copied
// in as the transfer windows copy them.
TPrzelew losowyPrzelew(QRandomGenerator& rng, int i, const TPrzKth& firma, const TPrzKth& kontrahent);
// n transfers, i from 1 to n, from a generator seeded with `ziarno`.
QList<TPrzelew> losowePrzelewy(int n, quint32 ziarno = Ziarno);

// Creates a new database file of the current schema at dbPath (which must not exist) and
// fills it through the record access layer, so keys, counters, audit stamps and stored forms
// are the program's own: `firmy` own companies (with accounts and a ZUS account),
// `kontrahenci` contractors (with their accounts) and `przelewy` transfers between them,
// all in one transaction. Needs a Q(Core)Application. False with *error on failure; no
// half-filled file is left behind.
bool wypelnijBaze(const QString& dbPath, int przelewy, int kontrahenci, int firmy, QString* error,
                  quint32 ziarno = Ziarno);

} // namespace benchdata
