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
    if (const auto prog = Money::parse(czytaj(folder, "prog_kwoty", u.prog.toString(2, u',')).trimmed());
        prog && *prog >= Money())
        u.prog = *prog;
    bool ok = false;
    const int dni = czytaj(folder, "maks_wiek_dni", QString::number(u.maksWiekDni)).toInt(&ok);
    if (ok && dni >= 0)
        u.maksWiekDni = dni;
    u.online = czytaj(folder, "online", QStringLiteral("0")).trimmed() == u"1";
    const QString adres = czytaj(folder, "adres_api", u.adres).trimmed();
    if (!adres.isEmpty())
        u.adres = adres;
    return u;
}

bool zapisz_ustawienia_bialej_listy(const ProgramFolder& folder, const UstawieniaBialejListy& u)
{
    return zapisz_ini(folder, Plik, Sekcja, QStringLiteral("prog_kwoty"), u.prog.toString(2, u','))
        && zapisz_ini(folder, Plik, Sekcja, QStringLiteral("maks_wiek_dni"), QString::number(u.maksWiekDni))
        && zapisz_ini(folder, Plik, Sekcja, QStringLiteral("online"), u.online ? QStringLiteral("1") : QStringLiteral("0"))
        && zapisz_ini(folder, Plik, Sekcja, QStringLiteral("adres_api"), u.adres);
}

OcenaBialejListy ocen_przelew(const ProgramFolder& folder, const UstawieniaBialejListy& u, const TPrzelew& p,
                              const QString& nipOdbiorcy, bool zOnline)
{
    OcenaBialejListy o;
    if (p.rodzaj_przelewu != 0)
        return o;
    const QString nip = p.mpp && !p.mpp_nip.trimmed().isEmpty() ? p.mpp_nip : nipOdbiorcy;
    const QDate data = p.data.isValid() ? p.data.date() : QDate::currentDate();
    const SprawdzenieBialejListy s = sprawdz_na_bialej_liscie(folder, nip, p.dost_konto, data, u.maksWiekDni);
    using S = SprawdzenieBialejListy::Stan;
    o.stan = s.stan == S::NaLiscie ? 1 : s.stan == S::NieMaNaLiscie ? 2 : 3;
    o.opis = s.opis();
    // Asking the service about a NIP or account that is not one only costs a refusal.
    const bool daSiePytac = s.stan != S::BrakDanych || s.powod == SprawdzenieBialejListy::Powod::BrakListy
        || s.powod == SprawdzenieBialejListy::Powod::ListaNieaktualna;
    if (!zOnline || !u.online || !daSiePytac)
        return o;
    const OdpowiedzOnline on = sprawdz_online(u.adres, nip, p.dost_konto, data);
    if (on.stan == OdpowiedzOnline::Stan::BrakDanych) {
        o.opis += QStringLiteral("; usługa MF: brak danych (%1)").arg(on.blad);
        return o;
    }
    const bool na = on.stan == OdpowiedzOnline::Stan::NaLiscie;
    o.stan = na ? 1 : 2;
    o.requestId = on.requestId;
    o.opis = QStringLiteral("%1 (usługa MF, %2, identyfikator %3)")
                 .arg(na ? QStringLiteral("na liście") : QStringLiteral("nie ma na liście"),
                      data.toString(QStringLiteral("yyyy-MM-dd")), on.requestId);
    return o;
}

bool pytac_przed_zapisem(const UstawieniaBialejListy& u, const TPrzelew& p, const OcenaBialejListy& o)
{
    return o.stan == 2 && !p.mpp && p.kwota_money >= u.prog;
}
