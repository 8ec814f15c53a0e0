/*
 * Describes the program's database (the fixed list of tables, columns and indexes) and turns it
 * into CREATE statements for the file engine or a PostgreSQL server. createEmptyDatabase makes a
 * new file in one transaction: it runs createSchema, then insertInitialRows, which seeds the
 * version, the Admin user, counters and reference rows through insertRow and nextId. For a server,
 * inspectServer and setupRefusal decide whether a database may receive the schema.
 * describeDatabase reads what a database holds and describeSchema what the list expects, both as
 * TableInfo, and schemaDifferences compares them into Polish lines.
 */
#include "schema.h"

#include "engine.h"
#include "passwords.h"
#include "sqliteengine.h"

#include "domain/money.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QUuid>
#include <QVariantMap>

#include <algorithm>

namespace schema {

namespace {

using T = ColumnType;

// Only key() marks a column as a key, and always as an integer. Only text() carries a width, 0 by
// default. The width stays in Column: engineType ignores it, so every text column becomes TEXT on
// both engines.
Column key(const char* name) { return {QString::fromLatin1(name), T::Integer, 0, true}; }
Column integer(const char* name) { return {QString::fromLatin1(name), T::Integer}; }
Column byte(const char* name) { return {QString::fromLatin1(name), T::Byte}; }
Column money(const char* name) { return {QString::fromLatin1(name), T::Money}; }
Column number(const char* name) { return {QString::fromLatin1(name), T::Number}; }
Column date(const char* name) { return {QString::fromLatin1(name), T::Date}; }
Column dateTime(const char* name) { return {QString::fromLatin1(name), T::DateTime}; }
Column text(const char* name, int width = 0) { return {QString::fromLatin1(name), T::Text, width}; }
Column memo(const char* name) { return {QString::fromLatin1(name), T::Memo}; }
Column blob(const char* name) { return {QString::fromLatin1(name), T::Blob}; }

// Appends text columns without a width, in the order given. Column order is the order of the
// table's CREATE statement and of the column list insertRow writes.
void addTexts(QList<Column>& columns, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        columns.append(text(n));
}

Table kartoteka()
{
    return {QStringLiteral("kartoteka"),
            {key("nr_id"), integer("id_kontrah"), integer("id_my"),
             text("my_nazwa", 155), text("my_skrot", 155), text("my_adres", 155), text("my_konto", 155),
             text("dost_nazwa", 155), text("dost_skrot", 155), text("dost_adres", 155), text("dost_konto", 155),
             date("data"), text("tytulem"), text("kwota"), money("kwota_money"), text("uwagi"),
             text("uwagi_tekst", 250), integer("p_w"), date("data1"), integer("bufor"), text("tytulemcd"),
             text("dost_lk"), text("dost_bank"), text("my_lk"), text("my_bank"), integer("czypracownik"),
             integer("nr_id_staryprzelew"), text("us_iduzup"), text("us_typiduzup"), text("us_rokokresu"),
             text("us_typokresu"), text("us_nrokresu"), text("us_identyfikacjazobowiazania"),
             text("us_symbolformularza"), integer("us_podatkowy_clo"), integer("rodzaj_przelewu"),
             text("zus_numeriduzup"), text("waluta"), text("zus_nipplatnik"), text("zus_iduzup"),
             text("zus_deklaracja1"), text("zus_deklaracja2"), text("zus_nrdeklaracji"), text("zus_typwplaty"),
             integer("zus_cel"), integer("cykliczne"), text("dost_adres_ulica", 100), text("dost_adres_kodp", 6),
             text("dost_adres_miejscowosc", 100), text("my_adres_ulica", 100), text("my_adres_kodp", 6),
             text("my_adres_miejscowosc", 100), byte("rozliczony"), money("kwota_rozliczenia"), integer("znacznik"),
             dateTime("data_dodania"), dateTime("data_edycji"), text("edytowal", 40), text("dodal", 40),
             text("zus_nrdecyzji"), byte("mpp"), money("mpp_kwota_vat"), text("mpp_nip", 20),
             text("mpp_nr_faktury", 50), byte("wl_stan"), text("wl_opis", 200), text("wl_request_id", 100)}};
}

Table kontrach()
{
    Table t{QStringLiteral("kontrach"), {key("ID1"), integer("id"), integer("aktywny"), text("skrot", 100), text("nazwa", 155)}};
    addTexts(t.columns, {"Kraj", "Miejscowosc", "gmina", "ulica", "numerDomu", "numerMieszk", "kod", "poczta",
                         "Telefon1", "Telefon2", "Telefax", "Telex", "email", "W_banku1", "nr_banku", "lk",
                         "Rachunek1", "rezerwa2", "W_banku2", "Rachunek2"});
    t.columns << integer("PlatnikVAT") << money("rabat");
    addTexts(t.columns, {"naglowek", "nazwisko", "imie", "pracownik", "typ", "nip", "pesel", "Regon", "zaufanie",
                         "notatki"});
    t.columns << integer("klienturzad") << integer("czypracownik");
    addTexts(t.columns, {"www", "imienazwiskoosoba1", "imienazwiskoosoba2", "telefonosoba1", "telefonosoba2",
                         "emailosoba1", "emailosoba2", "lk2", "nr_banku2"});
    t.columns << integer("grupa") << integer("id_old") << integer("znacznik") << dateTime("data_dodania")
              << dateTime("data_edycji") << text("edytowal", 40) << text("dodal", 40)
              << integer("giodo_zgoda_udostepnianie") << integer("giodo_zgoda_przetwarzanie")
              << text("giodo_zd_nazwa", 50) << text("giodo_zd_adres", 50) << text("giodo_zd_kod_poczt", 15)
              << text("giodo_zd_miejscowosc", 50) << integer("domyslnekonto") << text("to_wyciac", 45);
    return t;
}

Table my()
{
    Table t{QStringLiteral("my"), {key("ID1"), integer("id"), text("mskrot", 155), text("mnazwa", 155)}};
    addTexts(t.columns, {"mKraj", "mMiejscowosc", "mgmina", "mulica", "mnumerDomu", "mnumerMieszk", "mkod",
                         "mpoczta", "mTelefon1", "mTelefon2", "mTelefax", "mTelex", "memail", "mW_banku1",
                         "mnr_banku", "mlk", "mRachunek1", "mrezerwa2", "mW_banku2", "mRachunek2"});
    t.columns << integer("mPlatnikVAT");
    addTexts(t.columns, {"mnaglowek", "mnazwisko", "mimie", "mpracownik", "mtyp", "mnip", "mpesel", "mRegon",
                         "mzaufanie", "mnotatki", "mwww", "mimienazwiskoosoba1", "mimienazwiskoosoba2",
                         "mtelefonosoba1", "mtelefonosoba2", "memailosoba1", "memailosoba2", "mlk2", "mnr_banku2"});
    t.columns << integer("mdomyslnekonto") << integer("mdomyslnafirma");
    return t;
}

// One column set serves both tb_rachbank and tb_rachbank_my; only the table name differs.
Table rachbank(const char* name)
{
    return {QString::fromLatin1(name),
            {key("rach_id"), integer("rach_kontrah_id"), integer("rach_domyslny"), text("rach_wbanku", 100),
             text("rach_rachunek", 150), integer("rach_zus"), integer("rach_zus_domyslny"), text("rach_opis", 50),
             integer("rach_aktywny"), integer("rach_flaga"), text("rach_kth_adres_ulica", 100),
             text("rach_kth_adres_kodp", 14), text("rach_kth_adres_miejscowosc", 100),
             text("rach_kth_adres_skrot", 155), text("rach_kth_nazwa", 155), text("rach_tytulem", 100),
             text("rach_tytulemcd", 100)}};
}

// Serves both tb_kanaltree and tb_kanaltree_towary. insertInitialRows gives the root of
// tb_kanaltree key 1 and kanal_parent -1.
Table kanaltree(const char* name)
{
    return {QString::fromLatin1(name),
            {key("kanal_id"), text("kanal_nazwa"), integer("kanal_typ"), integer("kanal_parent"), integer("kanal_order")}};
}

Table firma()
{
    Table t{QStringLiteral("tb_firma"), {key("firma_id")}};
    addTexts(t.columns, {"firma_nazwa", "firma_nip", "firma_regon", "firma_nazwabank1", "firma_lk1", "firma_bank1",
                         "firma_konto1", "firma_nazwabank2", "firma_lk2", "firma_bank2", "firma_konto2"});
    // firma_plat_vat and firma_typ_rozl_vat hold 16-bit values; INTEGER stores them alike.
    t.columns << integer("firma_plat_vat") << integer("firma_typ_rozl_vat");
    addTexts(t.columns, {"firma_kodp", "firma_miejscowosc", "firma_adres", "firma_www", "firma_wojewodztwo",
                         "firma_uwagi", "firma_email", "firma_kontorazem1", "firma_kontorazem2"});
    t.columns << integer("firma_aktualna");
    return t;
}

// The register of invoices received through KSeF, keyed by the KSeF number, or by the seller's
// NIP and the invoice number for one without (TdataWspolne::klucz_faktury_ksef); amounts in the
// invoice's currency but the VAT, in złoty. The invoice's own XML stays with it, compressed.
Table fakturyKsef()
{
    // The key is a text column, written out in full because key() makes only integer keys. For it,
    // createTableStatement declares a TEXT primary key.
    return {QStringLiteral("tb_faktury_ksef"),
            {{QStringLiteral("fk_klucz"), T::Text, 100, true}, text("fk_numer_ksef", 40), integer("fk_my_id"),
             text("fk_nabywca_nip", 20), text("fk_sprzedawca_nip", 20), memo("fk_sprzedawca_nazwa"),
             memo("fk_sprzedawca_adres"), text("fk_numer", 255), date("fk_data_wystawienia"), text("fk_waluta", 3),
             money("fk_brutto"), money("fk_vat"), byte("fk_mpp"), date("fk_termin"), integer("fk_forma_platnosci"),
             text("fk_opis_platnosci", 255), byte("fk_przelewem"), memo("fk_rachunki"), memo("fk_rachunki_faktora"),
             text("fk_rodzaj", 10), text("fk_kor_numer", 255), text("fk_kor_ksef", 40), money("fk_naleznosc"),
             money("fk_zaplacono"), money("fk_korekty"), money("fk_pozostalo"), byte("fk_stan"), integer("fk_przelew_id"),
             date("fk_data_zaplaty"), blob("fk_xml"), dateTime("data_dodania"), text("dodal", 40)}};
}

// Where each own company's next KSeF download starts (PunktPobieraniaKSeF as text), and when
// the last run ended.
Table pobieranieKsef()
{
    // kp_my_id is the key, so the table holds at most one row per value.
    return {QStringLiteral("tb_ksef_pobieranie"), {key("kp_my_id"), memo("kp_punkt"), dateTime("kp_ostatnio")}};
}

QList<Table> buildTables()
{
    // This order is the order of the CREATE statements and of describeSchema's result. table()
    // finds a table by name, not by position.
    QList<Table> all;
    all << kartoteka() << kontrach() << my() << rachbank("tb_rachbank") << rachbank("tb_rachbank_my")
        << kanaltree("tb_kanaltree");
    // opis_znacznikow has no key column, and neither do tb_key, tb_licznik_nb or the two print
    // tables, so keyColumn() returns nullptr for them.
    all << Table{QStringLiteral("opis_znacznikow"),
                 {integer("kategoria_znacznika"), integer("nr_znacznika"), text("opis_znacznika")}};
    all << Table{QStringLiteral("tb_slowtyt"),
                 {key("slow_id"), text("slow_tytulem", 150), text("slow_tytulemcd", 150), text("slow_tytulem1", 150),
                  text("slow_tytulemcd1", 150)}};
    all << Table{QStringLiteral("waluty"), {key("nr_id"), text("symbol"), integer("domyslna")}};
    all << Table{QStringLiteral("symbolformularzaus"), {key("nr_id"), text("symbol")}};
    all << Table{QStringLiteral("konta_zus"), {key("nr_id"), text("konto_zus"), text("opis_konta")}};
    all << Table{QStringLiteral("tb_profilexp"),
                 {key("prof_id"), text("prof_nazwa", 150), text("prof_opis", 250), text("prof_katalog_out", 150),
                  text("prof_katalog_arch", 150), integer("prof_rodzaj_nazwy_pliku"), text("prof_nazwa_stala", 150),
                  text("prof_nazwa_stala_rozsz", 150), text("prof_nazwa_gen", 150), text("prof_nazwa_gen_rozsz", 150),
                  integer("prof_rodzaj_formatu"), integer("prof_jaki_bank"), integer("prof_rodzaj_kodowania"),
                  integer("prof_rodzaj_daty"), date("prof_data_do_wczytania"), integer("prof_domyslny"),
                  integer("prof_typprzelewu"), text("prof_elixir0_seppol", 1), text("prof_elixir0_septekstu", 1),
                  text("prof_maks_w_pliku")}};
    all << Table{QStringLiteral("tb_uzytkownicy"),
                 {key("uz_id"), text("uz_login", 20), text("uz_imie", 50), text("uz_nazwisko", 50),
                  text("uz_email", 100), memo("uz_haslo"), text("uz_stare_haslo", 50), text("uz_zapas1", 50),
                  text("uz_zapas2", 50), integer("uz_aktywny"), integer("uz_prac_id")}};
    all << Table{QStringLiteral("tb_key"), {text("tb_nazwa"), integer("tb_nr")}};
    all << Table{QStringLiteral("tb_verdb"), {key("ver_id"), integer("ver_nbint")}};
    all << Table{QStringLiteral("tb_tow"),
                 {key("tow_id"), integer("tow_aktywny"), text("tow_nazwa"), text("tow_indeks"), text("tow_stvat"),
                  integer("tow_idstvat"), text("tow_sww"), text("tow_pkwiu"), text("tow_jm"), money("tow_cenzn"),
                  money("tow_cenzb"), money("tow_censn"), money("tow_censb"), money("tow_marza"), integer("tow_idkat"),
                  text("tow_katnazwa"), integer("tow_idjm"), text("tow_stvat_symbol"), money("tow_stvat_proc"),
                  text("tow_nazwa2")}};
    all << kanaltree("tb_kanaltree_towary");
    all << Table{QStringLiteral("tb_Ktg"), {key("Ktg_id"), text("Ktg_nazwa")}};
    all << Table{QStringLiteral("tb_jm"), {key("jm_id"), text("jm_nazwa")}};
    all << Table{QStringLiteral("tb_svat"),
                 {key("svat_id"), money("svat_proc"), text("svat_nazwa"), text("svat_symbol"), integer("svat_anul")}};
    all << Table{QStringLiteral("tb_doksp"),
                 {key("doksp_id"), integer("doksp_nb"), text("doksp_nb_txt"), integer("doksp_idrok"),
                  integer("doksp_idkth"), integer("doksp_platnid"), date("doksp_datawyst"), integer("doksp_idplat"),
                  text("doksp_forma_plat"), date("doksp_termin_zapl"), date("doksp_datasprz"),
                  integer("doksp_rodzajcen"), integer("doksp_anul"), integer("doksp_stan"), text("doksp_wystawil"),
                  text("doksp_odebral"), integer("doksp_rodzajdok"), money("doksp_suma_nt"), money("doksp_suma_vat"),
                  money("doksp_suma_br"), money("doksp_zaplacono"), text("doksp_uwagi"), integer("doksp_syg"),
                  integer("doksp_mfirma_id")}};
    all << Table{QStringLiteral("tb_doksp_pos"),
                 {key("posf_id"), integer("posf_doksp_id"), integer("posf_tow_id"), text("posf_townazwa"),
                  text("posf_towjm"), number("posf_towilosc"), money("posf_cennt"), money("posf_cenbr"),
                  money("posf_cennts"), money("posf_cenbrs"), money("posf_wartbrs"), money("posf_wartnts"),
                  money("posf_wartvat"), number("posf_prvat"), text("posf_symbvat"), text("posf_opis"),
                  money("posf_cennts_pr"), money("posf_cenbrs_pr"), integer("posf_syg"), money("posf_rabat"),
                  integer("posf_licznettobrutto")}};
    all << Table{QStringLiteral("tb_rodzdok"),
                 {key("dok_id"), text("dok_nazwa"), text("dok_nazwa_dsp"), integer("dok_aktywny"),
                  integer("dok_id_licz"), integer("dok_typdok_id"), integer("dok_magid"), text("dok_format_wzor"),
                  text("dok_rezerwa"), text("dok_rodzaj_operacji"), text("dok_skrot"), integer("dok_korekta_id"),
                  integer("dok_zwiazany_id"), integer("dok_del"), integer("dok_rodzaj_numeracji")}};
    all << Table{QStringLiteral("tb_konfig"),
                 {key("konfig_id"), text("konfig_nb_format"), integer("konfig_id_dok"), integer("konfig_mfirma_id")}};
    all << Table{QStringLiteral("tb_licznik_nb"),
                 {text("tb_nazwa"), integer("tb_nr"), date("tb_data"), integer("tb_rodzaj_dok"), integer("tb_mfirma_id")}};
    all << firma();
    // The print tables take their ids from counters but are not marked as keyed.
    all << Table{QStringLiteral("prn_pos_fakt"),
                 {integer("fdruk_id"), integer("fdruk_fakt_id"), integer("fdruk_lp"), text("fdruk_nazwa"),
                  text("fdruk_pkwiu"), number("fdruk_ilosc"), text("fdruk_jm"), money("fdruk_cena_nt"),
                  money("fdruk_wart_nt"), money("fdruk_wart_br"), number("fdruk_pr_vat"), text("fdruk_st_vat"),
                  text("fdruk_nazwa1"), text("fdruk_nazwa2"), money("fdruk_cena_br"), money("fdruk_cena_nt_rbt"),
                  money("fdruk_cena_br_rbt"), money("fdruk_wart_nt_rbt"), money("fdruk_wart_br_rbt"),
                  money("fdruk_wart_vat"), money("fdruk_wart_vat_rbt"), money("fdruk_rabat"), integer("stan_id")}};
    all << Table{QStringLiteral("prn_sum_fakt"),
                 {integer("sumvat_id"), text("sumvat_pr_vat"), money("sumvat_netto"), money("sumvat_vat"),
                  money("sumvat_brutto"), integer("stan_id")}};
    all << fakturyKsef();
    all << pobieranieKsef();
    return all;
}

QList<Index> buildIndexes()
{
    const QString ksef = QStringLiteral("tb_faktury_ksef");
    // Each index names a table from the list and columns of that table. createSchema runs these
    // statements after every CREATE TABLE.
    return {
        // One invoice of a seller once, whether it came with its KSeF number or without.
        {QStringLiteral("ux_faktury_ksef_numer"), ksef, {QStringLiteral("fk_sprzedawca_nip"), QStringLiteral("fk_numer")}, true},
        // The corrections of an invoice, found when either arrives.
        {QStringLiteral("ix_faktury_ksef_korygowana"), ksef,
         {QStringLiteral("fk_sprzedawca_nip"), QStringLiteral("fk_kor_numer")}, false},
        // The invoices a transfer pays, found when it is deleted.
        {QStringLiteral("ix_faktury_ksef_przelew"), ksef, {QStringLiteral("fk_przelew_id")}, false},
    };
}

QString quoted(const QString& identifier)
{
    // Doubles any inner double quote and wraps the name, so a"b becomes "a""b". describeDatabase
    // uses it for table names read from the file itself.
    return u'"' + QString(identifier).replace(u'"', QLatin1String("\"\"")) + u'"';
}

bool runAll(QSqlDatabase& db, const QStringList& statements, QString* error)
{
    // One query object runs the statements in order and stops at the first failure. Statements
    // already run are not undone here; that is left to the caller's transaction, as in
    // createEmptyDatabase.
    QSqlQuery q(db);
    for (const QString& s : statements) {
        if (!q.exec(s)) {
            if (error)
                *error = s + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
    }
    return true;
}

// Inserts one row naming every column of the table: the given values, and for the others an
// empty text, a zero or (for dates) NULL, as the program's own inserts do.
bool insertRow(QSqlDatabase& db, const QString& tableName, const QVariantMap& values, QString* error)
{
    const Table* t = table(tableName);
    Q_ASSERT(t);
    // Values are matched to columns by exact name, case included. Keys in values that name no
    // column of the table are ignored, because only the table's columns are walked.
    const engine::Kind kind = engine::kindOf(db);
    QStringList names, marks;
    QVariantList binds;
    for (const Column& c : t->columns) {
        names << engine::quotedName(kind, c.name);
        marks << QStringLiteral("?");
        auto given = values.constFind(c.name);
        if (given != values.constEnd()) {
            // Given values pass through sqliteengine::toEngineValue whichever engine the
            // connection uses.
            binds << sqliteengine::toEngineValue(*given);
            continue;
        }
        switch (c.type) {
        case T::Text:
        case T::Memo: binds << QVariant(QStringLiteral("")); break;
        case T::Date:
        // A QVariant of type QString with no value binds as NULL.
        case T::DateTime: binds << QVariant(QMetaType::fromType<QString>()); break;
        case T::Number: binds << 0.0; break;
        default: binds << 0; break;
        }
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(engine::quotedName(kind, t->name), names.join(u','), marks.join(u','));
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = sql + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    return true;
}

// The key allocation of the record access layer (counter rows of tb_key), for the rows
// whose keys the Part says come from a counter.
int nextId(QSqlDatabase& db, const QString& counter, QString* error)
{
    // The counter row holds the next free number: the call returns it and stores one more.
    // Example: with tb_nr 5 the result is 5 and the row becomes 6. With no row yet, the counter is
    // created at 2 and 1 is returned, so the first key is 1. Any failure gives -1.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT tb_nr FROM tb_key WHERE tb_nazwa = ?"));
    q.addBindValue(counter);
    if (q.exec() && q.next()) {
        const int n = q.value(0).toInt();
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE tb_key SET tb_nr = ? WHERE tb_nazwa = ?"));
        u.addBindValue(n + 1);
        u.addBindValue(counter);
        if (!u.exec()) {
            if (error)
                *error = u.lastError().text();
            return -1;
        }
        return n;
    }
    return insertRow(db, QStringLiteral("tb_key"), {{QStringLiteral("tb_nazwa"), counter}, {QStringLiteral("tb_nr"), 2}},
                     error)
        ? 1
        : -1;
}

// Builds a value map from Latin-1 names for the seed rows below. If a name is repeated, the last
// value is kept.
QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap m;
    for (const auto& [k, v] : values)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

} // namespace

const Column* Table::keyColumn() const
{
    // Returns the first column marked as a key, or nullptr when there is none.
    for (const Column& c : columns) {
        if (c.key)
            return &c;
    }
    return nullptr;
}

const Column* Table::column(const QString& name) const
{
    // Names are compared without regard to case, so "id1" finds ID1. The first match wins.
    for (const Column& c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const QList<Table>& tables()
{
    // Built on the first call and never changed after that, so pointers from table(), keyColumn()
    // and column() stay valid for the rest of the run.
    static const QList<Table> all = buildTables();
    return all;
}

const QList<Index>& indexes()
{
    static const QList<Index> all = buildIndexes();
    return all;
}

QString createIndexStatement(const Index& index, engine::Kind kind)
{
    QStringList columns;
    for (const QString& c : index.columns)
        columns << engine::quotedName(kind, c);
    // Example: the unique KSeF index gives CREATE UNIQUE INDEX ux_faktury_ksef_numer ON
    // tb_faktury_ksef (fk_sprzedawca_nip, fk_numer), with each name written as engine::quotedName
    // gives it for the engine.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), engine::quotedName(kind, index.name),
             engine::quotedName(kind, index.table), columns.join(QStringLiteral(", ")));
}

const Table* table(const QString& name)
{
    // Case-insensitive like column(), so "TB_KTG" finds tb_Ktg. A name outside the list gives
    // nullptr.
    for (const Table& t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString engineType(ColumnType type, engine::Kind kind)
{
    // Money is an integer on both engines (BIGINT on the server). Byte is SMALLINT on the server
    // but INTEGER in the file. Dates are TEXT in the file. TIMESTAMP(0) keeps whole seconds.
    if (kind == engine::Kind::PostgreSQL) {
        switch (type) {
        case T::Integer: return QStringLiteral("INTEGER");
        case T::Byte: return QStringLiteral("SMALLINT");
        case T::Money: return QStringLiteral("BIGINT");
        case T::Number: return QStringLiteral("DOUBLE PRECISION");
        case T::Date: return QStringLiteral("DATE");
        case T::DateTime: return QStringLiteral("TIMESTAMP(0)");
        case T::Text:
        case T::Memo: return QStringLiteral("TEXT");
        case T::Blob: return QStringLiteral("BYTEA");
        }
        // Fallback for a type this switch does not name; the file branch below ends the same way.
        return QStringLiteral("TEXT");
    }
    switch (type) {
    case T::Integer:
    case T::Byte:
    case T::Money: return QStringLiteral("INTEGER");
    case T::Number: return QStringLiteral("REAL");
    case T::Date:
    case T::DateTime:
    case T::Text:
    case T::Memo: return QStringLiteral("TEXT");
    case T::Blob: return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QString accessTypeToEngine(const QString& accessType, engine::Kind kind)
{
    // Maps a type name such as "long" or "memo" to this engine's type through ColumnType, so the
    // result matches what createTableStatement writes. Example: " Text(150) " lowers to
    // "text(150)", loses its width and gives TEXT. "currency" gives BIGINT on the server.
    // "varchar(10", which lacks its closing parenthesis, and any unknown name both give an empty
    // string.
    QString t = accessType.trimmed().toLower();
    // text(150), char(10), varchar (255): the width does not reach the engine.
    if (const qsizetype paren = t.indexOf(u'('); paren >= 0) {
        if (!t.endsWith(u')'))
            return {};
        t = t.left(paren).trimmed();
    }
    static const QMap<QString, ColumnType> known = {
        {QStringLiteral("integer"), T::Integer},  {QStringLiteral("int"), T::Integer},
        {QStringLiteral("long"), T::Integer},     {QStringLiteral("integer4"), T::Integer},
        {QStringLiteral("smallint"), T::Integer}, {QStringLiteral("short"), T::Integer},
        {QStringLiteral("integer2"), T::Integer}, {QStringLiteral("bit"), T::Integer},
        {QStringLiteral("yesno"), T::Integer},    {QStringLiteral("logical"), T::Integer},
        {QStringLiteral("integer1"), T::Byte},    {QStringLiteral("byte"), T::Byte},
        {QStringLiteral("tinyint"), T::Byte},     {QStringLiteral("money"), T::Money},
        {QStringLiteral("currency"), T::Money},   {QStringLiteral("double"), T::Number},
        {QStringLiteral("float"), T::Number},     {QStringLiteral("float8"), T::Number},
        {QStringLiteral("number"), T::Number},    {QStringLiteral("real"), T::Number},
        {QStringLiteral("single"), T::Number},    {QStringLiteral("float4"), T::Number},
        {QStringLiteral("ieeedouble"), T::Number}, {QStringLiteral("date"), T::Date},
        {QStringLiteral("time"), T::DateTime},    {QStringLiteral("datetime"), T::DateTime},
        {QStringLiteral("timestamp"), T::DateTime}, {QStringLiteral("text"), T::Text},
        {QStringLiteral("char"), T::Text},        {QStringLiteral("varchar"), T::Text},
        {QStringLiteral("string"), T::Text},      {QStringLiteral("memo"), T::Memo},
        {QStringLiteral("longtext"), T::Memo},    {QStringLiteral("note"), T::Memo},
        {QStringLiteral("longbinary"), T::Blob},  {QStringLiteral("image"), T::Blob},
        {QStringLiteral("oleobject"), T::Blob},   {QStringLiteral("general"), T::Blob},
    };
    const auto it = known.constFind(t);
    return it == known.constEnd() ? QString() : engineType(*it, kind);
}

QString createTableStatement(const Table& table, engine::Kind kind)
{
    QStringList defs;
    for (const Column& c : table.columns) {
        // INTEGER PRIMARY KEY makes the key the row id: lookups by key are the fastest the
        // engine has. The program always assigns keys itself (tb_key).
        defs << engine::quotedName(kind, c.name) + u' ' + engineType(c.type, kind)
                + (c.key ? QStringLiteral(" NOT NULL PRIMARY KEY") : QString());
    }
    // Key columns get NOT NULL PRIMARY KEY whatever their type; the other columns get no
    // constraint. Example: tb_Ktg gives CREATE TABLE tb_Ktg (Ktg_id INTEGER NOT NULL PRIMARY KEY,
    // Ktg_nazwa TEXT), with names written as engine::quotedName gives them.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(engine::quotedName(kind, table.name), defs.join(QStringLiteral(", ")));
}

bool createSchema(QSqlDatabase& db, QString* error)
{
    const engine::Kind kind = engine::kindOf(db);
    QStringList statements;
    // The server's comparison the Polish way without regard to case ("... COLLATE PL"), as the
    // file engine's registered collation does; in the database's own schema.
    if (kind == engine::Kind::PostgreSQL)
        statements << QStringLiteral("CREATE COLLATION IF NOT EXISTS pl (provider = icu, locale = 'pl-PL-u-ks-level2', "
                                     "deterministic = false)");
    // Tables are created before the indexes that refer to them. runAll stops at the first
    // statement that fails.
    for (const Table& t : tables())
        statements << createTableStatement(t, kind);
    for (const Index& i : indexes())
        statements << createIndexStatement(i, kind);
    return runAll(db, statements, error);
}

bool insertInitialRows(QSqlDatabase& db, QString* error)
{
    // Every insert shares one error pointer, and each step returns false at once, so the caller
    // sees the text of the first failure.
    auto ins = [&](const char* t, const QVariantMap& values) {
        return insertRow(db, QString::fromLatin1(t), values, error);
    };

    if (!ins("tb_verdb", row({{"ver_id", 1}, {"ver_nbint", Version}})))
        return false;

    // Admin starts with the empty password; its hash is slow on purpose, so made once per run.
    static const QString adminHash = hashPassword(QString());
    // hashPassword gives a null string when hashing fails. Setup stops here so that no unusable
    // password is stored for Admin.
    if (adminHash.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nie udało się zapisać hasła użytkownika Admin");
        return false;
    }
    // Admin's key comes from the tb_uzytkownicy counter. On a fresh database nextId creates that
    // counter here, so Admin gets 1 and the next user 2.
    const int adminId = nextId(db, QStringLiteral("tb_uzytkownicy"), error);
    if (adminId < 0
        || !ins("tb_uzytkownicy", row({{"uz_id", adminId}, {"uz_login", QStringLiteral("Admin")},
                                       {"uz_haslo", adminHash}, {"uz_aktywny", 1}})))
        return false;

    // Two marker categories, 0 and 1, each numbered 1 to 20 and described "Znacznik 1" to
    // "Znacznik 20": 40 rows in all.
    for (int kategoria : {0, 1}) {
        for (int nr = 1; nr <= 20; ++nr) {
            if (!ins("opis_znacznikow", row({{"kategoria_znacznika", kategoria}, {"nr_znacznika", nr},
                                             {"opis_znacznika", QStringLiteral("Znacznik %1").arg(nr)}})))
                return false;
        }
    }

    // The ZUS accounts valid up to 2017.
    const char* const zus[][2] = {{"83101010230000261395100000", "51-FUS"},
                                  {"78101010230000261395200000", "52-FUZ"},
                                  {"73101010230000261395300000", "53-FP"},
                                  {"68101010230000261395400000", "68-FEP"}};
    // Keys run from 0 to 3, one for each row of the table above.
    for (int i = 0; i < 4; ++i) {
        if (!ins("konta_zus", row({{"nr_id", i}, {"konto_zus", QString::fromLatin1(zus[i][0])},
                                   {"opis_konta", QString::fromLatin1(zus[i][1])}})))
            return false;
    }

    // The rates in force, then the earlier ones kept as cancelled.
    struct Rate {
        int id, percent;
        const char *name, *symbol;
        int cancelled;
    };
    // svat_proc is stored as Money::fromUnits of the whole percent. Rows 7 to 9 carry svat_anul 1.
    const Rate rates[] = {{1, 23, "23%", "A", 0}, {2, 8, "8%", "B", 0},  {3, 5, "5%", "C", 0},
                          {4, 0, "0%", "D", 0},   {5, 0, "zw", "E", 0},  {6, 0, "np", "F", 0},
                          {7, 22, "22%", "G", 1}, {8, 7, "7%", "H", 1},  {9, 3, "3%", "I", 1}};
    for (const Rate& r : rates) {
        if (!ins("tb_svat", row({{"svat_id", r.id}, {"svat_proc", QVariant::fromValue(Money::fromUnits(r.percent))},
                                 {"svat_nazwa", QString::fromLatin1(r.name)},
                                 {"svat_symbol", QString::fromLatin1(r.symbol)}, {"svat_anul", r.cancelled}})))
            return false;
    }

    struct Kind {
        int id;
        const char *name, *shortName;
        int correction, related;
    };
    // Faktura VAT names Korekta Faktury (3) as its correction kind, and the correction names kind
    // 1 as the one it relates to. dok_id_licz and dok_typdok_id repeat each kind's own id.
    const Kind kinds[] = {{1, "Faktura VAT", "FV", 3, 0},
                          {2, "Paragon", "PAR", 0, 0},
                          {3, "Korekta Faktury", "KOR", 0, 1},
                          {4, "Rachunek", "RACH", 0, 0}};
    for (const Kind& k : kinds) {
        const QString name = QString::fromUtf8(k.name);
        if (!ins("tb_rodzdok", row({{"dok_id", k.id}, {"dok_nazwa", name}, {"dok_nazwa_dsp", name},
                                    {"dok_aktywny", 1}, {"dok_id_licz", k.id}, {"dok_typdok_id", k.id},
                                    {"dok_skrot", QString::fromLatin1(k.shortName)},
                                    {"dok_korekta_id", k.correction}, {"dok_zwiazany_id", k.related}})))
            return false;
    }

    // One company row, marked as the current one.
    if (!ins("tb_firma", row({{"firma_id", 1}, {"firma_aktualna", 1}})))
        return false;

    // The root of the contractor groups; new groups must not take its key.
    if (!ins("tb_kanaltree", row({{"kanal_id", 1}, {"kanal_nazwa", QStringLiteral("Wszyscy")}, {"kanal_typ", 1},
                                  {"kanal_parent", -1}, {"kanal_order", 0}}))
        || !ins("tb_key", row({{"tb_nazwa", QStringLiteral("tb_kanaltree")}, {"tb_nr", 2}})))
        return false;
    return true;
}

bool createEmptyDatabase(const QString& path, QString* error)
{
    // An existing file is refused before anything else, so this call never overwrites a database.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Plik %1 już istnieje").arg(path);
        return false;
    }
    // A fresh UUID in the connection name keeps this connection apart from any other the program
    // holds.
    const QString name = QStringLiteral("blankor_new_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // The block ends the QSqlDatabase handle before removeDatabase runs below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (sqliteengine::open(db, path, sqliteengine::OpenMode::CreateNew, error)) {
            // Schema and seed rows go in one transaction: either the file gets all of them, or the
            // rollback leaves none.
            ok = db.transaction() && createSchema(db, error) && insertInitialRows(db, error);
            if (ok)
                ok = db.commit();
            else
                db.rollback();
            // A failed transaction start or commit leaves no text in error, so the connection's
            // last error fills it.
            if (!ok && error && error->isEmpty())
                *error = db.lastError().text();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // On any failure the file, which did not exist before the call, is deleted so that no
    // half-made database stays behind.
    if (!ok)
        QFile::remove(path);
    return ok;
}

ServerContents inspectServer(QSqlDatabase& db, bool lockForSetup, QString* error)
{
    // When a query fails, every field but the error keeps its default and ok stays false.
    ServerContents c;
    QSqlQuery q(db);
    // The catalogue lists every object, also those the role may not use (information_schema
    // would hide them). A schema with the program's version table is another program database.
    static const QString pytanie = QStringLiteral(
        "WITH schematy AS ("
        " SELECT n.oid, n.nspname FROM pg_namespace n"
        " WHERE n.nspname NOT IN ('pg_catalog', 'information_schema')"
        " AND n.nspname NOT LIKE 'pg\\_toast%' AND n.nspname NOT LIKE 'pg\\_temp%'"
        " AND NOT EXISTS (SELECT 1 FROM pg_class v WHERE v.relnamespace = n.oid AND v.relname = 'tb_verdb'"
        " AND v.relkind IN ('r', 'p'))),"
        " obce AS ("
        " SELECT s.nspname, c.relname AS nazwa, CASE c.relkind WHEN 'v' THEN 'widok' WHEN 'm' THEN 'widok zmaterializowany'"
        " WHEN 'S' THEN 'sekwencja' WHEN 'f' THEN 'tabela obca' ELSE 'tabela' END AS rodzaj"
        " FROM pg_class c JOIN schematy s ON s.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f')"
        " UNION ALL"
        " SELECT s.nspname, p.proname, 'funkcja' FROM pg_proc p JOIN schematy s ON s.oid = p.pronamespace)"
        " SELECT EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE n.nspname = current_schema() AND c.relname = 'tb_verdb' AND c.relkind IN ('r', 'p')),"
        " (SELECT count(*) FROM obce),"
        " (SELECT rodzaj || ' ' || quote_ident(nspname) || '.' || quote_ident(nazwa) FROM obce ORDER BY 1 LIMIT 1),"
        " current_user, current_schema(), current_database(),"
        " current_schema() IS NOT NULL AND has_schema_privilege(current_schema(), 'CREATE')");
    // With lockForSetup, a transaction-scoped advisory lock on a fixed key is taken first, so two
    // setups that both ask for it run one after the other. PostgreSQL releases the lock at the end
    // of the transaction. If any step fails, the last error goes into error.
    if ((lockForSetup && !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(20171201)"))) || !q.exec(pytanie) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return c;
    }
    // The values come in the order of the SELECT: whether the current schema has tb_verdb, the
    // foreign count, the first foreign object in sorted order, then role, schema, database and the
    // CREATE right.
    c.ok = true;
    c.programs = q.value(0).toBool();
    // The count includes views, sequences, foreign tables and functions as well as tables, taken
    // from every user schema that has no tb_verdb table.
    c.tables = q.value(1).toLongLong();
    c.firstForeign = q.value(2).toString();
    c.role = q.value(3).toString();
    c.schemaName = q.value(4).toString();
    c.database = q.value(5).toString();
    c.canCreate = q.value(6).toBool();
    return c;
}

QString setupRefusal(const ServerContents& c)
{
    // The checks run in this order and the first one that applies is the answer; an empty string
    // means setup may go on. In this message the first arg() fills %1 and %2 with the database and
    // the first foreign object, and the second fills %3 with the count.
    if (c.tables > 0)
        return QStringLiteral("Baza danych %1 na serwerze nie jest pusta i nie jest bazą programu: jest w niej %2 "
                              "(obiektów innych aplikacji: %3). Program zakłada swoje tabele tylko w pustej bazie danych - "
                              "wskaż inną bazę.")
            .arg(c.database, c.firstForeign)
            .arg(c.tables);
    // current_schema() is NULL when no schema on the role's search path exists, and that reads
    // back as an empty name.
    if (c.schemaName.isEmpty())
        return QStringLiteral("W bazie danych %1 nie ma żadnego schematu ze ścieżki wyszukiwania (search_path) roli %2 - "
                              "administrator serwera musi go utworzyć albo przygotować bazę.")
            .arg(c.database, c.role);
    if (!c.canCreate) {
        auto nazwa = [](const QString& n) {
            // Keeps the GRANT hint runnable as written. A plain lower-case name stays bare; any
            // other name is quoted with inner quotes doubled. So Biuro becomes "Biuro" while
            // public stays public.
            static const QRegularExpression zwykla(QStringLiteral("^[a-z_][a-z0-9_]*$"));
            return zwykla.match(n).hasMatch() ? n : u'"' + QString(n).replace(u'"', QLatin1String("\"\"")) + u'"';
        };
        return QStringLiteral("Rola %1 nie ma prawa tworzenia tabel w schemacie %2 bazy %3 - administrator serwera musi je "
                              "nadać (GRANT CREATE ON SCHEMA %4 TO %5) albo przygotować bazę.")
            .arg(c.role, c.schemaName, c.database, nazwa(c.schemaName), nazwa(c.role));
    }
    return {};
}

QList<TableInfo> describeDatabase(const QSqlDatabase& db)
{
    QList<TableInfo> result;
    QSqlQuery q(db);
    // For PostgreSQL, only columns of base tables in the current schema are read, ordered by table
    // and position. Each table's rows arrive together, and a new TableInfo starts whenever the
    // name changes. The primary-key flag comes from the constraint tables.
    if (engine::kindOf(db) == engine::Kind::PostgreSQL) {
        // Types as createTableStatement declares them.
        if (!q.exec(QStringLiteral(
                "SELECT c.table_name, c.column_name, upper(c.data_type), c.datetime_precision, "
                "EXISTS (SELECT 1 FROM information_schema.table_constraints k "
                "JOIN information_schema.key_column_usage u ON u.constraint_name = k.constraint_name "
                "AND u.table_schema = k.table_schema AND u.table_name = k.table_name "
                "WHERE k.constraint_type = 'PRIMARY KEY' AND k.table_schema = c.table_schema "
                "AND k.table_name = c.table_name AND u.column_name = c.column_name) "
                "FROM information_schema.columns c JOIN information_schema.tables t "
                "ON t.table_schema = c.table_schema AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
                "WHERE c.table_schema = current_schema() ORDER BY c.table_name, c.ordinal_position")))
            return result;
        while (q.next()) {
            const QString tabela = q.value(0).toString();
            if (result.isEmpty() || result.last().name != tabela)
                result.append(TableInfo{tabela, {}});
            QString typ = q.value(2).toString();
            // information_schema reports TIMESTAMP(0) as "timestamp without time zone" with a
            // separate precision. Rebuilding it as TIMESTAMP(0) lets it compare equal to
            // engineType's text. The other server types come back upper-cased in the same words
            // engineType uses.
            if (typ == u"TIMESTAMP WITHOUT TIME ZONE")
                typ = QStringLiteral("TIMESTAMP(%1)").arg(q.value(3).toInt());
            result.last().columns.append({q.value(1).toString(), typ, q.value(4).toBool()});
        }
        return result;
    }
    // For the file engine, every table is listed by name except the engine's own sqlite_ tables.
    // The escape makes the underscore literal, so a table named, say, sqliteX is kept.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")))
        return result;
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    for (const QString& n : names) {
        TableInfo t{n, {}};
        QSqlQuery c(db);
        if (c.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(n)))) {
            while (c.next())
                t.columns.append({c.value(1).toString(), c.value(2).toString().toUpper(), c.value(5).toInt() > 0});
        }
        result.append(t);
    }
    return result;
}

// The expected side, built from the table list with engineType's type names, so it compares
// directly with describeDatabase on the same engine.
QList<TableInfo> describeSchema(engine::Kind kind)
{
    QList<TableInfo> result;
    for (const Table& t : tables()) {
        TableInfo info{t.name, {}};
        for (const Column& c : t.columns)
            info.columns.append({c.name, engineType(c.type, kind), c.key});
        result.append(info);
    }
    return result;
}

QStringList schemaDifferences(const QList<TableInfo>& actual, const QList<TableInfo>& expected, bool compareTypes)
{
    // Both sides are keyed by lower-cased name, so tables and columns match regardless of case; of
    // two names that differ only in case, the later one is kept. The output lines follow the
    // expected tables in lower-case name order, and extra tables come at the end.
    auto byName = [](const QList<TableInfo>& list) {
        QMap<QString, const TableInfo*> m;
        for (const TableInfo& t : list)
            m.insert(t.name.toLower(), &t);
        return m;
    };
    const auto have = byName(actual), want = byName(expected);
    QStringList diff;
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        if (!have.contains(it.key())) {
            diff << QStringLiteral("brak tabeli %1").arg((*it)->name);
            continue;
        }
        const TableInfo& w = **it;
        const TableInfo& h = *have.value(it.key());
        QMap<QString, const ColumnInfo*> hc;
        for (const ColumnInfo& c : h.columns)
            hc.insert(c.name.toLower(), &c);
        QSet<QString> seen;
        for (const ColumnInfo& c : w.columns) {
            const QString k = c.name.toLower();
            seen.insert(k);
            const ColumnInfo* got = hc.value(k);
            if (!got) {
                diff << QStringLiteral("brak kolumny %1.%2").arg(w.name, c.name);
                continue;
            }
            // With compareTypes false, a type difference is not reported; a difference in key
            // status always is.
            if (compareTypes && got->type.compare(c.type, Qt::CaseInsensitive) != 0)
                diff << QStringLiteral("kolumna %1.%2 ma typ %3 zamiast %4").arg(w.name, c.name, got->type, c.type);
            // Example: a column expected as a key that is not one in the database gives "kolumna
            // T.C nie jest kluczem głównym".
            if (got->primaryKey != c.primaryKey)
                diff << QStringLiteral("kolumna %1.%2 %3 kluczem głównym")
                            .arg(w.name, c.name, c.primaryKey ? QStringLiteral("nie jest") : QStringLiteral("jest"));
        }
        // A database column that the expected table does not name is reported as extra.
        for (const ColumnInfo& c : h.columns) {
            if (!seen.contains(c.name.toLower()))
                diff << QStringLiteral("nadmiarowa kolumna %1.%2").arg(h.name, c.name);
        }
    }
    for (auto it = have.cbegin(); it != have.cend(); ++it) {
        if (!want.contains(it.key()))
            diff << QStringLiteral("nadmiarowa tabela %1").arg((*it)->name);
    }
    return diff;
}

} // namespace schema
