// Bank transfers from received invoices: which of the ticked invoices can be paid, and the
// transfers that pay them, filled as the bank window fills one (kind 0, not approved, the issuer
// from the invoice's own company, the recipient from the contractor with the seller's NIP or from
// the invoice's seller). Only values in and out: the window reads the own companies and the
// contractors for it, and the store saves a plan in one transaction, so that a run makes all its
// transfers or none.
#pragma once

#include "bialalista/ocena.h"
#include "domain/programfolder.h"
#include "domain/records.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct OpcjePrzelewowZFaktur {
    QDate dzis;                        // today; the clock's when null
    bool przeterminowaneNaDzis = true; // overdue invoices dated today, else their due date
    // Several invoices of one seller in one transfer ("Faktury nr A, B, C"), never split payments.
    bool grupuj = false;
    QSet<QString> mpp;                 // keys of invoices in złoty the user pays by split payment
    // The account chosen (as the invoice writes it) for an invoice that names several.
    QHash<QString, QString> rachunki;
};

// An own company with the account its transfers go from.
struct FirmaDoPrzelewu {
    TPrzKth firma;
    QString rachunek;
};

struct DaneDoPrzelewow {
    // The own company my.ID1; nullopt when there is none.
    std::function<std::optional<FirmaDoPrzelewu>(int myId)> firma;
    // The contractor with that NIP (digits only); nullopt when there is none.
    std::function<std::optional<TPrzKth>(const QString& nip)> kontrahent;
    // ust_przelew.ini [opcje_wydrukow] jaknazwacd: the order of the one-line addresses.
    QString jaknazwacd = QStringLiteral("0");
};

// A seller missing among the contractors, to be added with its accounts (the first the default;
// their owner key is the store's to fill).
struct NowyKontrahent {
    TPrzKth kontrahent;
    QList<TRachBank> rachunki;
};

struct PrzelewZFaktur {
    TPrzelew przelew;
    QStringList faktury;     // the keys of the invoices it pays
    QStringList numery;      // and their numbers, in the same order
    QString nipOdbiorcy;     // the seller's, for the white list
    int nowyKontrahent = -1; // index in nowiKontrahenci: id_kontrah is that contractor's key once added
};

struct FakturaPominieta {
    QString klucz;
    QString numer;
    QString sprzedawca;
    QString powod; // in Polish
};

struct UwagaDoPrzelewu {
    QString klucz;
    QString numer;
    QString tresc; // in Polish
};

struct PlanPrzelewowZFaktur {
    QList<PrzelewZFaktur> przelewy;
    QList<NowyKontrahent> nowiKontrahenci;
    QList<FakturaPominieta> pominiete; // what no transfer pays, with the reason
    QList<UwagaDoPrzelewu> uwagi;      // what the user should know of the transfers made
};

// The accounts an invoice is paid to, each once: the factor's when it names any, else its own.
// More than one means the user picks (OpcjePrzelewowZFaktur::rachunki).
QList<TRachunekKsef> rachunki_do_wyboru(const TFakturaKsef& f);

// The transfers that pay the invoices, in the order of the first invoice each pays. An invoice
// appears once: in a transfer or among the skipped ones.
PlanPrzelewowZFaktur zaplanuj_przelewy_z_faktur(const QList<TFakturaKsef>& faktury, const OpcjePrzelewowZFaktur& opcje,
                                               const DaneDoPrzelewow& dane);

// The white list's answer for every planned transfer, as the bank window gets it on saving: the
// list in the folder, then the ministry's service when the settings turn it on. Returns the
// indexes of the transfers to ask about before the run (off the list, at the threshold or above).
QList<int> ocen_plan(const ProgramFolder& folder, const UstawieniaBialejListy& u, PlanPrzelewowZFaktur& plan);
