-- A database at schema version 17, the last step before the users' table: the version-0 tables
-- with what steps 1 to 17 made of them (tb_verdb, tb_profilexp, tb_slowtyt, the primary keys of
-- kontrach and kartoteka, the address, settlement, short-name and remark columns of kartoteka,
-- the ZUS account 3). No users, no audit columns, accounts still inside kontrach and my.
-- Loaded statement by statement: each statement ends with ";" at the end of a line.

CREATE TABLE kartoteka (
  nr_id INTEGER PRIMARY KEY, id_kontrah INTEGER, id_my INTEGER,
  my_nazwa TEXT, my_adres TEXT, my_konto TEXT,
  dost_nazwa TEXT, dost_adres TEXT, dost_konto TEXT,
  data TEXT, tytulem TEXT, kwota TEXT, kwota_money INTEGER, uwagi TEXT,
  p_w INTEGER, data1 TEXT, bufor INTEGER, tytulemcd TEXT,
  dost_lk TEXT, dost_bank TEXT, my_lk TEXT, my_bank TEXT,
  czypracownik INTEGER, nr_id_staryprzelew INTEGER,
  us_iduzup TEXT, us_typiduzup TEXT, us_rokokresu TEXT, us_typokresu TEXT, us_nrokresu TEXT,
  us_identyfikacjazobowiazania TEXT, us_symbolformularza TEXT,
  rodzaj_przelewu INTEGER, zus_numeriduzup TEXT, waluta TEXT, zus_nipplatnik TEXT,
  zus_iduzup TEXT, zus_deklaracja1 TEXT, zus_deklaracja2 TEXT, zus_nrdeklaracji TEXT,
  zus_typwplaty TEXT, zus_cel INTEGER, cykliczne INTEGER, znacznik INTEGER, zus_nrdecyzji TEXT,
  dost_adres_ulica TEXT, dost_adres_kodp TEXT, dost_adres_miejscowosc TEXT,
  my_adres_ulica TEXT, my_adres_kodp TEXT, my_adres_miejscowosc TEXT,
  rozliczony INTEGER, kwota_rozliczenia INTEGER, my_skrot TEXT, dost_skrot TEXT, uwagi_tekst TEXT
);

CREATE TABLE kontrach (
  ID1 INTEGER PRIMARY KEY, id INTEGER, aktywny INTEGER, skrot TEXT, nazwa TEXT,
  Kraj TEXT, Miejscowosc TEXT, gmina TEXT, ulica TEXT, numerDomu TEXT, numerMieszk TEXT,
  kod TEXT, poczta TEXT, Telefon1 TEXT, Telefon2 TEXT, Telefax TEXT, Telex TEXT, email TEXT,
  W_banku1 TEXT, nr_banku TEXT, lk TEXT, Rachunek1 TEXT, rezerwa2 TEXT, W_banku2 TEXT, Rachunek2 TEXT,
  PlatnikVAT INTEGER, rabat INTEGER, naglowek TEXT, nazwisko TEXT, imie TEXT, pracownik TEXT,
  typ TEXT, nip TEXT, pesel TEXT, Regon TEXT, zaufanie TEXT, notatki TEXT,
  klienturzad INTEGER, czypracownik INTEGER, www TEXT,
  imienazwiskoosoba1 TEXT, imienazwiskoosoba2 TEXT, telefonosoba1 TEXT, telefonosoba2 TEXT,
  emailosoba1 TEXT, emailosoba2 TEXT, lk2 TEXT, nr_banku2 TEXT,
  grupa INTEGER, id_old INTEGER, znacznik INTEGER, domyslnekonto INTEGER
);

CREATE TABLE my (
  ID1 INTEGER PRIMARY KEY, id INTEGER, mskrot TEXT, mnazwa TEXT,
  mKraj TEXT, mMiejscowosc TEXT, mgmina TEXT, mulica TEXT, mnumerDomu TEXT, mnumerMieszk TEXT,
  mkod TEXT, mpoczta TEXT, mTelefon1 TEXT, mTelefon2 TEXT, mTelefax TEXT, mTelex TEXT, memail TEXT,
  mW_banku1 TEXT, mnr_banku TEXT, mlk TEXT, mRachunek1 TEXT, mrezerwa2 TEXT, mW_banku2 TEXT, mRachunek2 TEXT,
  mPlatnikVAT INTEGER,
  mnaglowek TEXT, mnazwisko TEXT, mimie TEXT, mpracownik TEXT, mtyp TEXT, mnip TEXT, mpesel TEXT,
  mRegon TEXT, mzaufanie TEXT, mnotatki TEXT, mwww TEXT,
  mimienazwiskoosoba1 TEXT, mimienazwiskoosoba2 TEXT, mtelefonosoba1 TEXT, mtelefonosoba2 TEXT,
  memailosoba1 TEXT, memailosoba2 TEXT, mlk2 TEXT, mnr_banku2 TEXT,
  mdomyslnekonto INTEGER, mdomyslnafirma INTEGER
);

CREATE TABLE tb_kanaltree (kanal_id INTEGER PRIMARY KEY, kanal_nazwa TEXT, kanal_typ INTEGER, kanal_parent INTEGER, kanal_order INTEGER);
CREATE TABLE tb_kanaltree_towary (kanal_id INTEGER PRIMARY KEY, kanal_nazwa TEXT, kanal_typ INTEGER, kanal_parent INTEGER, kanal_order INTEGER);
CREATE TABLE opis_znacznikow (kategoria_znacznika INTEGER, nr_znacznika INTEGER, opis_znacznika TEXT);
CREATE TABLE waluty (nr_id INTEGER PRIMARY KEY, symbol TEXT, domyslna INTEGER);
CREATE TABLE symbolformularzaus (nr_id INTEGER PRIMARY KEY, symbol TEXT);
CREATE TABLE konta_zus (nr_id INTEGER PRIMARY KEY, konto_zus TEXT, opis_konta TEXT);
CREATE TABLE tb_key (tb_nazwa TEXT, tb_nr INTEGER);

CREATE TABLE tb_tow (
  tow_id INTEGER PRIMARY KEY, tow_aktywny INTEGER, tow_nazwa TEXT, tow_indeks TEXT, tow_stvat TEXT,
  tow_idstvat INTEGER, tow_sww TEXT, tow_pkwiu TEXT, tow_jm TEXT,
  tow_cenzn INTEGER, tow_cenzb INTEGER, tow_censn INTEGER, tow_censb INTEGER, tow_marza INTEGER,
  tow_idkat INTEGER, tow_katnazwa TEXT, tow_idjm INTEGER, tow_stvat_symbol TEXT, tow_stvat_proc INTEGER,
  tow_nazwa2 TEXT
);
CREATE TABLE tb_jm (jm_id INTEGER PRIMARY KEY, jm_nazwa TEXT);
CREATE TABLE tb_Ktg (Ktg_id INTEGER PRIMARY KEY, Ktg_nazwa TEXT);
CREATE TABLE tb_svat (svat_id INTEGER PRIMARY KEY, svat_proc INTEGER, svat_nazwa TEXT, svat_symbol TEXT, svat_anul INTEGER);

CREATE TABLE tb_doksp (
  doksp_id INTEGER PRIMARY KEY, doksp_nb INTEGER, doksp_nb_txt TEXT,
  doksp_idrok INTEGER, doksp_idkth INTEGER, doksp_platnid INTEGER, doksp_datawyst TEXT,
  doksp_idplat INTEGER, doksp_forma_plat TEXT, doksp_termin_zapl TEXT, doksp_datasprz TEXT,
  doksp_rodzajcen INTEGER, doksp_anul INTEGER, doksp_stan INTEGER,
  doksp_wystawil TEXT, doksp_odebral TEXT, doksp_rodzajdok INTEGER,
  doksp_suma_nt INTEGER, doksp_suma_vat INTEGER, doksp_suma_br INTEGER, doksp_zaplacono INTEGER,
  doksp_uwagi TEXT, doksp_syg INTEGER, doksp_mfirma_id INTEGER
);

CREATE TABLE tb_doksp_pos (
  posf_id INTEGER PRIMARY KEY, posf_doksp_id INTEGER, posf_tow_id INTEGER,
  posf_townazwa TEXT, posf_towjm TEXT, posf_towilosc REAL,
  posf_cennt INTEGER, posf_cenbr INTEGER, posf_cennts INTEGER, posf_cenbrs INTEGER,
  posf_wartbrs INTEGER, posf_wartnts INTEGER, posf_wartvat INTEGER, posf_prvat REAL,
  posf_symbvat TEXT, posf_opis TEXT, posf_cennts_pr INTEGER, posf_cenbrs_pr INTEGER,
  posf_syg INTEGER, posf_rabat INTEGER, posf_licznettobrutto INTEGER
);

CREATE TABLE tb_rodzdok (
  dok_id INTEGER PRIMARY KEY, dok_nazwa TEXT, dok_nazwa_dsp TEXT, dok_aktywny INTEGER,
  dok_id_licz INTEGER, dok_typdok_id INTEGER, dok_magid INTEGER, dok_format_wzor TEXT,
  dok_rezerwa TEXT, dok_rodzaj_operacji TEXT, dok_skrot TEXT, dok_korekta_id INTEGER,
  dok_zwiazany_id INTEGER, dok_del INTEGER, dok_rodzaj_numeracji INTEGER
);
CREATE TABLE tb_konfig (konfig_id INTEGER PRIMARY KEY, konfig_nb_format TEXT, konfig_id_dok INTEGER, konfig_mfirma_id INTEGER);
CREATE TABLE tb_licznik_nb (tb_nazwa TEXT, tb_nr INTEGER, tb_data TEXT, tb_rodzaj_dok INTEGER, tb_mfirma_id INTEGER);

CREATE TABLE tb_firma (
  firma_id INTEGER PRIMARY KEY, firma_nazwa TEXT, firma_nip TEXT, firma_regon TEXT,
  firma_nazwabank1 TEXT, firma_lk1 TEXT, firma_bank1 TEXT, firma_konto1 TEXT,
  firma_nazwabank2 TEXT, firma_lk2 TEXT, firma_bank2 TEXT, firma_konto2 TEXT,
  firma_plat_vat INTEGER, firma_typ_rozl_vat INTEGER,
  firma_kodp TEXT, firma_miejscowosc TEXT, firma_adres TEXT, firma_www TEXT, firma_wojewodztwo TEXT,
  firma_uwagi TEXT, firma_email TEXT, firma_kontorazem1 TEXT, firma_kontorazem2 TEXT,
  firma_aktualna INTEGER
);

CREATE TABLE prn_pos_fakt (
  fdruk_id INTEGER, fdruk_fakt_id INTEGER, fdruk_lp INTEGER, fdruk_nazwa TEXT, fdruk_pkwiu TEXT,
  fdruk_ilosc REAL, fdruk_jm TEXT, fdruk_cena_nt INTEGER, fdruk_wart_nt INTEGER, fdruk_wart_br INTEGER,
  fdruk_pr_vat REAL, fdruk_st_vat TEXT, fdruk_nazwa1 TEXT, fdruk_nazwa2 TEXT, fdruk_cena_br INTEGER,
  fdruk_cena_nt_rbt INTEGER, fdruk_cena_br_rbt INTEGER, fdruk_wart_nt_rbt INTEGER, fdruk_wart_br_rbt INTEGER,
  fdruk_wart_vat INTEGER, fdruk_wart_vat_rbt INTEGER, fdruk_rabat INTEGER, stan_id INTEGER
);
CREATE TABLE prn_sum_fakt (sumvat_id INTEGER, sumvat_pr_vat TEXT, sumvat_netto INTEGER, sumvat_vat INTEGER, sumvat_brutto INTEGER, stan_id INTEGER);

CREATE TABLE tb_verdb (ver_id INTEGER PRIMARY KEY, ver_nbint INTEGER);

CREATE TABLE tb_profilexp (
  prof_id INTEGER NOT NULL PRIMARY KEY, prof_nazwa TEXT, prof_opis TEXT, prof_katalog_out TEXT,
  prof_katalog_arch TEXT, prof_rodzaj_nazwy_pliku INTEGER, prof_nazwa_stala TEXT,
  prof_nazwa_stala_rozsz TEXT, prof_nazwa_gen TEXT, prof_nazwa_gen_rozsz TEXT,
  prof_rodzaj_formatu INTEGER, prof_jaki_bank INTEGER, prof_rodzaj_kodowania INTEGER,
  prof_rodzaj_daty INTEGER, prof_data_do_wczytania TEXT, prof_domyslny INTEGER,
  prof_typprzelewu INTEGER, prof_elixir0_seppol TEXT, prof_elixir0_septekstu TEXT
);

CREATE TABLE tb_slowtyt (slow_id INTEGER NOT NULL PRIMARY KEY, slow_tytulem TEXT, slow_tytulemcd TEXT, slow_tytulem1 TEXT, slow_tytulemcd1 TEXT);

-- Rows. Amounts are ten-thousandths (250,00 zł = 2500000).

INSERT INTO tb_verdb VALUES (1, 17);

-- Contractors: 1 both accounts with the second as default, 2 only the first account.
INSERT INTO kontrach (ID1, id, aktywny, skrot, nazwa, Miejscowosc, W_banku1, Rachunek1, W_banku2, Rachunek2, rabat, grupa, id_old, znacznik, domyslnekonto)
VALUES (1, 1, 1, 'OMEGA', 'Omega S.A.', 'Poznań', 'PKO BP', '61 1020 0000 0000 0000 0000 0011', 'BZ WBK', '61 1090 0000 0000 0000 0000 0012', 0, 0, 0, 0, 1);
INSERT INTO kontrach (ID1, id, aktywny, skrot, nazwa, W_banku1, Rachunek1, W_banku2, Rachunek2, domyslnekonto)
VALUES (2, 2, 1, 'SIGMA', 'Sigma ''Świt''', 'Millennium', '62 1160 0000 0000 0000 0000 0021', '', '', 0);

-- Own company with one account.
INSERT INTO my (ID1, id, mskrot, mnazwa, mW_banku1, mRachunek1, mW_banku2, mRachunek2, mdomyslnekonto, mdomyslnafirma)
VALUES (1, 1, 'MOJA', 'Moja Firma', 'PKO BP', '63 1020 0000 0000 0000 0000 0031', '', '', 0, 1);

INSERT INTO kartoteka (nr_id, id_kontrah, id_my, my_nazwa, my_skrot, dost_nazwa, dost_skrot, data, tytulem, kwota, kwota_money, uwagi, uwagi_tekst, p_w, bufor, rodzaj_przelewu, waluta, cykliczne, znacznik, dost_adres_ulica, dost_adres_kodp, dost_adres_miejscowosc, rozliczony, kwota_rozliczenia)
VALUES (1, 1, 1, 'Moja Firma', 'MOJA', 'Omega S.A.', 'OMEGA', '2017-05-31', 'Faktura 7/2017', '250,00', 2500000, '', 'opłacone', 0, 0, 0, 'PLN', 0, 1, 'Polna 1', '60-001', 'Poznań', 1, 2500000);
INSERT INTO kartoteka (nr_id, id_kontrah, id_my, my_nazwa, dost_nazwa, data, tytulem, kwota, kwota_money, p_w, bufor, rodzaj_przelewu, cykliczne, znacznik)
VALUES (2, 2, 1, 'Moja Firma', 'Sigma ''Świt''', '2017-06-01', 'Zaliczka', '10,00', 100000, 1, 1, 0, 0, 0);

INSERT INTO opis_znacznikow VALUES (0, 0, '');
INSERT INTO opis_znacznikow VALUES (0, 1, 'Znacznik 1');
INSERT INTO opis_znacznikow VALUES (1, 1, 'Pilne');

INSERT INTO konta_zus VALUES (0, '83101010230000261395100000', '51-FUS');
INSERT INTO konta_zus VALUES (1, '78101010230000261395200000', '52-FUZ');
INSERT INTO konta_zus VALUES (2, '73101010230000261395300000', '53-FP');
INSERT INTO konta_zus VALUES (3, '68101010230000261395400000', '68-FEP');

INSERT INTO waluty VALUES (1, 'PLN', 1);

INSERT INTO tb_profilexp (prof_id, prof_nazwa, prof_opis, prof_katalog_out, prof_rodzaj_nazwy_pliku, prof_nazwa_stala, prof_rodzaj_formatu, prof_jaki_bank, prof_rodzaj_kodowania, prof_rodzaj_daty, prof_data_do_wczytania, prof_domyslny, prof_typprzelewu, prof_elixir0_seppol, prof_elixir0_septekstu)
VALUES (1, 'Elixir PKO', 'eksport do PKO BP', 'C:\eksport', 0, 'przelewy', 0, 1, 0, 0, '2017-01-01', 1, 0, ',', '"');
INSERT INTO tb_slowtyt VALUES (1, 'Czynsz', 'za lokal', '', '');

INSERT INTO tb_key VALUES ('kartoteka', 3);
INSERT INTO tb_key VALUES ('kontrach', 3);
INSERT INTO tb_key VALUES ('my', 2);
INSERT INTO tb_key VALUES ('tb_profilexp', 2);
INSERT INTO tb_key VALUES ('tb_slowtyt', 2);

INSERT INTO tb_kanaltree VALUES (1, 'Kontrahenci', 0, -1, 0);
INSERT INTO tb_svat VALUES (1, 230000, '23%', '23', 0);
INSERT INTO tb_firma (firma_id, firma_nazwa, firma_aktualna) VALUES (1, 'Moja Firma', 1);
