// TdataWspolne: the record access layer, the only place where records become SQL statements
// and rows become records again. It holds no state beyond the dataset module it runs on.
//
// Shapes shared by every table:
//  - read by key: the initialised record when nothing is found or the query fails; with several
//    rows the last one wins; NULL columns of old rows read as 0, empty, or day 0 for dates;
//  - read a list: clears the caller's list, one record per row, returns the count;
//  - save: key 0 takes a new key from the counter named after the table (tb_key) and INSERTs
//    every stored column, otherwise UPDATEs them by key. Returns false when the statement
//    failed (the dataset module has shown it); a failed INSERT leaves the key at 0;
//  - delete by key.
// Values are bound, never pasted into the text. The "..._where" readers take the text after
// "FROM <table> " (a WHERE clause, with "?" placeholders) and its values.
// Money is stored rounded to two decimals; transfer, profile and invoice dates without their
// time of day; the audit columns with it.
#pragma once

#include "domain/records.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class LegacyRowSource;
class QSqlQuery;
class TGlAdoDs_mod;

namespace dw {
struct Keys;
}

// A line of an invoice prepared for printing (table prn_pos_fakt), tagged with the workstation.
struct TPrnPosFakt {
    int fdruk_id = 0;
    int fdruk_fakt_id = 0;
    int fdruk_lp = 0;
    QString fdruk_nazwa;
    QString fdruk_pkwiu;
    double fdruk_ilosc = 0;
    QString fdruk_jm;
    Money fdruk_cena_nt;
    Money fdruk_wart_nt;
    Money fdruk_wart_br;
    double fdruk_pr_vat = 0;
    QString fdruk_st_vat;
    QString fdruk_nazwa1;
    QString fdruk_nazwa2;
    Money fdruk_cena_br;
    Money fdruk_cena_nt_rbt;
    Money fdruk_cena_br_rbt;
    Money fdruk_wart_nt_rbt;
    Money fdruk_wart_br_rbt;
    Money fdruk_wart_vat;
    Money fdruk_wart_vat_rbt;
    Money fdruk_rabat;
    int stan_id = 0;
};

// One VAT rate line of an invoice's summary prepared for printing (table prn_sum_fakt).
struct TPrnSumFakt {
    int sumvat_id = 0;
    QString sumvat_pr_vat;
    Money sumvat_netto;
    Money sumvat_vat;
    Money sumvat_brutto;
    int stan_id = 0;
};

// Which received invoices a list shows; an empty or zero field filters nothing.
struct FiltrFakturKsef {
    int my_id = 0;            // the own company (my.ID1)
    std::optional<int> stan;  // TFakturaKsef::DoZaplaty ...
    QDate terminOd, terminDo; // the payment date, both days included; an invoice without one is
                              // left out once either is given
    QString sprzedawca;       // a NIP (digits, any separators), or a part of the seller's name
};

// What saving a received invoice did.
enum class ZapisFakturyKsef { Dodana, JuzJest, Blad };

class TdataWspolne {
public:
    // Account sets: contractor accounts (tb_rachbank) and own-company accounts (tb_rachbank_my).
    static constexpr int RachunkiKontrahentow = 0;
    static constexpr int RachunkiFirm = 1;
    // get_my_for_id: the default own company instead of a key.
    static constexpr int MyDomyslna = 1;
    // get_firma_data: the current company row instead of a key.
    static constexpr int FirmaAktualna = -666;
    // The two group trees.
    static const QString KanalTreeKontrahenci; // "tb_kanaltree"
    static const QString KanalTreeTowary;      // "tb_kanaltree_towary"

    explicit TdataWspolne(TGlAdoDs_mod& ds);
    ~TdataWspolne();
    TdataWspolne(const TdataWspolne&) = delete;
    TdataWspolne& operator=(const TdataWspolne&) = delete;

    TGlAdoDs_mod& ds() const { return m_ds; }

    // ---- Id counters (tb_key) ----
    // The key for a new row of the table the counter is named after; 1 for a counter used for
    // the first time (the counter then holds 2). Atomic. 0 when it could not be allocated.
    int get_next_id(const QString& nazwa);
    // `ile` consecutive keys at once, the first returned (0 on failure): one counter change for
    // a whole run of new rows (on the server, one change per row in one transaction grows slower
    // with every row).
    int get_next_ids(const QString& nazwa, int ile);

    // ---- Transfers (kartoteka) ----
    TPrzelew get_przelew_for_id(int nr_id);
    // From the current row of an open query forward to the row with that nr_id, which stays
    // current; the initialised record when the end comes first. my_skrot, dost_skrot and
    // uwagi_tekst are not read.
    TPrzelew get_przelew_from_ds(int nr_id, QSqlQuery& ds);
    // The transfers dated from od to do_ (both days included), templates aside, in date and key
    // order; 0 and an empty list when none (or the reading failed).
    int get_przelewy_z_dni(QList<TPrzelew>& lista, const QDate& od, const QDate& do_);
    bool save_przelew_data(TPrzelew& p);
    // Several transfers in one transaction, all or none: the first failure is shown, the rest is
    // not tried, what was written is rolled back and every record keeps the key it came with
    // (0 for a new one), so saving the same list again leaves no doubles.
    bool save_przelewy_data(QList<TPrzelew>& lista);
    bool set_znacznik_przelewu(int nr_id, int znacznik);
    bool del_przelew_data(int nr_id);

    // ---- Contractors (kontrach) ----
    TPrzKth get_przkth_for_id(int ID1);
    TPrzKth get_przkth_where(const QString& clause, const QVariantList& binds = {});
    int get_przkth_where(QList<TPrzKth>& lista, const QString& clause, const QVariantList& binds = {});
    // Every column, id_old included; the audit columns from the clock and the logged-in user.
    bool save_przkth_data(TPrzKth& k);
    // The contractor and its accounts, together or not at all; its transfers stay.
    bool del_przkth_data(int ID1);
    bool set_grupa_przkth(int ID1, int grupa);
    bool set_znacznik_przkth(int ID1, int znacznik);

    // ---- Own companies (my) ----
    // which = MyDomyslna reads the default company, anything else the row with that key.
    TPrzKth get_my_for_id(int ID1, int which = 0);
    TPrzKth get_my_where(const QString& clause, const QVariantList& binds = {});
    int get_my_where(QList<TPrzKth>& lista, const QString& clause, const QVariantList& binds = {});
    bool save_my_data(TPrzKth& m);
    // The company and its accounts, together or not at all.
    bool del_my_data(int ID1);
    // Makes that company the only default one (atomic).
    bool set_my_domyslna(int ID1);

    // ---- Bank accounts (tb_rachbank, tb_rachbank_my); `zestaw` is the account set ----
    TRachBank get_rachbank_for_id(int rach_id, int zestaw);
    TRachBank get_rachbank_where(const QString& clause, int zestaw, const QVariantList& binds = {});
    int get_rachbank_where(QList<TRachBank>& lista, const QString& clause, int zestaw,
                           const QVariantList& binds = {});
    // The owner's default account of that kind (zus 0 or 1); a new (active) record when none.
    TRachBank get_rachbank_domyslny(int wlasciciel, int zus, int zestaw);
    bool save_rachbank_data(TRachBank& r, int zestaw);
    // Only rach_id, rach_kontrah_id, rach_domyslny, rach_wbanku and rach_rachunek: the account
    // tables of the schema upgrade have no other columns yet.
    bool save_rachbank_short(TRachBank& r, int zestaw);
    // The same for many new accounts at once: one key request and one prepared insert. Each row
    // gets its key; a row whose insert failed is reported and keeps key 0, and takes no key.
    void save_rachbanki_short(QList<TRachBank>& rows, int zestaw);
    // Every contractor (RachunkiKontrahentow) or own company (RachunkiFirm) with only its key,
    // both account fields and the default account choice read: what moving the accounts needs.
    int get_wlasciciele_rachunkow(QList<TPrzKth>& lista, int zestaw);
    bool del_rachbank_data(int rach_id, int zestaw);
    bool del_rachbank_wlasciciela(int wlasciciel, int zestaw);
    // The account becomes the owner's only default one (atomic).
    bool set_rachbank_domyslny(int rach_id, int wlasciciel, int zestaw);
    // The same among the owner's accounts with rach_zus = zus only.
    bool set_rachbank_domyslny_zus(int rach_id, int wlasciciel, int zestaw, int zus);

    // ---- Currencies (waluty): only nr_id, symbol and domyslna are stored ----
    TWaluta get_waluta_for_id(int nr_id);
    int get_waluty_list(QList<TWaluta>& lista);
    bool save_waluta_data(TWaluta& w);
    bool del_waluta_data(int nr_id);
    // domyslna 0 everywhere, then `value` in that row (atomic).
    bool set_waluta_domyslna(int nr_id, int value);

    // ---- Tax form symbols (symbolformularzaus) ----
    TSymbolFormularzaUs get_symbol_for_id(int nr_id);
    int get_symbole_list(QList<TSymbolFormularzaUs>& lista);
    bool save_symbol_data(TSymbolFormularzaUs& s);
    bool del_symbol_data(int nr_id);

    // ---- ZUS accounts (konta_zus), read only ----
    int get_konta_zus_list(QList<TKontaZus>& lista);
    TKontaZus get_konto_zus_for_id(int nr_id);

    // ---- Payment titles (tb_slowtyt) ----
    TSlowTyt get_slowtyt_for_id(int slow_id);
    bool save_slowtyt_data(TSlowTyt& t);
    bool del_slowtyt_data(int slow_id);

    // ---- Export profiles (tb_profilexp); prof_kolejnosc is not stored ----
    TProfilExp get_profil_for_id(int prof_id);
    // Every profile in key order; 0 and an empty list when none (or the reading failed).
    int get_profile_list(QList<TProfilExp>& lista);
    bool save_profil_data(TProfilExp& p);
    bool del_profil_data(int prof_id);

    // ---- Users (tb_uzytkownicy) ----
    // uz_haslo of a user read from the database is the stored text (a password hash, or the
    // empty text of older databases), never the password.
    TUzytkownicy get_uzytkownik_for_id(int uz_id);
    TUzytkownicy get_uzytkownik_where(const QString& clause, const QVariantList& binds = {});
    // Only uz_id and uz_haslo of the user with that login, letter case ignored.
    TUzytkownicy get_uzytkownik_for_login(const QString& login);
    // Users with that login, letter case ignored; 0 when the query fails.
    int policz_login(const QString& login);
    // A uz_haslo that is the stored text of the row (or any stored hash) is written unchanged,
    // anything else is a password just typed and is stored as its hash; on success the record
    // holds the stored text.
    bool save_uzytkownik_data(TUzytkownicy& u);
    bool del_uzytkownik_data(int uz_id);
    // Whether `typed` (trimmed) is the user's password. The login ignores letter case, the
    // old-password check of the password window respects it. An empty stored text is the empty
    // password; the scrambled digit form of the old program cannot be checked and never matches.
    static bool sprawdz_haslo(const TUzytkownicy& u, const QString& typed, Qt::CaseSensitivity cs);

    // ---- Group trees (tb_kanaltree, tb_kanaltree_towary); other table names are refused ----
    // Ordered by kanal_order, then kanal_nazwa.
    int get_kanaltree_list(QList<TKanalTree>& lista, const QString& tabela);
    TKanalTree get_kanaltree_for_id(int kanal_id, const QString& tabela);
    // An insert trims the blanks around kanal_nazwa, an update writes it as it is.
    bool save_kanaltree_data(TKanalTree& k, const QString& tabela);
    // The node only; its children and members are the caller's business.
    bool del_kanaltree_data(int kanal_id, const QString& tabela);

    // ---- Company data for invoices (tb_firma) ----
    // FirmaAktualna (as `which`, or alone as the key) reads the current company, anything else
    // the row with that key.
    TFirma get_firma_data(int firma_id, int which = 0);

    // ---- Invoicing: goods, units, categories, VAT rates ----
    TTowar get_towar_for_id(int tow_id);
    int get_towary_kategorii(QList<int>& ids, int tow_idkat);
    bool save_towar_data(TTowar& t);
    bool set_kategoria_towaru(int tow_id, int tow_idkat);
    bool del_towar_data(int tow_id);
    // Rates in use (svat_anul 0) by svat_id.
    int get_svat_list(QList<TSvat>& lista);
    int get_jm_list(QList<TJm_tow>& lista);
    bool save_jm_data(TJm_tow& j);
    bool del_jm_data(int jm_id);
    int get_ktg_list(QList<TKtg>& lista);
    bool save_ktg_data(TKtg& k);
    bool del_ktg_data(int Ktg_id);

    // ---- Invoicing: invoices and their lines ----
    TNagFakSprz get_faktura_where(const QString& clause, const QVariantList& binds = {});
    // Every invoice by doksp_id, the buyer (nabywca) filled from its contractor row.
    int get_faktury_list(QList<TNagFakSprz>& lista);
    bool save_faktura_data(TNagFakSprz& f);
    // The invoice and its lines, together or not at all.
    bool del_faktura_data(int doksp_id);
    TPosFak get_pozycja_faktury(int posf_id);
    // The lines of one invoice by posf_id.
    int get_pozycje_faktury(QList<TPosFak>& lista, int doksp_id);
    bool save_pozycja_faktury(TPosFak& p);
    bool del_pozycja_faktury(int posf_id);

    // ---- Invoicing: numbering templates and document kinds ----
    TKonfig get_konfig_for_id(int konfig_id);
    TKonfig get_konfig_dok(int konfig_id_dok, int konfig_mfirma_id);
    bool save_konfig_data(TKonfig& k);
    // Active kinds by dok_id.
    int get_rodzdok_list(QList<TRodzDok>& lista);
    TRodzDok get_rodzdok_for_id(int dok_id);

    // ---- Invoicing: print preparation, per workstation (stan_id) ----
    bool save_prn_pos_fakt(TPrnPosFakt& p);
    bool del_prn_pos_fakt(int stan_id);
    bool save_prn_sum_fakt(TPrnSumFakt& s);
    bool del_prn_sum_fakt(int stan_id);

    // ---- Document number counters (tb_licznik_nb), one per name, kind and company ----
    // The next number (atomic); a new counter starts at 1 and then holds 2. 0 on failure.
    int get_next_nb(const QString& nazwa, int rodzaj_dok, int mfirma_id, const QDate& data);
    bool set_licznik_nb(const QString& nazwa, int wartosc, int rodzaj_dok, int mfirma_id, const QDate& data);
    // tb_nr of the counter, 0 when there is none.
    int get_licznik_nb(const QString& nazwa, int rodzaj_dok, int mfirma_id);

    // ---- Invoices received through KSeF (tb_faktury_ksef) ----
    // The key of an invoice: its KSeF number, or for one without the seller's NIP and the number.
    static QString klucz_faktury_ksef(const QString& numerKsef, const QString& nipSprzedawcy, const QString& numer);
    // The own companies by their NIP (digits only, a "PL" in front dropped) for finding whom an
    // invoice was addressed to; the first company by key where two share a NIP.
    QHash<QString, int> get_firmy_wedlug_nip();
    // Adds the invoice, unless the register has it already, by its key or by the seller's NIP
    // and the number (an invoice that came once without its KSeF number and once with it):
    // then nothing changes. Fills the key, the corrections already in the register that lower
    // it and what is left to pay; a correction that lowers an invoice in the register lowers
    // what that one has left. One transaction.
    ZapisFakturyKsef zapisz_fakture_ksef(TFakturaKsef& f);
    // Several in one transaction, each on its own: one that fails is rolled back alone (and
    // shown), the others stay. A result for each, in order.
    QList<ZapisFakturyKsef> zapisz_faktury_ksef(QList<TFakturaKsef>& lista);
    // With its XML; the initialised record when there is none.
    TFakturaKsef get_faktura_ksef(const QString& klucz);
    // The register without the XML, by payment date (those without one last), issue date and key;
    // 0 and an empty list when none (or the reading failed).
    int get_faktury_ksef(QList<TFakturaKsef>& lista, const FiltrFakturKsef& filtr = {});
    // The invoices (each due: DoZaplaty) are paid by the transfer nr_id; all of them or, when any
    // is missing or not due, none (false).
    bool set_przelew_faktur_ksef(const QStringList& klucze, int nr_id);
    // Paid on that day, whatever its state.
    bool set_faktura_ksef_zaplacona(const QString& klucz, const QDate& data);
    // The invoices waiting for the transfer nr_id are due again (or not due, when a correction
    // left nothing to pay meanwhile). Deleting the transfer runs it in the same transaction.
    bool zwolnij_faktury_ksef_przelewu(int nr_id);
    // Sums again the corrections in the register that lower the invoice and sets what is left to
    // pay; a due invoice with nothing left is no longer due, and one that is due again is.
    bool przelicz_fakture_ksef(const QString& klucz);
    // Transfers made from received invoices, one transaction, all or none: the new contractors with
    // their accounts (the first one default), the transfers (a transfer whose kontrahentPrzelewu[i] is
    // >= 0 gets id_kontrah from that new contractor), and each transfer's invoices moved from
    // DoZaplaty to PrzelewPrzygotowany with its nr_id. False (shown through the reporter) and every
    // record with the key it came in with when anything fails, e.g. an invoice no longer due.
    bool save_przelewy_z_faktur(QList<TPrzKth>& nowi, QList<QList<TRachBank>>& rachunkiNowych, QList<TPrzelew>& przelewy,
                                const QList<int>& kontrahentPrzelewu, const QList<QStringList>& fakturyPrzelewu);
    // Where the next KSeF download of an own company starts (PunktPobieraniaKSeF::doTekstu()); empty when none yet.
    QString get_punkt_ksef(int my_id);
    bool set_punkt_ksef(int my_id, const QString& punkt);

    // ---- What is due, at a glance (the main window; dw_pulpit.cpp) ----
    struct PozycjaPulpitu {
        int liczba = 0;
        Money kwota;       // in złoty
        int wWalutach = 0; // received invoices in another currency: counted, not in kwota
    };
    struct StanPulpitu {
        PozycjaPulpitu przeterminowane;    // received invoices due whose payment date is before dzis
        PozycjaPulpitu wCiagu7Dni;         // due from dzis to dzis + 7 days
        PozycjaPulpitu niezatwierdzone;    // transfers not approved (bufor 1), templates aside
        PozycjaPulpitu zatwierdzoneOdDzis; // approved transfers dated dzis or later
    };
    // False (shown) when a reading failed.
    bool get_stan_pulpitu(StanPulpitu& stan, const QDate& dzis);
    // The contractors by their NIP (digits only, a "PL" in front dropped): the first by key.
    QHash<QString, int> get_kontrahenci_wedlug_nip();

    // ---- Import from a version 1.2 database ----
    // Copies every contractor (own company) of the old file as a new one with new keys, its
    // account fields joined and formatted, house and flat number appended to the street, and
    // its accounts created. One transaction: a failure leaves nothing of that import.
    // The number of parties imported, or -1 when the file could not be read or the import failed.
    int importuj_kontrahentow_12(const QString& sciezka);
    int importuj_firmy_12(const QString& sciezka);
    int importuj_kontrahentow_12(LegacyRowSource& zrodlo);
    int importuj_firmy_12(LegacyRowSource& zrodlo);

private:
    friend struct dw::Keys;
    struct KolumnyZapytania;

    // get_next_ids inside a transaction the caller holds.
    int przydziel_klucze(const QString& nazwa, int ile);
    // zapisz_fakture_ksef inside a transaction the caller holds.
    ZapisFakturyKsef dodaj_fakture_ksef(TFakturaKsef& f);
    int importuj_12(LegacyRowSource& zrodlo, bool firmy);

    TGlAdoDs_mod& m_ds;
    std::unique_ptr<KolumnyZapytania> m_kolumnyZapytania;
};
