// The benchmark data generator. Word lists are small on purpose: what matters for the
// benchmarks is realistic lengths, letters (diacritics included) and spread of values, not
// literary variety. Filling a database goes through the record access layer, which is
// slower than raw statements but stores exactly what the program stores.
#include "datagen.h"

#include "domain/codelists.h"
#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "domain/texthelpers.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>

namespace benchdata {

namespace {

// A city with the two forms its names need and its postal code prefix.
struct Miasto {
    const char* nazwa;
    const char* wMiejscowniku; // "w Łodzi": for the names of offices
    const char* kod;           // first two digits of its postal codes
};

// Picked uniformly by wybierz. kod supplies the first two digits of a postal code, so Kraków gives
// codes 31-xxx.
const Miasto kMiasta[] = {
    {"Warszawa", "Warszawie", "02"},           {"Kraków", "Krakowie", "31"},
    {"Łódź", "Łodzi", "90"},                   {"Wrocław", "Wrocławiu", "50"},
    {"Poznań", "Poznaniu", "60"},              {"Gdańsk", "Gdańsku", "80"},
    {"Szczecin", "Szczecinie", "70"},          {"Bydgoszcz", "Bydgoszczy", "85"},
    {"Lublin", "Lublinie", "20"},             {"Białystok", "Białymstoku", "15"},
    {"Katowice", "Katowicach", "40"},         {"Gdynia", "Gdyni", "81"},
    {"Częstochowa", "Częstochowie", "42"},    {"Radom", "Radomiu", "26"},
    {"Toruń", "Toruniu", "87"},               {"Rzeszów", "Rzeszowie", "35"},
    {"Kielce", "Kielcach", "25"},             {"Olsztyn", "Olsztynie", "10"},
    {"Opole", "Opolu", "45"},                 {"Zielona Góra", "Zielonej Górze", "65"},
    {"Łomża", "Łomży", "18"},                 {"Nowy Sącz", "Nowym Sączu", "33"},
    {"Świnoujście", "Świnoujściu", "72"},     {"Żyrardów", "Żyrardowie", "96"},
    {"Płock", "Płocku", "09"},                {"Ełk", "Ełku", "19"},
    {"Gorzów Wielkopolski", "Gorzowie Wielkopolskim", "66"},
    {"Bielsko-Biała", "Bielsku-Białej", "43"}, {"Środa Śląska", "Środzie Śląskiej", "55"},
    {"Gliwice", "Gliwicach", "44"},           {"Sosnowiec", "Sosnowcu", "41"},
    {"Źrebce", "Źrebcach", "22"},             {"Żółkiewka", "Żółkiewce", "22"},
};

const char* const kUlice[] = {
    "ul. Mickiewicza", "ul. Słowackiego", "ul. Kościuszki", "ul. Piłsudskiego", "ul. Żeromskiego",
    "ul. Kwiatowa", "ul. Leśna", "ul. Polna", "ul. Szkolna", "ul. Ogrodowa", "ul. Łąkowa",
    "ul. Wiśniowa", "ul. Długa", "ul. Krótka", "ul. Świętokrzyska", "al. Jerozolimskie",
    "ul. Grunwaldzka", "ul. 3 Maja", "ul. Źródlana", "os. Tysiąclecia", "pl. Wolności",
    "ul. Ks. Józefa Poniatowskiego", "ul. Generała Władysława Sikorskiego", "ul. Żwirki i Wigury",
    "ul. Bohaterów Monte Cassino", "ul. Jagiellońska", "ul. Częstochowska", "ul. Sienkiewicza",
};

const char* const kNazwiska[] = {
    "Kowalski", "Nowak", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski",
    "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur",
    "Wojciechowski", "Kwiatkowski", "Krawczyk", "Kaczmarek", "Piotrowski", "Grabowski", "Zając",
    "Pawłowski", "Michalski", "Król", "Wieczorek", "Jabłoński", "Wróbel", "Nowakowski",
    "Majewski", "Olszewski", "Stępień", "Malinowski", "Jaworski", "Adamczyk", "Dudek", "Nowicki",
    "Pawlak", "Górski", "Witkowski", "Walczak", "Sikora", "Baran", "Rutkowski", "Michalak",
    "Szewczyk", "Ostrowski", "Tomaszewski", "Pietrzak", "Zalewski", "Wróblewski", "Żak",
    "Łukasiewicz", "Śliwiński", "Ćwikliński", "Żurawski", "Głąb", "Pęczek", "Źrółkowski",
};

// The kobieta flag decides whether nazwiskoDla turns a surname into its women's form.
struct Imie {
    const char* imie;
    bool kobieta;
};

const Imie kImiona[] = {
    {"Jan", false},       {"Anna", true},       {"Piotr", false},    {"Katarzyna", true},
    {"Krzysztof", false}, {"Małgorzata", true}, {"Andrzej", false},  {"Agnieszka", true},
    {"Tomasz", false},    {"Barbara", true},    {"Paweł", false},    {"Ewa", true},
    {"Michał", false},    {"Elżbieta", true},   {"Marcin", false},   {"Zofia", true},
    {"Łukasz", false},    {"Jadwiga", true},    {"Grzegorz", false}, {"Józef", false},
    {"Stanisław", false}, {"Bożena", true},     {"Żaneta", true},    {"Wojciech", false},
    {"Jolanta", true},    {"Bartłomiej", false}, {"Urszula", true},  {"Zdzisław", false},
};

const char* const kBranze[] = {
    "Usługi Budowlane", "Transport Ciężarowy", "Handel Hurtowy", "Zakład Stolarski",
    "Biuro Rachunkowe", "Sklep Spożywczy", "Hurtownia Elektryczna", "Usługi Informatyczne",
    "Piekarnia", "Gabinet Weterynaryjny", "Warsztat Samochodowy", "Drukarnia", "Kwiaciarnia",
    "Gabinet Stomatologiczny", "Usługi Remontowo-Wykończeniowe", "Zakład Ślusarski",
};

const char* const kMarki[] = {
    "Żurawbud", "Łączpol", "Ślązak", "Górnik", "Wisła", "Odra", "Warta", "Bałtyk", "Tatry",
    "Mazowsze", "Pomorze", "Kujawy", "Sokół", "Orzeł", "Żubr", "Jeleń", "Dąb", "Jarzębina",
    "Źródło", "Świt", "Słoneczko", "Zorza", "Elmech", "Transbet", "Agromas", "Polstal",
};

const char* const kPrzedrostki[] = {
    "Przedsiębiorstwo Handlowo-Usługowe", "Zakład Produkcyjno-Handlowy", "Spółdzielnia Pracy",
    "Firma Handlowa", "Przedsiębiorstwo Budowlane", "Hurtownia", "Biuro Usług Księgowych",
    "Przedsiębiorstwo Wielobranżowe",
};

// "Sp. z o.o." is listed twice, so it is drawn in 2 of 6 cases.
const char* const kFormy[] = {"Sp. z o.o.", "Sp. z o.o.", "S.A.", "Sp. j.", "Sp. k.", "s.c."};

struct Bank {
    const char* nazwa;
    const char* kod; // the bank's three digits of the sort number
};

// The three-digit code followed by five random digits forms the eight digits that nrbBanku takes
// as a sort number.
const Bank kBanki[] = {
    {"PKO Bank Polski S.A.", "102"},     {"Bank Pekao S.A.", "124"},
    {"ING Bank Śląski S.A.", "105"},     {"Santander Bank Polska S.A.", "109"},
    {"mBank S.A.", "114"},               {"Bank Millennium S.A.", "116"},
    {"BNP Paribas Bank Polska S.A.", "203"}, {"Alior Bank S.A.", "249"},
    {"Credit Agricole Bank Polska S.A.", "194"}, {"Getin Noble Bank S.A.", "156"},
    {"Bank Spółdzielczy w Łowiczu", "876"}, {"Bank Spółdzielczy w Żyrardowie", "919"},
};

// Templates are filled by wypelnijWzor. Their placeholders follow the meanings listed above it.
const char* const kTytuly[] = {
    "Zapłata za fakturę nr FV/%1/%2", "Faktura VAT %1/%2", "FV %1/%2 - dostawa materiałów",
    "Czynsz za lokal - %3/%2", "Wynagrodzenie za %3/%2", "Zaliczka na poczet dostawy %1/%2",
    "Zwrot kaucji - umowa %1/%2", "Opłata za usługi księgowe %3/%2", "Rata leasingowa nr %1",
    "Najem sprzętu - zamówienie %1", "Należność wg noty odsetkowej %1/%2",
};

const char* const kTytulyCd[] = {
    "oraz korekta KOR/%1/%2", "w tym transport", "zgodnie z umową z dnia %4",
    "pozostała część należności", "płatne przelewem - termin 14 dni",
};

const char* const kUwagi[] = {
    "pilne", "zapłacić do końca miesiąca", "uzgodnione telefonicznie z p. Żanetą",
    "druga rata", "sprawdzić saldo przed wysłaniem", "ścieżka akceptacji: księgowość",
};

const char* const kLoginy[] = {"Admin", "ksiegowa", "jkowalski", "mwiśniewska"};

const char* const kSymboleUs[] = {"VAT-7", "VAT-7K", "PIT-4R", "PIT-5L", "PIT-36",
                                  "PIT-28", "CIT-8", "PCC-3", "PIT-8AR"};

// The ZUS accounts valid up to 2017, in the order of the ZUS account list (zus_cel).
const char* const kKontaZus[] = {"83101010230000261395100000", "78101010230000261395200000",
                                 "73101010230000261395300000", "68101010230000261395400000"};

// Takes N from the array type and draws a uniform index from 0 to N-1.
template <class T, size_t N>
const T& wybierz(QRandomGenerator& rng, const T (&tablica)[N])
{
    return tablica[rng.bounded(int(N))];
}

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// True with the given percent chance: a value of 0 never succeeds and 100 always does. Each call
// uses one draw.
bool szansa(QRandomGenerator& rng, int procent)
{
    return rng.bounded(100) < procent;
}

// Exactly ile random digits, where a leading 0 is allowed. For example, cyfry(rng, 3) may give
// "047".
QString cyfry(QRandomGenerator& rng, int ile)
{
    QString s(ile, u'0');
    for (int i = 0; i < ile; ++i)
        s[i] = QChar(u'0' + rng.bounded(10));
    return s;
}

// Digit value at position i. The character is assumed to be a decimal digit.
int cyfra(const QString& s, int i)
{
    return s.at(i).unicode() - u'0';
}

// Remainder of a decimal number (as text) modulo 97, digit by digit.
int mod97(const QString& liczba)
{
    // Processes one digit at a time, so numbers of any length work without overflow. For "123": 1,
    // then 12, then 123 % 97 = 26.
    int r = 0;
    for (QChar c : liczba)
        r = (r * 10 + (c.unicode() - u'0')) % 97;
    return r;
}

// Weighted check digit of a bank sort number's first seven digits.
int cyfraKontrolnaBanku(const QString& siedem)
{
    // Example for "1020000": 1*3 + 2*7 = 17, and (10 - 7) % 10 = 3. A sum ending in 0 gives 0, not
    // 10.
    static const int wagi[] = {3, 9, 7, 1, 3, 9, 7};
    int suma = 0;
    for (int i = 0; i < 7; ++i)
        suma += cyfra(siedem, i) * wagi[i];
    return (10 - suma % 10) % 10;
}

// "PL" is 25 21; the check digits are 98 minus the remainder of BBAN + "PL00".
QString zCyframiKontrolnymi(const QString& bban)
{
    // The "00" stands for the check digits while they are computed. A remainder of 95 gives 98 -
    // 95 = 3, written "03".
    const int kontrolne = 98 - mod97(bban + QStringLiteral("252100"));
    return QStringLiteral("%1").arg(kontrolne, 2, 10, QChar(u'0')) + bban;
}

// For e-mail and web addresses: Polish letters without their marks, no blanks.
QString bezZnakow(const QString& s)
{
    // The two strings pair up by position, so each marked letter must sit at the same index as its
    // plain form.
    static const QString z = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString na = QStringLiteral("acelnoszzACELNOSZZ");
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const qsizetype k = z.indexOf(c);
        if (k >= 0)
            c = na.at(k);
        // Letters and digits are kept in lower case, a blank or a hyphen becomes '-', and anything
        // else is dropped. For example, "Bank Spółdzielczy" becomes "bank-spoldzielczy".
        if (c.isLetterOrNumber())
            out += c.toLower();
        else if (c == u' ' || c == u'-')
            out += u'-';
    }
    // Collapses runs such as "a - b", which produce "---", into a single hyphen.
    while (out.contains(QStringLiteral("--")))
        out.replace(QStringLiteral("--"), QStringLiteral("-"));
    return out;
}

// Women's forms of the surnames that have them.
QString nazwiskoDla(const QString& nazwisko, bool kobieta)
{
    // "Kowalski" becomes "Kowalska" and "Nowicki" becomes "Nowicka". Surnames such as "Nowak" keep
    // their form.
    if (kobieta && (nazwisko.endsWith(QStringLiteral("ski")) || nazwisko.endsWith(QStringLiteral("cki"))))
        return nazwisko.left(nazwisko.size() - 1) + u'a';
    return nazwisko;
}

QString kodPocztowy(QRandomGenerator& rng, const Miasto& m)
{
    return QString::fromLatin1(m.kod) + u'-' + cyfry(rng, 3);
}

QString numerDomu(QRandomGenerator& rng)
{
    // House numbers run from 1 to 180. One in ten gains a letter a–c and about a third a flat
    // number from 1 to 60, for example "17b/4".
    QString n = QString::number(1 + rng.bounded(180));
    if (szansa(rng, 10))
        n += QChar(u'a' + rng.bounded(3));
    if (szansa(rng, 35))
        n += u'/' + QString::number(1 + rng.bounded(60));
    return n;
}

QString telefon(QRandomGenerator& rng)
{
    // One draw per statement: the order of draws within an expression is the compiler's choice.
    if (szansa(rng, 50)) {
        // Half are mobile style, starting 500–799 and grouped 3-3-3. The rest are landlines, "(xx)
        // xxx xx xx".
        const QString a = QString::number(500 + rng.bounded(300));
        const QString b = cyfry(rng, 3);
        return a + u' ' + b + u' ' + cyfry(rng, 3);
    }
    const QString a = cyfry(rng, 2);
    const QString b = cyfry(rng, 3);
    const QString c = cyfry(rng, 2);
    return u'(' + a + QStringLiteral(") ") + b + u' ' + c + u' ' + cyfry(rng, 2);
}

// An amount over a wide range: mostly hundreds and thousands, now and then millions.
Money losowaKwota(QRandomGenerator& rng)
{
    // Ranges in grosze, with exclusive upper bounds. 40% fall below 1000 zł, 35% below 50000 zł,
    // 20% below 1 million zł, and 5% up to 100 million zł.
    const int r = rng.bounded(100);
    qint64 grosze;
    if (r < 40)
        grosze = rng.bounded(qint64(100), qint64(100000));
    else if (r < 75)
        grosze = rng.bounded(qint64(100000), qint64(5000000));
    else if (r < 95)
        grosze = rng.bounded(qint64(5000000), qint64(100000000));
    else
        grosze = rng.bounded(qint64(100000000), qint64(10000000000));
    if (szansa(rng, 20))
        grosze -= grosze % 100; // whole złoty, as many invoices are
    // The value is multiplied by 100 because Money's raw unit is a ten-thousandth. For example,
    // 12345 grosze becomes raw 1234500, that is 123.45.
    return Money::fromRaw(grosze * 100);
}

QDate losowaData(QRandomGenerator& rng, QDate od, QDate doDnia)
{
    // Both ends are included, because the exclusive upper bound is one past the day count.
    return od.addDays(rng.bounded(qint64(0), od.daysTo(doDnia) + 1));
}

// %1 a document number, %2 the year, %3 the month, %4 an earlier date.
QString wypelnijWzor(const char* wzor, QRandomGenerator& rng, int numer, const QDate& d)
{
    QString s = u8(wzor);
    s.replace(QStringLiteral("%1"), QString::number(numer));
    s.replace(QStringLiteral("%2"), QString::number(d.year()));
    s.replace(QStringLiteral("%3"), QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0')));
    // The %4 date is drawn on every call, whether or not the template contains %4. It falls 0 to
    // 89 days before d.
    s.replace(QStringLiteral("%4"), d.addDays(-rng.bounded(90)).toString(QStringLiteral("yyyy-MM-dd")));
    return s;
}

// Name of a party and its short name; `i` goes into the short name so that every one differs.
void nazwijStrone(QRandomGenerator& rng, int i, TPrzKth& k)
{
    const QString nazwisko = u8(wybierz(rng, kNazwiska));
    const QString marka = u8(wybierz(rng, kMarki));
    // Five kinds of name. Only the last, a bare first name and surname, receives a PESEL.
    switch (rng.bounded(5)) {
    case 0: {
        const Imie& im = wybierz(rng, kImiona);
        k.imie = u8(im.imie);
        k.nazwisko = nazwiskoDla(nazwisko, im.kobieta);
        k.nazwa = k.imie + u' ' + k.nazwisko + u' ' + u8(wybierz(rng, kBranze));
        k.skrot = k.nazwisko.toUpper();
        break;
    }
    case 1:
        k.nazwa = u8(wybierz(rng, kPrzedrostki)) + QStringLiteral(" \"") + marka + QStringLiteral("\" ");
        k.nazwa += u8(wybierz(rng, kFormy));
        k.skrot = marka.toUpper();
        break;
    case 2:
        k.nazwa = nazwisko + QStringLiteral(" i Wspólnicy ") + u8(wybierz(rng, kFormy));
        k.skrot = nazwisko.toUpper();
        break;
    case 3:
        k.nazwa = marka + u'-' + nazwisko.left(4) + u' ' + u8(wybierz(rng, kFormy));
        k.skrot = (marka + u'-' + nazwisko.left(4)).toUpper();
        break;
    default: {
        const Imie& im = wybierz(rng, kImiona);
        k.imie = u8(im.imie);
        k.nazwisko = nazwiskoDla(nazwisko, im.kobieta);
        k.nazwa = k.imie + u' ' + k.nazwisko;
        k.skrot = (k.nazwisko + u' ' + k.imie).toUpper();
        k.pesel = losowyPesel(rng);
        break;
    }
    }
    // Appending i makes short names unique, for example "KOWALSKI 17", even when the name draws
    // repeat.
    k.skrot += u' ' + QString::number(i);
}

void adresStrony(QRandomGenerator& rng, TPrzKth& k)
{
    const Miasto& m = wybierz(rng, kMiasta);
    k.Kraj = QStringLiteral("Polska");
    k.Miejscowosc = u8(m.nazwa);
    k.poczta = k.Miejscowosc;
    // The gmina is filled for half of the parties and left empty for the rest.
    k.gmina = szansa(rng, 50) ? k.Miejscowosc : QString();
    k.ulica = u8(wybierz(rng, kUlice)) + u' ';
    k.ulica += numerDomu(rng);
    k.kod = kodPocztowy(rng, m);
}

QString losowyRachunekTekst(QRandomGenerator& rng, const QString& nrb)
{
    // In 70% of cases the account is shown in groups with spaces, otherwise as 26 plain digits.
    // nrbPoprawny accepts both forms.
    return szansa(rng, 70) ? nrbWGrupach(nrb) : nrb;
}

void kontaStrony(QRandomGenerator& rng, TPrzKth& k)
{
    const Bank& b1 = wybierz(rng, kBanki);
    k.W_banku1 = u8(b1.nazwa);
    k.Rachunek1 = losowyRachunekTekst(rng, nrbBanku(rng, QString::fromLatin1(b1.kod) + cyfry(rng, 5)));
    if (szansa(rng, 20)) {
        const Bank& b2 = wybierz(rng, kBanki);
        k.W_banku2 = u8(b2.nazwa);
        k.Rachunek2 = losowyRachunekTekst(rng, nrbBanku(rng, QString::fromLatin1(b2.kod) + cyfry(rng, 5)));
        // A second account appears for 20% of parties. For 30% of those, domyslnekonto is 1, which
        // rachunkiStrony reads as making the second account the default.
        k.domyslnekonto = szansa(rng, 30) ? 1 : 0;
    }
}

// The individual contribution account of a payer from 2018: ZUS's sort number, then the
// payer's NIP.
QString kontoZus2018(QRandomGenerator& rng, const QString& nip)
{
    // The NIP's digits follow "0260". With a 10-digit NIP, two random digits fill the account part
    // to 16. The eighth digit of "60000002" is replaced by the computed check digit.
    return nrbBanku(rng, QStringLiteral("60000002"), QStringLiteral("0260") + tylko_cyfry(nip));
}

const QString& zusNazwa()
{
    static const QString s = QStringLiteral("Zakład Ubezpieczeń Społecznych");
    return s;
}

void przelewZus(QRandomGenerator& rng, TPrzelew& p, const TPrzKth& firma, const QDate& d, bool od2018)
{
    p.dost_nazwa = zusNazwa();
    p.dost_skrot = QStringLiteral("ZUS");
    p.dost_adres_ulica = QStringLiteral("ul. Szamocka 3, 5");
    p.dost_adres_kodp = QStringLiteral("01-748");
    p.dost_adres_miejscowosc = QStringLiteral("Warszawa");
    p.dost_adres = get_adres_linia(p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc, QStringLiteral("0"));
    // From 2018 the payer's own account is used, and zus_cel stays 0. Before that, one of the four
    // fixed accounts is chosen, and zus_cel records its index.
    if (od2018) {
        p.dost_konto = kontoZus2018(rng, firma.nip.isEmpty() ? losowyNip(rng) : firma.nip);
        p.zus_cel = 0;
    } else {
        p.zus_cel = rng.bounded(4);
        p.dost_konto = QString::fromLatin1(kKontaZus[p.zus_cel]);
    }
    p.zus_nipplatnik = tylko_cyfry(firma.nip.isEmpty() ? losowyNip(rng) : firma.nip);
    // The identifier is a REGON 60% of the time, a PESEL 30% and an identity card 10%. The card
    // number is three letters A–Z followed by six digits.
    const int id = rng.bounded(100);
    if (id < 60) {
        p.zus_iduzup = kod_zus_identyfikatora(1); // REGON
        p.zus_numeriduzup = firma.Regon.isEmpty() ? losowyRegon(rng) : firma.Regon;
    } else if (id < 90) {
        p.zus_iduzup = kod_zus_identyfikatora(2); // PESEL
        p.zus_numeriduzup = losowyPesel(rng);
    } else {
        p.zus_iduzup = kod_zus_identyfikatora(3); // identity card
        for (int z = 0; z < 3; ++z)
            p.zus_numeriduzup += QChar(u'A' + rng.bounded(26));
        p.zus_numeriduzup += cyfry(rng, 6);
    }
    // Contributions are paid for the month before.
    const QDate okres = d.addMonths(-1);
    p.zus_deklaracja1 = QString::number(okres.year());
    p.zus_deklaracja2 = QStringLiteral("%1").arg(okres.month(), 2, 10, QChar(u'0'));
    // The declaration number is "01" in 90% of cases, otherwise 40 to 70.
    p.zus_nrdeklaracji = szansa(rng, 90) ? QStringLiteral("01") : QStringLiteral("%1").arg(40 + rng.bounded(31));
    // The code index is 0 in 85% of cases, otherwise drawn from 0 to 7, so 0 can also come from
    // the second draw.
    const int typ = szansa(rng, 85) ? 0 : rng.bounded(8);
    p.zus_typwplaty = kod_typ_wplaty(typ);
    // A decision number is filled in only for the payment types coded "U" or "T".
    if (p.zus_typwplaty == u"U" || p.zus_typwplaty == u"T")
        p.zus_nrdecyzji = QStringLiteral("DEC/%1/%2").arg(cyfry(rng, 6)).arg(okres.year());
}

void przelewUs(QRandomGenerator& rng, TPrzelew& p, const TPrzKth& firma, const QDate& d)
{
    const Miasto& m = wybierz(rng, kMiasta);
    // 5% of payments are customs payments, which take the IAS name and short name and the form
    // symbol "CŁO".
    p.us_podatkowy_clo = szansa(rng, 5) ? 1 : 0;
    p.dost_nazwa = (p.us_podatkowy_clo ? QStringLiteral("Izba Administracji Skarbowej w ") : QStringLiteral("Urząd Skarbowy w "))
        + u8(m.wMiejscowniku);
    p.dost_skrot = p.us_podatkowy_clo ? QStringLiteral("IAS") : QStringLiteral("US");
    p.dost_adres_ulica = u8(wybierz(rng, kUlice)) + u' ';
    p.dost_adres_ulica += numerDomu(rng);
    p.dost_adres_kodp = kodPocztowy(rng, m);
    p.dost_adres_miejscowosc = u8(m.nazwa);
    p.dost_adres = get_adres_linia(p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc, QStringLiteral("0"));
    // Tax office accounts are held at the national bank.
    p.dost_konto = losowyRachunekTekst(rng, nrbBanku(rng, QStringLiteral("1010") + cyfry(rng, 4), QStringLiteral("000022")));

    // The identifier is a NIP in 80% of cases, with the party's dashes stripped, and otherwise a
    // REGON or a PESEL, 10% each.
    const int id = rng.bounded(100);
    if (id < 80) {
        p.us_typiduzup = kod_typ_identyfikatora(0); // NIP
        p.us_iduzup = firma.nip.isEmpty() ? losowyNip(rng) : tylko_cyfry(firma.nip);
    } else if (id < 90) {
        p.us_typiduzup = kod_typ_identyfikatora(1); // REGON
        p.us_iduzup = firma.Regon.isEmpty() ? losowyRegon(rng) : firma.Regon;
    } else {
        p.us_typiduzup = kod_typ_identyfikatora(2); // PESEL
        p.us_iduzup = losowyPesel(rng);
    }
    const QDate okres = d.addMonths(-1);
    // The two-digit year of the month before: a date in 2018-01 gives period year "17".
    p.us_rokokresu = QStringLiteral("%1").arg(okres.year() % 100, 2, 10, QChar(u'0'));
    const int t = rng.bounded(100);
    if (t < 60) {
        p.us_typokresu = kod_typ_okresu(3); // month
        p.us_nrokresu = QStringLiteral("%1").arg(okres.month(), 2, 10, QChar(u'0'));
    } else if (t < 80) {
        p.us_typokresu = kod_typ_okresu(2); // quarter
        // Quarter from the month: November gives (11 - 1) / 3 + 1 = 4, written "04". The year type
        // leaves the period number empty.
        p.us_nrokresu = QStringLiteral("0%1").arg((okres.month() - 1) / 3 + 1);
    } else if (t < 95) {
        p.us_typokresu = kod_typ_okresu(0); // year
    } else {
        p.us_typokresu = kod_typ_okresu(1); // half-year
        p.us_nrokresu = okres.month() <= 6 ? QStringLiteral("01") : QStringLiteral("02");
    }
    p.us_symbolformularza = p.us_podatkowy_clo ? QStringLiteral("CŁO") : u8(wybierz(rng, kSymboleUs));
    if (szansa(rng, 10))
        p.us_identyfikacjazobowiazania = QStringLiteral("Decyzja nr %1/%2 z dnia %3")
                                             .arg(cyfry(rng, 4))
                                             .arg(okres.year())
                                             .arg(okres.toString(QStringLiteral("yyyy-MM-dd")));
    // Joined without separators after " za ": symbol, year, period type code and period number.
    p.tytulem = p.us_symbolformularza + QStringLiteral(" za ") + p.us_rokokresu + p.us_typokresu + p.us_nrokresu;
}

quint32 ziarnoStrony(int id, quint32 sol)
{
    // The multiplication wraps modulo 2^32 and spreads consecutive ids into unrelated seeds. The
    // same id and salt always give the same seed, so a party with a given id is always generated
    // the same way.
    return quint32(id) * 2654435761u ^ sol;
}

// A statement failure inside the fill: the first one is what the caller is told.
class ZapisBledu : public StoreReporter {
public:
    // Keeps only the first message, so later failures in the same fill do not hide its cause.
    void statementFailed(const StoreFailure& f) override
    {
        if (blad.isEmpty())
            blad = f.engineError + QStringLiteral(": ") + f.statement;
    }
    void connectionFailed(const QString& message) override
    {
        if (blad.isEmpty())
            blad = message;
    }
    QString blad;
};

// Transfers cluster on some contractors, as in real registers: index from a skewed draw.
int skosnyIndeks(QRandomGenerator& rng, int n)
{
    // Squaring a uniform draw skews the index towards 0. Half of all draws fall below n/4, so with
    // n = 2000 half go to the first 500 contractors. qMin keeps the result at most n - 1.
    const double u = rng.generateDouble();
    return qMin(n - 1, int(n * u * u));
}

bool wypelnij(const QString& dbPath, int przelewy, int kontrahenci, int firmy, quint32 ziarno, QString* error)
{
    auto blad = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return blad(QStringLiteral("Nie można utworzyć katalogu tymczasowego"));
    // The folder's settings file is written before the connection is opened. The connection is
    // then opened on the folder whose settings point at the new file.
    const ProgramFolder folder(tmp.path());
    // A program folder of its own whose settings point at the new file.
    if (!zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                    QFileInfo(dbPath).absoluteFilePath()))
        return blad(QStringLiteral("Nie można zapisać ustawień w %1").arg(tmp.path()));

    ZapisBledu rep;
    TGlAdoCn_mod cn(folder, &rep);
    if (!cn.jest_polaczenie())
        return blad(rep.blad);
    TGlAdoDs_mod ds(cn, &rep, folder);
    TUzytkownicy admin;
    admin.uz_login = QStringLiteral("Admin");
    ds.set_zalogowany(admin);
    TdataWspolne dw(ds);

    // Parties, accounts and transfers are all saved in this one transaction. An early return
    // leaves without committing.
    Transaction tx(ds);
    if (!tx.isActive())
        return blad(rep.blad);
    // All random choices for the fill come from this one generator in a fixed order, so the same
    // seed and counts give the same database.
    QRandomGenerator rng(ziarno);

    // Companies are saved before contractors. Each party goes with ID1 = 0, and its accounts take
    // their owner from s.ID1 after the save. The party is kept for the transfers that refer to it.
    auto zapiszStrony = [&](int ile, bool czyFirmy, QList<TPrzKth>& strony) {
        strony.reserve(ile);
        for (int i = 1; i <= ile; ++i) {
            TPrzKth s = czyFirmy ? losowaFirma(rng, i) : losowyKontrahent(rng, i);
            s.ID1 = 0;
            if (!(czyFirmy ? dw.save_my_data(s) : dw.save_przkth_data(s)))
                return false;
            const int zestaw = czyFirmy ? TdataWspolne::RachunkiFirm : TdataWspolne::RachunkiKontrahentow;
            for (TRachBank r : rachunkiStrony(rng, s, czyFirmy))
                if (!dw.save_rachbank_data(r, zestaw))
                    return false;
            strony.append(s);
        }
        return true;
    };
    QList<TPrzKth> listaFirm, listaKontrahentow;
    if (!zapiszStrony(firmy, true, listaFirm) || !zapiszStrony(kontrahenci, false, listaKontrahentow))
        return blad(rep.blad);

    // Without stored parties the transfers still name made-up ones, under key 0.
    TPrzKth bezFirmy = firmaNr(1), bezKontrahenta = kontrahentNr(1);
    // With no saved parties, transfers name the generated party 1 but refer to key 0.
    bezFirmy.ID1 = bezKontrahenta.ID1 = 0;
    for (int i = 1; i <= przelewy; ++i) {
        // 70% of transfers use the first company; the rest pick any company uniformly.
        const TPrzKth& f = listaFirm.isEmpty() ? bezFirmy
            : szansa(rng, 70)                  ? listaFirm.first()
                                               : listaFirm.at(rng.bounded(int(listaFirm.size())));
        const TPrzKth& k = listaKontrahentow.isEmpty()
            ? bezKontrahenta
            : listaKontrahentow.at(skosnyIndeks(rng, int(listaKontrahentow.size())));
        TPrzelew p = losowyPrzelew(rng, i, f, k);
        if (!dw.save_przelew_data(p))
            return blad(rep.blad);
    }
    if (!tx.commit())
        return blad(rep.blad.isEmpty() ? QStringLiteral("COMMIT nie powiódł się") : rep.blad);
    return true;
}

} // namespace

// Takes the first seven digits of numerBanku as the sort number and replaces its eighth with the
// computed check digit, so numerBanku needs at least seven digits. The 16-digit account begins
// with poczatekKonta, cut to 16, and random digits fill the rest. The result has 2 + 8 + 16 = 26
// digits.
QString nrbBanku(QRandomGenerator& rng, const QString& numerBanku, const QString& poczatekKonta)
{
    const QString siedem = numerBanku.left(7);
    const QString bank = siedem + QChar(u'0' + cyfraKontrolnaBanku(siedem));
    QString konto = poczatekKonta.left(16);
    konto += cyfry(rng, 16 - int(konto.size()));
    return zCyframiKontrolnymi(bank + konto);
}

// A real bank's three-digit code followed by five random digits, passed to nrbBanku as its sort
// number.
QString losowyNrb(QRandomGenerator& rng)
{
    const QString kod = QString::fromLatin1(wybierz(rng, kBanki).kod);
    return nrbBanku(rng, kod + cyfry(rng, 5));
}

// Blanks and an optional leading "PL" are ignored. After that, exactly 26 digits must remain.
bool nrbPoprawny(const QString& rachunek)
{
    QString s = rachunek;
    s.remove(u' ');
    if (s.startsWith(QStringLiteral("PL"), Qt::CaseInsensitive))
        s = s.mid(2);
    if (s.size() != 26 || tylko_cyfry(s) != s)
        return false;
    // The check digits move to the end after "2521". The number is valid only if the remainder
    // modulo 97 is 1, which the choice 98 - r in zCyframiKontrolnymi ensures.
    return mod97(s.mid(2) + QStringLiteral("2521") + s.left(2)) == 1;
}

// The first two digits stand alone and the rest go in groups of four. 26 digits therefore give "cc
// bbbb …" with six groups.
QString nrbWGrupach(const QString& nrb)
{
    QString out = nrb.left(2);
    for (int i = 2; i < nrb.size(); i += 4)
        out += u' ' + nrb.mid(i, 4);
    return out;
}

// The weighted sum of the first nine digits, taken modulo 11, is the check digit.
QString losowyNip(QRandomGenerator& rng)
{
    static const int wagi[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    for (;;) {
        // A tax office code never starts with 0.
        QString s = QString::number(1 + rng.bounded(9));
        s += cyfry(rng, 8);
        int suma = 0;
        for (int i = 0; i < 9; ++i)
            suma += cyfra(s, i) * wagi[i];
        // A remainder of 10 cannot be a single digit, so the number is drawn again until the
        // remainder is below 10.
        if (suma % 11 != 10)
            return s + QChar(u'0' + suma % 11);
    }
}

QString losowyRegon(QRandomGenerator& rng)
{
    static const int wagi[] = {8, 9, 2, 3, 4, 5, 6, 7};
    const QString s = cyfry(rng, 8);
    int suma = 0;
    for (int i = 0; i < 8; ++i)
        suma += cyfra(s, i) * wagi[i];
    // A remainder of 10 becomes 0 through the final % 10.
    return s + QChar(u'0' + (suma % 11) % 10);
}

QString losowyPesel(QRandomGenerator& rng)
{
    static const int wagi[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    const QDate ur = losowaData(rng, QDate(1940, 1, 1), QDate(2001, 12, 31));
    // Births from 2000 on add 20 to the month. For example, 2001-03-05 gives "012305" followed by
    // four random digits.
    const int miesiac = ur.month() + (ur.year() >= 2000 ? 20 : 0);
    const QString s = QStringLiteral("%1%2%3")
                          .arg(ur.year() % 100, 2, 10, QChar(u'0'))
                          .arg(miesiac, 2, 10, QChar(u'0'))
                          .arg(ur.day(), 2, 10, QChar(u'0'))
        + cyfry(rng, 4);
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += cyfra(s, i) * wagi[i];
    // A weighted sum ending in 0 gives check digit 0, not 10.
    return s + QChar(u'0' + (10 - suma % 10) % 10);
}

TPrzKth losowyKontrahent(QRandomGenerator& rng, int i)
{
    TPrzKth k;
    k.aktywny = szansa(rng, 95) ? 1 : 0;
    nazwijStrone(rng, i, k);
    adresStrony(rng, k);
    kontaStrony(rng, k);
    k.Telefon1 = telefon(rng);
    if (szansa(rng, 25))
        k.Telefon2 = telefon(rng);
    if (szansa(rng, 15))
        k.Telefax = telefon(rng);
    // The domain comes from the first word of the short name, stripped of marks, for example
    // "kowalski.pl".
    const QString domena = bezZnakow(k.skrot.section(u' ', 0, 0)) + QStringLiteral(".pl");
    k.email = (szansa(rng, 50) ? QStringLiteral("biuro@") : QStringLiteral("kontakt@")) + domena;
    if (szansa(rng, 30))
        k.www = QStringLiteral("www.") + domena;
    // Parties without a PESEL are always VAT payers, private persons in 30% of cases. The chance
    // is drawn only for private persons.
    k.PlatnikVAT = k.pesel.isEmpty() || szansa(rng, 30) ? 1 : 0;
    // Every party without a PESEL gets a NIP, private persons 40% of the time. 40% of NIPs are
    // then written with dashes in a 3-3-2-2 split.
    if (k.pesel.isEmpty() || szansa(rng, 40)) {
        k.nip = losowyNip(rng);
        // Typed with dashes as often as not.
        if (szansa(rng, 40))
            k.nip = QStringLiteral("%1-%2-%3-%4").arg(k.nip.mid(0, 3), k.nip.mid(3, 3), k.nip.mid(6, 2), k.nip.mid(8, 2));
    }
    if (szansa(rng, 50))
        k.Regon = losowyRegon(rng);
    if (szansa(rng, 30)) {
        const Imie& im = wybierz(rng, kImiona);
        k.imienazwiskoosoba1 = u8(im.imie) + u' ' + nazwiskoDla(u8(wybierz(rng, kNazwiska)), im.kobieta);
        k.telefonosoba1 = telefon(rng);
        k.emailosoba1 = bezZnakow(u8(im.imie)) + u'@' + domena;
    }
    if (szansa(rng, 10))
        k.notatki = u8(wybierz(rng, kUwagi));
    k.klienturzad = szansa(rng, 2) ? 1 : 0;
    k.grupa = 1; // the root of the group tree
    // 10% of parties get a marker from 1 to 20; the rest get 0.
    k.znacznik = szansa(rng, 10) ? 1 + rng.bounded(20) : 0;
    k.giodo_zgoda_przetwarzanie = szansa(rng, 40) ? 1 : 0;
    k.giodo_zgoda_udostepnianie = szansa(rng, 20) ? 1 : 0;
    return k;
}

TPrzKth losowaFirma(QRandomGenerator& rng, int i)
{
    TPrzKth f;
    nazwijStrone(rng, i, f);
    adresStrony(rng, f);
    kontaStrony(rng, f);
    f.Telefon1 = telefon(rng);
    f.email = QStringLiteral("biuro@") + bezZnakow(f.skrot.section(u' ', 0, 0)) + QStringLiteral(".pl");
    f.nip = losowyNip(rng);
    f.Regon = losowyRegon(rng);
    f.PlatnikVAT = 1;
    // Only company number 1 is marked as the default company.
    f.domyslnaFirma = i == 1 ? 1 : 0;
    return f;
}

// Uses its own generator seeded from the id. The result therefore depends only on id and leaves
// the caller's draws untouched. ID1 is set to id afterwards.
TPrzKth kontrahentNr(int id)
{
    QRandomGenerator g(ziarnoStrony(id, 0x6b74681u));
    TPrzKth k = losowyKontrahent(g, id);
    k.ID1 = id;
    return k;
}

// Works as kontrahentNr does, with a different salt, so company n and contractor n do not share a
// seed.
TPrzKth firmaNr(int id)
{
    QRandomGenerator g(ziarnoStrony(id, 0x6d79u));
    TPrzKth f = losowaFirma(g, id);
    f.ID1 = id;
    return f;
}

TRachBank losowyRachunek(QRandomGenerator& rng, int wlasciciel, int zus)
{
    TRachBank r;
    r.rach_kontrah_id = wlasciciel;
    r.rach_aktywny = szansa(rng, 95) ? 1 : 0;
    if (zus) {
        r.rach_zus = 1;
        r.rach_wbanku = QStringLiteral("Narodowy Bank Polski");
        // The ZUS account is built from a random NIP. rachunkiStrony replaces it with the
        // company's own NIP when one is known.
        r.rach_rachunek = kontoZus2018(rng, losowyNip(rng));
        r.rach_opis = QStringLiteral("Rachunek składkowy");
        r.rach_kth_nazwa = zusNazwa();
        r.rach_kth_adres_skrot = QStringLiteral("ZUS");
        r.rach_kth_adres_ulica = QStringLiteral("ul. Szamocka 3, 5");
        r.rach_kth_adres_kodp = QStringLiteral("01-748");
        r.rach_kth_adres_miejscowosc = QStringLiteral("Warszawa");
        r.rach_tytulem = QStringLiteral("Składki ZUS");
        return r;
    }
    const Bank& b = wybierz(rng, kBanki);
    r.rach_wbanku = u8(b.nazwa);
    r.rach_rachunek = losowyRachunekTekst(rng, nrbBanku(rng, QString::fromLatin1(b.kod) + cyfry(rng, 5)));
    // Two of the five descriptions are empty, so 40% of plain accounts have no description.
    static const char* const opisy[] = {"Rachunek główny", "Rachunek VAT", "Rachunek pomocniczy", "", ""};
    r.rach_opis = u8(wybierz(rng, opisy));
    return r;
}

// The first account is the default unless domyslnekonto is 1, in which case the second is. A
// company always also gets an active default ZUS account. 5% of contractors get an extra inactive
// account.
QList<TRachBank> rachunkiStrony(QRandomGenerator& rng, const TPrzKth& strona, bool firma)
{
    QList<TRachBank> lista;
    auto dodaj = [&](const QString& bank, const QString& rachunek, bool domyslny) {
        TRachBank r;
        r.rach_kontrah_id = strona.ID1;
        r.rach_wbanku = bank;
        r.rach_rachunek = rachunek;
        r.rach_domyslny = domyslny ? 1 : 0;
        r.rach_opis = domyslny ? QStringLiteral("Rachunek główny") : QString();
        lista.append(r);
    };
    if (!strona.Rachunek1.isEmpty())
        dodaj(strona.W_banku1, strona.Rachunek1, strona.domyslnekonto != 1);
    if (!strona.Rachunek2.isEmpty())
        dodaj(strona.W_banku2, strona.Rachunek2, strona.domyslnekonto == 1);
    if (firma) {
        TRachBank z = losowyRachunek(rng, strona.ID1, 1);
        if (!strona.nip.isEmpty())
            z.rach_rachunek = kontoZus2018(rng, strona.nip);
        z.rach_aktywny = 1;
        z.rach_domyslny = 1; // the default among the ZUS accounts
        lista.append(z);
    } else if (szansa(rng, 5)) {
        // An old account no longer used.
        TRachBank r = losowyRachunek(rng, strona.ID1);
        r.rach_aktywny = 0;
        lista.append(r);
    }
    return lista;
}

// Builds its parties from ids with firmaNr and kontrahentNr, which never draw from rng. The draws
// here are the same as in losowePrzelewy, so both give the same transfers for the same seed.
TPrzelew losowyPrzelew(QRandomGenerator& rng, int i)
{
    const int idFirmy = szansa(rng, 70) ? 1 : 1 + rng.bounded(DomyslnieFirm);
    const int idKontrahenta = 1 + skosnyIndeks(rng, DomyslnieKontrahentow);
    return losowyPrzelew(rng, i, firmaNr(idFirmy), kontrahentNr(idKontrahenta));
}

TPrzelew losowyPrzelew(QRandomGenerator& rng, int i, const TPrzKth& firma, const TPrzKth& kontrahent)
{
    TPrzelew p;
    const int r = rng.bounded(100);
    // 70% are ordinary transfers (0) and 10% each are old ZUS (1), tax office (2) and 2018 ZUS (3)
    // payments.
    p.rodzaj_przelewu = r < 70 ? 0 : r < 80 ? 1 : r < 90 ? 2 : 3;
    // The ZUS form of 2018 replaced the old one at the turn of that year.
    const QDate d = p.rodzaj_przelewu == 1 ? losowaData(rng, QDate(2015, 1, 1), QDate(2017, 12, 31))
        : p.rodzaj_przelewu == 3           ? losowaData(rng, QDate(2018, 1, 1), QDate(2019, 12, 31))
                                           : losowaData(rng, QDate(2015, 1, 1), QDate(2019, 12, 31));
    p.data = QDateTime(d, QTime(0, 0));
    p.data1 = p.data;
    // The transfer was added 0 to 4 days before its date, between 7:00 and 17:59:59.
    const QDate dodany = d.addDays(-rng.bounded(5));
    const int godzina = 7 + rng.bounded(11);
    const int minuta = rng.bounded(60);
    p.dataDodania = QDateTime(dodany, QTime(godzina, minuta, rng.bounded(60)));
    // 30% of transfers were edited up to 259199 seconds after being added; the rest carry the same
    // stamp twice.
    p.dataEdycji = p.dataDodania.addSecs(szansa(rng, 30) ? rng.bounded(86400 * 3) : 0);
    p.dodal = u8(wybierz(rng, kLoginy));
    // The editor is the same login as the author in 80% of cases, otherwise a fresh draw, which
    // can still match.
    p.edytowal = szansa(rng, 80) ? p.dodal : u8(wybierz(rng, kLoginy));

    p.id_my = firma.ID1;
    p.my_nazwa = firma.nazwa;
    p.my_skrot = firma.skrot;
    p.my_adres_ulica = firma.ulica;
    p.my_adres_kodp = firma.kod;
    p.my_adres_miejscowosc = firma.Miejscowosc;
    p.my_adres = get_adres_linia(firma.ulica, firma.kod, firma.Miejscowosc, QStringLiteral("0"));
    p.my_konto = get_konto_kth(firma).konto_rachunek;

    p.kwota_money = losowaKwota(rng);
    // The text amount is the rounded amount written with two decimals.
    p.kwota = p.kwota_money.toString(2);
    p.waluta = QStringLiteral("PLN");
    p.bufor = szansa(rng, 15) ? 1 : 0;
    p.znacznik = szansa(rng, 20) ? 1 + rng.bounded(20) : 0;
    p.cykliczne = szansa(rng, 2) ? 1 : 0;
    if (szansa(rng, 10))
        p.uwagi_tekst = u8(wybierz(rng, kUwagi));

    switch (p.rodzaj_przelewu) {
    case 0:
        p.id_kontrah = kontrahent.ID1;
        p.dost_nazwa = kontrahent.nazwa;
        p.dost_skrot = kontrahent.skrot;
        p.dost_adres_ulica = kontrahent.ulica;
        p.dost_adres_kodp = kontrahent.kod;
        p.dost_adres_miejscowosc = kontrahent.Miejscowosc;
        p.dost_adres = get_adres_linia(kontrahent.ulica, kontrahent.kod, kontrahent.Miejscowosc, QStringLiteral("0"));
        p.dost_konto = get_konto_kth(kontrahent).konto_rachunek;
        p.czypracownik = kontrahent.czypracownik;
        p.tytulem = wypelnijWzor(wybierz(rng, kTytuly), rng, i, d);
        if (szansa(rng, 25))
            p.tytulemcd = wypelnijWzor(wybierz(rng, kTytulyCd), rng, i, d);
        if (szansa(rng, 7)) {
            // A cash deposit at the counter: no ordering account.
            p.p_w = 1;
            p.my_konto.clear();
        }
        if (szansa(rng, 3))
            p.waluta = QStringLiteral("EUR");
        break;
    case 1:
    case 3:
        przelewZus(rng, p, firma, d, p.rodzaj_przelewu == 3);
        break;
    case 2:
        przelewUs(rng, p, firma, d);
        break;
    }
    return p;
}

QList<TPrzelew> losowePrzelewy(int n, quint32 ziarno)
{
    QRandomGenerator rng(ziarno);
    // The parties once, not once per transfer.
    QList<TPrzKth> firmy, kontrahenci;
    for (int id = 1; id <= DomyslnieFirm; ++id)
        firmy.append(firmaNr(id));
    for (int id = 1; id <= DomyslnieKontrahentow; ++id)
        kontrahenci.append(kontrahentNr(id));
    QList<TPrzelew> lista;
    lista.reserve(n);
    for (int i = 1; i <= n; ++i) {
        // The parties sit at index id - 1 in the lists, so the choices match losowyPrzelew(rng, i)
        // draw for draw.
        const TPrzKth& f = szansa(rng, 70) ? firmy.first() : firmy.at(rng.bounded(DomyslnieFirm));
        const TPrzKth& k = kontrahenci.at(skosnyIndeks(rng, DomyslnieKontrahentow));
        lista.append(losowyPrzelew(rng, i, f, k));
    }
    return lista;
}

// Creates the empty schema first and fills it through the layer. If the fill fails, the
// half-written file is removed, and error carries the first failure.
bool wypelnijBaze(const QString& dbPath, int przelewy, int kontrahenci, int firmy, QString* error, quint32 ziarno)
{
    if (!schema::createEmptyDatabase(dbPath, error))
        return false;
    const bool ok = wypelnij(dbPath, przelewy, kontrahenci, firmy, ziarno, error);
    if (!ok)
        QFile::remove(dbPath);
    return ok;
}

} // namespace benchdata
