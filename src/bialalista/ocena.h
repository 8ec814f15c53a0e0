// The VAT white list for a bank transfer: the settings (the threshold, how old a list may be,
// the online service) and the answer kept with the transfer when it is saved.
#pragma once

#include "bialalista/sprawdzenieonline.h"
#include "domain/money.h"
#include "domain/programfolder.h"

#include <QDate>
#include <QString>

#include <optional>

struct TPrzelew;

struct UstawieniaBialejListy {
    Money prog = Money::fromUnits(15000);  // from this amount a transfer off the list asks first
    int maksWiekDni = 1;                    // a list older than the transfer date by more is no data
    bool online = false;                    // ask the ministry's service too (no traffic otherwise)
    QString adres = QStringLiteral("https://wl-api.mf.gov.pl");
};

// Section "biala_lista" of ust_przelew.ini; missing or broken values read as the defaults.
UstawieniaBialejListy czytaj_ustawienia_bialej_listy(const ProgramFolder& folder);
bool zapisz_ustawienia_bialej_listy(const ProgramFolder& folder, const UstawieniaBialejListy& u);

// What the white list says of a transfer: stan as TPrzelew::wl_stan (1 on the list, 2 not on it,
// 3 no data; 0 for a transfer it does not concern), the text to show and keep, the service's
// request id of an online answer.
struct OcenaBialejListy {
    int stan = 0;
    QString opis;
    QString requestId;
};

// A bank transfer (kind 0) only. The NIP is the split payment's seller NIP, else nipOdbiorcy
// (the contractor card's). The list in the folder first; then the online service when turned on,
// whose TAK/NIE wins; a failure of the service keeps the list's answer.
OcenaBialejListy ocen_przelew(const ProgramFolder& folder, const UstawieniaBialejListy& u, const TPrzelew& p,
                              const QString& nipOdbiorcy, bool zOnline);

// What the online service would be asked about a transfer; nullopt when it is turned off, the
// transfer is not a bank one, or the list already knows the NIP or account to be no such thing
// (asking would only cost a refusal). Windows ask it without waiting and then call the overload
// below with the answer.
struct ZapytanieOnline {
    QString adres;
    QString nip;
    QString rachunek;
    QDate data;
    bool operator==(const ZapytanieOnline&) const = default;
};
std::optional<ZapytanieOnline> zapytanie_online(const ProgramFolder& folder, const UstawieniaBialejListy& u,
                                                const TPrzelew& p, const QString& nipOdbiorcy);
// The list's answer with the service's answer (to zapytanie_online's question) laid over it.
OcenaBialejListy ocen_przelew(const ProgramFolder& folder, const UstawieniaBialejListy& u, const TPrzelew& p,
                              const QString& nipOdbiorcy, const OdpowiedzOnline& online);

// Whether saving must ask first: not on the list, not a split payment, amount at the threshold
// or above.
bool pytac_przed_zapisem(const UstawieniaBialejListy& u, const TPrzelew& p, const OcenaBialejListy& o);
