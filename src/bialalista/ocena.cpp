/*
 * Reads and writes the white-list settings in ust_przelew.ini and turns the stored list's verdict
 * on a transfer into the state kept with it, optionally overlaid with the online service's answer.
 * Every public entry except the settings pair goes through ocen_z_listy, so the NIP, the date and
 * the list's verdict are chosen the same way everywhere. A window calls zapytanie_online, asks the
 * service itself and passes the answer to the OdpowiedzOnline overload; the bool overload asks and
 * waits through sprawdz_online. pytac_przed_zapisem then reads the resulting stan.
 */
#include "bialalista/ocena.h"

#include "bialalista/bialalista.h"
#include "bialalista/sprawdzenieonline.h"
#include "domain/inifile.h"
#include "domain/records.h"

namespace {

const QString Plik = QStringLiteral("ust_przelew.ini");
const QString Sekcja = QStringLiteral("biala_lista");

QString czytaj(const ProgramFolder& f, const char* klucz, const QString& domyslna)
{
    return czytaj_ini(f, Plik, Sekcja, QString::fromLatin1(klucz), domyslna);
}

} // namespace

UstawieniaBialejListy czytaj_ustawienia_bialej_listy(const ProgramFolder& folder)
{
    UstawieniaBialejListy u;
    // The default goes through the same format that is parsed (two decimals, comma), so a missing
    // key keeps it; an unparsable or negative amount keeps it too.
    if (const auto prog = Money::parse(czytaj(folder, "prog_kwoty", u.prog.toString(2, u',')).trimmed());
        prog && *prog >= Money())
        u.prog = *prog;
    bool ok = false;
    // Non-numeric or negative values keep the default; 0 is accepted.
    const int dni = czytaj(folder, "maks_wiek_dni", QString::number(u.maksWiekDni)).toInt(&ok);
    if (ok && dni >= 0)
        u.maksWiekDni = dni;
    // Only the exact text "1" turns the service on; "true" or "yes" read as off.
    u.online = czytaj(folder, "online", QStringLiteral("0")).trimmed() == u"1";
    const QString adres = czytaj(folder, "adres_api", u.adres).trimmed();
    if (!adres.isEmpty())
        u.adres = adres;
    return u;
}

bool zapisz_ustawienia_bialej_listy(const ProgramFolder& folder, const UstawieniaBialejListy& u)
{
    // The keys are written in this order and && stops at the first failed write, leaving the later
    // keys with their old values.
    return zapisz_ini(folder, Plik, Sekcja, QStringLiteral("prog_kwoty"), u.prog.toString(2, u','))
        && zapisz_ini(folder, Plik, Sekcja, QStringLiteral("maks_wiek_dni"), QString::number(u.maksWiekDni))
        && zapisz_ini(folder, Plik, Sekcja, QStringLiteral("online"), u.online ? QStringLiteral("1") : QStringLiteral("0"))
        && zapisz_ini(folder, Plik, Sekcja, QStringLiteral("adres_api"), u.adres);
}

namespace {

struct OcenaZListy {
    OcenaBialejListy ocena;
    QString nip;
    QDate data;
    bool daSiePytac = false;
};

OcenaZListy ocen_z_listy(const ProgramFolder& folder, const TPrzelew& p, const QString& nipOdbiorcy, int maksWiekDni)
{
    OcenaZListy w;
    // The split-payment NIP counts only when mpp is set and it is not blank; otherwise the
    // contractor's NIP is used.
    w.nip = p.mpp && !p.mpp_nip.trimmed().isEmpty() ? p.mpp_nip : nipOdbiorcy;
    // A transfer without a valid date is checked against today.
    w.data = p.data.isValid() ? p.data.date() : QDate::currentDate();
    const SprawdzenieBialejListy s = sprawdz_na_bialej_liscie(folder, w.nip, p.dost_konto, w.data, maksWiekDni);
    using S = SprawdzenieBialejListy::Stan;
    // Maps the check onto wl_stan: NaLiscie 1, NieMaNaLiscie 2, any other state 3.
    w.ocena.stan = s.stan == S::NaLiscie ? 1 : s.stan == S::NieMaNaLiscie ? 2 : 3;
    w.ocena.opis = s.opis();
    // Asking the service about a NIP or account that is not one only costs a refusal.
    w.daSiePytac = s.stan != S::BrakDanych || s.powod == SprawdzenieBialejListy::Powod::BrakListy
        || s.powod == SprawdzenieBialejListy::Powod::ListaNieaktualna;
    return w;
}

OcenaBialejListy z_odpowiedzia(OcenaBialejListy o, const OdpowiedzOnline& on, QDate data)
{
    // A failed service keeps the list's stan and only appends the reason to its text.
    if (on.stan == OdpowiedzOnline::Stan::BrakDanych) {
        o.opis += QStringLiteral("; usługa MF: brak danych (%1)").arg(on.blad);
        return o;
    }
    const bool na = on.stan == OdpowiedzOnline::Stan::NaLiscie;
    // A TAK or NIE replaces both stan and text and keeps the request id.
    o.stan = na ? 1 : 2;
    o.requestId = on.requestId;
    o.opis = QStringLiteral("%1 (usługa MF, %2, identyfikator %3)")
                 .arg(na ? QStringLiteral("na liście") : QStringLiteral("nie ma na liście"),
                      data.toString(QStringLiteral("yyyy-MM-dd")), on.requestId);
    return o;
}

} // namespace

std::optional<ZapytanieOnline> zapytanie_online(const ProgramFolder& folder, const UstawieniaBialejListy& u,
                                                const TPrzelew& p, const QString& nipOdbiorcy)
{
    // No question for a transfer other than a bank one (kind 0) or when the service is off.
    if (p.rodzaj_przelewu != 0 || !u.online)
        return std::nullopt;
    const OcenaZListy w = ocen_z_listy(folder, p, nipOdbiorcy, u.maksWiekDni);
    if (!w.daSiePytac)
        return std::nullopt;
    return ZapytanieOnline{u.adres, w.nip, p.dost_konto, w.data};
}

OcenaBialejListy ocen_przelew(const ProgramFolder& folder, const UstawieniaBialejListy& u, const TPrzelew& p,
                              const QString& nipOdbiorcy, const OdpowiedzOnline& online)
{
    // A transfer of another kind gets the default answer: stan 0, empty text.
    if (p.rodzaj_przelewu != 0)
        return {};
    const OcenaZListy w = ocen_z_listy(folder, p, nipOdbiorcy, u.maksWiekDni);
    // This overload does not look at u.online or daSiePytac; the answer passed in is laid over the
    // list's verdict as it is.
    return z_odpowiedzia(w.ocena, online, w.data);
}

OcenaBialejListy ocen_przelew(const ProgramFolder& folder, const UstawieniaBialejListy& u, const TPrzelew& p,
                              const QString& nipOdbiorcy, bool zOnline)
{
    if (p.rodzaj_przelewu != 0)
        return {};
    const OcenaZListy w = ocen_z_listy(folder, p, nipOdbiorcy, u.maksWiekDni);
    if (!zOnline || !u.online || !w.daSiePytac)
        return w.ocena;
    // sprawdz_online waits in a local event loop until the answer or its time limit.
    return z_odpowiedzia(w.ocena, sprawdz_online(u.adres, w.nip, p.dost_konto, w.data), w.data);
}

bool pytac_przed_zapisem(const UstawieniaBialejListy& u, const TPrzelew& p, const OcenaBialejListy& o)
{
    // Only stan 2 asks; 3 (no data) never does. With the threshold 15000, an amount of exactly
    // 15000 asks and 14999.99 does not.
    return o.stan == 2 && !p.mpp && p.kwota_money >= u.prog;
}
