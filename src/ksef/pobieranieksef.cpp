/*
 * Ties the KSeF client to the program's register. It reads the environment and address from the
 * ini file and chooses where a run starts. Each downloaded invoice goes through Odbiorca, which
 * reads it as FA3, finds which own company is the buyer and stores it. At the end Odbiorca keeps
 * the new starting point in the database. PobieranieKsef runs this without blocking: it forwards
 * the client's signals, creates the Odbiorca in zacznij and consumes it when zakonczone arrives.
 * pobierz_faktury_firmy does the same run blocking. zapisz_plan_przelewow flattens a transfer plan
 * into parallel lists for one save.
 */
#include "pobieranieksef.h"

#include "importfaktur.h"

#include "domain/inifile.h"
#include "store/datawspolne.h"

#include <QHash>

namespace {

const QString Plik = QStringLiteral("ust_przelew.ini");
const QString Sekcja = QStringLiteral("ksef");

// Produkcyjne, and any value outside the enum, fall through to "produkcyjne". Every name given
// here is one that srodowisko_ksef reads back.
QString nazwa_srodowiska(SrodowiskoKSeF s)
{
    switch (s) {
    case SrodowiskoKSeF::Demo: return QStringLiteral("demo");
    case SrodowiskoKSeF::Testowe: return QStringLiteral("testowe");
    case SrodowiskoKSeF::Produkcyjne: break;
    }
    return QStringLiteral("produkcyjne");
}

// Keeps only the digits, so "PL 123-456-32-18" and "1234563218" compare equal.
QString cyfry(const QString& nip)
{
    QString c;
    for (const QChar z : nip)
        if (z.isDigit())
            c += z;
    return c;
}

// What one run of a company needs besides the client: where invoices go and what came of them.
struct Odbiorca {
    TdataWspolne& dw;
    TPrzKth firma;
    // Looked up with digits only. A missing NIP gives 0, which przyjmij treats as no own company.
    QHash<QString, int> firmy; // own companies by NIP
    WynikPobieraniaFirmy wynik;

    Odbiorca(TdataWspolne& d, const TPrzKth& f) : dw(d), firma(f), firmy(d.get_firmy_wedlug_nip()) {}

    // False stops the run with the invoice left for the next one: only what the register could
    // not take. An invoice that cannot be read is refused and passed, or every later run would
    // stop on it.
    bool przyjmij(const FakturaPobranaKSeF& p, QString* blad)
    {
        // Names the invoice in messages by its KSeF number, or by the invoice number when the KSeF
        // number is missing.
        const QString nazwa = p.metadane.numerKSeF.isEmpty() ? p.metadane.numerFaktury : p.metadane.numerKSeF;
        const WynikOdczytuFA3 w = czytaj_fakture_fa3(p.xml, nazwa);
        if (!w.ok()) {
            // Counted as refused and returns true, so the run goes on and the point moves past
            // this invoice.
            odrzuc(w.blad);
            return true;
        }
        const FakturaFA3& f = *w.faktura;
        const QString nip = cyfry(f.nabywcaNip);
        // The company signed in is tried first. If the buyer's digits equal firma.nip's digits,
        // the invoice goes to firma.ID1 even when firmy lacks it. An empty NIP never matches that
        // company.
        const int myId = !nip.isEmpty() && nip == cyfry(firma.nip) ? firma.ID1 : firmy.value(nip);
        if (myId == 0) {
            odrzuc(QStringLiteral("%1: nabywca (NIP %2) nie jest żadną z firm - faktura pominięta").arg(nazwa, f.nabywcaNip));
            return true;
        }
        TFakturaKsef r = faktura_do_rejestru(f, p.metadane.numerKSeF, p.xml, myId);
        // Both a new invoice and one already stored let the run continue. Only Blad falls through
        // to stop the run.
        switch (dw.zapisz_fakture_ksef(r)) {
        case ZapisFakturyKsef::Dodana: ++wynik.nowe; return true;
        case ZapisFakturyKsef::JuzJest: ++wynik.juzByly; return true;
        case ZapisFakturyKsef::Blad: break;
        }
        *blad = QStringLiteral("Nie udało się zapisać faktury %1 w bazie danych.").arg(nazwa);
        return false;
    }

    void odrzuc(const QString& opis)
    {
        ++wynik.odrzucone;
        wynik.odrzuconeOpisy << opis;
    }

    // The point kept whatever the end: what arrived is in the register already. A run that asked
    // nothing (no token, a bad address) leaves the kept point as it was.
    void koniec(const WynikPobieraniaKSeF& k)
    {
        wynik.klient = k;
        // The save is tried only when the run asked something and the point is a date. A failed
        // save turns only a successful result into an error, so an earlier error keeps its own
        // message.
        if (k.blad != WynikPobieraniaKSeF::Blad::Ustawienia && k.punkt.poprawny() && !dw.set_punkt_ksef(firma.ID1, k.punkt.doTekstu()) && wynik.klient.ok()) {
            wynik.klient.blad = WynikPobieraniaKSeF::Blad::Odbiorca;
            wynik.klient.komunikat = QStringLiteral("Nie udało się zapisać w bazie, skąd zacząć następne pobieranie.");
        }
    }
};

PolaczenieKSeF polaczenie(const ProgramFolder& folder, const TPrzKth& firma, const QString& token)
{
    // The settings are read anew for each run, so a change applies from the next run on.
    const UstawieniaKsef u = czytaj_ustawienia_ksef(folder);
    PolaczenieKSeF p;
    p.srodowisko = u.srodowisko;
    p.adres = u.adres;
    p.nip = firma.nip;
    p.token = token;
    return p;
}

// From the day given, else where the last run stopped, else (the first run) from the first day
// of the previous month: what is likely still to be paid.
PunktPobieraniaKSeF punkt_startu(TdataWspolne& dw, int myId, std::optional<QDate> od)
{
    // A valid day given by the caller wins even over the kept point.
    if (od && od->isValid())
        return PunktPobieraniaKSeF::od_chwili(od->startOfDay());
    if (const std::optional<PunktPobieraniaKSeF> p = PunktPobieraniaKSeF::zTekstu(dw.get_punkt_ksef(myId)))
        return *p;
    const QDate dzis = QDate::currentDate();
    // For any day in March this gives the 1st of February at the start of the day. addMonths
    // carries the year back in January.
    return PunktPobieraniaKSeF::od_chwili(QDate(dzis.year(), dzis.month(), 1).addMonths(-1).startOfDay());
}

} // namespace

UstawieniaKsef czytaj_ustawienia_ksef(const ProgramFolder& folder)
{
    UstawieniaKsef u;
    const QString s = czytaj_ini(folder, Plik, Sekcja, QStringLiteral("srodowisko")).trimmed();
    // An empty or unknown name falls back to production.
    u.srodowisko = srodowisko_ksef(s).value_or(SrodowiskoKSeF::Produkcyjne);
    u.adres = czytaj_ini(folder, Plik, Sekcja, QStringLiteral("adres")).trimmed();
    return u;
}

bool zapisz_ustawienia_ksef(const ProgramFolder& folder, const UstawieniaKsef& u)
{
    // Both keys are written together. The address is trimmed as czytaj_ustawienia_ksef trims it.
    return zapisz_ini_plik(folder.path(Plik), QList<IniWartosc>{{Sekcja, QStringLiteral("srodowisko"), nazwa_srodowiska(u.srodowisko)},
                                                                 {Sekcja, QStringLiteral("adres"), u.adres.trimmed()}});
}

bool WynikPobieraniaFirmy::ok() const
{
    // Refused invoices do not make the run fail; only the client's result counts.
    return klient.ok();
}

QString WynikPobieraniaFirmy::opis() const
{
    const QString liczby = QStringLiteral("nowe: %1, już były: %2, odrzucone: %3").arg(nowe).arg(juzByly).arg(odrzucone);
    if (ok())
        return QStringLiteral("Pobrano faktury z KSeF (%1).").arg(liczby);
    if (klient.blad == WynikPobieraniaKSeF::Blad::Anulowano)
        return QStringLiteral("Pobieranie przerwane (%1).").arg(liczby);
    return QStringLiteral("Pobieranie nie powiodło się: %1 (%2).").arg(klient.komunikat, liczby);
}

struct PobieranieKsef::Przebieg {
    TdataWspolne& dw;
    ProgramFolder folder;
    KlientKSeF klient;
    std::unique_ptr<Odbiorca> odbiorca;

    Przebieg(TdataWspolne& d, const ProgramFolder& f) : dw(d), folder(f) {}
};

PobieranieKsef::PobieranieKsef(TdataWspolne& dw, const ProgramFolder& folder, QObject* parent)
    : QObject(parent)
    , m_p(std::make_unique<Przebieg>(dw, folder))
{
    connect(&m_p->klient, &KlientKSeF::stan, this, &PobieranieKsef::stan);
    connect(&m_p->klient, &KlientKSeF::postep, this, &PobieranieKsef::postep);
    // With no Odbiorca, as when the run was not started by zacznij, the invoice is ignored. A
    // refusal calls przerwij, so the client ends with Blad::Odbiorca.
    connect(&m_p->klient, &KlientKSeF::faktura, this, [this](const FakturaPobranaKSeF& f) {
        QString blad;
        if (m_p->odbiorca && !m_p->odbiorca->przyjmij(f, &blad))
            m_p->klient.przerwij(blad);
    });
    connect(&m_p->klient, &KlientKSeF::zakonczone, this, [this](const WynikPobieraniaKSeF& w) {
        // Moving it out means the handler finishes a run once and leaves the slot empty for the
        // next zacznij. An empty slot means the run is not ours.
        std::unique_ptr<Odbiorca> o = std::move(m_p->odbiorca);
        if (!o)
            return;
        o->koniec(w);
        emit zakonczone(o->wynik);
    });
}

PobieranieKsef::~PobieranieKsef() = default;

void PobieranieKsef::zacznij(const TPrzKth& firma, const QString& token, std::optional<QDate> od)
{
    // A second start while a run is on is ignored silently, with no zakonczone for it.
    if (m_p->klient.trwa())
        return;
    // Created before pobierz, so the first faktura signal already finds it.
    m_p->odbiorca = std::make_unique<Odbiorca>(m_p->dw, firma);
    // zakonczone follows from the event loop, also when nothing could be asked.
    m_p->klient.pobierz(polaczenie(m_p->folder, firma, token), punkt_startu(m_p->dw, firma.ID1, od));
}

void PobieranieKsef::anuluj()
{
    m_p->klient.anuluj();
}

WynikPobieraniaFirmy pobierz_faktury_firmy(TdataWspolne& dw, const ProgramFolder& folder, const TPrzKth& firma,
                                          const QString& token, std::optional<QDate> od)
{
    // Lives on the stack for the whole blocking run, so the lambda's reference to it stays valid.
    Odbiorca o(dw, firma);
    const WynikPobieraniaKSeF w = pobierz_faktury_ksef(polaczenie(folder, firma, token), punkt_startu(dw, firma.ID1, od),
                                                       [&o](const FakturaPobranaKSeF& f, QString* blad) { return o.przyjmij(f, blad); });
    o.koniec(w);
    return o.wynik;
}

bool zapisz_plan_przelewow(TdataWspolne& dw, PlanPrzelewowZFaktur& plan)
{
    QList<TPrzKth> nowi;
    QList<QList<TRachBank>> rachunki;
    // Builds parallel lists: entry i of nowi and rachunki, and of przelewy, kontrahenci and
    // faktury, come from the same plan item.
    for (const NowyKontrahent& n : std::as_const(plan.nowiKontrahenci)) {
        nowi << n.kontrahent;
        rachunki << n.rachunki;
    }
    QList<TPrzelew> przelewy;
    QList<int> kontrahenci;
    QList<QStringList> faktury;
    for (const PrzelewZFaktur& z : std::as_const(plan.przelewy)) {
        przelewy << z.przelew;
        kontrahenci << z.nowyKontrahent;
        faktury << z.faktury;
    }
    // On failure the plan is left untouched.
    if (!dw.save_przelewy_z_faktur(nowi, rachunki, przelewy, kontrahenci, faktury))
        return false;
    // The saved lists are copied back by position, so what the save put into them reaches the
    // caller's plan.
    for (qsizetype i = 0; i < plan.przelewy.size(); ++i)
        plan.przelewy[i].przelew = przelewy.at(i);
    for (qsizetype i = 0; i < plan.nowiKontrahenci.size(); ++i) {
        plan.nowiKontrahenci[i].kontrahent = nowi.at(i);
        plan.nowiKontrahenci[i].rachunki = rachunki.at(i);
    }
    return true;
}
