/*
 * Brings a database up to the program's schema version one numbered step at a time. run() reads
 * the version from tb_verdb and then, inside one outer Transaction, runs each step from the next
 * version up to TargetVersion in a nested Transaction of its own, writing the step's number with
 * it; numbers 18 to 29 are skipped. Each step sends its tableStatements(n) through sql(), which
 * translates the Access-style statements for the connected engine, and then does its data work in
 * runStep(). Once the last step is reached, addMissingColumns() compares the database with
 * schema::tables() and creates the tables and columns that are still absent. Steps 3 and 5 and
 * zapisz_brakujace_ustawienia_wydruku write settings to ust_przelew.ini in the program folder, not
 * to the database.
 */
#include "store/upgrade.h"

#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/ddltranslate.h"
#include "store/engine.h"
#include "store/schema.h"

#include "domain/inifile.h"
#include "domain/records.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QString UstPrzelew = QStringLiteral("ust_przelew.ini");

// The current time with the milliseconds dropped (12:30:45.678 becomes 12:30:45), so both stamps
// of a row read back equal to the value written.
QVariant now()
{
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

// An empty, non-null text that the fills write into text columns.
const QVariant Empty = QVariant(QStringLiteral(""));

// The party's default account field (0 the first, 1 the second) becomes the default account.
QList<TRachBank> accountsOf(const TPrzKth& owner)
{
    // References to the owner's two bank and account pairs, each with the value of domyslnekonto
    // that makes it the default one.
    const struct {
        const QString& bank;
        const QString& rachunek;
        int domyslne;
    } accounts[] = {{owner.W_banku1, owner.Rachunek1, 0}, {owner.W_banku2, owner.Rachunek2, 1}};
    QList<TRachBank> out;
    for (const auto& a : accounts) {
        // A pair is skipped only when both its bank and its account are blank after trimming.
        if (a.bank.trimmed().isEmpty() && a.rachunek.trimmed().isEmpty())
            continue;
        TRachBank r;
        r.rach_kontrah_id = owner.ID1;
        // Example: domyslnekonto 1 marks the second account 1 and the first 0; a value other than
        // 0 or 1 marks neither.
        r.rach_domyslny = owner.domyslnekonto == a.domyslne ? 1 : 0;
        r.rach_wbanku = a.bank;
        r.rach_rachunek = a.rachunek;
        out << r;
    }
    return out;
}

// The accounts of every owner, written in one go (an old file may hold thousands of parties).
void moveAllAccounts(TdataWspolne& dw, const QList<TPrzKth>& owners, int accountSet)
{
    QList<TRachBank> rows;
    for (const TPrzKth& o : owners)
        rows << accountsOf(o);
    // One save call for every owner's rows, with accountSet naming which account table they go to.
    dw.save_rachbanki_short(rows, accountSet);
}

// A larger page cache while the upgrade runs, the usual one again afterwards.
class CacheForRun {
public:
    explicit CacheForRun(QSqlDatabase db) : m_db(std::move(db))
    {
        // Other engines are left as they are: m_previous stays invalid, so the destructor does
        // nothing either.
        if (engine::kindOf(m_db) != engine::Kind::SQLite)
            return;
        QSqlQuery q(m_db);
        // The value in force is read before it is changed, so it can be put back afterwards.
        if (q.exec(QStringLiteral("PRAGMA cache_size")) && q.next())
            m_previous = q.value(0);
        // A negative SQLite cache_size is in kibibytes: -65536 asks for 64 MiB.
        q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    }
    ~CacheForRun()
    {
        // Restored only when the earlier read gave a value.
        if (m_previous.isValid())
            QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size=%1").arg(m_previous.toLongLong()));
    }

private:
    QSqlDatabase m_db;
    QVariant m_previous;
};

} // namespace

SchemaUpgrade::SchemaUpgrade(TGlAdoDs_mod& ds, TdataWspolne& dw, const ProgramFolder& folder)
    : m_ds(ds)
    , m_dw(dw)
    , m_folder(folder)
{
}

// Returns -2 when no query could be made or no row has ver_id 1, 0 when the failure is classed as
// Other, Unreadable for any other failure or an incomplete read, and otherwise ver_nbint of the
// last row read.
int SchemaUpgrade::version()
{
    const QString sql = QStringLiteral("SELECT ver_id,ver_nbint  FROM tb_verdb  where ver_id=?");
    const auto q = m_ds.probe(sql, {1});
    if (!q)
        return -2;
    if (!q->isActive()) {
        // Only a database without the table is at version 0; a damaged or unreachable one is
        // at no version the steps could start from.
        if (engine::classify(m_ds.engineKind(), q->lastError()) == engine::Failure::Other)
            return 0;
        m_ds.reportFailure(sql, q->lastError());
        return Unreadable;
    }
    int v = -2;
    while (q->next())
        v = q->value(1).toInt();
    // readComplete tells whether the rows ended at their end rather than on a failed read; a
    // cut-short read counts as no version.
    if (!m_ds.readComplete(*q, sql))
        return Unreadable;
    return v;
}

int SchemaUpgrade::run()
{
    // Cleared at the start, so after run() it names only what this run added.
    m_addedColumns.clear();
    // Without a connection every statement would fail and steps 3 and 5 would still rewrite
    // the settings: do nothing (start-up never gets here then anyway).
    if (!m_ds.connection().jest_polaczenie())
        return -2;

    int current = version();
    // A database newer than the program, or one whose version cannot be read, is returned as it
    // is, with no step run.
    if (current > TargetVersion || current == Unreadable)
        return current;
    // One commit for the whole run (a step per commit made a converted old file wait on dozens
    // of disk syncs); each step is a savepoint inside it, so a failing step is undone alone and
    // the steps before it are still committed.
    // Steps that fill a new column rewrite whole tables: with the usual small page cache the
    // changed pages would spill to the file (and sync the journal) mid-run.
    const CacheForRun cache(m_ds.connection().get_glCn());
    Transaction run(m_ds);
    // Example: version -2 or 0 starts at step 1; version 45 runs steps 46 up to TargetVersion.
    for (int n = std::max(current + 1, 1); n <= TargetVersion; ++n) {
        // No step has these numbers; the version written goes straight from 17 to 30.
        if (n >= 18 && n <= 29)
            continue;
        // A step and its number are written together: a program stopped half-way through a
        // step leaves the file at the step before, and the next start runs it again.
        Transaction tx(m_ds);
        // A step that fails ends the run; current keeps the last step whose number was written.
        if (!runStep(n))
            break;
        sql(QStringLiteral("UPDATE  tb_verdb set  ver_nbint=? where ver_id=1"), {n});
        // When the nested transaction is not active the step still counts, and only a failed
        // commit ends the loop.
        if (tx.isActive() && !tx.commit())
            break;
        current = n;
    }

    // Run only when every step got through, so a file stopped part-way is not reshaped ahead of
    // its steps.
    if (current == TargetVersion)
        addMissingColumns();
    // When the outer commit fails, the version is read again, so the caller gets what the file
    // really holds.
    if (run.isActive() && !run.commit())
        return version();

    return current;
}

// Failures are not returned: execSQL deals with them, and the step goes on with its next
// statement.
void SchemaUpgrade::sql(const QString& accessStatement, const QVariantList& binds)
{
    const engine::Kind kind = engine::kindOf(m_ds.connection().get_glCn());
    const QString statement = engine::plainNames(kind, accessDdlToEngine(accessStatement, kind));
    // A null text from the translation means there is nothing to run on this engine.
    if (statement.isNull())
        return;
    m_ds.execSQL(statement, binds);
}

// Each entry is a section, a key and its starting value in ust_przelew.ini.
QList<IniWartosc> ustawienia_poczatkowe_wydruku()
{
    const QString m = QStringLiteral("marginesy");
    return {{m, QStringLiteral("bankowy_wydruk_top"), QStringLiteral("4")},
            {m, QStringLiteral("bankowy_wydruk_left"), QStringLiteral("20")},
            {m, QStringLiteral("pocztowy_wydruk_top"), QStringLiteral("4")},
            {m, QStringLiteral("pocztowy_wydruk_left"), QStringLiteral("1")},
            {m, QStringLiteral("zus_wydruk_top"), QStringLiteral("4")},
            {m, QStringLiteral("zus_wydruk_left"), QStringLiteral("20")},
            {m, QStringLiteral("us_wydruk_top"), QStringLiteral("4")},
            {m, QStringLiteral("us_wydruk_left"), QStringLiteral("20")},
            {QStringLiteral("kolory"), QStringLiteral("zus_poddruk_mmrrrr"), QStringLiteral("1")}};
}

void zapisz_brakujace_ustawienia_wydruku(const ProgramFolder& folder)
{
    // Only keys that read back empty are written, so margins the user has already set stay as they
    // are.
    for (const IniWartosc& w : ustawienia_poczatkowe_wydruku())
        if (czytaj_ini(folder, UstPrzelew, w.section, w.key).isEmpty())
            zapisz_ini(folder, UstPrzelew, w.section, w.key, w.value);
}

void SchemaUpgrade::writeIni(const QString& section, const QString& key, const QString& value)
{
    // Overwrites whatever value is there; step 5 relies on this.
    zapisz_ini(m_folder, UstPrzelew, section, key, value);
}

// Example: fills {{"a", 0}, {"b", Empty}} on table t run "UPDATE [t] set [a]=?,[b]=?" with 0 and
// ''. An empty list runs nothing.
void SchemaUpgrade::fill(const QString& table, const QList<std::pair<QString, QVariant>>& fills)
{
    // One pass over the table for all the fills: each pass rewrites every row.
    QStringList sets;
    QVariantList values;
    for (const auto& [column, value] : fills) {
        sets << QStringLiteral("[%1]=?").arg(column);
        values << value;
    }
    if (!sets.isEmpty())
        sql(QStringLiteral("UPDATE [%1] set %2").arg(table, sets.join(u',')), values);
}

namespace {

// One ALTER TABLE per definition, as each adds a single column; the definitions carry their own
// leading space.
QStringList addColumns(const QString& table, std::initializer_list<QString> definitions)
{
    QStringList statements;
    for (const QString& d : definitions)
        statements << QStringLiteral(" ALTER TABLE [%1]  ADD COLUMN  %2").arg(table, d);
    return statements;
}

} // namespace

// The engine's texts accept the empty string already, so "marking" columns has no work to do;
// the steps name the columns they marked in a comment only.
QStringList SchemaUpgrade::tableStatements(int n)
{
    // Numbers without a case return an empty list: their step has only data work, or no work at
    // all.
    switch (n) {
    case 1:
        // tb_verdb gets its only row (ver_id 1, version 1) in runStep's step 1.
        return {QStringLiteral("CREATE TABLE tb_verdb  ( ver_id    integer  primary key,  ver_nbint    integer  )")};
    case 4:
        return {QStringLiteral("ALTER TABLE my  ALTER COLUMN [mnazwa] text(155)")};
    case 6:
        return {QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN [dost_adres_ulica] text(100)"),
                QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN [dost_adres_kodp] text(6)"),
                QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN [dost_adres_miejscowosc] text(100)"),
                QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN [my_adres_ulica] text(100)"),
                QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN [my_adres_kodp] text(6)"),
                QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN [my_adres_miejscowosc] text(100)"),
                QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN rozliczony integer1"),
                QStringLiteral("ALTER TABLE kartoteka  ADD COLUMN [kwota_rozliczenia] money ")};
    case 7:
        // marked: prof_id ... prof_domyslny
        return {QStringLiteral(
            "CREATE TABLE [tb_profilexp] ([prof_id] integer not null primary key, [prof_nazwa] text(150), "
            "[prof_opis] text(250), [prof_katalog_out] text(150), [prof_katalog_arch] text(150), "
            "[prof_rodzaj_nazwy_pliku] integer null, [prof_nazwa_stala] text(150), [prof_nazwa_stala_rozsz] text(150), "
            "[prof_nazwa_gen] text(150), [prof_nazwa_gen_rozsz] text(150), [prof_rodzaj_formatu] integer null, "
            "[prof_jaki_bank] integer null, [prof_rodzaj_kodowania] integer null, [prof_rodzaj_daty] integer null, "
            "[prof_data_do_wczytania] date, [prof_domyslny] integer null)")};
    case 8:
        // marked: prof_typprzelewu
        return {QStringLiteral("ALTER TABLE [tb_profilexp]  ADD COLUMN [prof_typprzelewu] integer null ")};
    case 9:
        // marked: both
        return {QStringLiteral("ALTER TABLE [tb_profilexp]  ADD COLUMN [prof_elixir0_seppol] text(1) "),
                QStringLiteral("ALTER TABLE [tb_profilexp]  ADD COLUMN [prof_elixir0_septekstu] text(1) ")};
    case 11:
        // marked: tb_profilexp.prof_id and the four texts of tb_slowtyt
        return {QStringLiteral("CREATE TABLE [tb_slowtyt] ([slow_id]    integer not null primary key, [slow_tytulem] text(150), "
                               "[slow_tytulemcd] text(150), [slow_tytulem1] text(150), [slow_tytulemcd1] text(150)  )")};
    case 13:
        // marked: dost_skrot, my_skrot, uwagi
        return {QStringLiteral("ALTER TABLE [kartoteka]  ADD COLUMN [my_skrot] text(20)"),
                QStringLiteral("ALTER TABLE [kartoteka]  ADD COLUMN [dost_skrot] text(20)"),
                QStringLiteral("ALTER TABLE [kartoteka]  ADD COLUMN [uwagi_tekst] text(250)")};
    case 15:
        return {QStringLiteral("ALTER TABLE kontrach  ALTER COLUMN [skrot] text(100)"),
                QStringLiteral("ALTER TABLE kontrach  ALTER COLUMN [nazwa] text(155)"),
                QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [my_nazwa] text(155)"),
                QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [my_adres] text(155)"),
                QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [my_konto] text(155)"),
                QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [dost_nazwa] text(155)"),
                QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [dost_adres] text(155)"),
                QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [dost_konto] text(155)")};
    case 16:
        return {QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [dost_skrot] text(155)")};
    case 17:
        return {QStringLiteral("ALTER TABLE my  ALTER COLUMN [mskrot] text(155)"),
                QStringLiteral("ALTER TABLE kartoteka  ALTER COLUMN [my_skrot] text(155)")};
    case 30:
        // marked: the eight text and memo columns
        return {QStringLiteral(
            "CREATE TABLE [tb_uzytkownicy] ([uz_id] integer not null primary key, [uz_login] text(20) null, "
            "[uz_imie] text(50) null, [uz_nazwisko] text(50) null, [uz_email] text(100) null, [uz_haslo] memo null, "
            "[uz_stare_haslo] text(50) null, [uz_zapas1] text(50) null, [uz_zapas2] text(50) null, "
            "[uz_aktywny] integer null, [uz_prac_id] integer null)")};
    // Steps 32 and 34 differ only in the table; their stamps are filled by steps 33 and 35.
    case 32:
    case 34: {
        // marked: edytowal, dodal
        const QString t = n == 32 ? QStringLiteral("kontrach") : QStringLiteral("kartoteka");
        return {QStringLiteral("ALTER TABLE [%1] ADD COLUMN [data_dodania]  time  null").arg(t),
                QStringLiteral("ALTER TABLE [%1] ADD COLUMN [data_edycji]  time  null").arg(t),
                QStringLiteral("ALTER TABLE [%1] ADD COLUMN [edytowal]  text(40)  null").arg(t),
                QStringLiteral("ALTER TABLE [%1] ADD COLUMN [dodal]  text(40)  null").arg(t)};
    }
    case 37:
        return {QStringLiteral("ALTER TABLE [kartoteka] ADD COLUMN [us_podatkowy_clo]  integer  null")};
    case 38:
        // marked: the four giodo_zd_ columns
        return addColumns(QStringLiteral("kontrach"),
                          {QStringLiteral(" [giodo_zgoda_udostepnianie]  integer  null"),
                           QStringLiteral(" [giodo_zgoda_przetwarzanie]  integer  null"),
                           QStringLiteral(" [giodo_zd_nazwa]  text(50)  null"),
                           QStringLiteral(" [giodo_zd_adres]  text(50)  null"),
                           QStringLiteral(" [giodo_zd_kod_poczt]  text(15)  null"),
                           QStringLiteral(" [giodo_zd_miejscowosc]  text(50)  null"),
                           QStringLiteral(" [to_wyciac]  text(45)  null")});
    // The same shape for the parties' accounts (39) and the own companies' accounts (40); steps 41
    // and 42 fill them.
    case 39:
    case 40:
        // marked: rach_wbanku, rach_rachunek
        return {QStringLiteral("CREATE TABLE [%1] ([rach_id]    integer not null primary key, [rach_kontrah_id]    integer  null , "
                               "[rach_domyslny]    integer  null , [rach_wbanku] text(100), [rach_rachunek] text(150)  )")
                    .arg(n == 39 ? QStringLiteral("tb_rachbank") : QStringLiteral("tb_rachbank_my"))};
    // Step 43 extends tb_rachbank_my and 44 tb_rachbank, the reverse of 45 and 46; runStep fills
    // them with the same mapping.
    case 43:
    case 44:
        // marked: rach_opis
        return addColumns(n == 43 ? QStringLiteral("tb_rachbank_my") : QStringLiteral("tb_rachbank"),
                          {QStringLiteral(" [rach_zus]  integer  null"), QStringLiteral(" [rach_zus_domyslny]  integer  null"),
                           QStringLiteral(" [rach_opis]  text(50)  "), QStringLiteral(" [rach_aktywny]  integer  null"),
                           QStringLiteral(" [rach_flaga]  integer  null")});
    case 45:
    case 46:
        // marked: all seven
        return addColumns(n == 45 ? QStringLiteral("tb_rachbank") : QStringLiteral("tb_rachbank_my"),
                          {QStringLiteral(" [rach_kth_adres_ulica]  text(100)  "),
                           QStringLiteral(" [rach_kth_adres_kodp]  text(14)  "),
                           QStringLiteral(" [rach_kth_adres_miejscowosc]  text(100)  "),
                           QStringLiteral(" [rach_kth_adres_skrot]  text(155)  "),
                           QStringLiteral(" [rach_kth_nazwa]  text(155)  "), QStringLiteral(" [rach_tytulem]  text(100)  "),
                           QStringLiteral(" [rach_tytulemcd]  text(100)  ")});
    case 47:
        // Split payment: the flag, the VAT amount, the seller's NIP and the invoice number.
        return addColumns(QStringLiteral("kartoteka"),
                          {QStringLiteral(" [mpp]  integer1  null"), QStringLiteral(" [mpp_kwota_vat]  money  null"),
                           QStringLiteral(" [mpp_nip]  text(20)  "), QStringLiteral(" [mpp_nr_faktury]  text(50)  ")});
    case 48:
        // The VAT white list's answer kept with the transfer.
        return addColumns(QStringLiteral("kartoteka"),
                          {QStringLiteral(" [wl_stan]  integer1  null"), QStringLiteral(" [wl_opis]  text(200)  "),
                           QStringLiteral(" [wl_request_id]  text(100)  ")});
    case 49:
        // The register of invoices received through KSeF, with its keys (schema.cpp).
        return {QStringLiteral(
                    "CREATE TABLE [tb_faktury_ksef] ([fk_klucz] text(100) not null primary key, [fk_numer_ksef] text(40), "
                    "[fk_my_id] integer null, [fk_nabywca_nip] text(20), [fk_sprzedawca_nip] text(20), "
                    "[fk_sprzedawca_nazwa] memo, [fk_sprzedawca_adres] memo, [fk_numer] text(255), "
                    "[fk_data_wystawienia] date, [fk_waluta] text(3), [fk_brutto] money, [fk_vat] money null, "
                    "[fk_mpp] integer1, [fk_termin] date, [fk_forma_platnosci] integer null, [fk_opis_platnosci] text(255), "
                    "[fk_przelewem] integer1, [fk_rachunki] memo, [fk_rachunki_faktora] memo, [fk_rodzaj] text(10), "
                    "[fk_kor_numer] text(255), [fk_kor_ksef] text(40), [fk_naleznosc] money, [fk_zaplacono] money, "
                    "[fk_korekty] money, [fk_pozostalo] money, [fk_stan] integer1, [fk_przelew_id] integer null, "
                    "[fk_data_zaplaty] date, [fk_xml] longbinary, [data_dodania] time null, [dodal] text(40) null)"),
                QStringLiteral("CREATE UNIQUE INDEX [ux_faktury_ksef_numer] ON [tb_faktury_ksef] ([fk_sprzedawca_nip], [fk_numer])"),
                QStringLiteral("CREATE INDEX [ix_faktury_ksef_korygowana] ON [tb_faktury_ksef] ([fk_sprzedawca_nip], [fk_kor_numer])"),
                QStringLiteral("CREATE INDEX [ix_faktury_ksef_przelew] ON [tb_faktury_ksef] ([fk_przelew_id])")};
    case 50:
        // Where each own company's next KSeF download starts (schema.cpp).
        return {QStringLiteral("CREATE TABLE [tb_ksef_pobieranie] ([kp_my_id] integer not null primary key, "
                               "[kp_punkt] memo, [kp_ostatnio] time null)")};
    default:
        return {};
    }
}

// The step's statements run first, because its data work writes into the columns and tables they
// make. Only steps 10 and 12 can return false; a failing statement of any other step does not stop
// the run.
bool SchemaUpgrade::runStep(int n)
{
    for (const QString& s : tableStatements(n))
        sql(s);
    switch (n) {
    case 1:
        sql(QStringLiteral("INSERT INTO tb_verdb(ver_id,ver_nbint) VALUES (?,?)"), {1, 1});
        break;
    case 3:
        // Older programs kept no path: record the default. A path already set is the file that
        // is open now; pointing the setting elsewhere would hide the user's data at the next start.
        if (czytaj_ini(m_folder, UstPrzelew, QStringLiteral("program"), QStringLiteral("sciezka_bazy")).trimmed().isEmpty())
            writeIni(QStringLiteral("program"), QStringLiteral("sciezka_bazy"), m_folder.defaultDatabasePath());
        break;
    // All the starting print settings are written over the present ones, unlike
    // zapisz_brakujace_ustawienia_wydruku.
    case 5:
        for (const IniWartosc& w : ustawienia_poczatkowe_wydruku())
            writeIni(w.section, w.key, w.value);
        break;
    case 10:
        // The key step's result is the step's result: false leaves the version at 9, and the next
        // start tries again.
        return addPrimaryKey(QStringLiteral("kontrach"), QStringLiteral("id1"));
    case 12:
        return addPrimaryKey(QStringLiteral("kartoteka"), QStringLiteral("nr_id"));
    case 14:
        // Not looked up first: when the row is there already the insert fails and is reported.
        sql(QStringLiteral("INSERT INTO konta_zus(nr_id,konto_zus,opis_konta) VALUES (?,?,?)"),
            {3, QStringLiteral("68101010230000261395400000"), QStringLiteral("68-FEP")});
        break;
    case 31: {
        // An active user with the login Admin, the name that steps 33 and 35 then write as author
        // of every row.
        TUzytkownicy admin;
        admin.uz_login = QStringLiteral("Admin");
        admin.uz_aktywny = 1;
        m_dw.save_uzytkownik_data(admin);
        break;
    }
    case 33:
    case 35: {
        const QString t = n == 33 ? QStringLiteral("kontrach") : QStringLiteral("kartoteka");
        // One stamp for both dates of every row, so data_dodania and data_edycji start equal.
        const QVariant stamp = now();
        sql(QStringLiteral(" UPDATE %1 set  data_dodania=?, data_edycji=?, edytowal=?, dodal=? ").arg(t),
            {stamp, stamp, QStringLiteral("Admin"), QStringLiteral("Admin")});
        break;
    }
    case 36:
        sql(QStringLiteral("delete from opis_znacznikow where nr_znacznika=?"), {0});
        break;
    case 37:
        // The column added by this step's own statement gets 0 in every existing row.
        sql(QStringLiteral(" UPDATE kartoteka set  us_podatkowy_clo=? "), {0});
        break;
    case 38:
        fill(QStringLiteral("kontrach"),
             {{QStringLiteral("giodo_zgoda_udostepnianie"), 0}, {QStringLiteral("giodo_zgoda_przetwarzanie"), 0},
              {QStringLiteral("giodo_zd_nazwa"), Empty}, {QStringLiteral("giodo_zd_adres"), Empty},
              {QStringLiteral("giodo_zd_kod_poczt"), Empty}, {QStringLiteral("giodo_zd_miejscowosc"), Empty}});
        break;
    // The two account fields of every party go into rows of tb_rachbank, made by step 39; step 42
    // does the same for the own companies into tb_rachbank_my.
    case 41: {
        QList<TPrzKth> kontrahenci;
        m_dw.get_wlasciciele_rachunkow(kontrahenci, TdataWspolne::RachunkiKontrahentow);
        moveAllAccounts(m_dw, kontrahenci, TdataWspolne::RachunkiKontrahentow);
        break;
    }
    case 42: {
        QList<TPrzKth> firmy;
        m_dw.get_wlasciciele_rachunkow(firmy, TdataWspolne::RachunkiFirm);
        moveAllAccounts(m_dw, firmy, TdataWspolne::RachunkiFirm);
        break;
    }
    case 43:
    case 44:
        fill(n == 43 ? QStringLiteral("tb_rachbank_my") : QStringLiteral("tb_rachbank"),
             {{QStringLiteral("rach_zus"), 0}, {QStringLiteral("rach_zus_domyslny"), 0}, {QStringLiteral("rach_opis"), Empty},
              {QStringLiteral("rach_aktywny"), 1}, {QStringLiteral("rach_flaga"), 0}});
        break;
    case 45:
    case 46:
        fill(n == 45 ? QStringLiteral("tb_rachbank") : QStringLiteral("tb_rachbank_my"),
             {{QStringLiteral("rach_kth_adres_ulica"), Empty}, {QStringLiteral("rach_kth_adres_kodp"), Empty},
              {QStringLiteral("rach_kth_adres_miejscowosc"), Empty}, {QStringLiteral("rach_kth_adres_skrot"), Empty},
              {QStringLiteral("rach_kth_nazwa"), Empty}, {QStringLiteral("rach_tytulem"), Empty},
              {QStringLiteral("rach_tytulemcd"), Empty}});
        break;
    case 47:
        fill(QStringLiteral("kartoteka"),
             {{QStringLiteral("mpp"), 0}, {QStringLiteral("mpp_kwota_vat"), 0},
              {QStringLiteral("mpp_nip"), Empty}, {QStringLiteral("mpp_nr_faktury"), Empty}});
        break;
    case 48:
        fill(QStringLiteral("kartoteka"),
             {{QStringLiteral("wl_stan"), 0}, {QStringLiteral("wl_opis"), Empty},
              {QStringLiteral("wl_request_id"), Empty}});
        break;
    default:
        break;
    }
    return true;
}

// True when the column is already a key; false when the table or the column is absent, or the
// rebuild cannot start or a statement of it does not run. Names are matched without regard to
// case.
bool SchemaUpgrade::addPrimaryKey(const QString& table, const QString& column)
{
    const QSqlDatabase db = m_ds.connection().get_glCn();
    const QList<schema::TableInfo> tables = schema::describeDatabase(db);
    const auto it = std::find_if(tables.cbegin(), tables.cend(), [&](const schema::TableInfo& t) {
        return t.name.compare(table, Qt::CaseInsensitive) == 0;
    });
    if (it == tables.cend())
        return false;
    bool hasColumn = false;
    for (const schema::ColumnInfo& c : it->columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (c.primaryKey)
            return true; // made by an earlier run or by hand
        hasColumn = true;
    }
    if (!hasColumn)
        return false;

    // Silently, as the key sub-step always failed: the next start tries again.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    // Each rebuild statement goes through probe(), and the first one that does not run ends the
    // step with false before the commit.
    for (const QString& s : primaryKeyRebuild(*it, column)) {
        const auto q = m_ds.probe(s);
        if (!q || !q->isActive())
            return false;
    }
    return tx.commit();
}

// For each table the program wants: an absent one is created with its indexes, and an existing one
// gets each absent column in the engine's type. m_addedColumns records a new table by its name and
// a new column as "table.column"; failed indexes are not recorded.
void SchemaUpgrade::addMissingColumns()
{
    // Files of older generations may lack whole tables the program needs (invoicing tables of a
    // 2010 file) or columns no step adds (prof_maks_w_pliku): bring them to the full shape.
    const QSqlDatabase db = m_ds.connection().get_glCn();
    const QList<schema::TableInfo> actual = schema::describeDatabase(db);
    for (const schema::Table& want : schema::tables()) {
        const auto have = std::find_if(actual.cbegin(), actual.cend(), [&](const schema::TableInfo& t) {
            return t.name.compare(want.name, Qt::CaseInsensitive) == 0;
        });
        if (have == actual.cend()) {
            const auto q = m_ds.probe(schema::createTableStatement(want, engine::kindOf(db)));
            // Indexes are made only when the table itself was created, and only those whose table
            // is this one.
            if (q && q->isActive()) {
                m_addedColumns << want.name;
                for (const schema::Index& i : schema::indexes())
                    if (i.table == want.name)
                        m_ds.probe(schema::createIndexStatement(i, engine::kindOf(db)));
            }
            continue;
        }
        for (const schema::Column& c : want.columns) {
            const bool present = std::any_of(have->columns.cbegin(), have->columns.cend(), [&](const schema::ColumnInfo& h) {
                return h.name.compare(c.name, Qt::CaseInsensitive) == 0;
            });
            if (present)
                continue;
            const engine::Kind kind = engine::kindOf(db);
            // Names are quoted the engine's way and the type comes from schema::engineType for
            // this engine.
            const auto q = m_ds.probe(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                                .arg(engine::quotedName(kind, have->name), engine::quotedName(kind, c.name),
                                                     schema::engineType(c.type, kind)));
            if (q && q->isActive())
                m_addedColumns << have->name + u'.' + c.name;
        }
    }
}

int uruchom_aktualizacje(TGlAdoDs_mod& ds, TdataWspolne& dw, const ProgramFolder& folder)
{
    // A one-off upgrade object for a single run; the result is run()'s.
    return SchemaUpgrade(ds, dw, folder).run();
}
