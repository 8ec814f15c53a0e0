// The domain records: plain values passed between windows, record access, printing and export.
// Constructing a record is its initialiser; a key of 0 means the record has not been stored yet.
// Unnamed defaults are 0 for numbers and flags and empty for texts.
#pragma once

#include "domain/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <optional>

// 24-bit RGB as red + green*256 + blue*65536.
using Colour = quint32;

// One transfer order (table `kartoteka`). Every field has a column of its name except
// dataDodania/dataEdycji (columns data_dodania/data_edycji) and the print-only fields from
// my_konto_na_wydruk to drukuj_date, which are filled before printing and never stored.
struct TPrzelew {
    // One clock reading for all "now" fields, so a fresh record is self-consistent.
    TPrzelew() { data1 = dataDodania = dataEdycji = data; }

    int nr_id = 0;
    int id_kontrah = 0;
    int id_my = 0;
    // What every line of an export and every print asks first, beside the names and accounts
    // that follow (a long run reads thousands of records in turn).
    int rodzaj_przelewu = 0;
    int mpp = 0; // split payment: see mpp_kwota_vat below
    // The VAT white list's answer when the transfer was saved: 0 not asked, 1 on the list, 2 not
    // on it, 3 no data; what it rested on (wl_opis) and the request id are below.
    int wl_stan = 0;
    QString my_nazwa;
    QString my_konto;
    QString dost_nazwa;
    QString dost_konto;
    QString dost_adres_ulica;
    QString dost_adres_kodp;
    QString dost_adres_miejscowosc;
    QString my_adres_ulica;
    QString my_adres_kodp;
    QString my_adres_miejscowosc;
    Money kwota_money;
    QDateTime data = QDateTime::currentDateTime();
    QString tytulem;
    QString tytulemcd;
    QString my_adres;
    QString my_skrot;
    QString dost_adres;
    QString dost_skrot;
    QString uwagi_tekst;
    int rozliczony = 0;
    Money kwota_rozliczenia;
    QString kwota;
    QString uwagi;
    int p_w = 0;
    QDateTime data1;
    int bufor = 0;
    QString dost_lk;
    QString dost_bank;
    QString my_lk;
    QString my_bank;
    int czypracownik = 0;
    int nr_id_staryprzelew = 0;
    QString waluta;
    QString us_iduzup;
    QString us_typiduzup;
    QString us_rokokresu;
    QString us_typokresu;
    QString us_nrokresu;
    QString us_identyfikacjazobowiazania;
    QString us_symbolformularza;
    int us_podatkowy_clo = 0;
    QString zus_nipplatnik;
    QString zus_iduzup;
    QString zus_deklaracja1;
    QString zus_deklaracja2;
    QString zus_nrdeklaracji = QStringLiteral("01");
    QString zus_typwplaty;
    QString zus_nrdecyzji;
    QString zus_numeriduzup;
    int zus_cel = 0;
    // Split payment (mpp): the title then carries the VAT amount, the seller's NIP and the invoice.
    Money mpp_kwota_vat;
    QString mpp_nip;
    QString mpp_nr_faktury;
    // The white list's answer (wl_stan): what it rested on (list date or the online service); the
    // service's request id, the proof a business keeps.
    QString wl_opis;
    QString wl_request_id;
    // Print-only from here to drukuj_date.
    QString my_konto_na_wydruk;
    QString dost_konto_na_wydruk;
    QString kwota_na_wydruk;
    QString my_konto_na_wydruk_tylko_cyfry;
    QString dost_konto_na_wydruk_tylko_cyfry;
    int rodzaj_wydruku_przelewu = 0;
    int drukuj_kwote = 1;
    int drukuj_date = 1;
    int cykliczne = 0;
    int znacznik = 0;
    QDateTime dataDodania;
    QDateTime dataEdycji;
    QString edytowal;
    QString dodal;
};

// One party: a contractor (`kontrach`) or an own company (`my`).
// kontrach: columns named as the fields (data_dodania/data_edycji for the audit dates);
// domyslnaFirma has no column there.
// my: columns are "m" + field name (domyslnaFirma is mdomyslnafirma), ID1 and id unprefixed;
// aktywny, rabat, klienturzad, czypracownik, grupa, id_old, znacznik, the audit fields and the
// giodo_ consent fields have no column there.
struct TPrzKth {
    TPrzKth() { dataEdycji = dataDodania; }

    int ID1 = 0;
    int id = 0;
    int aktywny = 0;
    QString skrot;
    QString nazwa;
    QString Kraj;
    QString Miejscowosc;
    QString gmina;
    QString ulica;
    QString numerDomu;
    QString numerMieszk;
    QString kod;
    QString poczta;
    QString Telefon1;
    QString Telefon2;
    QString Telefax;
    QString Telex;
    QString email;
    QString W_banku1;
    QString nr_banku;
    QString lk;
    QString Rachunek1;
    QString rezerwa2;
    QString W_banku2;
    QString Rachunek2;
    int PlatnikVAT = 0;
    Money rabat;
    QString naglowek;
    QString nazwisko;
    QString imie;
    QString pracownik;
    QString typ;
    QString nip;
    QString pesel;
    QString Regon;
    QString zaufanie;
    QString notatki;
    int klienturzad = 0;
    int czypracownik = 0;
    QString www;
    QString imienazwiskoosoba1;
    QString imienazwiskoosoba2;
    QString telefonosoba1;
    QString telefonosoba2;
    QString emailosoba1;
    QString emailosoba2;
    QString lk2;
    QString nr_banku2;
    int domyslnekonto = 0; // 0 = first account fields, 1 = second
    int grupa = 0;
    int id_old = 0;
    int domyslnaFirma = 0;
    int znacznik = 0;
    QDateTime dataDodania = QDateTime::currentDateTime();
    QDateTime dataEdycji;
    QString edytowal;
    QString dodal;
    int giodo_zgoda_udostepnianie = 0;
    int giodo_zgoda_przetwarzanie = 0;
    QString giodo_zd_nazwa;
    QString giodo_zd_adres;
    QString giodo_zd_kod_poczt;
    QString giodo_zd_miejscowosc;
};

// One bank account (tables `tb_rachbank` and `tb_rachbank_my`, columns named as the fields).
struct TRachBank {
    int rach_id = 0;
    int rach_kontrah_id = 0;
    int rach_domyslny = 0;
    QString rach_wbanku;
    QString rach_rachunek;
    int rach_zus = 0;
    int rach_zus_domyslny = 0;
    QString rach_opis;
    int rach_aktywny = 1;
    int rach_flaga = 0;
    QString rach_kth_adres_ulica;
    QString rach_kth_adres_kodp;
    QString rach_kth_adres_miejscowosc;
    QString rach_kth_adres_skrot;
    QString rach_kth_nazwa;
    QString rach_tytulem;
    QString rach_tytulemcd;
};

// One account picked from a party's account fields.
struct TKonto {
    QString konto_lk;
    QString konto_rachunek;
    QString konto_bank;
};

// The account a party's domyslnekonto names: 0 the first, 1 the second, anything else none.
TKonto get_konto_kth(const TPrzKth& kth);

// Company data for invoices (table `tb_firma`).
struct TFirma {
    int firma_id = 0;
    QString firma_nazwa;
    QString firma_nip;
    QString firma_regon;
    QString firma_nazwabank1;
    QString firma_lk1;
    QString firma_bank1;
    QString firma_konto1;
    QString firma_nazwabank2;
    QString firma_lk2;
    QString firma_bank2;
    QString firma_konto2;
    qint16 firma_plat_vat = 0;
    qint16 firma_typ_rozl_vat = 0;
    QString firma_kodp;
    QString firma_miejscowosc;
    QString firma_adres;
    QString firma_www;
    QString firma_email;
    QString firma_wojewodztwo;
    QString firma_uwagi;
    QString firma_kontorazem1;
    QString firma_kontorazem2;
    int firma_aktualna = 0;
};

// One user (table `tb_uzytkownicy`). uz_haslo holds the typed password in memory only;
// what is stored is the store's business.
struct TUzytkownicy {
    int uz_id = 0;
    QString uz_login;
    QString uz_imie;
    QString uz_nazwisko;
    QString uz_email;
    QString uz_haslo;
    QString uz_stare_haslo;
    QString uz_zapas1;
    QString uz_zapas2;
    int uz_aktywny = 0;
    int uz_prac_id = 0;
};

// A bank export profile (table `tb_profilexp`); prof_kolejnosc is not stored.
struct TProfilExp {
    int prof_id = 0;
    QString prof_nazwa;
    QString prof_opis;
    int prof_typprzelewu = 0;
    QString prof_katalog_out;
    QString prof_katalog_arch;
    int prof_rodzaj_nazwy_pliku = 0;
    QString prof_nazwa_stala;
    QString prof_nazwa_stala_rozsz;
    QString prof_nazwa_gen;
    QString prof_nazwa_gen_rozsz;
    int prof_rodzaj_formatu = 0;
    int prof_jaki_bank = 0;
    int prof_rodzaj_kodowania = 0;
    int prof_rodzaj_daty = 0;
    QDateTime prof_data_do_wczytania = QDateTime(QDate::currentDate(), QTime(0, 0));
    int prof_domyslny = 0;
    int prof_kolejnosc = 0;
    QString prof_maks_w_pliku;
};

// Currency (table `waluty`); only nr_id, symbol and domyslna have columns.
struct TWaluta {
    int nr_id = 0;
    QString symbol;
    QString nazwa;
    int przelicznik = 0;
    int domyslna = 0;
    int aktywna = 0;
};

// A stored payment title (table `tb_slowtyt`).
struct TSlowTyt {
    int slow_id = 0;
    QString slow_tytulem;
    QString slow_tytulemcd;
    QString slow_tytulem1;
    QString slow_tytulemcd1;
};

// A ZUS account number with a description (table `konta_zus`).
struct TKontaZus {
    int nr_id = 0;
    QString konto_zus;
    QString opis_konta;
};

// A tax form symbol (table `symbolformularzaus`).
struct TSymbolFormularzaUs {
    int nr_id = 0;
    QString symbol;
};

// A node of a group tree (tables `tb_kanaltree` and `tb_kanaltree_towary`).
struct TKanalTree {
    int kanal_id = 0;
    QString kanal_nazwa;
    int kanal_typ = 0;
    int kanal_parent = 0; // kanal_id of the parent, 0 at the top
    int kanal_order = 0;
};

// The new-group dialog's parent and current node, by name and by id; not stored.
struct TActParentText {
    QString actpar_parent;
    QString actpar_actual;
    int actpar_parent_int = 0;
    int actpar_actual_int = 0;
};

// A numbering template of a document type for a company (table `tb_konfig`).
struct TKonfig {
    int konfig_id = 0;
    QString konfig_nb_format;
    int konfig_id_dok = 1;
    int konfig_mfirma_id = 0;
};

// The workstation number from the local settings.
struct TAppIni {
    QString ini_nrstanowiska = QStringLiteral("1");
};

// Parameters of a collective order or a transfer report; warunek_rekordy is the filter of
// the listed rows.
struct TParZbiorowka {
    QString par_data;
    QString par_sztuk;
    QString par_suma;
    QString par_rachunek;
    QString par_data_od;
    QString par_data_do;
    QString warunek_rekordy;
};

// Two title lines of a printed report.
struct Trpt_title {
    QString title_line1;
    QString title_line2;
};

// How one text is drawn on a form.
struct TParNapisy {
    double startLeft = 0;
    double startTop = 0;
    QString fontName = QStringLiteral("Times New Roman");
    int fontSize = 12;
    bool fontBold = false;
    Colour fontColor = 0;
    int DrukujWKratkach = 0;
    int maxDlaKratek = 0;
    int maxDlaLuzem = 0;
};

// A text cut into at most six lines of fixed width.
struct TDzielTekst {
    QString linia1;
    QString linia2;
    QString linia3;
    QString linia4;
    QString linia5;
    QString linia6;
};

// ---- Invoicing: the tables are kept; no window of the program edits them. ----

// Goods or service (table `tb_tow`).
struct TTowar {
    int tow_id = 0;
    int tow_aktywny = 0;
    QString tow_nazwa;
    QString tow_indeks;
    QString tow_stvat;
    int tow_idstvat = 0;
    QString tow_sww;
    QString tow_pkwiu;
    QString tow_jm;
    Money tow_cenzn;
    Money tow_cenzb;
    Money tow_censn;
    Money tow_censb;
    Money tow_marza;
    int tow_idkat = 0;
    QString tow_katnazwa;
    int tow_idjm = 0;
    QString tow_stvat_symbol = QStringLiteral("A");
    Money tow_stvat_proc;
    QString tow_nazwa2;
};

// A VAT rate (table `tb_svat`).
struct TSvat {
    int svat_id = 0;
    Money svat_proc;
    QString svat_nazwa;
    QString svat_symbol;
    int svat_anul = 0;
};

// The prices of a goods item and its margin; not stored.
struct TCeny {
    Money cena_zn;     // purchase, net
    Money cena_zb;     // purchase, gross
    Money cena_sn;     // retail sale, net
    Money cena_sb;     // retail sale, gross
    Money cena_hn;     // wholesale, net
    Money cena_hb;     // wholesale, gross
    Money cena_sn_rbt; // sale after discount, net
    Money cena_sb_rbt; // sale after discount, gross
    Money marza;
};

// A goods category (table `tb_Ktg`).
struct TKtg {
    int Ktg_id = 0;
    QString Ktg_nazwa;
};

// A unit of measure (table `tb_jm`).
struct TJm_tow {
    int jm_id = 0;
    QString jm_nazwa;
};

// An invoice line (table `tb_doksp_pos`); posf_towid is column posf_tow_id.
struct TPosFak {
    int posf_id = 0;
    int posf_doksp_id = 0;
    int posf_towid = 0;
    QString posf_townazwa;
    QString posf_towjm;
    double posf_towilosc = 0;
    Money posf_cennt;
    Money posf_cenbr;
    Money posf_cennts;
    Money posf_cenbrs;
    Money posf_wartbrs;
    Money posf_wartnts;
    Money posf_wartvat;
    double posf_prvat = 0;
    QString posf_symbvat;
    QString posf_opis;
    Money posf_cennts_pr;
    Money posf_cenbrs_pr;
    int posf_syg = 0;
    Money posf_rabat;
    int posf_licznettobrutto = 0;
};

// A document kind (table `tb_rodzdok`).
struct TRodzDok {
    int dok_id = 0;
    QString dok_nazwa;
    QString dok_nazwa_dsp;
    int dok_aktywny = 0;
    int dok_id_licz = 0;
    int dok_typdok_id = 0;
    int dok_magid = 0;
    QString dok_format_wzor;
    QString dok_rezerwa;
    QString dok_rodzaj_operacji;
    QString dok_skrot;
    int dok_korekta_id = 0;
    int dok_zwiazany_id = 0;
    int dok_del = 0;
    int dok_rodzaj_numeracji = 0;
};

// A sales invoice header (table `tb_doksp`) with its document kind, buyer and payer, which
// have no columns of their own here.
struct TNagFakSprz {
    TNagFakSprz() { doksp_termin_zapl = doksp_datasprz = doksp_datawyst; }

    int doksp_id = 0;
    int doksp_nb = 0;
    QString doksp_nb_txt;
    int doksp_idrok = 0;
    int doksp_idkth = 0;
    int doksp_platnid = 0;
    QDateTime doksp_datawyst = QDateTime(QDate::currentDate(), QTime(0, 0));
    int doksp_idplat = 0;
    QString doksp_forma_plat;
    QDateTime doksp_termin_zapl;
    QDateTime doksp_datasprz;
    int doksp_rodzajcen = 0;
    int doksp_anul = 0;
    int doksp_stan = 0;
    QString doksp_wystawil;
    QString doksp_odebral;
    int doksp_rodzajdok = 0;
    Money doksp_suma_nt;
    Money doksp_suma_vat;
    Money doksp_suma_br;
    Money doksp_zaplacono;
    QString doksp_uwagi;
    int doksp_syg = 0;
    int doksp_mfirma_id = 0;

    TRodzDok rodzajDok;
    TPrzKth nabywca;
    TPrzKth platnik;
};

// A bank account named on a received invoice.
struct TRachunekKsef {
    QString numer; // as the invoice writes it (an NRB, or a foreign account)
    QString swift; // empty when not given
    QString bank;  // empty when not given
    bool operator==(const TRachunekKsef&) const = default;
};

// A purchase invoice received through KSeF (table `tb_faktury_ksef`, columns "fk_" + field name
// but dataDodania/dodal), what paying it needs. Amounts are in the invoice's currency, the VAT in
// złoty. The key is the KSeF number, or for an invoice without one the seller's NIP and the
// invoice's number (TdataWspolne::klucz_faktury_ksef).
struct TFakturaKsef {
    // fk_stan.
    static constexpr int DoZaplaty = 0;
    static constexpr int PrzelewPrzygotowany = 1; // with the transfer's nr_id in przelew_id
    static constexpr int Zaplacona = 2;
    static constexpr int NieDoZaplaty = 3; // cash, card, paid already, corrected to nothing, a lowering correction

    QString klucz;
    QString numer_ksef;      // empty for an invoice that came without it
    int my_id = 0;           // the own company it was addressed to (my.ID1)
    QString nabywca_nip;
    QString sprzedawca_nip;
    QString sprzedawca_nazwa;
    QString sprzedawca_adres; // its lines joined by ", "
    QString numer;
    QDate data_wystawienia;
    QString waluta;
    Money brutto;            // P_15; a correction's difference, negative when it lowers
    std::optional<Money> vat; // in złoty; unknown for a foreign currency invoice without it
    int mpp = 0;             // split payment required
    QDate termin;            // the earliest payment date; null when none is given as a date
    int forma_platnosci = 0; // the FA(3) code, 0 none given
    QString opis_platnosci;  // another form of payment, described
    int przelewem = 0;       // to be paid by transfer: its form is a transfer or not given
    QList<TRachunekKsef> rachunki;
    QList<TRachunekKsef> rachunki_faktora; // when given, the invoice is paid to these
    QString rodzaj;          // VAT, KOR, ZAL, ROZ, UPR, KOR_ZAL, KOR_ROZ
    QString kor_numer;       // a correction: the number of the invoice it corrects
    QString kor_ksef;        // and its KSeF number, when given
    // What the invoice asks (DoZaplaty, else P_15), less what it says was paid, less the
    // corrections in the register that lower it: never below zero.
    Money naleznosc;
    Money zaplacono;
    Money korekty;           // the lowering corrections' differences, negative
    Money pozostalo;
    int stan = DoZaplaty;
    int przelew_id = 0;      // the transfer prepared for it (kartoteka.nr_id)
    QDate data_zaplaty;
    QByteArray xml;          // the invoice as received (stored compressed)
    QDateTime dataDodania;
    QString dodal;

    bool jestKorekta() const { return rodzaj.startsWith(QLatin1String("KOR")); }
    // The accounts to pay to: the factor's when there are any.
    const QList<TRachunekKsef>& rachunkiDoZaplaty() const { return rachunki_faktora.isEmpty() ? rachunki : rachunki_faktora; }
};
