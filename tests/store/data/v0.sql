-- A database as it stood before the first upgrade step (schema version 0): every table and
-- column of the current schema that no upgrade step creates or adds. There is no tb_verdb yet,
-- kontrach and kartoteka have no primary key, and konta_zus lacks row 3.
-- Loaded statement by statement: each statement ends with ";" at the end of a line.

CREATE TABLE kartoteka (
  nr_id INTEGER, id_kontrah INTEGER, id_my INTEGER,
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
  zus_typwplaty TEXT, zus_cel INTEGER, cykliczne INTEGER, znacznik INTEGER, zus_nrdecyzji TEXT
);

CREATE TABLE kontrach (
  ID1 INTEGER, id INTEGER, aktywny INTEGER, skrot TEXT, nazwa TEXT,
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

-- Rows. Amounts are ten-thousandths (1234,50 zł = 12345000).

-- Contractors, one per case of the account move:
-- 1 only the first account, default 0 -> one default account
-- 2 only Rachunek2, default 1        -> one default account
-- 3 both accounts, default 0         -> two, the first default
-- 4 blanks only                      -> none
-- 5 only the second bank's name      -> one account, not default (default 0 names the first)
INSERT INTO kontrach (ID1, id, aktywny, skrot, nazwa, Miejscowosc, ulica, W_banku1, Rachunek1, W_banku2, Rachunek2, PlatnikVAT, rabat, nip, grupa, id_old, znacznik, domyslnekonto)
VALUES (1, 1, 1, 'ALFA', 'Alfa Sp. z o.o.', 'Kraków', 'Długa 5', 'PKO BP', '11 1020 0000 0000 0000 0000 0001', '', '', 1, 50000, '676-000-00-01', 1, 0, 2, 0);
INSERT INTO kontrach (ID1, id, aktywny, skrot, nazwa, W_banku1, Rachunek1, W_banku2, Rachunek2, domyslnekonto)
VALUES (2, 2, 1, 'BETA', 'Beta i S''ka', '', '', '', '22 1140 0000 0000 0000 0000 0002', 1);
INSERT INTO kontrach (ID1, id, aktywny, skrot, nazwa, Miejscowosc, W_banku1, Rachunek1, W_banku2, Rachunek2, domyslnekonto)
VALUES (3, 3, 1, 'GAMMA', 'Gamma Łódź', 'Łódź', 'Bank Śląski', '33 1050 0000 0000 0000 0000 0031', 'mBank', '33 1140 0000 0000 0000 0000 0032', 0);
INSERT INTO kontrach (ID1, id, aktywny, skrot, nazwa, W_banku1, Rachunek1, domyslnekonto)
VALUES (4, 4, 0, 'DELTA', 'Delta', '  ', ' ', 0);
INSERT INTO kontrach (ID1, id, aktywny, skrot, nazwa, W_banku1, Rachunek1, W_banku2, Rachunek2, domyslnekonto)
VALUES (5, 5, 1, 'EPSILON', 'Epsilon', '', '', 'ING', '', 0);

-- Own companies: 1 both accounts with the second as default, 2 none.
INSERT INTO my (ID1, id, mskrot, mnazwa, mMiejscowosc, mW_banku1, mRachunek1, mW_banku2, mRachunek2, mPlatnikVAT, mnip, mdomyslnekonto, mdomyslnafirma)
VALUES (1, 1, 'MOJA', 'Moja Firma Żółć', 'Gdańsk', 'PKO BP', '44 1020 0000 0000 0000 0000 0041', 'Pekao', '44 1240 0000 0000 0000 0000 0042', 1, '583-000-00-01', 1, 1);
INSERT INTO my (ID1, id, mskrot, mnazwa, mW_banku1, mRachunek1, mW_banku2, mRachunek2, mdomyslnekonto, mdomyslnafirma)
VALUES (2, 2, 'DRUGA', 'Druga Firma', '', '', '', '', 0, 0);

INSERT INTO kartoteka (nr_id, id_kontrah, id_my, my_nazwa, my_adres, my_konto, dost_nazwa, dost_adres, dost_konto, data, tytulem, kwota, kwota_money, uwagi, p_w, data1, bufor, rodzaj_przelewu, waluta, cykliczne, znacznik)
VALUES (1, 1, 1, 'Moja Firma Żółć', 'Gdańsk', '44 1020 0000 0000 0000 0000 0041', 'Alfa Sp. z o.o.', 'Kraków', '11 1020 0000 0000 0000 0000 0001', '2016-03-01', 'Faktura 1/2016', '1234,50', 12345000, '', 0, '2016-03-01', 0, 0, 'PLN', 0, 0);
INSERT INTO kartoteka (nr_id, id_kontrah, id_my, my_nazwa, dost_nazwa, data, tytulem, kwota, kwota_money, p_w, bufor, rodzaj_przelewu, zus_nipplatnik, zus_typwplaty, zus_deklaracja1, cykliczne, znacznik)
VALUES (2, 0, 1, 'Moja Firma Żółć', 'ZUS', '2016-03-10', '', '987,65', 9876500, 0, 1, 1, '5830000001', 'S', '01', 0, 3);
INSERT INTO kartoteka (nr_id, id_kontrah, id_my, my_nazwa, dost_nazwa, data, tytulem, kwota, kwota_money, p_w, bufor, rodzaj_przelewu, us_symbolformularza, us_typokresu, cykliczne, znacznik)
VALUES (3, 0, 1, 'Moja Firma Żółć', 'Urząd Skarbowy', '2016-03-20', 'PIT-4R', '100,00', 1000000, 0, 0, 2, 'PIT4R', 'M', 1, 0);

-- Marker descriptions, with the number-0 rows that the upgrade removes.
INSERT INTO opis_znacznikow VALUES (0, 0, '');
INSERT INTO opis_znacznikow VALUES (0, 1, 'Znacznik 1');
INSERT INTO opis_znacznikow VALUES (0, 2, 'Znacznik 2');
INSERT INTO opis_znacznikow VALUES (0, 3, 'Znacznik 3');
INSERT INTO opis_znacznikow VALUES (1, 0, '');
INSERT INTO opis_znacznikow VALUES (1, 1, 'Pilne');
INSERT INTO opis_znacznikow VALUES (1, 2, 'Znacznik 2');
INSERT INTO opis_znacznikow VALUES (1, 3, 'Zapłacone');

INSERT INTO konta_zus VALUES (0, '83101010230000261395100000', '51-FUS');
INSERT INTO konta_zus VALUES (1, '78101010230000261395200000', '52-FUZ');
INSERT INTO konta_zus VALUES (2, '73101010230000261395300000', '53-FP');

INSERT INTO waluty VALUES (1, 'PLN', 1);
INSERT INTO waluty VALUES (2, 'EUR', 0);
INSERT INTO symbolformularzaus VALUES (1, 'PIT4R');
INSERT INTO symbolformularzaus VALUES (2, 'VAT7');

INSERT INTO tb_key VALUES ('kartoteka', 4);
INSERT INTO tb_key VALUES ('kontrach', 6);
INSERT INTO tb_key VALUES ('my', 3);
INSERT INTO tb_key VALUES ('waluty', 3);
INSERT INTO tb_key VALUES ('symbolformularzaus', 3);

INSERT INTO tb_kanaltree VALUES (1, 'Kontrahenci', 0, -1, 0);
INSERT INTO tb_kanaltree VALUES (2, 'Dostawcy', 0, 1, 1);

INSERT INTO tb_svat VALUES (1, 230000, '23%', '23', 0);
INSERT INTO tb_svat VALUES (2, 80000, '8%', '8', 0);
INSERT INTO tb_rodzdok (dok_id, dok_nazwa, dok_nazwa_dsp, dok_aktywny) VALUES (1, 'Faktura VAT', 'Faktura VAT', 1);
INSERT INTO tb_firma (firma_id, firma_nazwa, firma_nip, firma_aktualna) VALUES (1, 'Moja Firma Żółć', '583-000-00-01', 1);
