// The KSeF 2.0 client for one own company: signs in with the company's KSeF token, lists the
// invoices the company received as buyer (Subject2) since where the last run stopped, and downloads
// each new one's XML, handing it over as it arrives. QtNetwork for the calls, OpenSSL's EVP API for
// the RSA-OAEP encryption of the token. It keeps nothing between runs: the caller keeps the point
// to start from (PunktPobieraniaKSeF) and the token (in the keyring), and the client never puts the
// token into a message, a request in clear, or any output.
#pragma once

#include "domain/money.h"
#include "ksef/metadane.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

enum class SrodowiskoKSeF { Produkcyjne, Demo, Testowe };

// The service's address for the environment, with the API version: "https://api.ksef.mf.gov.pl/v2".
QString adres_ksef(SrodowiskoKSeF srodowisko);
// "produkcyjne"/"prod", "demo", "testowe"/"test" (any case); nullopt for anything else.
std::optional<SrodowiskoKSeF> srodowisko_ksef(const QString& nazwa);

struct PolaczenieKSeF {
    SrodowiskoKSeF srodowisko = SrodowiskoKSeF::Produkcyjne;
    // Replaces the environment's address when given (a proxy, the tests' fake service).
    QString adres;
    // The own company's NIP: the context signed in to and the buyer whose invoices are listed.
    QString nip;
    // The company's KSeF token (a secret: never shown, logged, or sent other than encrypted).
    QString token;
    int limitMs = 30000;          // one call's wait for its answer
    int maksCzekanieS = 120;      // the longest Retry-After waited out; a longer one ends the run
    int rozmiarStrony = 100;      // invoices per page of the metadata list (KSeF allows 10..250)
    int odstepStatusuMs = 1000;   // between the checks of the sign-in's status
    int maksUwierzytelnianieMs = 120000; // the sign-in is given up after this
};

// Where the next run of one company starts: KSeF's permanent-storage date the last run reached,
// as KSeF wrote it (sent back unchanged, so no fraction of a second is lost), and the invoices
// already handed over whose date is not before it (the next run lists them again and skips them).
struct PunktPobieraniaKSeF {
    QString od;
    QStringList pobrane;

    // The first run of a company: invoices stored in KSeF from that moment on.
    static PunktPobieraniaKSeF od_chwili(const QDateTime& chwila);
    QDateTime data() const; // null when od is not a date
    bool poprawny() const { return data().isValid(); }

    // One line of text for the caller to keep; zTekstu reads it back (nullopt when it is not one).
    QString doTekstu() const;
    static std::optional<PunktPobieraniaKSeF> zTekstu(const QString& tekst);
    bool operator==(const PunktPobieraniaKSeF&) const = default;
};

// One downloaded invoice with what KSeF's list says of it.
struct FakturaPobranaKSeF {
    MetadaneFakturyKSeF metadane; // KSeF number, invoice number, issue date, seller, currency, form
    QString nipNabywcy;           // buyer.identifier.value (the company's own NIP for Subject2)
    QDateTime dataPrzyjecia;      // acquisitionDate: when KSeF gave the number, the date of receipt
    QDateTime dataZapisu;         // permanentStorageDate
    std::optional<Money> kwotaBrutto, kwotaNetto, kwotaVat; // grossAmount, netAmount, vatAmount
    QString rodzaj;               // invoiceType: "Vat", "Kor", "Zal", ...
    QString skrot;                // invoiceHash: SHA-256 of the XML, base64 (checked on download)
    bool zalacznik = false;       // hasAttachment
    QByteArray xml;               // the invoice as KSeF keeps it
};

struct WynikPobieraniaKSeF {
    enum class Blad {
        Brak,
        Anulowano,      // the user cancelled; what arrived before stays handed over
        Ustawienia,     // no NIP, no token, a bad address or starting point: nothing was asked
        Token,          // the KSeF token is wrong, revoked or inactive
        Uprawnienia,    // signed in, but without the right to read the company's invoices
        Limit,          // KSeF's request limits, for longer than the client waits
        Siec,           // no connection to the service
        CzasOczekiwania,// the service did not answer in time
        Odpowiedz,      // an answer the client cannot read (names the field)
        Usluga,         // the service refused or failed (its code and description)
        Odbiorca,       // the caller refused an invoice (przerwij)
    };
    Blad blad = Blad::Brak;
    QString komunikat;    // in Polish; empty when all went well
    int kodUslugi = 0;    // the service's exceptionCode or status code, when it gave one
    // Where the next run starts: past every invoice handed over, also after a failure.
    PunktPobieraniaKSeF punkt;
    int pobrane = 0;      // invoices handed over in this run
    int pominiete = 0;    // invoices listed again but handed over by an earlier run

    bool ok() const { return blad == Blad::Brak; }
};

// One run at a time: pobierz() starts it, zakonczone follows exactly once (from the event loop),
// unless the object goes first. Waiting (for an answer, the sign-in, a Retry-After) never blocks
// the event loop.
class KlientKSeF : public QObject {
    Q_OBJECT
public:
    explicit KlientKSeF(QObject* parent = nullptr);
    ~KlientKSeF() override;

    // False (and nothing starts) while a run is on.
    bool pobierz(const PolaczenieKSeF& polaczenie, const PunktPobieraniaKSeF& punkt);
    bool trwa() const;
    // Stops the run at once; invoices handed over so far (the one in hand included) stay so.
    void anuluj();
    // From the faktura slot: the caller could not take this invoice; the run ends with
    // Blad::Odbiorca and the invoice is not counted, so the next run brings it again.
    void przerwij(const QString& powod);
    // Where the next run would start now.
    PunktPobieraniaKSeF punkt() const;

signals:
    void stan(const QString& opis);          // what is going on, in Polish
    void postep(int zrobione, int wszystkie); // wszystkie -1 while not yet known
    void faktura(const FakturaPobranaKSeF& faktura);
    void zakonczone(const WynikPobieraniaKSeF& wynik);

private:
    struct Przebieg;
    struct Wywolanie;
    void wywolaj(std::shared_ptr<Wywolanie> w);
    void odebrano(std::shared_ptr<Wywolanie> w);
    void ponow_po_limicie(std::shared_ptr<Wywolanie> w, int sekundy);
    void odswiez_i(std::function<void()> dalej);
    void klucze();
    void wyzwanie();
    void uwierzytelnij(const QString& challenge, qint64 timestampMs);
    void sprawdz_status();
    void wykup();
    void listuj();
    void strona();
    void okno_wylistowane(const QString& hwm);
    void pobierz_nastepna();
    void wrecz(FakturaPobranaKSeF f);
    void przyjeta(qsizetype ktora);
    void zakoncz(WynikPobieraniaKSeF::Blad blad, const QString& komunikat, int kod = 0);
    void powiedz(const QString& opis);
    QString ukryj(QString tekst) const;

    std::unique_ptr<Przebieg> m_p;
};

// The blocking convenience for the command line: one run with an event loop inside (user input
// held meanwhile). odbierz takes each invoice as it arrives; false (with *blad set) stops the run
// and leaves that invoice for the next one. stan, when given, hears what is going on.
WynikPobieraniaKSeF pobierz_faktury_ksef(const PolaczenieKSeF& polaczenie, const PunktPobieraniaKSeF& punkt,
                                         const std::function<bool(const FakturaPobranaKSeF&, QString* blad)>& odbierz,
                                         const std::function<void(const QString&)>& stan = {});
