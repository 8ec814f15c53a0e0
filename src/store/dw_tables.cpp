// Column ↔ field lists of every table the record access layer reads and writes, in the
// column order of the program's statements; the first column is the key.
#include "dw_mapping.h"

namespace dw {

// Each list here is a function-local static built on first call and returned by reference for the
// rest of the run. An entry holds a column name, a member pointer and optional tags: Key, a Kind
// for date and date-time columns, or a role. save_rachbanki_short binds insertValues output to the
// insert by index, so the order of entries is part of how statements and values line up.
const Cols<TPrzelew>& kartoteka()
{
    using R = TPrzelew;
    // data and data1 are the two Kind::Date columns of TPrzelew. The last four audit columns carry
    // the AddedAt, EditedAt, EditedBy and AddedBy tags, so they are told apart from ordinary
    // fields by tag and not by name. Only this list and kontrach() carry these tags.
    static const Cols<R> cols{
        {"nr_id", &R::nr_id, Key},
        {"id_kontrah", &R::id_kontrah},
        {"id_my", &R::id_my},
        {"my_nazwa", &R::my_nazwa},
        {"my_skrot", &R::my_skrot},
        {"my_adres", &R::my_adres},
        {"my_konto", &R::my_konto},
        {"dost_nazwa", &R::dost_nazwa},
        {"dost_skrot", &R::dost_skrot},
        {"dost_adres", &R::dost_adres},
        {"dost_konto", &R::dost_konto},
        {"data", &R::data, Kind::Date},
        {"tytulem", &R::tytulem},
        {"kwota", &R::kwota},
        {"kwota_money", &R::kwota_money},
        {"uwagi", &R::uwagi},
        {"uwagi_tekst", &R::uwagi_tekst},
        {"p_w", &R::p_w},
        {"data1", &R::data1, Kind::Date},
        {"bufor", &R::bufor},
        {"tytulemcd", &R::tytulemcd},
        {"dost_lk", &R::dost_lk},
        {"dost_bank", &R::dost_bank},
        {"my_lk", &R::my_lk},
        {"my_bank", &R::my_bank},
        {"czypracownik", &R::czypracownik},
        {"nr_id_staryprzelew", &R::nr_id_staryprzelew},
        {"us_iduzup", &R::us_iduzup},
        {"us_typiduzup", &R::us_typiduzup},
        {"us_rokokresu", &R::us_rokokresu},
        {"us_typokresu", &R::us_typokresu},
        {"us_nrokresu", &R::us_nrokresu},
        {"us_identyfikacjazobowiazania", &R::us_identyfikacjazobowiazania},
        {"us_symbolformularza", &R::us_symbolformularza},
        {"us_podatkowy_clo", &R::us_podatkowy_clo},
        {"rodzaj_przelewu", &R::rodzaj_przelewu},
        {"zus_numeriduzup", &R::zus_numeriduzup},
        {"waluta", &R::waluta},
        {"zus_nipplatnik", &R::zus_nipplatnik},
        {"zus_iduzup", &R::zus_iduzup},
        {"zus_deklaracja1", &R::zus_deklaracja1},
        {"zus_deklaracja2", &R::zus_deklaracja2},
        {"zus_nrdeklaracji", &R::zus_nrdeklaracji},
        {"zus_typwplaty", &R::zus_typwplaty},
        {"zus_cel", &R::zus_cel},
        {"cykliczne", &R::cykliczne},
        {"dost_adres_ulica", &R::dost_adres_ulica},
        {"dost_adres_kodp", &R::dost_adres_kodp},
        {"dost_adres_miejscowosc", &R::dost_adres_miejscowosc},
        {"my_adres_ulica", &R::my_adres_ulica},
        {"my_adres_kodp", &R::my_adres_kodp},
        {"my_adres_miejscowosc", &R::my_adres_miejscowosc},
        {"rozliczony", &R::rozliczony},
        {"kwota_rozliczenia", &R::kwota_rozliczenia},
        {"znacznik", &R::znacznik},
        {"data_dodania", &R::dataDodania, Kind::DateTime, AddedAt},
        {"data_edycji", &R::dataEdycji, Kind::DateTime, EditedAt},
        {"edytowal", &R::edytowal, EditedBy},
        {"dodal", &R::dodal, AddedBy},
        {"zus_nrdecyzji", &R::zus_nrdecyzji},
        {"mpp", &R::mpp},
        {"mpp_kwota_vat", &R::mpp_kwota_vat},
        {"mpp_nip", &R::mpp_nip},
        {"mpp_nr_faktury", &R::mpp_nr_faktury},
        {"wl_stan", &R::wl_stan},
        {"wl_opis", &R::wl_opis},
        {"wl_request_id", &R::wl_request_id},
    };
    return cols;
}

// Column names keep their mixed case, such as ID1, Kraj and W_banku1, because they go into
// statements as written. The same four audit tags as in kartoteka() appear near the end.
const Cols<TPrzKth>& kontrach()
{
    using R = TPrzKth;
    // get_wlasciciele_rachunkow picks ID1, W_banku1, Rachunek1, W_banku2, Rachunek2 and
    // domyslnekonto from this list by member pointer. grupa and znacznik are also written outside
    // saveRecord by set_grupa_przkth and set_znacznik_przkth.
    static const Cols<R> cols{
        {"ID1", &R::ID1, Key},
        {"id", &R::id},
        {"aktywny", &R::aktywny},
        {"skrot", &R::skrot},
        {"nazwa", &R::nazwa},
        {"Kraj", &R::Kraj},
        {"Miejscowosc", &R::Miejscowosc},
        {"gmina", &R::gmina},
        {"ulica", &R::ulica},
        {"numerDomu", &R::numerDomu},
        {"numerMieszk", &R::numerMieszk},
        {"kod", &R::kod},
        {"poczta", &R::poczta},
        {"Telefon1", &R::Telefon1},
        {"Telefon2", &R::Telefon2},
        {"Telefax", &R::Telefax},
        {"Telex", &R::Telex},
        {"email", &R::email},
        {"W_banku1", &R::W_banku1},
        {"nr_banku", &R::nr_banku},
        {"lk", &R::lk},
        {"Rachunek1", &R::Rachunek1},
        {"rezerwa2", &R::rezerwa2},
        {"W_banku2", &R::W_banku2},
        {"Rachunek2", &R::Rachunek2},
        {"PlatnikVAT", &R::PlatnikVAT},
        {"rabat", &R::rabat},
        {"naglowek", &R::naglowek},
        {"nazwisko", &R::nazwisko},
        {"imie", &R::imie},
        {"pracownik", &R::pracownik},
        {"typ", &R::typ},
        {"nip", &R::nip},
        {"pesel", &R::pesel},
        {"Regon", &R::Regon},
        {"zaufanie", &R::zaufanie},
        {"notatki", &R::notatki},
        {"klienturzad", &R::klienturzad},
        {"czypracownik", &R::czypracownik},
        {"www", &R::www},
        {"imienazwiskoosoba1", &R::imienazwiskoosoba1},
        {"imienazwiskoosoba2", &R::imienazwiskoosoba2},
        {"telefonosoba1", &R::telefonosoba1},
        {"telefonosoba2", &R::telefonosoba2},
        {"emailosoba1", &R::emailosoba1},
        {"emailosoba2", &R::emailosoba2},
        {"lk2", &R::lk2},
        {"nr_banku2", &R::nr_banku2},
        {"grupa", &R::grupa},
        {"id_old", &R::id_old},
        {"znacznik", &R::znacznik},
        {"data_dodania", &R::dataDodania, Kind::DateTime, AddedAt},
        {"data_edycji", &R::dataEdycji, Kind::DateTime, EditedAt},
        {"edytowal", &R::edytowal, EditedBy},
        {"dodal", &R::dodal, AddedBy},
        {"giodo_zgoda_udostepnianie", &R::giodo_zgoda_udostepnianie},
        {"giodo_zgoda_przetwarzanie", &R::giodo_zgoda_przetwarzanie},
        {"giodo_zd_nazwa", &R::giodo_zd_nazwa},
        {"giodo_zd_adres", &R::giodo_zd_adres},
        {"giodo_zd_kod_poczt", &R::giodo_zd_kod_poczt},
        {"giodo_zd_miejscowosc", &R::giodo_zd_miejscowosc},
        {"domyslnekonto", &R::domyslnekonto},
    };
    return cols;
}

// This list shares TPrzKth with kontrach() and maps m-prefixed columns onto the same members, so
// one record type serves both tables. ID1 and id keep their names.
const Cols<TPrzKth>& my()
{
    using R = TPrzKth;
    // aktywny, rabat, klienturzad, czypracownik, grupa, id_old, znacznik, the audit fields and the
    // giodo fields have no column here. domyslnaFirma, mapped from mdomyslnafirma, is the column
    // get_my_for_id filters on and set_my_domyslna rewrites.
    static const Cols<R> cols{
        {"ID1", &R::ID1, Key},
        {"id", &R::id},
        {"mskrot", &R::skrot},
        {"mnazwa", &R::nazwa},
        {"mKraj", &R::Kraj},
        {"mMiejscowosc", &R::Miejscowosc},
        {"mgmina", &R::gmina},
        {"mulica", &R::ulica},
        {"mnumerDomu", &R::numerDomu},
        {"mnumerMieszk", &R::numerMieszk},
        {"mkod", &R::kod},
        {"mpoczta", &R::poczta},
        {"mTelefon1", &R::Telefon1},
        {"mTelefon2", &R::Telefon2},
        {"mTelefax", &R::Telefax},
        {"mTelex", &R::Telex},
        {"memail", &R::email},
        {"mW_banku1", &R::W_banku1},
        {"mnr_banku", &R::nr_banku},
        {"mlk", &R::lk},
        {"mRachunek1", &R::Rachunek1},
        {"mrezerwa2", &R::rezerwa2},
        {"mW_banku2", &R::W_banku2},
        {"mRachunek2", &R::Rachunek2},
        {"mPlatnikVAT", &R::PlatnikVAT},
        {"mnaglowek", &R::naglowek},
        {"mnazwisko", &R::nazwisko},
        {"mimie", &R::imie},
        {"mpracownik", &R::pracownik},
        {"mtyp", &R::typ},
        {"mnip", &R::nip},
        {"mpesel", &R::pesel},
        {"mRegon", &R::Regon},
        {"mzaufanie", &R::zaufanie},
        {"mnotatki", &R::notatki},
        {"mwww", &R::www},
        {"mimienazwiskoosoba1", &R::imienazwiskoosoba1},
        {"mimienazwiskoosoba2", &R::imienazwiskoosoba2},
        {"mtelefonosoba1", &R::telefonosoba1},
        {"mtelefonosoba2", &R::telefonosoba2},
        {"memailosoba1", &R::emailosoba1},
        {"memailosoba2", &R::emailosoba2},
        {"mlk2", &R::lk2},
        {"mnr_banku2", &R::nr_banku2},
        {"mdomyslnekonto", &R::domyslnekonto},
        {"mdomyslnafirma", &R::domyslnaFirma},
    };
    return cols;
}

const Cols<TRachBank>& rachbank()
{
    using R = TRachBank;
    // One list serves tb_rachbank and tb_rachbank_my. rach_kontrah_id holds the owner's ID1 from
    // kontrach or my, depending on the table. The first five entries are the ones rachunkiSkrot
    // keeps. rach_domyslny and rach_zus are the columns the default-account methods filter and
    // rewrite.
    static const Cols<R> cols{
        {"rach_id", &R::rach_id, Key},
        {"rach_kontrah_id", &R::rach_kontrah_id},
        {"rach_domyslny", &R::rach_domyslny},
        {"rach_wbanku", &R::rach_wbanku},
        {"rach_rachunek", &R::rach_rachunek},
        {"rach_zus", &R::rach_zus},
        {"rach_zus_domyslny", &R::rach_zus_domyslny},
        {"rach_opis", &R::rach_opis},
        {"rach_aktywny", &R::rach_aktywny},
        {"rach_flaga", &R::rach_flaga},
        {"rach_kth_adres_ulica", &R::rach_kth_adres_ulica},
        {"rach_kth_adres_kodp", &R::rach_kth_adres_kodp},
        {"rach_kth_adres_miejscowosc", &R::rach_kth_adres_miejscowosc},
        {"rach_kth_adres_skrot", &R::rach_kth_adres_skrot},
        {"rach_kth_nazwa", &R::rach_kth_nazwa},
        {"rach_tytulem", &R::rach_tytulem},
        {"rach_tytulemcd", &R::rach_tytulemcd},
    };
    return cols;
}

const Cols<TWaluta>& waluty()
{
    using R = TWaluta;
    // set_waluta_domyslna clears domyslna on every row and then sets it on one; get_waluty_list
    // sorts by symbol.
    static const Cols<R> cols{
        {"nr_id", &R::nr_id, Key},
        {"symbol", &R::symbol},
        {"domyslna", &R::domyslna},
    };
    return cols;
}

const Cols<TSymbolFormularzaUs>& symbole()
{
    using R = TSymbolFormularzaUs;
    // Only a key and symbol; get_symbole_list sorts by symbol under collatePL().
    static const Cols<R> cols{
        {"nr_id", &R::nr_id, Key},
        {"symbol", &R::symbol},
    };
    return cols;
}

const Cols<TKontaZus>& kontaZus()
{
    using R = TKontaZus;
    // dw_slowniki.cpp gives konta_zus a list and a by-id read, but no save or delete.
    static const Cols<R> cols{
        {"nr_id", &R::nr_id, Key},
        {"konto_zus", &R::konto_zus},
        {"opis_konta", &R::opis_konta},
    };
    return cols;
}

const Cols<TSlowTyt>& slowtyt()
{
    using R = TSlowTyt;
    // Four columns besides the key slow_id, none of them tagged.
    static const Cols<R> cols{
        {"slow_id", &R::slow_id, Key},
        {"slow_tytulem", &R::slow_tytulem},
        {"slow_tytulemcd", &R::slow_tytulemcd},
        {"slow_tytulem1", &R::slow_tytulem1},
        {"slow_tytulemcd1", &R::slow_tytulemcd1},
    };
    return cols;
}

const Cols<TProfilExp>& profilexp()
{
    using R = TProfilExp;
    // prof_data_do_wczytania is the only Kind::Date column, and get_profile_list orders rows by
    // prof_id.
    static const Cols<R> cols{
        {"prof_id", &R::prof_id, Key},
        {"prof_nazwa", &R::prof_nazwa},
        {"prof_opis", &R::prof_opis},
        {"prof_katalog_out", &R::prof_katalog_out},
        {"prof_katalog_arch", &R::prof_katalog_arch},
        {"prof_rodzaj_nazwy_pliku", &R::prof_rodzaj_nazwy_pliku},
        {"prof_nazwa_stala", &R::prof_nazwa_stala},
        {"prof_nazwa_stala_rozsz", &R::prof_nazwa_stala_rozsz},
        {"prof_nazwa_gen", &R::prof_nazwa_gen},
        {"prof_nazwa_gen_rozsz", &R::prof_nazwa_gen_rozsz},
        {"prof_rodzaj_formatu", &R::prof_rodzaj_formatu},
        {"prof_jaki_bank", &R::prof_jaki_bank},
        {"prof_rodzaj_kodowania", &R::prof_rodzaj_kodowania},
        {"prof_rodzaj_daty", &R::prof_rodzaj_daty},
        {"prof_data_do_wczytania", &R::prof_data_do_wczytania, Kind::Date},
        {"prof_domyslny", &R::prof_domyslny},
        {"prof_typprzelewu", &R::prof_typprzelewu},
        {"prof_maks_w_pliku", &R::prof_maks_w_pliku},
    };
    return cols;
}

const Cols<TUzytkownicy>& uzytkownicy()
{
    using R = TUzytkownicy;
    // Eleven columns keyed by uz_id. uz_haslo and uz_stare_haslo carry no tags and are mapped like
    // any other field.
    static const Cols<R> cols{
        {"uz_id", &R::uz_id, Key},
        {"uz_login", &R::uz_login},
        {"uz_imie", &R::uz_imie},
        {"uz_nazwisko", &R::uz_nazwisko},
        {"uz_email", &R::uz_email},
        {"uz_haslo", &R::uz_haslo},
        {"uz_stare_haslo", &R::uz_stare_haslo},
        {"uz_zapas1", &R::uz_zapas1},
        {"uz_zapas2", &R::uz_zapas2},
        {"uz_aktywny", &R::uz_aktywny},
        {"uz_prac_id", &R::uz_prac_id},
    };
    return cols;
}

const Cols<TKanalTree>& kanaltree()
{
    using R = TKanalTree;
    // This list is used for both group trees. kanal_order and kanal_nazwa are the sort columns of
    // get_kanaltree_list, and kanal_id is the key save_kanaltree_data copies back to a new node.
    static const Cols<R> cols{
        {"kanal_id", &R::kanal_id, Key},
        {"kanal_nazwa", &R::kanal_nazwa},
        {"kanal_typ", &R::kanal_typ},
        {"kanal_parent", &R::kanal_parent},
        {"kanal_order", &R::kanal_order},
    };
    return cols;
}

const Cols<TFirma>& firma()
{
    using R = TFirma;
    // get_firma_data matches firma_aktualna against 1 when FirmaAktualna is asked for.
    static const Cols<R> cols{
        {"firma_id", &R::firma_id, Key},
        {"firma_nazwa", &R::firma_nazwa},
        {"firma_nip", &R::firma_nip},
        {"firma_regon", &R::firma_regon},
        {"firma_nazwabank1", &R::firma_nazwabank1},
        {"firma_lk1", &R::firma_lk1},
        {"firma_bank1", &R::firma_bank1},
        {"firma_konto1", &R::firma_konto1},
        {"firma_nazwabank2", &R::firma_nazwabank2},
        {"firma_lk2", &R::firma_lk2},
        {"firma_bank2", &R::firma_bank2},
        {"firma_konto2", &R::firma_konto2},
        {"firma_plat_vat", &R::firma_plat_vat},
        {"firma_typ_rozl_vat", &R::firma_typ_rozl_vat},
        {"firma_kodp", &R::firma_kodp},
        {"firma_miejscowosc", &R::firma_miejscowosc},
        {"firma_adres", &R::firma_adres},
        {"firma_www", &R::firma_www},
        {"firma_wojewodztwo", &R::firma_wojewodztwo},
        {"firma_uwagi", &R::firma_uwagi},
        {"firma_email", &R::firma_email},
        {"firma_kontorazem1", &R::firma_kontorazem1},
        {"firma_kontorazem2", &R::firma_kontorazem2},
        {"firma_aktualna", &R::firma_aktualna},
    };
    return cols;
}

const Cols<TTowar>& towary()
{
    using R = TTowar;
    // Apart from Key, no entry here carries a tag, so every column maps as a plain value.
    static const Cols<R> cols{
        {"tow_id", &R::tow_id, Key},
        {"tow_aktywny", &R::tow_aktywny},
        {"tow_nazwa", &R::tow_nazwa},
        {"tow_indeks", &R::tow_indeks},
        {"tow_stvat", &R::tow_stvat},
        {"tow_idstvat", &R::tow_idstvat},
        {"tow_sww", &R::tow_sww},
        {"tow_pkwiu", &R::tow_pkwiu},
        {"tow_jm", &R::tow_jm},
        {"tow_cenzn", &R::tow_cenzn},
        {"tow_cenzb", &R::tow_cenzb},
        {"tow_censn", &R::tow_censn},
        {"tow_censb", &R::tow_censb},
        {"tow_marza", &R::tow_marza},
        {"tow_idkat", &R::tow_idkat},
        {"tow_katnazwa", &R::tow_katnazwa},
        {"tow_idjm", &R::tow_idjm},
        {"tow_stvat_symbol", &R::tow_stvat_symbol},
        {"tow_stvat_proc", &R::tow_stvat_proc},
        {"tow_nazwa2", &R::tow_nazwa2},
    };
    return cols;
}

const Cols<TSvat>& svat()
{
    using R = TSvat;
    static const Cols<R> cols{
        {"svat_id", &R::svat_id, Key},
        {"svat_proc", &R::svat_proc},
        {"svat_nazwa", &R::svat_nazwa},
        {"svat_symbol", &R::svat_symbol},
        {"svat_anul", &R::svat_anul},
    };
    return cols;
}

const Cols<TJm_tow>& jm()
{
    using R = TJm_tow;
    static const Cols<R> cols{
        {"jm_id", &R::jm_id, Key},
        {"jm_nazwa", &R::jm_nazwa},
    };
    return cols;
}

const Cols<TKtg>& ktg()
{
    using R = TKtg;
    // Ktg_id and Ktg_nazwa keep their capital K, because column names are used exactly as written.
    static const Cols<R> cols{
        {"Ktg_id", &R::Ktg_id, Key},
        {"Ktg_nazwa", &R::Ktg_nazwa},
    };
    return cols;
}

const Cols<TNagFakSprz>& doksp()
{
    using R = TNagFakSprz;
    // doksp_datawyst, doksp_termin_zapl and doksp_datasprz are the three Kind::Date columns.
    static const Cols<R> cols{
        {"doksp_id", &R::doksp_id, Key},
        {"doksp_nb", &R::doksp_nb},
        {"doksp_nb_txt", &R::doksp_nb_txt},
        {"doksp_idrok", &R::doksp_idrok},
        {"doksp_idkth", &R::doksp_idkth},
        {"doksp_platnid", &R::doksp_platnid},
        {"doksp_datawyst", &R::doksp_datawyst, Kind::Date},
        {"doksp_idplat", &R::doksp_idplat},
        {"doksp_forma_plat", &R::doksp_forma_plat},
        {"doksp_termin_zapl", &R::doksp_termin_zapl, Kind::Date},
        {"doksp_datasprz", &R::doksp_datasprz, Kind::Date},
        {"doksp_rodzajcen", &R::doksp_rodzajcen},
        {"doksp_anul", &R::doksp_anul},
        {"doksp_stan", &R::doksp_stan},
        {"doksp_wystawil", &R::doksp_wystawil},
        {"doksp_odebral", &R::doksp_odebral},
        {"doksp_rodzajdok", &R::doksp_rodzajdok},
        {"doksp_suma_nt", &R::doksp_suma_nt},
        {"doksp_suma_vat", &R::doksp_suma_vat},
        {"doksp_suma_br", &R::doksp_suma_br},
        {"doksp_zaplacono", &R::doksp_zaplacono},
        {"doksp_uwagi", &R::doksp_uwagi},
        {"doksp_syg", &R::doksp_syg},
        {"doksp_mfirma_id", &R::doksp_mfirma_id},
    };
    return cols;
}

const Cols<TPosFak>& dokspPos()
{
    using R = TPosFak;
    // Column posf_tow_id maps to member posf_towid, so a rename must be searched under both
    // spellings. The last entry is tagged ReadOnly.
    static const Cols<R> cols{
        {"posf_id", &R::posf_id, Key},
        {"posf_doksp_id", &R::posf_doksp_id},
        {"posf_tow_id", &R::posf_towid},
        {"posf_townazwa", &R::posf_townazwa},
        {"posf_towjm", &R::posf_towjm},
        {"posf_towilosc", &R::posf_towilosc},
        {"posf_cennt", &R::posf_cennt},
        {"posf_cenbr", &R::posf_cenbr},
        {"posf_cennts", &R::posf_cennts},
        {"posf_cenbrs", &R::posf_cenbrs},
        {"posf_wartbrs", &R::posf_wartbrs},
        {"posf_wartnts", &R::posf_wartnts},
        {"posf_wartvat", &R::posf_wartvat},
        {"posf_prvat", &R::posf_prvat},
        {"posf_symbvat", &R::posf_symbvat},
        {"posf_opis", &R::posf_opis},
        {"posf_cennts_pr", &R::posf_cennts_pr},
        {"posf_cenbrs_pr", &R::posf_cenbrs_pr},
        {"posf_syg", &R::posf_syg},
        {"posf_rabat", &R::posf_rabat},
        // Read only: the invoicing module never wrote it.
        {"posf_licznettobrutto", &R::posf_licznettobrutto, ReadOnly},
    };
    return cols;
}

const Cols<TRodzDok>& rodzdok()
{
    using R = TRodzDok;
    // Fifteen columns keyed by dok_id, none of them tagged.
    static const Cols<R> cols{
        {"dok_id", &R::dok_id, Key},
        {"dok_nazwa", &R::dok_nazwa},
        {"dok_nazwa_dsp", &R::dok_nazwa_dsp},
        {"dok_aktywny", &R::dok_aktywny},
        {"dok_id_licz", &R::dok_id_licz},
        {"dok_typdok_id", &R::dok_typdok_id},
        {"dok_magid", &R::dok_magid},
        {"dok_format_wzor", &R::dok_format_wzor},
        {"dok_rezerwa", &R::dok_rezerwa},
        {"dok_rodzaj_operacji", &R::dok_rodzaj_operacji},
        {"dok_skrot", &R::dok_skrot},
        {"dok_korekta_id", &R::dok_korekta_id},
        {"dok_zwiazany_id", &R::dok_zwiazany_id},
        {"dok_del", &R::dok_del},
        {"dok_rodzaj_numeracji", &R::dok_rodzaj_numeracji},
    };
    return cols;
}

const Cols<TKonfig>& konfig()
{
    using R = TKonfig;
    // Four columns keyed by konfig_id, none of them tagged.
    static const Cols<R> cols{
        {"konfig_id", &R::konfig_id, Key},
        {"konfig_nb_format", &R::konfig_nb_format},
        {"konfig_id_dok", &R::konfig_id_dok},
        {"konfig_mfirma_id", &R::konfig_mfirma_id},
    };
    return cols;
}

} // namespace dw
