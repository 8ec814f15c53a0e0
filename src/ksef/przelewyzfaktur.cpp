// Every invoice is checked whole first (payment form, what is left, the accounts, split payment);
// only those that pass become positions, which are then grouped and made into transfers. So an
// invoice is never half in a transfer, and a seller is added as a contractor only when some
// transfer pays it.
#include "przelewyzfaktur.h"

#include "domain/mpp.h"
#include "domain/nrb.h"
#include "domain/texthelpers.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The bank's title line: the exports cut the title into lines of 35, and the printed form's two
// title rows take as much.
constexpr int SzerokoscWiersza = 35;

QString waluta_faktury(const TFakturaKsef& f)
{
    const QString w = f.waluta.trimmed().toUpper();
    return w.isEmpty() ? QStringLiteral("PLN") : w;
}

bool w_zlotych(const QString& waluta)
{
    return waluta == u"PLN";
}

// An account as compared: letters and digits, upper case, an NRB without its "PL".
QString klucz_rachunku(const QString& numer)
{
    QString k;
    for (const QChar c : numer)
        if (c.isLetterOrNumber())
            k += c.toUpper();
    if (k.size() == 28 && k.startsWith(QLatin1String("PL")) && tylko_cyfry(k.mid(2)) == k.mid(2))
        k.remove(0, 2);
    return k;
}

struct Wiersze {
    QString tytulem;
    QString tytulemcd;
};

// The title into the two rows at a blank, so that the rows joined with a blank (as the split
// payment's title and the exports join them) give the title back; a title without a blank where
// it is needed is cut at the row's width.
Wiersze wiersze_tytulu(const QString& tytul)
{
    if (tytul.size() <= SzerokoscWiersza)
        return {tytul, {}};
    const qsizetype odstep = tytul.lastIndexOf(u' ', SzerokoscWiersza);
    if (odstep <= 0)
        return {tytul.left(SzerokoscWiersza), tytul.mid(SzerokoscWiersza)};
    return {tytul.left(odstep), tytul.mid(odstep + 1)};
}

bool miesci_sie(const QString& tytul)
{
    return tytul.size() <= 2 * SzerokoscWiersza && wiersze_tytulu(tytul).tytulemcd.size() <= SzerokoscWiersza;
}

QString tytul_faktur(const QStringList& numery)
{
    if (numery.size() == 1)
        return QStringLiteral("Faktura nr ") + numery.first();
    return QStringLiteral("Faktury nr ") + numery.join(QStringLiteral(", "));
}

QString forma_platnosci(const TFakturaKsef& f)
{
    switch (f.forma_platnosci) {
    case 1: return QStringLiteral("gotówka");
    case 2: return QStringLiteral("karta");
    case 3: return QStringLiteral("bon");
    case 4: return QStringLiteral("czek");
    case 5: return QStringLiteral("kredyt");
    case 6: return QStringLiteral("przelew");
    case 7: return QStringLiteral("płatność mobilna");
    }
    return f.opis_platnosci.trimmed().isEmpty() ? QStringLiteral("inna") : f.opis_platnosci.trimmed();
}

struct Adres {
    QString ulica;
    QString kod;
    QString miejscowosc;
};

// The seller's address lines as the register joins them ("ul. Długa 5, 00-950 Warszawa"): the
// piece with a postcode gives the postcode and the town, the others the street. Without a
// postcode (a foreign address) the first piece is the street and the rest the town.
Adres adres_sprzedawcy(const QString& adres)
{
    static const QRegularExpression kodPocztowy(QStringLiteral("\\b(\\d{2}-\\d{3})\\b"));
    QStringList czesci;
    for (const QString& c : adres.split(QLatin1Char(',')))
        if (!c.trimmed().isEmpty())
            czesci << c.trimmed();
    Adres a;
    for (qsizetype i = czesci.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch m = kodPocztowy.match(czesci.at(i));
        if (!m.hasMatch())
            continue;
        a.kod = m.captured(1);
        a.miejscowosc = (czesci.at(i).left(m.capturedStart(1)) + czesci.at(i).mid(m.capturedEnd(1))).simplified();
        czesci.removeAt(i);
        a.ulica = czesci.join(QStringLiteral(", "));
        return a;
    }
    if (!czesci.isEmpty())
        a.ulica = czesci.takeFirst();
    a.miejscowosc = czesci.join(QStringLiteral(", "));
    return a;
}

// An invoice that passed every check: what its transfer needs.
struct Pozycja {
    const TFakturaKsef* f = nullptr;
    const FirmaDoPrzelewu* firma = nullptr;
    TRachunekKsef rachunek;
    QString waluta;
    QDate data;
    bool mpp = false;
    Money vat;
};

class Planista {
public:
    Planista(const OpcjePrzelewowZFaktur& opcje, const DaneDoPrzelewow& dane)
        : m_opcje(opcje), m_dane(dane), m_dzis(opcje.dzis.isValid() ? opcje.dzis : QDate::currentDate())
    {
    }

    PlanPrzelewowZFaktur zaplanuj(const QList<TFakturaKsef>& faktury);

private:
    std::optional<Pozycja> sprawdz(const TFakturaKsef& f);
    const FirmaDoPrzelewu* firma(int myId);
    const TPrzKth* kontrahent(const QString& nip);
    int nowy_kontrahent(const Pozycja& p);
    void dodaj_przelew(const QList<const Pozycja*>& pozycje);
    void pomin(const TFakturaKsef& f, const QString& powod)
    {
        m_plan.pominiete.append({f.klucz, f.numer, f.sprzedawca_nazwa, powod});
    }
    void uwaga(const TFakturaKsef& f, const QString& tresc) { m_plan.uwagi.append({f.klucz, f.numer, tresc}); }

    const OpcjePrzelewowZFaktur& m_opcje;
    const DaneDoPrzelewow& m_dane;
    const QDate m_dzis;
    PlanPrzelewowZFaktur m_plan;
    // Each asked once per run.
    QHash<int, std::optional<FirmaDoPrzelewu>> m_firmy;
    QHash<QString, std::optional<TPrzKth>> m_kontrahenci;
    QHash<QString, int> m_nowi; // by NIP
};

const FirmaDoPrzelewu* Planista::firma(int myId)
{
    auto it = m_firmy.find(myId);
    if (it == m_firmy.end())
        it = m_firmy.insert(myId, myId != 0 && m_dane.firma ? m_dane.firma(myId) : std::nullopt);
    return it->has_value() ? &**it : nullptr;
}

const TPrzKth* Planista::kontrahent(const QString& nip)
{
    auto it = m_kontrahenci.find(nip);
    if (it == m_kontrahenci.end())
        it = m_kontrahenci.insert(nip, !nip.isEmpty() && m_dane.kontrahent ? m_dane.kontrahent(nip) : std::nullopt);
    return it->has_value() ? &**it : nullptr;
}

std::optional<Pozycja> Planista::sprawdz(const TFakturaKsef& f)
{
    // What the register already says of the invoice first: it explains the rest.
    if (f.stan == TFakturaKsef::Zaplacona) {
        pomin(f, f.data_zaplaty.isValid()
                     ? QStringLiteral("Faktura jest już zapłacona (%1).").arg(f.data_zaplaty.toString(QStringLiteral("yyyy-MM-dd")))
                     : QStringLiteral("Faktura jest już zapłacona."));
        return std::nullopt;
    }
    if (f.stan == TFakturaKsef::PrzelewPrzygotowany) {
        pomin(f, f.przelew_id ? QStringLiteral("Przelew do tej faktury jest już przygotowany (nr %1).").arg(f.przelew_id)
                              : QStringLiteral("Przelew do tej faktury jest już przygotowany."));
        return std::nullopt;
    }
    if (!f.przelewem) {
        pomin(f, QStringLiteral("Forma płatności to nie przelew: %1.").arg(forma_platnosci(f)));
        return std::nullopt;
    }
    if (f.pozostalo <= Money()) {
        pomin(f, QStringLiteral("Nie zostało nic do zapłaty."));
        return std::nullopt;
    }
    if (f.stan != TFakturaKsef::DoZaplaty) {
        pomin(f, QStringLiteral("Faktura nie jest do zapłaty."));
        return std::nullopt;
    }

    Pozycja p;
    p.f = &f;
    p.waluta = waluta_faktury(f);
    const bool zlote = w_zlotych(p.waluta);

    p.firma = firma(f.my_id);
    if (!p.firma) {
        pomin(f, QStringLiteral("Nie ma firmy własnej, do której wystawiono fakturę (NIP nabywcy %1).").arg(f.nabywca_nip));
        return std::nullopt;
    }
    const QString nazwaFirmy = p.firma->firma.skrot.trimmed().isEmpty() ? p.firma->firma.nazwa : p.firma->firma.skrot;
    const SprawdzenieRachunku zlec = sprawdz_rachunek(p.firma->rachunek);
    if (zlec.stan == SprawdzenieRachunku::Stan::Pusty) {
        pomin(f, QStringLiteral("Firma własna %1 nie ma rachunku bankowego.").arg(nazwaFirmy));
        return std::nullopt;
    }
    if (!zlec.poprawny()) {
        pomin(f, QStringLiteral("Rachunek firmy własnej %1 jest błędny (%2).").arg(nazwaFirmy, zlec.komunikat()));
        return std::nullopt;
    }

    const QList<TRachunekKsef> rachunki = rachunki_do_wyboru(f);
    const auto wybrany = m_opcje.rachunki.constFind(f.klucz);
    if (rachunki.isEmpty()) {
        pomin(f, QStringLiteral("Faktura nie podaje rachunku bankowego."));
        return std::nullopt;
    }
    if (wybrany != m_opcje.rachunki.constEnd()) {
        const QString k = klucz_rachunku(*wybrany);
        const auto it = std::find_if(rachunki.cbegin(), rachunki.cend(),
                                     [&k](const TRachunekKsef& r) { return klucz_rachunku(r.numer) == k; });
        if (it == rachunki.cend()) {
            pomin(f, QStringLiteral("Wybranego rachunku %1 nie ma na fakturze.").arg(wybrany->trimmed()));
            return std::nullopt;
        }
        p.rachunek = *it;
    } else if (rachunki.size() > 1) {
        pomin(f, QStringLiteral("Faktura podaje kilka rachunków do zapłaty (%1): wybierz jeden.").arg(rachunki.size()));
        return std::nullopt;
    } else {
        p.rachunek = rachunki.first();
    }
    p.rachunek.numer = p.rachunek.numer.trimmed();
    const SprawdzenieRachunku odb = sprawdz_rachunek(p.rachunek.numer);
    if (!odb.poprawny()) {
        pomin(f, QStringLiteral("Rachunek %1 z faktury jest błędny (%2).").arg(p.rachunek.numer, odb.komunikat()));
        return std::nullopt;
    }
    if (odb.zagraniczny && zlote) {
        pomin(f, QStringLiteral("Rachunek %1 jest zagraniczny, a faktura jest w złotych.").arg(p.rachunek.numer));
        return std::nullopt;
    }

    // Split payment exists for złoty only: an invoice that requires it in another currency is
    // paid by hand (in złoty), a choice of it for such an invoice is dropped.
    if (f.mpp && !zlote) {
        pomin(f, QStringLiteral("Faktura wymaga podzielonej płatności, która jest tylko w złotych, a faktura jest w "
                                "walucie %1.")
                     .arg(p.waluta));
        return std::nullopt;
    }
    p.mpp = f.mpp || (zlote && m_opcje.mpp.contains(f.klucz));
    if (!f.mpp && !zlote && m_opcje.mpp.contains(f.klucz))
        uwaga(f, QStringLiteral("Podzielona płatność jest tylko w złotych: przelew w walucie %1 będzie bez niej.").arg(p.waluta));
    if (p.mpp) {
        p.vat = f.vat.value_or(Money());
        // What was paid already took its part of the VAT with it; what is left cannot carry more.
        const bool ograniczona = p.vat > f.pozostalo;
        if (ograniczona)
            p.vat = f.pozostalo;
        TPrzelew proba;
        proba.mpp = 1;
        proba.waluta = p.waluta;
        proba.kwota_money = f.pozostalo;
        proba.mpp_kwota_vat = p.vat;
        proba.mpp_nip = f.sprzedawca_nip;
        proba.mpp_nr_faktury = f.numer;
        if (const QString b = blad_mpp(proba); !b.isEmpty()) {
            pomin(f, QStringLiteral("Podzielona płatność: %1").arg(b));
            return std::nullopt;
        }
        if (ograniczona)
            uwaga(f, QStringLiteral("Kwota VAT w podzielonej płatności ograniczona do kwoty przelewu."));
    }

    if (!f.termin.isValid()) {
        p.data = m_dzis;
        uwaga(f, QStringLiteral("Faktura nie podaje terminu płatności: przelew z datą dzisiejszą."));
    } else {
        p.data = f.termin < m_dzis && m_opcje.przeterminowaneNaDzis ? m_dzis : f.termin;
    }
    if (!zlote)
        uwaga(f, QStringLiteral("Przelew w walucie %1: eksport w układzie bez waluty wymieni go osobno.").arg(p.waluta));
    if (!f.rachunki_faktora.isEmpty())
        uwaga(f, QStringLiteral("Zapłata na rachunek faktora %1.").arg(p.rachunek.numer));
    return p;
}

int Planista::nowy_kontrahent(const Pozycja& p)
{
    const TFakturaKsef& f = *p.f;
    // The seller's own account: the one paid to, or for a factored invoice the only one it names.
    std::optional<TRachunekKsef> rachunek;
    if (f.rachunki_faktora.isEmpty())
        rachunek = p.rachunek;
    else if (f.rachunki.size() == 1 && sprawdz_rachunek(f.rachunki.first().numer).poprawny())
        rachunek = f.rachunki.first();

    int i = m_nowi.value(f.sprzedawca_nip, -1);
    if (i < 0) {
        NowyKontrahent n;
        const Adres a = adres_sprzedawcy(f.sprzedawca_adres);
        n.kontrahent.nazwa = f.sprzedawca_nazwa.simplified();
        n.kontrahent.skrot = n.kontrahent.nazwa;
        n.kontrahent.ulica = a.ulica;
        n.kontrahent.kod = a.kod;
        n.kontrahent.Miejscowosc = a.miejscowosc;
        n.kontrahent.nip = f.sprzedawca_nip;
        i = int(m_plan.nowiKontrahenci.size());
        m_plan.nowiKontrahenci.append(n);
        m_nowi.insert(f.sprzedawca_nip, i);
    }
    if (rachunek) {
        QList<TRachBank>& lista = m_plan.nowiKontrahenci[i].rachunki;
        const QString k = klucz_rachunku(rachunek->numer);
        if (std::none_of(lista.cbegin(), lista.cend(),
                         [&k](const TRachBank& r) { return klucz_rachunku(r.rach_rachunek) == k; })) {
            TRachBank r;
            r.rach_rachunek = rachunek->numer.trimmed();
            r.rach_wbanku = rachunek->bank.trimmed();
            r.rach_domyslny = lista.isEmpty() ? 1 : 0;
            lista.append(r);
        }
    }
    return i;
}

void Planista::dodaj_przelew(const QList<const Pozycja*>& pozycje)
{
    const Pozycja& pierwsza = *pozycje.first();
    const TFakturaKsef& f = *pierwsza.f;
    PrzelewZFaktur z;
    TPrzelew& p = z.przelew;
    p.rodzaj_przelewu = 0;
    p.p_w = 0;
    p.bufor = 1;

    const TPrzKth& my = pierwsza.firma->firma;
    p.id_my = my.ID1;
    p.my_nazwa = my.nazwa;
    p.my_skrot = my.skrot;
    p.my_konto = pierwsza.firma->rachunek;
    p.my_adres_ulica = my.ulica;
    p.my_adres_kodp = my.kod;
    p.my_adres_miejscowosc = my.Miejscowosc;
    p.my_adres = get_adres_linia(p.my_adres_ulica, p.my_adres_kodp, p.my_adres_miejscowosc, m_dane.jaknazwacd);

    z.nipOdbiorcy = f.sprzedawca_nip;
    const TPrzKth* k = kontrahent(f.sprzedawca_nip);
    if (k) {
        p.id_kontrah = k->ID1;
    } else {
        for (const Pozycja* poz : pozycje)
            z.nowyKontrahent = nowy_kontrahent(*poz);
        k = &m_plan.nowiKontrahenci.at(z.nowyKontrahent).kontrahent;
    }
    p.dost_nazwa = k->nazwa;
    p.dost_skrot = k->skrot;
    p.dost_adres_ulica = k->ulica;
    p.dost_adres_kodp = k->kod;
    p.dost_adres_miejscowosc = k->Miejscowosc;
    p.dost_adres = get_adres_linia(p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc, m_dane.jaknazwacd);
    p.dost_konto = pierwsza.rachunek.numer;
    p.waluta = pierwsza.waluta;

    // A group is paid by its earliest date, so that none of its invoices is paid late.
    QDate data = pierwsza.data;
    for (const Pozycja* poz : pozycje) {
        p.kwota_money += poz->f->pozostalo;
        data = qMin(data, poz->data);
        z.faktury << poz->f->klucz;
        z.numery << poz->f->numer;
    }
    p.data = QDateTime(data, p.data.time());
    const Wiersze w = wiersze_tytulu(tytul_faktur(z.numery));
    p.tytulem = w.tytulem;
    p.tytulemcd = w.tytulemcd;
    if (pierwsza.mpp) {
        p.mpp = 1;
        p.mpp_kwota_vat = pierwsza.vat;
        p.mpp_nip = f.sprzedawca_nip;
        p.mpp_nr_faktury = f.numer;
    }
    uzupelnij_teksty_wydruku(p);
    m_plan.przelewy.append(z);
}

PlanPrzelewowZFaktur Planista::zaplanuj(const QList<TFakturaKsef>& faktury)
{
    QList<Pozycja> pozycje;
    pozycje.reserve(faktury.size());
    QSet<QString> widziane;
    for (const TFakturaKsef& f : faktury) {
        // An invoice ticked twice is paid once.
        if (!f.klucz.isEmpty() && widziane.contains(f.klucz))
            continue;
        widziane.insert(f.klucz);
        if (std::optional<Pozycja> p = sprawdz(f))
            pozycje.append(*p);
    }

    // Positions into transfers: alone, or with the seller's other invoices that the same own
    // company pays in the same currency to the same account. Each transfer keeps the place of its
    // first invoice.
    QList<QList<const Pozycja*>> grupy;
    QHash<QString, qsizetype> grupaWedlugKlucza;
    for (const Pozycja& p : std::as_const(pozycje)) {
        if (!m_opcje.grupuj || p.mpp) {
            grupy.append({&p});
            continue;
        }
        const QString klucz = QStringLiteral("%1|%2|%3|%4")
                                  .arg(p.f->my_id)
                                  .arg(p.f->sprzedawca_nip, p.waluta, klucz_rachunku(p.rachunek.numer));
        const auto it = grupaWedlugKlucza.constFind(klucz);
        if (it == grupaWedlugKlucza.constEnd()) {
            grupaWedlugKlucza.insert(klucz, grupy.size());
            grupy.append({&p});
        } else {
            grupy[*it].append(&p);
        }
    }
    for (const QList<const Pozycja*>& g : std::as_const(grupy)) {
        // A group whose title would not fit the two rows goes in several transfers, the invoices
        // in order, each transfer taking as many as its title holds.
        QList<const Pozycja*> czesc;
        QStringList numery;
        for (const Pozycja* p : g) {
            if (!czesc.isEmpty() && !miesci_sie(tytul_faktur(numery + QStringList{p->f->numer}))) {
                dodaj_przelew(czesc);
                czesc.clear();
                numery.clear();
            }
            czesc.append(p);
            numery.append(p->f->numer);
        }
        dodaj_przelew(czesc);
    }
    return std::move(m_plan);
}

} // namespace

QList<TRachunekKsef> rachunki_do_wyboru(const TFakturaKsef& f)
{
    QList<TRachunekKsef> wynik;
    QSet<QString> klucze;
    for (const TRachunekKsef& r : f.rachunkiDoZaplaty()) {
        const QString k = klucz_rachunku(r.numer);
        if (k.isEmpty() || klucze.contains(k))
            continue;
        klucze.insert(k);
        wynik.append(r);
    }
    return wynik;
}

PlanPrzelewowZFaktur zaplanuj_przelewy_z_faktur(const QList<TFakturaKsef>& faktury, const OpcjePrzelewowZFaktur& opcje,
                                               const DaneDoPrzelewow& dane)
{
    return Planista(opcje, dane).zaplanuj(faktury);
}

QList<int> ocen_plan(const ProgramFolder& folder, const UstawieniaBialejListy& u, PlanPrzelewowZFaktur& plan)
{
    QList<int> pytac;
    for (int i = 0; i < plan.przelewy.size(); ++i) {
        PrzelewZFaktur& z = plan.przelewy[i];
        const OcenaBialejListy o = ocen_przelew(folder, u, z.przelew, z.nipOdbiorcy, true);
        z.przelew.wl_stan = o.stan;
        z.przelew.wl_opis = o.opis;
        z.przelew.wl_request_id = o.requestId;
        if (pytac_przed_zapisem(u, z.przelew, o))
            pytac.append(i);
    }
    return pytac;
}
