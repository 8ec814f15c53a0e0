// The Elixir-0 line writers: one writer per transfer turns it into one line of a bank import
// file. TElixirClass writes the common Elixir-0 line; the bank variants (warianty.h) change
// the issuer account field or the whole layout.
//
// A text character that would break the line apart (the field separator outside delimiters,
// the delimiter inside a delimited field, "|" inside a 35-character piece, a line break) is
// written as a blank, so a bank never reads a name as two fields.
#pragma once

#include "domain/records.h"
#include "export/polatekstu.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The fields of one line, filled from the transfer before the line is put together.
struct TExpElixir0 {
    QString ex_typkomunikatu;
    QString ex_dataplatnosci;
    QString ex_kwotagr;
    QString ex_bankzlec;
    QString ex_rachzlec;
    QString ex_rachodb;
    QString ex_nazwaadreszlec;
    QString ex_nazwaadresodb;
    QString ex_nazwa_odb;
    QString ex_miejscowosc_odb;
    QString ex_adres_odb;
    QString ex_kodpocz_odb;
    QString ex_datarealizacji;
    QString ex_bankkth;
    QString ex_tytulem;
    QString ex_dodident;
    QString ex_infoklientbank;
    QString ex_koniecdanych;
    QString ex_opis_tekstowy;
    QString ex_zus_nip;
    QString ex_zus_nazwaplatnika;
    QString ex_zus_typdrugiid;
    QString ex_zus_drugiid;
    QString ex_zus_typwplaty;
    QString ex_zus_deklaracja;
    QString ex_zus_deklaracja_nr;
    QString ex_zus_kolnrdekl;
    QString ex_zus_decumowtytul;
    QString ex_us_nazwaplatnika;
    QString ex_us_typidentyfikatorauzup;
    QString ex_us_identyfikator_uzup;
    QString ex_us_rok;
    QString ex_us_typ_okresu;
    QString ex_us_numer_okresu;
    QString ex_us_symbol_formularza;
    QString ex_us_identyfikacja_zobowiazania;
};

class TAbsExport {
public:
    explicit TAbsExport(const TPrzelew& przelew);
    virtual ~TAbsExport();
    TAbsExport(const TAbsExport&) = delete;
    TAbsExport& operator=(const TAbsExport&) = delete;

    void set_parametry(const TProfilExp& profil);
    void set_przelew(const TPrzelew& przelew);
    void set_separator_pol(QChar separator);
    void set_separator_lini(QChar separator);
    void set_cudzyslow(const QString& cudzyslow);
    // The order of the one-line address (key jaknazwacd of the print settings: "1" postcode
    // first). The run reads it once and hands it to every writer.
    void set_kolejnosc_adresu(const QString& jaknazwacd);

    // For the export run, which writes many transfers with one writer: the transfer of the
    // next lines without copying it (it must outlive them), and the date of
    // prof_data_do_wczytania without building a date-time for each line.
    void wskaz_przelew(const TPrzelew& przelew);
    void set_data_wczytania(QDate data);

    // The line without its terminator; the base writes nothing.
    virtual QString daj_linie_przelewu();
    // The same appended to `linia`.
    virtual void dopisz_linie(QString& linia);

    // Messages about wrong accounts gathered while building lines, joined by line feeds.
    QString lista_komunikatow() const { return listaKomunikatow.join(u'\n'); }
    const QStringList& komunikaty() const { return listaKomunikatow; }

protected:
    // The transfer the next line is written for.
    const TPrzelew& przelew() const { return *biezacy; }

    TProfilExp param;
    QChar separatorPol = u',';
    QString cudzysloW;
    QChar separatorLini = u'|';
    QStringList listaKomunikatow;
    TPrzelew tmpPrzelew;
    QString jaknazwacd = QStringLiteral("0");
    bool kodNajpierw = false; // jaknazwacd "1"
    QDate dataWczytania;      // the date of param.prof_data_do_wczytania

private:
    const TPrzelew* biezacy = &tmpPrzelew;
};

class TElixirClass : public TAbsExport {
public:
    explicit TElixirClass(const TPrzelew& przelew);

    int jakiBank = 0;
    int jakieKodowanie = 0;

    void dopisz_linie(QString& linia) override;
    // "Przelew dla: <recipient> na kwotę: <amount><koncowka>", the amount written as in the
    // messages of the lines.
    QString komunikat(const TPrzelew& p, const QString& koncowka) const;
    // The issuer account field: the 26 digits of my_konto (a message when there are not 26).
    virtual QString decode_nrb_nad_elixir0(const TPrzelew& przelew);

protected:
    // Trimmed account digits when there are exactly 26, else empty.
    static QString cyfry_konta(const QString& konto);
    // The same, remembered for the last few accounts asked.
    QString cyfry_konta_pamiec(const QString& konto);
    // The same without a string: whether there are exactly 26, and then the digits in `cyfry`.
    static bool cyfry_konta(QStringView konto, char16_t (&cyfry)[26]);
    // Appends "Przelew dla: <recipient> na kwotę: <amount><koncowka>" to listaKomunikatow.
    void dodaj_komunikat(const QString& koncowka);
    // Digits 3 to 10 of the account, or empty with the message.
    QString numer_banku(const QString& konto, const QString& koncowka);
    // The 26 digits, or empty with the message.
    QString rachunek(const QString& konto, const QString& koncowka);
    // Whether the text fields of this layout stand between delimiters.
    virtual bool pola_ujete() const { return !cudzysloW.isEmpty(); }
    // What a field of this layout must not hold; `kawalek` for a piece of a "|"-joined field.
    const elixir::pola::Czyszczenie& czyszczenie(bool kawalek);
    // Text of a field: the characters that clash with this layout become blanks.
    QString czysty(const QString& text) const;
    // The payment date of the profile's date mode; invalid (an empty field) for other modes.
    QDate data_platnosci() const;
    // A date as "yyyyMMdd" or "dd-MM-yyyy", at most `szerokosc` characters; empty when invalid.
    QStringView tekst_daty(QDate data, bool odRoku, int szerokosc);
    // The amount as Money::toString(2, przecinek) gives it, without a string.
    void dopisz_kwote(elixir::pola::Pioro& w, Money kwota) const;
    // The ZUS and tax fields of the working record.
    void wypelnij_zus_us();

    TExpElixir0 ex;
    QChar przecinek; // the user's decimal separator
    QString robocze;  // scratch text of the line being built

    // A run mostly goes from a few own accounts: the last ones asked, used in turn, with
    // what the layouts make of them.
    struct PamiecKonta {
        QString konto;
        QString cyfry;
        QString poleWystawcy; // a variant's own issuer account field, once it asked
        bool wazna = false;
    };
    PamiecKonta& konto_w_pamieci(const QString& konto);

private:
    // Built once, not per line: the cleaning of plain fields and of pieces, and the last
    // date written in each format.
    std::optional<elixir::pola::Czyszczenie> czyszczenia[2];
    struct TekstDaty {
        QDate data;
        int szerokosc = 0;
        QString tekst;
    };
    TekstDaty teksty_dat[2];
    PamiecKonta pamiecKonto[4];
    int pamiecNastepna = 0;
    // Whether this writer's issuer account field is the base one (-1: not known yet).
    int kontoWystawcyBazowe = -1;
    // The issuers' name-and-address fields of the last few lines, with what they were made of.
    struct PoleWystawcy {
        QString nazwa, ulica, kod, miejscowosc;
        QString pole;
        QChar separator;
        QString cudzyslow;
        bool kodNajpierw = false;
        bool wazne = false;
    };
    PoleWystawcy polaWystawcow[4];
    int nastepnePoleWystawcy = 0;
};

// Message endings of the account checks.
namespace elixir {
inline const QString BledneKontoNadawcy = QStringLiteral(" BŁĘDNE KONTO NADAWCY");
inline const QString BledneKontoWystawiajacego = QStringLiteral(" BŁĘDNE KONTO WYSTAWIAJĄCEGO");
inline const QString BledneKontoOdbiorcy = QStringLiteral(" BŁĘDNE KONTO ODBIORCY");
// The transfer kinds a line is written for: 0 bank, 1 ZUS up to 2017, 2 tax office, and 3
// (ZUS from 2018: an ordinary transfer to the payer's contribution account) as a bank transfer.
int rodzaj_linii(int rodzaj_przelewu);
// Whether a transfer goes as a split payment: a bank transfer (kind 0) with mpp set. The
// Elixir-0 line then has the classification 53 and the MPP title.
bool przelew_mpp(const TPrzelew& p);
// A split payment that cannot be one: not in złoty, or without a VAT amount (mpp.h). No line
// is written for it, neither as a split payment nor as an ordinary transfer.
bool mpp_odrzucona(const TPrzelew& p);
} // namespace elixir
