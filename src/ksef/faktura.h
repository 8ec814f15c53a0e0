// Structured invoices FA(3) as KSeF delivers them, read into what paying one needs: who is paid,
// how much, by when, to which account, under split payment or not. Streaming (QXmlStreamReader),
// namespace-aware, element paths checked against the ministry's schema; nothing else of the
// invoice is kept. An invoice is either read whole or refused with the reason: a half-read
// invoice must never become a transfer.
#pragma once

#include "domain/money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// The namespace of the FA(3) schema, and of FA(2) for the refusal that names it.
inline constexpr char16_t NamespaceFA3[] = u"http://crd.gov.pl/wzor/2025/06/25/13775/";
inline constexpr char16_t NamespaceFA2[] = u"http://crd.gov.pl/wzor/2023/06/29/12648/";

// RodzajFaktury.
enum class RodzajFakturyFA3 { VAT, KOR, ZAL, ROZ, UPR, KOR_ZAL, KOR_ROZ };
// The code as the file writes it ("VAT", "KOR_ZAL", ...).
QString kod_rodzaju_faktury(RodzajFakturyFA3 rodzaj);
std::optional<RodzajFakturyFA3> rodzaj_faktury_z_kodu(QStringView kod);
// KOR, KOR_ZAL and KOR_ROZ.
bool jest_korekta(RodzajFakturyFA3 rodzaj);

// FormaPlatnosci (TFormaPlatnosci); Brak when the invoice names none.
enum class FormaPlatnosciFA3 { Brak = 0, Gotowka = 1, Karta = 2, Bon = 3, Czek = 4, Kredyt = 5, Przelew = 6, Mobilna = 7 };

// RachunekBankowy or RachunekBankowyFaktora.
struct RachunekFA3 {
    QString nrRB;       // as written (an NRB or a foreign account)
    QString swift;      // empty when not given
    QString nazwaBanku; // empty when not given
    bool operator==(const RachunekFA3&) const = default;
};

// Platnosc/ZaplataCzesciowa.
struct ZaplataCzesciowaFA3 {
    Money kwota;
    QDate data;
    bool operator==(const ZaplataCzesciowaFA3&) const = default;
};

// Platnosc/TerminPlatnosci: a date, a description ("14 dni od doręczenia faktury"), or both.
struct TerminPlatnosciFA3 {
    QDate termin;  // Termin; null when only described
    QString opis;  // TerminOpis as "Ilosc Jednostka ZdarzeniePoczatkowe"; empty when not given
    bool operator==(const TerminPlatnosciFA3&) const = default;
};

// Fa/DaneFaKorygowanej: the invoice a correction corrects.
struct FakturaKorygowanaFA3 {
    QDate dataWystawienia; // DataWystFaKorygowanej
    QString numer;         // NrFaKorygowanej
    QString numerKSeF;     // NrKSeFFaKorygowanej; empty for one issued outside KSeF (NrKSeFN)
    bool operator==(const FakturaKorygowanaFA3&) const = default;
};

struct FakturaFA3 {
    // Podmiot1: the seller, who is paid.
    QString sprzedawcaNip;   // 10 digits, check digit verified
    QString sprzedawcaNazwa;
    QString sprzedawcaKraj;  // Adres/KodKraju
    QStringList sprzedawcaAdres; // Adres/AdresL1 and AdresL2 when given
    // Podmiot2: the buyer; empty NIP when identified otherwise (EU VAT number, other id, none).
    QString nabywcaNip;

    QString kodWaluty;      // Fa/KodWaluty
    QDate dataWystawienia;  // Fa/P_1
    QString numer;          // Fa/P_2
    Money kwotaNaleznosci;  // Fa/P_15; negative for a correction that lowers it
    // Fa/P_14_1 .. P_14_5 summed, in the invoice's currency.
    Money kwotaVatWWalucie;
    // The VAT in złoty: the sum above for an invoice in PLN; for another currency the sum of
    // P_14_1W .. P_14_4W. Unknown (nullopt) when such an invoice lacks the złoty amount of some
    // rate (a P_14_n without its P_14_nW, or the special procedure's P_14_5, which has none).
    std::optional<Money> kwotaVat;
    RodzajFakturyFA3 rodzaj = RodzajFakturyFA3::VAT;
    bool mpp = false;       // Fa/Adnotacje/P_18A = 1: the invoice requires split payment
    // Fa/Rozliczenie/DoZaplaty: P_15 with charges added and deductions taken off, when given.
    std::optional<Money> doZaplaty;

    // Corrections: Fa/PrzyczynaKorekty and every DaneFaKorygowanej.
    QString przyczynaKorekty;
    QList<FakturaKorygowanaFA3> korygowane;

    // Fa/Platnosc.
    bool zaplacono = false;  // Zaplacono = 1, paid before the invoice was issued
    QDate dataZaplaty;       // DataZaplaty
    // ZnacznikZaplatyCzesciowej: 0 not given, 1 paid in part, 2 paid whole in parts.
    int znacznikZaplatyCzesciowej = 0;
    QList<ZaplataCzesciowaFA3> zaplatyCzesciowe;
    QList<TerminPlatnosciFA3> terminy;
    FormaPlatnosciFA3 formaPlatnosci = FormaPlatnosciFA3::Brak;
    QString innaFormaPlatnosci; // OpisPlatnosci when PlatnoscInna = 1
    QList<RachunekFA3> rachunki;
    // RachunekBankowyFaktora: when present, the invoice must be paid to the factor, not the seller.
    QList<RachunekFA3> rachunkiFaktora;
    QString warunkiSkonta;   // Skonto/WarunkiSkonta
    QString wysokoscSkonta;  // Skonto/WysokoscSkonta (a text: "2%", "50,00 zł")
    QString linkDoPlatnosci;
    QString ipksef;          // IPKSeF

    bool operator==(const FakturaFA3&) const = default;
};

struct WynikOdczytuFA3 {
    enum class Stan {
        Wczytano,
        NieXml,          // not well-formed, empty or cut short
        InnyDokument,    // well-formed, but not an FA(3) invoice (FA(2), another document)
        Niekompletna,    // an element a payment needs is missing or repeated
        BlednaWartosc,   // an element holds what it may not (a NIP with a wrong check digit, ...)
    };
    Stan stan = Stan::NieXml;
    std::optional<FakturaFA3> faktura; // only when Wczytano
    QString blad;      // in Polish, naming the file, the element and the line
    QString element;   // the element at fault as a path below Faktura ("Fa/P_15"); empty if none
    qint64 wiersz = 0; // its line (1-based); 0 when there is none

    bool ok() const { return stan == Stan::Wczytano; }
};

// Reads one invoice from the bytes or the device; nazwaPliku only names it in messages.
WynikOdczytuFA3 czytaj_fakture_fa3(const QByteArray& xml, const QString& nazwaPliku);
WynikOdczytuFA3 czytaj_fakture_fa3(QIODevice* urzadzenie, const QString& nazwaPliku);
// Reads the file (named by its file name in messages).
WynikOdczytuFA3 czytaj_plik_faktury_fa3(const QString& sciezka);
