// Each invoice is drawn as a sketch (parties, amounts per VAT rate, lines, payment), from which
// both the XML and the FakturaFA3 the reader must find are made, so the two cannot drift apart.
// Amounts are whole grosze in integers; the random numbers come from our own splitmix64 and no
// floating point, so a seed gives the same bytes on every machine.
#include "generatorfa3.h"

#include "domain/los.h"

#include "domain/nrb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <array>
#include <vector>

namespace {

// One entry of the bank table. The code's own comment calls numer the sort code's first three
// digits; losowy_nrb puts them first in the generated sort code. swift is copied only into the
// IBAN form of an account and into a factor's account.
struct Bank {
    const char* numer; // the first three digits of the sort code
    const char16_t* nazwa;
    const char* swift;
};

// Drawn from with los.jeden for seller and factor accounts. Each entry pairs sort-code digits with
// a bank name and SWIFT, so an account, its bank name and its SWIFT always agree.
constexpr Bank Banki[] = {
    {"102", u"PKO Bank Polski S.A.", "BPKOPLPW"},
    {"105", u"ING Bank Śląski S.A.", "INGBPLPW"},
    {"109", u"Santander Bank Polska S.A.", "WBKPPLPP"},
    {"114", u"mBank S.A.", "BREXPLPW"},
    {"116", u"Bank Millennium S.A.", "BIGBPLPW"},
    {"124", u"Bank Pekao S.A.", "PKOPPLPW"},
};

// Company names are put together from one pick each of Formy, Rdzenie and Spolki in losowa_nazwa.
// The diacritics and the quotes around the core test how the reader and the writer handle
// non-ASCII text.
constexpr const char16_t* Formy[] = {
    u"Przedsiębiorstwo Handlowo-Usługowe", u"Zakład Usług Remontowych", u"Hurtownia Materiałów Budowlanych",
    u"Spółdzielnia Mleczarska", u"Biuro Rachunkowe", u"Pracownia Stolarska", u"Przetwórstwo Owoców",
    u"Kancelaria Radców Prawnych", u"Przedsiębiorstwo Transportowe", u"Drukarnia",
};
constexpr const char16_t* Rdzenie[] = {
    u"Żuraw", u"Łąka", u"Świt", u"Źródło", u"Gęśla", u"Ćma", u"Pszczółka", u"Wiśniewski i Wspólnicy",
    u"Kowalski & Syn", u"Nowak", u"Dąbrowa", u"Mrówka", u"Jaźwiec", u"Sójka", u"Złota Kłoda",
};
// The empty suffix is a real choice: such a name ends right after the closing quote.
constexpr const char16_t* Spolki[] = {u" Sp. z o.o.", u" S.A.", u" s.c.", u"", u" Sp.k.", u" Sp. j."};
// A street and a number, with an optional flat number, make AdresL1.
constexpr const char16_t* Ulice[] = {
    u"ul. Źródlana", u"ul. Świętokrzyska", u"ul. Łąkowa", u"ul. Żeromskiego", u"ul. Grunwaldzka", u"ul. Piękna",
    u"ul. Kościuszki", u"ul. Ślężna", u"al. Mickiewicza", u"ul. Żółkiewskiego", u"os. Tysiąclecia",
};
// Each entry is "NN-NNN City". The main loop takes mid(7) of it as the place of issue, which drops
// the postal code and the space.
constexpr const char16_t* Miasta[] = {
    u"00-950 Warszawa", u"90-001 Łódź", u"30-001 Kraków", u"80-001 Gdańsk", u"50-001 Wrocław", u"60-001 Poznań",
    u"15-001 Białystok", u"35-001 Rzeszów", u"45-001 Opole", u"87-100 Toruń", u"40-001 Katowice",
    u"43-300 Bielsko-Biała", u"58-500 Jelenia Góra", u"97-300 Piotrków Trybunalski", u"65-001 Zielona Góra",
};
// A line item's name and unit of measure, written as P_7 and P_8A.
struct Towar {
    const char16_t* nazwa;
    const char16_t* jm;
};
constexpr Towar Towary[] = {
    {u"Usługa transportowa Łódź – Gdańsk", u"usł."}, {u"Papier ksero A4, karton 5 ryz", u"szt."},
    {u"Śruby M8 ocynkowane", u"op."},             {u"Wynajem rusztowań – miesiąc", u"usł."},
    {u"Żwir płukany 2–8 mm", u"t"},               {u"Stal zbrojeniowa Ø12", u"kg"},
    {u"Obsługa księgowa", u"usł."},               {u"Mleko 3,2% – dostawa", u"l"},
    {u"Drzwi wewnętrzne dębowe", u"szt."},        {u"Serwis wózka widłowego", u"usł."},
};
// Correction reasons. The main loop uses index 4 only for corrections that raise the amount; a
// lowering correction draws from all five.
constexpr const char16_t* Przyczyny[] = {
    u"Zwrot części towaru", u"Błędna cena jednostkowa", u"Rabat posprzedażowy", u"Reklamacja uznana",
    u"Podwyższenie ceny zgodnie z umową",
};

// VAT rates used: 23 %, 8 %, 5 % (P_13_1..3 and P_14_1..3) and exempt (P_13_7).
struct Stawka {
    // Written as P_12 on each line, "zw" for the exempt rate.
    const char16_t* p12;
    // Percent used to compute VAT. Only indices 0..2 are used that way; the exempt rate never gets
    // a VAT amount.
    int procent;
};
// The order matters: it matches the four-slot netto and jest arrays of Szkic and the three-slot
// P_13/P_14 name arrays in xml.
constexpr Stawka Stawki[] = {{u"23", 23}, {u"8", 8}, {u"5", 5}, {u"zw", 0}};
// Index of the exempt rate in Stawki and in the Szkic arrays. Its net amount goes to P_13_7
// instead of a P_13_n/P_14_n pair.
constexpr int Zwolniona = 3;

// A foreign currency and the range its exchange rate is drawn from.
struct Waluta {
    const char16_t* kod;
    // For example, 42000 means 4.2000 zł per unit; xml writes the rate with four decimals.
    qint64 kursOd; // in ten-thousandths of a złoty
    qint64 kursDo;
};
// UPR invoices and corrections never draw from this table. Corrections copy the currency and rate
// of the invoice they correct.
constexpr Waluta WalutyObce[] = {{u"EUR", 42000, 43500}, {u"USD", 36000, 41000}, {u"GBP", 48000, 52000}};

// Money's raw unit is a hundredth of a grosz, as the ×100 here and the raw()/100 elsewhere show.
// For example, 12345 grosze becomes raw 1234500, printed as 123.45.
Money gr(qint64 grosze)
{
    // Kept in qint64 so that large amounts multiplied by 100 stay exact.
    return Money::fromRaw(grosze * 100);
}

// Decimal text with a dot and two places, as every amount element in the XML is written.
QString kwota(qint64 grosze)
{
    return gr(grosze).toString(2, u'.');
}

// Dates go into the XML as yyyy-MM-dd.
QString dzien(QDate d)
{
    return d.toString(Qt::ISODate);
}

// Rounded half away from zero to whole grosze: a * licznik / mianownik.
qint64 zaokraglij(qint64 a, qint64 licznik, qint64 mianownik)
{
    // Works on the magnitude so that rounding is symmetric. Worked example: a = -250, 23/100 gives
    // m = 5750, q = (5750+50)/100 = 58, result -58; that is -57.5 rounded away from zero.
    const qint64 m = (a < 0 ? -a : a) * licznik;
    const qint64 q = (m + mianownik / 2) / mianownik;
    return a < 0 ? -q : q;
}

// Ten digits: a non-zero first digit, eight random digits, then the check digit from
// cyfra_kontrolna_nip.
QString losowy_nip(Los& los)
{
    for (;;) {
        QString n = QString::number(los.zakres(1, 9)) + los.cyfry(8);
        // Drafts whose second and third digits are both zero are thrown away and drawn again.
        if (n.at(1) == u'0' && n.at(2) == u'0')
            continue;
        // A negative result means the draft can't take a check digit, so the loop draws a new one.
        // That makes the number of draws per NIP vary.
        const int k = cyfra_kontrolna_nip(n);
        if (k >= 0)
            return n + QString::number(k);
    }
}

// 26 digits whose sort code carries its check digit and whose first two are the IBAN check.
QString losowy_nrb(Los& los, const Bank& b)
{
    // Seven digits: three from the bank table and four random. The eighth is the weighted check
    // computed below.
    QString sort = QString::fromLatin1(b.numer) + los.cyfry(4);
    // Weights applied to the seven digits in turn. The check digit brings the weighted sum up to a
    // multiple of 10.
    static constexpr int wagi[] = {3, 9, 7, 1, 3, 9, 7};
    int suma = 0;
    for (int i = 0; i < 7; ++i)
        suma += wagi[i] * (sort.at(i).unicode() - u'0');
    // Example: sort "1020000" gives 3·1 + 7·2 = 17, so the check digit is (10 − 7) % 10 = 3. A sum
    // already divisible by 10 gives 0, not 10, because of the outer % 10.
    sort += QChar(u'0' + (10 - suma % 10) % 10);
    // 8 sort-code digits plus 16 account digits make the 24-digit BBAN. The two check digits in
    // front bring it to 26.
    const QString bban = sort + los.cyfry(16);
    return cyfry_kontrolne_nrb(bban) + bban;
}

QString losowa_nazwa(Los& los)
{
    return QStringLiteral("%1 „%2”%3")
        .arg(QString::fromUtf16(los.jeden(Formy)), QString::fromUtf16(los.jeden(Rdzenie)), QString::fromUtf16(los.jeden(Spolki)));
}

struct Podmiot {
    QString nip;
    QString nazwa;
    QString adresL1;
    QString adresL2;
    QString email;
    QList<RachunekFA3> rachunki; // PLN accounts as 26 digits
    QList<RachunekFA3> rachunkiIban; // the same as IBANs with SWIFT, for foreign currencies
    int wzorNumeru = 0;
    int licznik = 0;
};

// The draws happen in a fixed order: name, street, flat, city, email, then per account the bank,
// number and name choice, and last the number pattern. Changing that order changes every later
// value drawn from the same seed. Buyers and factors are made with zero accounts.
Podmiot losowy_podmiot(Los& los, const QString& nip, int rachunkow)
{
    Podmiot p;
    p.nip = nip;
    p.nazwa = losowa_nazwa(los);
    p.adresL1 = QStringLiteral("%1 %2").arg(QString::fromUtf16(los.jeden(Ulice))).arg(los.zakres(1, 180));
    if (los.szansa(40))
        p.adresL1 += QStringLiteral("/%1").arg(los.zakres(1, 60));
    p.adresL2 = QString::fromUtf16(los.jeden(Miasta));
    // Built from the first four NIP digits, so one NIP always gives the same domain part.
    p.email = QStringLiteral("biuro%1@firma%2.pl").arg(los.zakres(1, 9)).arg(p.nip.left(4));
    for (int i = 0; i < rachunkow; ++i) {
        const Bank& b = los.jeden(Banki);
        const QString nrb = losowy_nrb(los, b);
        // A domestic account is written without SWIFT. It carries the bank name only half the
        // time, so the reader sees both forms.
        p.rachunki.append({nrb, QString(), los.szansa(50) ? QString::fromUtf16(b.nazwa) : QString()});
        // Same account as an IBAN, with SWIFT and bank name. losuj_platnosc uses this list for
        // invoices in a foreign currency.
        p.rachunkiIban.append({QStringLiteral("PL") + nrb, QString::fromLatin1(b.swift), QString::fromUtf16(b.nazwa)});
    }
    // Picks one of the layouts in numer_faktury. It is fixed per seller, so all of a seller's
    // numbers share one layout.
    p.wzorNumeru = los.liczba(4);
    return p;
}

QString numer_faktury(Podmiot& s, QDate d, bool korekta)
{
    // One counter per seller, shared by plain invoices and corrections, so numbers never repeat
    // within a seller.
    const int n = ++s.licznik;
    const QString mm = QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'));
    const QString przedrostek = korekta ? QStringLiteral("KOR") : QStringLiteral("FV");
    // For n = 5 and an issue date in March 2025, the layouts give "FV/5/03/2025", "FV 5/2025",
    // "2025/03/0005-FV" and "FV-00005/03/25". Corrections have "KOR" in place of "FV".
    switch (s.wzorNumeru) {
    case 0: return QStringLiteral("%1/%2/%3/%4").arg(przedrostek).arg(n).arg(mm).arg(d.year());
    case 1: return QStringLiteral("%1 %2/%3").arg(przedrostek).arg(n).arg(d.year());
    case 2: return QStringLiteral("%1/%2/%3-%4").arg(d.year()).arg(mm).arg(n, 4, 10, QChar(u'0')).arg(przedrostek);
    default: return QStringLiteral("%1-%2/%3/%4").arg(przedrostek).arg(n, 5, 10, QChar(u'0')).arg(mm).arg(d.year() % 100);
    }
}

// One FaWiersz. stawka indexes Stawki. ilosc divides netto exactly, so the unit price written as
// P_9A has no remainder.
struct Pozycja {
    const Towar* towar;
    int stawka;
    qint64 ilosc;
    qint64 netto; // grosze
};

// The single source for one invoice. f is what the reader must return. The other fields hold what
// only the XML carries: per-rate amounts in grosze, lines, place, delivery and creation time,
// footer, factor and charge.
struct Szkic {
    FakturaFA3 f;
    int sprzedawca = 0;
    int nabywca = 0;
    qint64 kurs = 0; // ten-thousandths; 0 for PLN
    // Net per Stawki index in grosze; jest marks which rates appear. A correction may hold a
    // negative net here.
    std::array<qint64, 4> netto{};
    std::array<bool, 4> jest{};
    // VAT of the three taxed rates in the invoice currency, and vatW the same in złoty. The two
    // are equal for PLN.
    std::array<qint64, 3> vat{};
    std::array<qint64, 3> vatW{};
    QList<Pozycja> pozycje;
    QString miejsce;
    QDate dostawa;
    QDateTime wytworzenie;
    int typKorekty = 0;
    // Index into the factor list or -1. When set, xml writes a Podmiot3 for the factor next to its
    // account in Platnosc.
    int faktor = -1; // index into the factors
    // Extra charge in grosze. When non-zero, losuj_platnosc has also set f.doZaplaty, which xml
    // then reads without a check.
    qint64 obciazenie = 0;
    bool stopka = false;
    QString krs, regon;
};

struct Faktor {
    Podmiot p;
    RachunekFA3 rachunek;
};

// Amounts of one rate in whole złoty or with grosze, spread as purchase invoices are: many small,
// some large.
qint64 losowe_netto(Los& los)
{
    // Four bands of złoty: 40 % under 1 000, 35 % under 10 000, 18 % under 50 000, 7 % up to 200
    // 000. Then 60 % get random grosze.
    const int p = los.liczba(100);
    qint64 zl = p < 40 ? los.zakres(20, 999) : p < 75 ? los.zakres(1000, 9999) : p < 93 ? los.zakres(10000, 49999)
                                                                                       : los.zakres(50000, 200000);
    return zl * 100 + (los.szansa(60) ? los.zakres(0, 99) : 0);
}

// The lines of one rate: one or two, each with a quantity that divides its amount.
void dodaj_pozycje(Los& los, Szkic& s, int stawka, qint64 netto)
{
    // Only amounts of at least 2 zł are split, so each half is a positive amount. A correction's
    // negative amount always stays one line.
    const int ile = (netto >= 200 && los.szansa(30)) ? 2 : 1;
    qint64 reszta = netto;
    for (int i = 0; i < ile; ++i) {
        // The first part is half, rounded down, and the last takes what is left, so the lines
        // always add up to the rate's amount. Example: 12345 splits into 6172 and 6173.
        const qint64 czesc = i + 1 == ile ? reszta : netto / 2;
        reszta -= czesc;
        qint64 ilosc = 1;
        // Tries 10, 5, 4 and 2 in turn and keeps the first that divides the part and wins a coin
        // toss. Otherwise the quantity is 1. This also works for negative parts.
        for (qint64 q : {10, 5, 4, 2})
            if (czesc % q == 0 && los.szansa(50)) {
                ilosc = q;
                break;
            }
        s.pozycje.append({&los.jeden(Towary), stawka, ilosc, czesc});
    }
}

void policz_vat(Szkic& s)
{
    for (int i = 0; i < 3; ++i) {
        // The exempt rate is left out; only P_14_1..3 carry VAT. Example: net 10000 at 23 % gives
        // 2300 grosze.
        s.vat[i] = s.jest[i] ? zaokraglij(s.netto[i], Stawki[i].procent, 100) : 0;
        // Converts to złoty at the drawn rate. Example: 2300 grosze at 42500 gives
        // 2300·42500/10000 = 9775 grosze.
        s.vatW[i] = s.kurs ? zaokraglij(s.vat[i], s.kurs, 10000) : s.vat[i];
    }
    qint64 brutto = 0, vat = 0, vatW = 0;
    for (int i = 0; i < 4; ++i)
        brutto += s.netto[i];
    for (int i = 0; i < 3; ++i) {
        vat += s.vat[i];
        vatW += s.vatW[i];
    }
    // P_15 is the sum of all four nets plus the VAT in the invoice currency. It is negative for a
    // correction that lowers the amount.
    brutto += vat;
    s.f.kwotaNaleznosci = gr(brutto);
    s.f.kwotaVatWWalucie = gr(vat);
    // kwotaVat is always set here because every foreign invoice gets a P_14_nW for each rate it
    // uses. The reader's unknown-in-złoty case never comes up from this generator.
    s.f.kwotaVat = gr(s.kurs ? vatW : vat);
}

QString ipksef(Los& los)
{
    // The generator's own alphabet for the random part of IPKSeF. The size − 1 leaves out the
    // terminating null.
    static const char16_t znaki[] = u"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz0123456789";
    QString s = los.cyfry(3);
    for (int i = 0; i < 10; ++i)
        s += QChar(znaki[los.liczba(int(std::size(znaki)) - 1)]);
    return s;
}

// The payment part of an invoice with something to pay.
void losuj_platnosc(Los& los, Szkic& s, const Podmiot& sprzedawca, const QList<Faktor>& faktorzy)
{
    FakturaFA3& f = s.f;
    // Due amount back in grosze, the unit all sums below use.
    const qint64 naleznosc = f.kwotaNaleznosci.raw() / 100;
    const int stan = los.liczba(100);
    bool calosc = false;
    // Draws 0..11 mean paid before issue. 12..22 mean partial payments, but only when at least 10
    // zł is due; 19..22 paid whole in parts, 12..18 paid in part. Anything else, or a small
    // amount, has no payment record.
    if (stan < 12) {
        f.zaplacono = true;
        f.dataZaplaty = f.dataWystawienia.addDays(-los.liczba(6));
        calosc = true;
    } else if (stan < 23 && naleznosc >= 1000) {
        calosc = stan >= 19;
        f.znacznikZaplatyCzesciowej = calosc ? 2 : 1;
        const int ile = calosc ? int(los.zakres(2, 3)) : int(los.zakres(1, 2));
        qint64 reszta = naleznosc;
        for (int i = 0; i < ile; ++i) {
            const bool ostatnia = calosc && i + 1 == ile;
            // Part payments are 10–40 % of the amount due. When paid whole, the last payment takes
            // the remainder so they add up exactly to P_15; its date is shifted 10 days later.
            const qint64 k = ostatnia ? reszta : naleznosc * los.zakres(10, 40) / 100;
            reszta -= k;
            f.zaplatyCzesciowe.append({gr(k), f.dataWystawienia.addDays(-los.liczba(20) + (ostatnia ? 10 : 0))});
        }
    }
    // An invoice paid whole gets no due date, skonto, factor, IPKSeF or charge. Those belong only
    // to amounts still owed.
    if (!calosc) {
        const int t = los.liczba(100);
        static constexpr int Dni[] = {7, 14, 14, 21, 30, 30, 45, 60};
        // 70 % one fixed date, 16 % two or three instalments 30 days apart, 7 % only a described
        // term, 7 % a date together with its description.
        if (t < 70) {
            f.terminy.append({f.dataWystawienia.addDays(los.jeden(Dni)), QString()});
        } else if (t < 86) {
            const int ile = int(los.zakres(2, 3));
            for (int i = 0; i < ile; ++i)
                f.terminy.append({f.dataWystawienia.addDays(30 * (i + 1)), QString()});
        } else if (t < 93) {
            f.terminy.append({QDate(), QStringLiteral("14 dni od dnia doręczenia faktury")});
        } else {
            f.terminy.append({f.dataWystawienia.addDays(21), QStringLiteral("21 dni od dnia wystawienia faktury")});
        }
    }
    const int forma = los.liczba(100);
    // 0–77 transfer, 78–85 none named, 86–92 cash, 93–95 card, 96–97 mobile, 98–99 none named but
    // described as another form.
    f.formaPlatnosci = forma < 78 ? FormaPlatnosciFA3::Przelew
                       : forma < 86 ? FormaPlatnosciFA3::Brak
                       : forma < 93 ? FormaPlatnosciFA3::Gotowka
                       : forma < 96 ? FormaPlatnosciFA3::Karta
                       : forma < 98 ? FormaPlatnosciFA3::Mobilna
                                    : FormaPlatnosciFA3::Brak;
    if (forma >= 98)
        f.innaFormaPlatnosci = QStringLiteral("Kompensata wzajemnych należności");
    // Accounts go with a transfer or with an invoice that names no form, but not with the
    // described other form.
    if (f.formaPlatnosci == FormaPlatnosciFA3::Przelew || (f.formaPlatnosci == FormaPlatnosciFA3::Brak && forma < 98)) {
        const QList<RachunekFA3>& r = s.kurs ? sprzedawca.rachunkiIban : sprzedawca.rachunki;
        // 20 % of invoices list every account of the seller, the rest only the first. A seller
        // always has at least one.
        const int ile = los.szansa(20) ? int(r.size()) : 1;
        f.rachunki = r.mid(0, ile);
        // A factor's account is only ever added next to the seller's accounts, never alone.
        if (!calosc && los.szansa(8)) {
            s.faktor = los.liczba(int(faktorzy.size()));
            f.rachunkiFaktora.append(faktorzy.at(s.faktor).rachunek);
        }
        if (!calosc && los.szansa(12)) {
            f.ipksef = ipksef(los);
            if (los.szansa(50))
                f.linkDoPlatnosci = QStringLiteral("https://platnosci.example.com/ksef?IPKSeF=%1").arg(f.ipksef);
        }
    }
    if (!calosc && los.szansa(8)) {
        f.warunkiSkonta = QStringLiteral("Zapłata w ciągu 7 dni od daty wystawienia faktury");
        f.wysokoscSkonta = los.szansa(50) ? QStringLiteral("2%") : QStringLiteral("50,00 zł");
    }
    if (!calosc && los.szansa(5)) {
        s.obciazenie = 3500;
        // A fixed 35 zł charge, so DoZaplaty is P_15 plus 3500 grosze.
        f.doZaplaty = gr(naleznosc + s.obciazenie);
    }
}

// Wraps QXmlStreamWriter so element names can be plain C strings. Names are taken as Latin-1,
// which the ASCII element names allow. Output is indented by two spaces.
class Pisarz {
public:
    explicit Pisarz(QByteArray* b) : m_w(b)
    {
        m_w.setAutoFormatting(true);
        m_w.setAutoFormattingIndent(2);
    }
    void start(const char* n) { m_w.writeStartElement(QLatin1String(n)); }
    void koniec() { m_w.writeEndElement(); }
    void e(const char* n, const QString& v) { m_w.writeTextElement(QLatin1String(n), v); }
    // Integers are written as plain decimal text.
    void e(const char* n, qint64 v) { e(n, QString::number(v)); }
    QXmlStreamWriter& w() { return m_w; }

private:
    QXmlStreamWriter m_w;
};

void adres(Pisarz& p, const char* nazwa, const QString& l1, const QString& l2)
{
    p.start(nazwa);
    p.e("KodKraju", QStringLiteral("PL"));
    p.e("AdresL1", l1);
    p.e("AdresL2", l2);
    p.koniec();
}

void rachunek(Pisarz& p, const char* nazwa, const RachunekFA3& r)
{
    p.start(nazwa);
    p.e("NrRB", r.nrRB);
    // SWIFT and bank name are left out when empty, which matches how RachunekFA3 marks them as not
    // given.
    if (!r.swift.isEmpty())
        p.e("SWIFT", r.swift);
    if (!r.nazwaBanku.isEmpty())
        p.e("NazwaBanku", r.nazwaBanku);
    p.koniec();
}

// Elements come out in exactly the order written here. The reader checks element paths, so moving
// a block changes what it accepts. Each start must be matched by its koniec.
QByteArray xml(const Szkic& s, const Podmiot& sprz, const Podmiot& nab, const QList<Faktor>& faktorzy)
{
    const FakturaFA3& f = s.f;
    QByteArray b;
    Pisarz p(&b);
    p.w().writeStartDocument();
    // The default namespace set on the root puts every unprefixed element in the FA(3) namespace.
    p.w().writeDefaultNamespace(QString::fromUtf16(NamespaceFA3));
    p.start("Faktura");

    p.start("Naglowek");
    p.start("KodFormularza");
    p.w().writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("FA (3)"));
    p.w().writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0E"));
    p.w().writeCharacters(QStringLiteral("FA"));
    p.koniec();
    p.e("WariantFormularza", 3);
    p.e("DataWytworzeniaFa", s.wytworzenie.toString(Qt::ISODate));
    p.e("SystemInfo", QStringLiteral("Blankor – generator faktur testowych"));
    p.koniec();

    p.start("Podmiot1");
    p.start("DaneIdentyfikacyjne");
    p.e("NIP", f.sprzedawcaNip);
    p.e("Nazwa", f.sprzedawcaNazwa);
    p.koniec();
    adres(p, "Adres", sprz.adresL1, sprz.adresL2);
    p.start("DaneKontaktowe");
    p.e("Email", sprz.email);
    p.koniec();
    p.koniec();

    p.start("Podmiot2");
    p.start("DaneIdentyfikacyjne");
    p.e("NIP", nab.nip);
    p.e("Nazwa", nab.nazwa);
    p.koniec();
    adres(p, "Adres", nab.adresL1, nab.adresL2);
    p.e("JST", 2);
    p.e("GV", 2);
    p.koniec();

    // The factor appears as a third party only when losuj_platnosc picked one.
    if (s.faktor >= 0) {
        const Podmiot& fk = faktorzy.at(s.faktor).p;
        p.start("Podmiot3");
        p.start("DaneIdentyfikacyjne");
        p.e("NIP", fk.nip);
        p.e("Nazwa", fk.nazwa);
        p.koniec();
        adres(p, "Adres", fk.adresL1, fk.adresL2);
        p.e("Rola", 1);
        p.koniec();
    }

    p.start("Fa");
    p.e("KodWaluty", f.kodWaluty);
    p.e("P_1", dzien(f.dataWystawienia));
    if (!s.miejsce.isEmpty())
        p.e("P_1M", s.miejsce);
    p.e("P_2", f.numer);
    if (s.dostawa.isValid())
        p.e("P_6", dzien(s.dostawa));
    static constexpr const char* P13[] = {"P_13_1", "P_13_2", "P_13_3"};
    static constexpr const char* P14[] = {"P_14_1", "P_14_2", "P_14_3"};
    static constexpr const char* P14W[] = {"P_14_1W", "P_14_2W", "P_14_3W"};
    // Rates the invoice doesn't use are skipped altogether. P_14_nW is written only for foreign
    // currency, where each P_14_n then has its złoty pair.
    for (int i = 0; i < 3; ++i) {
        if (!s.jest[i])
            continue;
        p.e(P13[i], kwota(s.netto[i]));
        p.e(P14[i], kwota(s.vat[i]));
        if (s.kurs)
            p.e(P14W[i], kwota(s.vatW[i]));
    }
    if (s.jest[Zwolniona])
        p.e("P_13_7", kwota(s.netto[Zwolniona]));
    p.e("P_15", f.kwotaNaleznosci.toString(2, u'.'));

    p.start("Adnotacje");
    p.e("P_16", 2);
    p.e("P_17", 2);
    p.e("P_18", 2);
    // 1 marks split payment, 2 its absence; the reader maps 1 to mpp.
    p.e("P_18A", f.mpp ? 1 : 2);
    p.start("Zwolnienie");
    // The exemption basis is given only when the exempt rate is used; otherwise P_19N states there
    // is none.
    if (s.jest[Zwolniona]) {
        p.e("P_19", 1);
        p.e("P_19A", QStringLiteral("art. 43 ust. 1 pkt 37 ustawy o podatku od towarów i usług"));
    } else {
        p.e("P_19N", 1);
    }
    p.koniec();
    p.start("NoweSrodkiTransportu");
    p.e("P_22N", 1);
    p.koniec();
    p.e("P_23", 2);
    p.start("PMarzy");
    p.e("P_PMarzyN", 1);
    p.koniec();
    p.koniec();

    p.e("RodzajFaktury", kod_rodzaju_faktury(f.rodzaj));
    if (jest_korekta(f.rodzaj)) {
        p.e("PrzyczynaKorekty", f.przyczynaKorekty);
        p.e("TypKorekty", s.typKorekty);
        for (const FakturaKorygowanaFA3& k : f.korygowane) {
            p.start("DaneFaKorygowanej");
            p.e("DataWystFaKorygowanej", dzien(k.dataWystawienia));
            p.e("NrFaKorygowanej", k.numer);
            // A corrected invoice without a KSeF number is marked NrKSeFN. Otherwise the NrKSeF
            // flag comes with the number.
            if (k.numerKSeF.isEmpty()) {
                p.e("NrKSeFN", 1);
            } else {
                p.e("NrKSeF", 1);
                p.e("NrKSeFFaKorygowanej", k.numerKSeF);
            }
            p.koniec();
        }
    }

    // Example: 42500 becomes "4.2500". It is written on every line only for a foreign currency.
    const QString kurs = s.kurs ? Money::fromRaw(s.kurs).toString(4, u'.') : QString();
    int nr = 0;
    for (const Pozycja& poz : s.pozycje) {
        p.start("FaWiersz");
        p.e("NrWierszaFa", ++nr);
        p.e("P_7", QString::fromUtf16(poz.towar->nazwa));
        p.e("P_8A", QString::fromUtf16(poz.towar->jm));
        p.e("P_8B", poz.ilosc);
        // Exact because dodaj_pozycje chose a quantity that divides the line amount.
        p.e("P_9A", kwota(poz.netto / poz.ilosc));
        p.e("P_11", kwota(poz.netto));
        p.e("P_12", QString::fromUtf16(Stawki[poz.stawka].p12));
        if (f.mpp)
            p.e("P_12_Zal_15", 1);
        if (s.kurs)
            p.e("KursWaluty", kurs);
        p.koniec();
    }

    // Only invoices with a charge get Rozliczenie. Its DoZaplaty matches the value stored in f.
    if (s.obciazenie) {
        p.start("Rozliczenie");
        p.start("Obciazenia");
        p.e("Kwota", kwota(s.obciazenie));
        p.e("Powod", QStringLiteral("Opłata za palety zwrotne"));
        p.koniec();
        p.e("SumaObciazen", kwota(s.obciazenie));
        p.e("DoZaplaty", f.doZaplaty->toString(2, u'.'));
        p.koniec();
    }

    // Platnosc is written when any of its parts is set. The link and the factor accounts need no
    // check of their own because losuj_platnosc only sets them along with IPKSeF and the seller's
    // accounts.
    const bool platnosc = f.zaplacono || f.znacznikZaplatyCzesciowej || !f.terminy.isEmpty()
                          || f.formaPlatnosci != FormaPlatnosciFA3::Brak || !f.innaFormaPlatnosci.isEmpty()
                          || !f.rachunki.isEmpty() || !f.warunkiSkonta.isEmpty() || !f.ipksef.isEmpty();
    if (platnosc) {
        p.start("Platnosc");
        // Paid before issue and partial payments are alternatives, the same as in losuj_platnosc.
        if (f.zaplacono) {
            p.e("Zaplacono", 1);
            p.e("DataZaplaty", dzien(f.dataZaplaty));
        } else if (f.znacznikZaplatyCzesciowej) {
            p.e("ZnacznikZaplatyCzesciowej", f.znacznikZaplatyCzesciowej);
            for (const ZaplataCzesciowaFA3& z : f.zaplatyCzesciowe) {
                p.start("ZaplataCzesciowa");
                p.e("KwotaZaplatyCzesciowej", z.kwota.toString(2, u'.'));
                p.e("DataZaplatyCzesciowej", dzien(z.data));
                p.koniec();
            }
        }
        for (const TerminPlatnosciFA3& t : f.terminy) {
            p.start("TerminPlatnosci");
            if (t.termin.isValid())
                p.e("Termin", dzien(t.termin));
            if (!t.opis.isEmpty()) {
                // "14 dni od dnia ..." back into its three parts.
                const QStringList c = t.opis.split(u' ');
                p.start("TerminOpis");
                p.e("Ilosc", c.value(0));
                p.e("Jednostka", c.value(1));
                p.e("ZdarzeniePoczatkowe", c.mid(2).join(u' '));
                p.koniec();
            }
            p.koniec();
        }
        if (f.formaPlatnosci != FormaPlatnosciFA3::Brak) {
            // The enum's values are the form codes, so the integer is written as is.
            p.e("FormaPlatnosci", int(f.formaPlatnosci));
        } else if (!f.innaFormaPlatnosci.isEmpty()) {
            p.e("PlatnoscInna", 1);
            p.e("OpisPlatnosci", f.innaFormaPlatnosci);
        }
        for (const RachunekFA3& r : f.rachunki)
            rachunek(p, "RachunekBankowy", r);
        for (const RachunekFA3& r : f.rachunkiFaktora)
            rachunek(p, "RachunekBankowyFaktora", r);
        if (!f.warunkiSkonta.isEmpty()) {
            p.start("Skonto");
            p.e("WarunkiSkonta", f.warunkiSkonta);
            p.e("WysokoscSkonta", f.wysokoscSkonta);
            p.koniec();
        }
        if (!f.linkDoPlatnosci.isEmpty())
            p.e("LinkDoPlatnosci", f.linkDoPlatnosci);
        if (!f.ipksef.isEmpty())
            p.e("IPKSeF", f.ipksef);
        p.koniec();
    }
    p.koniec(); // Fa

    if (s.stopka) {
        p.start("Stopka");
        p.start("Informacje");
        p.e("StopkaFaktury", QStringLiteral("Dziękujemy za terminową zapłatę. Sąd Rejonowy dla Łodzi-Śródmieścia."));
        p.koniec();
        p.start("Rejestry");
        p.e("KRS", s.krs);
        p.e("REGON", s.regon);
        p.koniec();
        p.koniec();
    }
    p.koniec(); // Faktura
    p.w().writeEndDocument();
    return b;
}

QString typ_w_metadanych(RodzajFakturyFA3 r)
{
    // Maps each kind to its spelling in the metadata's invoiceType. The empty return after the
    // switch covers values outside the enum.
    switch (r) {
    case RodzajFakturyFA3::VAT: return QStringLiteral("Vat");
    case RodzajFakturyFA3::KOR: return QStringLiteral("Kor");
    case RodzajFakturyFA3::ZAL: return QStringLiteral("Zal");
    case RodzajFakturyFA3::ROZ: return QStringLiteral("Roz");
    case RodzajFakturyFA3::UPR: return QStringLiteral("Upr");
    case RodzajFakturyFA3::KOR_ZAL: return QStringLiteral("KorZal");
    case RodzajFakturyFA3::KOR_ROZ: return QStringLiteral("KorRoz");
    }
    return {};
}

QJsonObject metadane(const Szkic& s, const WygenerowanaFakturaFA3& g, const Podmiot& nab)
{
    const FakturaFA3& f = s.f;
    qint64 netto = 0;
    for (qint64 n : s.netto)
        netto += n;
    // Reception times are set 95 seconds after creation, and the same value fills all three date
    // fields.
    const QString przyjeta = s.wytworzenie.addSecs(95).toString(Qt::ISODateWithMs);
    return QJsonObject{
        {QStringLiteral("ksefNumber"), g.numerKSeF},
        {QStringLiteral("invoiceNumber"), f.numer},
        {QStringLiteral("issueDate"), dzien(f.dataWystawienia)},
        {QStringLiteral("invoicingDate"), przyjeta},
        {QStringLiteral("acquisitionDate"), przyjeta},
        {QStringLiteral("permanentStorageDate"), przyjeta},
        {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), f.sprzedawcaNip}, {QStringLiteral("name"), f.sprzedawcaNazwa}}},
        {QStringLiteral("buyer"),
         QJsonObject{{QStringLiteral("identifier"),
                      QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")}, {QStringLiteral("value"), nab.nip}}},
                     {QStringLiteral("name"), nab.nazwa}}},
        {QStringLiteral("netAmount"), gr(netto).toDouble()},
        {QStringLiteral("grossAmount"), f.kwotaNaleznosci.toDouble()},
        {QStringLiteral("vatAmount"), f.kwotaVat.value_or(Money()).toDouble()},
        {QStringLiteral("currency"), f.kodWaluty},
        {QStringLiteral("invoicingMode"), QStringLiteral("Online")},
        {QStringLiteral("invoiceType"), typ_w_metadanych(f.rodzaj)},
        {QStringLiteral("formCode"),
         QJsonObject{{QStringLiteral("systemCode"), QStringLiteral("FA (3)")},
                     {QStringLiteral("schemaVersion"), QStringLiteral("1-0E")},
                     {QStringLiteral("value"), QStringLiteral("FA")}}},
        {QStringLiteral("isSelfInvoicing"), false},
        {QStringLiteral("hasAttachment"), false},
        {QStringLiteral("invoiceHash"),
         QString::fromLatin1(QCryptographicHash::hash(g.xml, QCryptographicHash::Sha256).toBase64())},
    };
}

QString numer_ksef(Los& los, const QString& nip, QDate d)
{
    static const char hex[] = "0123456789ABCDEF";
    // NIP, the creation date as yyyyMMdd, then 12 and 2 random hex digits, joined by hyphens. The
    // file name is this number plus ".xml".
    QString s = nip + u'-' + d.toString(QStringLiteral("yyyyMMdd")) + u'-';
    for (int i = 0; i < 12; ++i)
        s += QChar(hex[los.liczba(16)]);
    s += u'-';
    for (int i = 0; i < 2; ++i)
        s += QChar(hex[los.liczba(16)]);
    return s;
}

// The kind an invoice corrected by `korekta` has.
RodzajFakturyFA3 korygowany_rodzaj(RodzajFakturyFA3 korekta)
{
    // A correction of an advance invoice looks for an advance invoice, and a correction of a
    // settling one for a settling one. KOR, and any other kind, looks for a plain VAT invoice.
    return korekta == RodzajFakturyFA3::KOR_ZAL ? RodzajFakturyFA3::ZAL
           : korekta == RodzajFakturyFA3::KOR_ROZ ? RodzajFakturyFA3::ROZ
                                                  : RodzajFakturyFA3::VAT;
}

} // namespace

QList<WygenerowanaFakturaFA3> generuj_faktury_fa3(const OpcjeGeneratoraFA3& opcje)
{
    // One stream of numbers feeds everything in order: sellers, buyers, factors, then each
    // invoice. Adding or reordering a draw anywhere changes all later output for the same seed.
    Los los(opcje.ziarno);
    // There is always at least one seller, even when the option is zero or negative.
    const int ileSprzedawcow = qMax(1, opcje.liczbaSprzedawcow);
    std::vector<Podmiot> sprzedawcy;
    for (int i = 0; i < ileSprzedawcow; ++i)
        sprzedawcy.push_back(losowy_podmiot(los, losowy_nip(los), int(los.zakres(1, 3))));
    const QStringList nipy = opcje.nipyNabywcow.isEmpty() ? QStringList{QStringLiteral("7831916366")} : opcje.nipyNabywcow;
    std::vector<Podmiot> nabywcy;
    for (const QString& n : nipy)
        nabywcy.push_back(losowy_podmiot(los, n, 0));
    QList<Faktor> faktorzy;
    // Always three factors, named with A, B and C. Each gets one account with SWIFT and bank name.
    for (int i = 0; i < 3; ++i) {
        Faktor f{losowy_podmiot(los, losowy_nip(los), 0), {}};
        f.p.nazwa = QStringLiteral("Faktoring Śląski %1 S.A.").arg(QChar(u'A' + i));
        const Bank& b = los.jeden(Banki);
        f.rachunek = {losowy_nrb(los, b), QString::fromLatin1(b.swift), QString::fromUtf16(b.nazwa)};
        faktorzy.append(f);
    }
    const QDateTime najwczesniej(QDate(2025, 9, 1), QTime(0, 0), Qt::UTC);

    std::vector<Szkic> szkice;
    QList<WygenerowanaFakturaFA3> wynik;
    const int liczba = qMax(0, opcje.liczba);
    szkice.reserve(liczba);
    wynik.reserve(liczba);
    for (int i = 0; i < liczba; ++i) {
        Szkic s;
        FakturaFA3& f = s.f;
        // Spreads issue dates over 90 days in issue order. Example: 30 invoices put invoice 7 on
        // day 21.
        f.dataWystawienia = opcje.pierwszyDzien.addDays(qint64(i) * 90 / qMax(1, liczba));
        const int r = los.liczba(100);
        // 0–63 VAT, 64–73 KOR, 74–78 ZAL, 79–82 ROZ, 83–87 UPR, 88–91 KOR_ZAL, 92–95 KOR_ROZ,
        // 96–99 VAT.
        f.rodzaj = r < 64 ? RodzajFakturyFA3::VAT
                   : r < 74 ? RodzajFakturyFA3::KOR
                   : r < 79 ? RodzajFakturyFA3::ZAL
                   : r < 83 ? RodzajFakturyFA3::ROZ
                   : r < 88 ? RodzajFakturyFA3::UPR
                   : r < 92 ? RodzajFakturyFA3::KOR_ZAL
                   : r < 96 ? RodzajFakturyFA3::KOR_ROZ
                            : RodzajFakturyFA3::VAT;
        // A correction corrects an earlier invoice of its kind in the batch; without one it is a
        // plain invoice.
        int korygowana = -1;
        if (jest_korekta(f.rodzaj)) {
            const RodzajFakturyFA3 szukany = korygowany_rodzaj(f.rodzaj);
            // Starts at a random earlier invoice and walks back to the first. Only earlier
            // sketches are searched, and only those with a positive amount due. For the first
            // invoice no number is drawn.
            const int start = i > 0 ? los.liczba(i) : 0;
            for (int k = start; k >= 0 && i > 0; --k)
                if (szkice[k].f.rodzaj == szukany && szkice[k].f.kwotaNaleznosci > Money()) {
                    korygowana = k;
                    break;
                }
            // No earlier match turns the invoice into a plain VAT one, which then goes down the
            // ordinary path below.
            if (korygowana < 0)
                f.rodzaj = RodzajFakturyFA3::VAT;
        }

        if (korygowana >= 0) {
            const Szkic& k = szkice[korygowana];
            // A correction keeps the parties, currency, rate and split-payment flag of the invoice
            // it corrects.
            s.sprzedawca = k.sprzedawca;
            s.nabywca = k.nabywca;
            s.kurs = k.kurs;
            f.kodWaluty = k.f.kodWaluty;
            f.mpp = k.f.mpp;
            int stawka = 0;
            // Every non-correction sketch has at least one rate, because the exempt rate is forced
            // when no taxed rate was drawn. So this loop stops inside the array.
            while (!k.jest[stawka])
                ++stawka;
            // 70 % lower the amount by 5–50 % of that rate's net, worked out from whole złoty of
            // the net and at least 1 zł. The rest raise it by 1–5000 zł. Example: net 123456 and
            // 10 % gives 1234·10 = -12340 grosze.
            const qint64 zmiana = los.szansa(70) ? -qMax<qint64>(100, k.netto[stawka] / 100 * los.zakres(5, 50))
                                                 : los.zakres(1, 5000) * 100;
            s.jest[stawka] = true;
            s.netto[stawka] = zmiana;
            dodaj_pozycje(los, s, stawka, zmiana);
            f.przyczynaKorekty = QString::fromUtf16(zmiana < 0 ? los.jeden(Przyczyny) : Przyczyny[4]);
            s.typKorekty = int(los.zakres(1, 3));
            // wynik and szkice are appended together, so the same index finds the corrected
            // invoice's KSeF number. 15 % of references leave that number out.
            f.korygowane.append({k.f.dataWystawienia, k.f.numer, los.szansa(85) ? wynik.at(korygowana).numerKSeF : QString()});
            if (los.szansa(15))
                f.korygowane.append({QDate(2025, 12, int(los.zakres(1, 28))),
                                     QStringLiteral("FV/%1/12/2025").arg(los.zakres(100, 999)), QString()});
        } else {
            s.sprzedawca = los.liczba(ileSprzedawcow);
            // Buyers are taken in turn, so every NIP in the options gets invoices.
            s.nabywca = i % int(nabywcy.size());
            if (f.rodzaj != RodzajFakturyFA3::UPR && los.szansa(16)) {
                const Waluta& w = los.jeden(WalutyObce);
                f.kodWaluty = QString::fromUtf16(w.kod);
                s.kurs = los.zakres(w.kursOd, w.kursDo);
            } else {
                f.kodWaluty = QStringLiteral("PLN");
            }
            if (f.rodzaj == RodzajFakturyFA3::UPR) {
                s.jest[0] = true;
                // UPR uses only the 23 % rate and a net of 10–365 zł.
                s.netto[0] = los.zakres(1000, 36500);
            } else {
                s.jest[0] = los.szansa(92);
                s.jest[1] = los.szansa(25);
                s.jest[2] = los.szansa(10);
                // Forcing the exempt rate when no taxed rate was drawn makes sure every invoice
                // has at least one line.
                s.jest[Zwolniona] = los.szansa(8) || !(s.jest[0] || s.jest[1] || s.jest[2]);
                for (int st = 0; st < 4; ++st)
                    if (s.jest[st])
                        s.netto[st] = losowe_netto(los);
            }
            for (int st = 0; st < 4; ++st)
                if (s.jest[st])
                    dodaj_pozycje(los, s, st, s.netto[st]);
        }
        Podmiot& sprz = sprzedawcy[s.sprzedawca];
        const Podmiot& nab = nabywcy[s.nabywca];
        f.sprzedawcaNip = sprz.nip;
        f.sprzedawcaNazwa = sprz.nazwa;
        f.sprzedawcaKraj = QStringLiteral("PL");
        f.sprzedawcaAdres = {sprz.adresL1, sprz.adresL2};
        f.nabywcaNip = nab.nip;
        f.numer = numer_faktury(sprz, f.dataWystawienia, jest_korekta(f.rodzaj));
        // Must come after the lines are fixed and before the split-payment test and the payment
        // draw, both of which read P_15.
        policz_vat(s);
        // Split payment: above 15 000 zł gross (in złoty at the rate), for most such invoices.
        if (korygowana < 0 && f.rodzaj != RodzajFakturyFA3::UPR) {
            const qint64 brutto = f.kwotaNaleznosci.raw() / 100;
            // Example: 4000.00 EUR at 42500 gives 400000·42500/10000 = 1700000 grosze, which is
            // above the limit. The invoice then gets split payment with a 60 % chance.
            const qint64 bruttoZl = s.kurs ? zaokraglij(brutto, s.kurs, 10000) : brutto;
            f.mpp = bruttoZl > 1500000 && los.szansa(60);
        }
        // Invoices with nothing to pay, that is lowering corrections, get no payment data, so xml
        // writes no Platnosc for them.
        if (f.kwotaNaleznosci > Money())
            losuj_platnosc(los, s, sprz, faktorzy);
        if (los.szansa(50))
            s.miejsce = sprz.adresL2.mid(7);
        if (los.szansa(70))
            s.dostawa = f.dataWystawienia.addDays(-los.liczba(4));
        // Between 07:00 and 18:00 UTC on the issue day, but never before the fixed earliest moment
        // above.
        s.wytworzenie = qMax(najwczesniej, QDateTime(f.dataWystawienia, QTime(7, 0), Qt::UTC)
                                               .addSecs(los.zakres(0, 11 * 3600)));
        if (los.szansa(30)) {
            s.stopka = true;
            s.krs = QStringLiteral("0000") + los.cyfry(6);
            s.regon = los.cyfry(9);
        }

        WygenerowanaFakturaFA3 g;
        // Drawn before the XML is built. Its date part comes from the creation time, not from the
        // issue date.
        g.numerKSeF = numer_ksef(los, f.sprzedawcaNip, s.wytworzenie.date());
        g.nazwaPliku = g.numerKSeF + QStringLiteral(".xml");
        g.xml = xml(s, sprz, nab, faktorzy);
        g.faktura = f;
        // Last step, because the metadata hashes g.xml and uses g.numerKSeF.
        g.metadane = metadane(s, g, nab);
        wynik.append(std::move(g));
        szkice.push_back(std::move(s));
    }
    return wynik;
}

QByteArray metadane_paczki_fa3(const QList<WygenerowanaFakturaFA3>& faktury)
{
    QJsonArray a;
    for (const WygenerowanaFakturaFA3& g : faktury)
        a.append(g.metadane);
    // All invoices' metadata, in generation order, under one "invoices" array.
    return QJsonDocument(QJsonObject{{QStringLiteral("invoices"), a}}).toJson(QJsonDocument::Indented);
}

bool zapisz_paczke_fa3(const QString& folder, const QList<WygenerowanaFakturaFA3>& faktury, QString* blad)
{
    auto zapisz = [&](const QString& nazwa, const QByteArray& tresc) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves no half-written file under the final name.
        QSaveFile f(QDir(folder).filePath(nazwa));
        if (f.open(QIODevice::WriteOnly) && f.write(tresc) == tresc.size() && f.commit())
            return true;
        if (blad)
            *blad = QStringLiteral("Nie można zapisać pliku %1: %2").arg(f.fileName(), f.errorString());
        return false;
    };
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (blad)
            *blad = QStringLiteral("Nie można utworzyć folderu %1").arg(folder);
        return false;
    }
    // Stops at the first failure. Files written before it stay in place, and blad names the one
    // that failed.
    for (const WygenerowanaFakturaFA3& g : faktury)
        if (!zapisz(g.nazwaPliku, g.xml))
            return false;
    // The metadata is written last, so its presence means every XML of the batch was written.
    return zapisz(QStringLiteral("_metadata.json"), metadane_paczki_fa3(faktury));
}
