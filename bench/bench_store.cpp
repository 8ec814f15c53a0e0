// The data store with 100 000 generated transfers: saving one by one and in one transaction,
// reading each by id and reading the whole list into records, each through the record access
// layer (TdataWspolne on TGlAdoDs_mod) beside the raw engine doing the same: the sqlite3 C API
// with prepared statements, the same rows, the same columns and stored forms, on a file made
// the same way and opened with the same settings.
//   bench_store [transfers]     (100 000 by default)
//
// Single saves wait for the disk twice each (the key counter commits on its own before the
// insert), so only the first 5 000 are timed one by one and the total is extrapolated.
#include "harness.h"

#include "datagen.h"

#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// Used when no argument is given. A command-line value replaces it, and one that does not parse or
// is below 1 becomes 1.
constexpr int DomyslnieWierszy = 100000;
// Limit on the rows that step (1) saves one by one. Past it, the mean time per row is scaled up to
// the full count.
constexpr int PojedynczoNajwyzej = 5000;

// Every failed check ends here. The reason goes to stderr and the process exits with status 1, so
// a wrong count or a wrong read never yields a timing.
[[noreturn]] void porazka(const QString& why)
{
    std::fprintf(stderr, "bench_store: %s\n", qPrintable(why));
    std::exit(1);
}

// ---- The raw engine ----

// The columns of kartoteka in the order of the record layer's statements.
const char* const kKolumny[] = {
    "nr_id", "id_kontrah", "id_my", "my_nazwa", "my_skrot", "my_adres", "my_konto", "dost_nazwa",
    "dost_skrot", "dost_adres", "dost_konto", "data", "tytulem", "kwota", "kwota_money", "uwagi",
    "uwagi_tekst", "p_w", "data1", "bufor", "tytulemcd", "dost_lk", "dost_bank", "my_lk", "my_bank",
    "czypracownik", "nr_id_staryprzelew", "us_iduzup", "us_typiduzup", "us_rokokresu",
    "us_typokresu", "us_nrokresu", "us_identyfikacjazobowiazania", "us_symbolformularza",
    "us_podatkowy_clo", "rodzaj_przelewu", "zus_numeriduzup", "waluta", "zus_nipplatnik",
    "zus_iduzup", "zus_deklaracja1", "zus_deklaracja2", "zus_nrdeklaracji", "zus_typwplaty",
    "zus_cel", "cykliczne", "dost_adres_ulica", "dost_adres_kodp", "dost_adres_miejscowosc",
    "my_adres_ulica", "my_adres_kodp", "my_adres_miejscowosc", "rozliczony", "kwota_rozliczenia",
    "znacznik", "data_dodania", "data_edycji", "edytowal", "dodal", "zus_nrdecyzji", "mpp",
    "mpp_kwota_vat", "mpp_nip", "mpp_nr_faktury", "wl_stan", "wl_opis", "wl_request_id",
};

// Both the INSERT and the SELECT take their columns from this list in declared order. That order
// fixes the position each Wiazanie and Odczyt call refers to.
QString listaKolumn()
{
    QStringList l;
    for (const char* k : kKolumny)
        l << QString::fromLatin1(k);
    return l.join(QStringLiteral(", "));
}

// The baseline must write and read what the layer does: every column of the table.
void sprawdzKolumny()
{
    const schema::Table* t = schema::table(QStringLiteral("kartoteka"));
    if (!t)
        porazka(QStringLiteral("no table kartoteka in the schema"));
    QStringList brak;
    for (const schema::Column& c : t->columns) {
        const bool jest = std::any_of(std::begin(kKolumny), std::end(kKolumny),
                                      [&](const char* k) { return c.name.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; });
        if (!jest)
            brak << c.name;
    }
    // Both tests are needed. The first catches a table column that the raw statements would leave
    // out, compared without regard to case. The second catches a name in kKolumny that the table
    // lacks, because the counts then differ.
    if (!brak.isEmpty() || t->columns.size() != qsizetype(std::size(kKolumny)))
        porazka(QStringLiteral("the raw statements do not cover kartoteka (missing: %1)").arg(brak.join(u' ')));
}

// Single sqlite3 connection for the raw side. Each failure goes to porazka, so callers never test
// a return code. Copying is deleted because the destructor closes the handle.
class Surowa {
public:
    explicit Surowa(const QString& path)
    {
        // There is no SQLITE_OPEN_CREATE flag, so the file must already exist. Callers pass either
        // a copy of the empty template or the layer's own file.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            porazka(QStringLiteral("raw open of %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(m_db))));
        // As the store opens its files.
        sqlite3_busy_timeout(m_db, 5000);
        // With a rollback journal, every commit outside a transaction creates and deletes the
        // journal file. Single raw saves therefore wait for the disk as the store's own commits
        // do.
        exec("PRAGMA journal_mode=DELETE");
        exec("PRAGMA foreign_keys=OFF");
    }
    ~Surowa()
    {
        sqlite3_close(m_db);
    }
    Surowa(const Surowa&) = delete;
    Surowa& operator=(const Surowa&) = delete;

    // sqlite3_exec allocates the message in err. It is copied into a QString and freed before
    // porazka ends the process.
    void exec(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const QString why = QString::fromUtf8(err);
            sqlite3_free(err);
            porazka(QStringLiteral("raw %1: %2").arg(QString::fromUtf8(sql), why));
        }
    }
    // The length is the byte size of the UTF-8 copy, and u lives until prepare returns. The caller
    // owns the returned statement and must finalize it.
    sqlite3_stmt* prepare(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
            porazka(QStringLiteral("raw prepare %1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(m_db))));
        return st;
    }
    // expected is SQLITE_DONE for an insert and SQLITE_ROW where a row must exist. A key missing
    // from a read by key therefore stops the run here.
    void step(sqlite3_stmt* st, int expected)
    {
        if (sqlite3_step(st) != expected)
            porazka(QStringLiteral("raw step: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    // Uses a one-shot statement that is finalized before returning. It is used to check how many
    // transfers each file holds.
    qint64 count()
    {
        sqlite3_stmt* st = prepare(QStringLiteral("SELECT count(*) FROM kartoteka"));
        step(st, SQLITE_ROW);
        const qint64 n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
};

// Formats a date as yyyy-MM-dd, for example 2017-03-05. Exactly those ten bytes are kept, the
// minimum that Odczyt::data accepts as a date.
QByteArray dzien(const QDate& d)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QByteArray(b, 10);
}

// Binds the columns of kKolumny in order, in the stored forms of the record layer: texts
// never NULL, dates without their time, money rounded to grosze as ten-thousandths.
class Wiazanie {
public:
    // The index starts at 1 because sqlite3 parameters are 1-based. Each call binds the next one,
    // so skipping a call shifts every later column by one place.
    explicit Wiazanie(sqlite3_stmt* st) : m_st(st) {}
    void liczba(qint64 v) { sqlite3_bind_int64(m_st, m_i++, v); }
    void tekst(const QString& s)
    {
        // The length is in bytes: UTF-16 units times two. With SQLITE_STATIC, sqlite reads the
        // caller's buffer when the statement is stepped, so the string must live until then. The
        // row, stamp and login given to zwiazPrzelew all do.
        sqlite3_bind_text16(m_st, m_i++, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_STATIC);
    }
    // Rounds to two decimal places and stores the raw integer. For example, 123.456 becomes
    // 123.46, stored as 1234600 ten-thousandths.
    void kwota(Money m) { liczba(m.rounded(2).raw()); }
    void data(const QDateTime& d)
    {
        if (!d.isValid()) {
            sqlite3_bind_null(m_st, m_i++);
            return;
        }
        const QByteArray b = dzien(d.date());
        // SQLITE_TRANSIENT is used because b dies when this call returns, so sqlite must take its
        // own copy.
        sqlite3_bind_text(m_st, m_i++, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // Bound without a copy. The stamp held by SurowyZapis outlives every step of its statement.
    void stempel(const QByteArray& b) { sqlite3_bind_text(m_st, m_i++, b.constData(), int(b.size()), SQLITE_STATIC); }

private:
    sqlite3_stmt* m_st;
    int m_i = 1;
};

// The key comes from klucz and p.nr_id is ignored. Both stamp columns receive the same time and
// both login columns the same login, not the row's own values.
void zwiazPrzelew(sqlite3_stmt* st, const TPrzelew& p, int klucz, const QByteArray& teraz, const QString& login)
{
    Wiazanie w(st);
    w.liczba(klucz);
    w.liczba(p.id_kontrah);
    w.liczba(p.id_my);
    w.tekst(p.my_nazwa);
    w.tekst(p.my_skrot);
    w.tekst(p.my_adres);
    w.tekst(p.my_konto);
    w.tekst(p.dost_nazwa);
    w.tekst(p.dost_skrot);
    w.tekst(p.dost_adres);
    w.tekst(p.dost_konto);
    w.data(p.data);
    w.tekst(p.tytulem);
    w.tekst(p.kwota);
    w.kwota(p.kwota_money);
    w.tekst(p.uwagi);
    w.tekst(p.uwagi_tekst);
    w.liczba(p.p_w);
    w.data(p.data1);
    w.liczba(p.bufor);
    w.tekst(p.tytulemcd);
    w.tekst(p.dost_lk);
    w.tekst(p.dost_bank);
    w.tekst(p.my_lk);
    w.tekst(p.my_bank);
    w.liczba(p.czypracownik);
    w.liczba(p.nr_id_staryprzelew);
    w.tekst(p.us_iduzup);
    w.tekst(p.us_typiduzup);
    w.tekst(p.us_rokokresu);
    w.tekst(p.us_typokresu);
    w.tekst(p.us_nrokresu);
    w.tekst(p.us_identyfikacjazobowiazania);
    w.tekst(p.us_symbolformularza);
    w.liczba(p.us_podatkowy_clo);
    w.liczba(p.rodzaj_przelewu);
    w.tekst(p.zus_numeriduzup);
    w.tekst(p.waluta);
    w.tekst(p.zus_nipplatnik);
    w.tekst(p.zus_iduzup);
    w.tekst(p.zus_deklaracja1);
    w.tekst(p.zus_deklaracja2);
    w.tekst(p.zus_nrdeklaracji);
    w.tekst(p.zus_typwplaty);
    w.liczba(p.zus_cel);
    w.liczba(p.cykliczne);
    w.tekst(p.dost_adres_ulica);
    w.tekst(p.dost_adres_kodp);
    w.tekst(p.dost_adres_miejscowosc);
    w.tekst(p.my_adres_ulica);
    w.tekst(p.my_adres_kodp);
    w.tekst(p.my_adres_miejscowosc);
    w.liczba(p.rozliczony);
    w.kwota(p.kwota_rozliczenia);
    w.liczba(p.znacznik);
    w.stempel(teraz);
    w.stempel(teraz);
    w.tekst(login);
    w.tekst(login);
    w.tekst(p.zus_nrdecyzji);
    w.liczba(p.mpp);
    w.kwota(p.mpp_kwota_vat);
    w.tekst(p.mpp_nip);
    w.tekst(p.mpp_nr_faktury);
    w.liczba(p.wl_stan);
    w.tekst(p.wl_opis);
    w.tekst(p.wl_request_id);
}

// Converts two ASCII digits to their value, for example "17" gives 17. Nothing checks that they
// are digits.
int dwieCyfry(const unsigned char* t)
{
    return (t[0] - '0') * 10 + (t[1] - '0');
}

// Reads the columns of kKolumny in order into a record, NULLs as the layer reads them.
class Odczyt {
public:
    // Starts at 0 because sqlite3 result columns are 0-based, unlike the parameters bound by
    // Wiazanie.
    explicit Odczyt(sqlite3_stmt* st) : m_st(st) {}
    int liczba() { return sqlite3_column_int(m_st, m_i++); }
    QString tekst()
    {
        // text16 comes before bytes16, the order sqlite3 requires for the byte count to describe
        // the UTF-16 form. A NULL column yields a null QString.
        const void* t = sqlite3_column_text16(m_st, m_i);
        const int n = sqlite3_column_bytes16(m_st, m_i++);
        return t ? QString(static_cast<const QChar*>(t), n / int(sizeof(char16_t))) : QString();
    }
    // A NULL column reads as 0, which is what sqlite3_column_int64 returns for NULL.
    Money kwota() { return Money::fromRaw(sqlite3_column_int64(m_st, m_i++)); }
    QDateTime data()
    {
        const unsigned char* t = sqlite3_column_text(m_st, m_i);
        const int n = sqlite3_column_bytes(m_st, m_i++);
        // A NULL value, or text too short to hold a date, becomes 1899-12-30 00:00.
        if (!t || n < 10)
            return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        // Trace for "2017-03-05 14:07:09": the year is 20*100+17 = 2017, the month 03 and the day
        // 05. The length is 19, so the time 14:07:09 is read below.
        const QDate d(dwieCyfry(t) * 100 + dwieCyfry(t + 2), dwieCyfry(t + 5), dwieCyfry(t + 8));
        // Date-only text, which is how Wiazanie::data stores dates, gives midnight. Only the stamp
        // columns carry a time of day.
        if (n < 19)
            return QDateTime(d, QTime(0, 0));
        return QDateTime(d, QTime(dwieCyfry(t + 11), dwieCyfry(t + 14), dwieCyfry(t + 17)));
    }

private:
    sqlite3_stmt* m_st;
    int m_i = 0;
};

// Must read in exactly the order zwiazPrzelew binds, which is kKolumny order. The two stamps come
// back with their time of day, and the other dates at midnight.
TPrzelew czytajPrzelew(sqlite3_stmt* st)
{
    Odczyt o(st);
    TPrzelew p;
    p.nr_id = o.liczba();
    p.id_kontrah = o.liczba();
    p.id_my = o.liczba();
    p.my_nazwa = o.tekst();
    p.my_skrot = o.tekst();
    p.my_adres = o.tekst();
    p.my_konto = o.tekst();
    p.dost_nazwa = o.tekst();
    p.dost_skrot = o.tekst();
    p.dost_adres = o.tekst();
    p.dost_konto = o.tekst();
    p.data = o.data();
    p.tytulem = o.tekst();
    p.kwota = o.tekst();
    p.kwota_money = o.kwota();
    p.uwagi = o.tekst();
    p.uwagi_tekst = o.tekst();
    p.p_w = o.liczba();
    p.data1 = o.data();
    p.bufor = o.liczba();
    p.tytulemcd = o.tekst();
    p.dost_lk = o.tekst();
    p.dost_bank = o.tekst();
    p.my_lk = o.tekst();
    p.my_bank = o.tekst();
    p.czypracownik = o.liczba();
    p.nr_id_staryprzelew = o.liczba();
    p.us_iduzup = o.tekst();
    p.us_typiduzup = o.tekst();
    p.us_rokokresu = o.tekst();
    p.us_typokresu = o.tekst();
    p.us_nrokresu = o.tekst();
    p.us_identyfikacjazobowiazania = o.tekst();
    p.us_symbolformularza = o.tekst();
    p.us_podatkowy_clo = o.liczba();
    p.rodzaj_przelewu = o.liczba();
    p.zus_numeriduzup = o.tekst();
    p.waluta = o.tekst();
    p.zus_nipplatnik = o.tekst();
    p.zus_iduzup = o.tekst();
    p.zus_deklaracja1 = o.tekst();
    p.zus_deklaracja2 = o.tekst();
    p.zus_nrdeklaracji = o.tekst();
    p.zus_typwplaty = o.tekst();
    p.zus_cel = o.liczba();
    p.cykliczne = o.liczba();
    p.dost_adres_ulica = o.tekst();
    p.dost_adres_kodp = o.tekst();
    p.dost_adres_miejscowosc = o.tekst();
    p.my_adres_ulica = o.tekst();
    p.my_adres_kodp = o.tekst();
    p.my_adres_miejscowosc = o.tekst();
    p.rozliczony = o.liczba();
    p.kwota_rozliczenia = o.kwota();
    p.znacznik = o.liczba();
    p.dataDodania = o.data();
    p.dataEdycji = o.data();
    p.edytowal = o.tekst();
    p.dodal = o.tekst();
    p.zus_nrdecyzji = o.tekst();
    p.mpp = o.liczba();
    p.mpp_kwota_vat = o.kwota();
    p.mpp_nip = o.tekst();
    p.mpp_nr_faktury = o.tekst();
    p.wl_stan = o.liczba();
    p.wl_opis = o.tekst();
    p.wl_request_id = o.tekst();
    return p;
}

// Builds one "?" placeholder per entry of kKolumny, so the placeholder count always matches the
// bound columns.
QString insertSql()
{
    QStringList znaki;
    for (size_t i = 0; i < std::size(kKolumny); ++i)
        znaki << QStringLiteral("?");
    return QStringLiteral("INSERT INTO kartoteka (%1) VALUES (%2)").arg(listaKolumn(), znaki.join(QStringLiteral(", ")));
}

// There is no ORDER BY. Suma only adds values, so the order of rows does not affect the check.
QString selectSql()
{
    return QStringLiteral("SELECT %1 FROM kartoteka").arg(listaKolumn());
}

// Inserts rows under keys from 1 up, as the layer's counter hands them out in a new file.
class SurowyZapis {
public:
    // The statement is prepared once for all rows. The stamp is taken once, so every row written
    // through one SurowyZapis carries the same second. m_db is declared before m_st, so it is open
    // before prepare is called.
    explicit SurowyZapis(const QString& path)
        : m_db(path)
        , m_st(m_db.prepare(insertSql()))
        , m_teraz(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1())
        , m_login(QStringLiteral("Admin"))
    {
    }
    // The statement is finalized in the body, which runs before the Surowa member closes the
    // connection.
    ~SurowyZapis() { sqlite3_finalize(m_st); }

    // Rows [od, doWiersza); with `transakcja` all in one, else each on its own.
    void zapisz(const QList<TPrzelew>& wiersze, int od, int doWiersza, bool transakcja)
    {
        // BEGIN IMMEDIATE takes the write lock at the start. Without a transaction, each step
        // commits on its own and waits for the disk.
        if (transakcja)
            m_db.exec("BEGIN IMMEDIATE");
        for (int i = od; i < doWiersza; ++i) {
            // Row index 0 gets key 1, and so on, the same keys the layer's counter gives in a new
            // file.
            zwiazPrzelew(m_st, wiersze.at(i), i + 1, m_teraz, m_login);
            m_db.step(m_st, SQLITE_DONE);
            // reset lets the same statement run again. The old bindings remain, but the next row
            // rebinds every column.
            sqlite3_reset(m_st);
        }
        if (transakcja)
            m_db.exec("COMMIT");
    }

private:
    Surowa m_db;
    sqlite3_stmt* m_st;
    QByteArray m_teraz;
    QString m_login;
};

// ---- The record access layer ----

class Baza {
public:
    // Each instance puts a fresh copy of the empty template into its own program folder. On it, it
    // opens the connection, then the dataset with Admin logged in, then TdataWspolne over the
    // dataset. Any failure stops the run.
    Baza(const QString& root, const QString& wzor)
        : m_folder(root)
    {
        QDir().mkpath(m_folder.dataDir());
        if (!QFile::copy(wzor, m_folder.defaultDatabasePath()))
            porazka(QStringLiteral("cannot copy the empty database to %1").arg(root));
        cn = std::make_unique<TGlAdoCn_mod>(m_folder, &m_rep);
        if (!cn->jest_polaczenie())
            porazka(QStringLiteral("no connection to %1").arg(m_folder.defaultDatabasePath()));
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &m_rep, m_folder);
        TUzytkownicy admin;
        admin.uz_login = QStringLiteral("Admin");
        ds->set_zalogowany(admin);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    ~Baza()
    {
        // dw uses ds and ds uses cn, so they are released in this order, before the reporter and
        // the folder they were given.
        dw.reset();
        ds.reset();
        cn.reset();
    }
    QString sciezka() const { return m_folder.defaultDatabasePath(); }
    void sprawdzBledy() const
    {
        // The reporter records each failed statement. The first entry of each list names the first
        // failure and its engine error.
        if (!m_rep.statements.isEmpty())
            porazka(QStringLiteral("statement failed: %1 (%2)").arg(m_rep.statements.first(), m_rep.engineErrors.first()));
    }

private:
    ProgramFolder m_folder;
    RecordingReporter m_rep;

public:
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

// What reading n transfers must give back: checked on every read, layer and raw alike.
struct Suma {
    // Worked bounds: with 100000 rows the keys sum to 100000*100001/2 = 5000050000. Each raw
    // amount stays below 10^12, so the amount total stays below 10^17 and fits in qint64.
    qint64 wierszy = 0;
    qint64 klucze = 0;
    qint64 kwoty = 0;
    qint64 znaki = 0;

    // The character counts of four text columns show a text that was lost or cut on the way
    // through, which key and amount totals alone would miss.
    void dodaj(const TPrzelew& p)
    {
        ++wierszy;
        klucze += p.nr_id;
        kwoty += p.kwota_money.raw();
        znaki += p.dost_nazwa.size() + p.tytulem.size() + p.zus_numeriduzup.size() + p.us_symbolformularza.size();
    }
    // The defaulted comparison requires all four totals to match.
    bool operator==(const Suma&) const = default;
    QString tekst() const
    {
        return QStringLiteral("%1 rows, keys %2, amounts %3, characters %4").arg(wierszy).arg(klucze).arg(kwoty).arg(znaki);
    }
};

// Starts the peak resident memory (VmHWM) again from the current size (Linux 4.0 and later).
void zerujSzczytPamieci()
{
    // If the file cannot be opened, nothing happens, and the read peak then still includes the
    // writing phase.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void porownaj(const char* co, const Suma& jest, const Suma& ma)
{
    if (!(jest == ma))
        porazka(QStringLiteral("%1 read back %2, expected %3").arg(QString::fromLatin1(co), jest.tekst(), ma.tekst()));
}

// Opens its own raw connection to count rows, independent of the layer's connection to the same
// file.
void sprawdzLiczbe(const QString& path, qint64 ma)
{
    Surowa db(path);
    const qint64 jest = db.count();
    if (jest != ma)
        porazka(QStringLiteral("%1 holds %2 transfers, %3 were written").arg(path).arg(jest).arg(ma));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Sets the process default locale for any QLocale-based formatting done during the run.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const int n = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : DomyslnieWierszy;
    const int pojedynczo = qMin(n, PojedynczoNajwyzej);
    // Runs before any work, so a schema change stops the benchmark instead of producing a baseline
    // that skips columns.
    sprawdzKolumny();

    QTemporaryDir tmp;
    if (!tmp.isValid())
        porazka(QStringLiteral("no temporary folder"));
    // Every database in the run starts as a byte copy of this one file, so all are created and
    // opened the same way.
    const QString wzor = tmp.filePath(QStringLiteral("pusta.mdb"));
    QString blad;
    if (!schema::createEmptyDatabase(wzor, &blad))
        porazka(blad);
    auto kopia = [&](const QString& nazwa) {
        const QString path = tmp.filePath(nazwa);
        if (!QFile::copy(wzor, path))
            porazka(QStringLiteral("cannot copy the empty database to %1").arg(path));
        return path;
    };

    // Generated with the default seed, so every run saves the same transfers.
    QList<TPrzelew> wiersze = benchdata::losowePrzelewy(n);
    Suma oczekiwana;
    for (int i = 0; i < n; ++i) {
        TPrzelew p = wiersze.at(i);
        // Cash deposits have no ordering account; every other account must pass its check.
        if (!benchdata::nrbPoprawny(p.dost_konto) || (!p.my_konto.isEmpty() && !benchdata::nrbPoprawny(p.my_konto)))
            porazka(QStringLiteral("generated transfer %1 has a bad account: %2 / %3").arg(i + 1).arg(p.my_konto, p.dost_konto));
        // The copy p gets the key the row will receive and the amount rounded as stored. The
        // expected totals therefore equal what a correct read returns, while wiersze stays
        // unchanged.
        p.nr_id = i + 1;
        p.kwota_money = p.kwota_money.rounded(2);
        oczekiwana.dodaj(p);
    }

    // (1) One by one, each save its own transaction. Every commit waits for the disk, whose
    // speed drifts with whatever else the machine writes, so the layer and the raw engine take
    // turns in small batches of the same rows.
    {
        Baza baza(tmp.filePath(QStringLiteral("pojedynczo")), wzor);
        const QString surowa = kopia(QStringLiteral("surowa_pojedynczo.mdb"));
        double ms = 0, msSurowo = 0;
        {
            SurowyZapis raw(surowa);
            constexpr int Partia = 100;
            // Batches alternate between the layer and the raw engine. With 250 rows they are
            // 0–100, 100–200 and 200–250, each timed for the layer first and then raw.
            for (int od = 0; od < pojedynczo; od += Partia) {
                const int doWiersza = qMin(pojedynczo, od + Partia);
                // A failed save ends the batch early. The file then holds too few rows and the
                // count check below aborts.
                ms += bench::timeMs([&] {
                    for (int i = od; i < doWiersza; ++i)
                        if (!baza.dw->save_przelew_data(wiersze[i]))
                            break;
                }, 1);
                msSurowo += bench::timeMs([&] { raw.zapisz(wiersze, od, doWiersza, false); }, 1);
            }
        }
        baza.sprawdzBledy();
        // Both files must hold exactly the rows saved one by one.
        sprawdzLiczbe(baza.sciezka(), pojedynczo);
        sprawdzLiczbe(surowa, pojedynczo);
        if (pojedynczo < n) {
            const QByteArray perRow = QStringLiteral("store_save_one_by_one_per_row_of_%1").arg(pojedynczo).toLatin1();
            // Per-row means and their scale-up to n. For example, 5000 rows in 20000 ms give 4
            // ms/row, and 4 ms * 100000 / 1000 = 400 s.
            bench::reportWithBaseline(perRow.constData(), ms / pojedynczo, msSurowo / pojedynczo, "ms/row");
            const QByteArray total = QStringLiteral("store_save_one_by_one_%1_extrapolated_from_%2").arg(n).arg(pojedynczo).toLatin1();
            bench::reportWithBaseline(total.constData(), ms / pojedynczo * n / 1000, msSurowo / pojedynczo * n / 1000, "s");
        } else {
            const QByteArray total = QStringLiteral("store_save_one_by_one_%1").arg(n).toLatin1();
            bench::reportWithBaseline(total.constData(), ms / 1000, msSurowo / 1000, "s");
        }
    }
    // Step (1) left keys in the rows. Zeroing them lets step (2) save the rows as new transfers,
    // whose keys are checked below.
    for (TPrzelew& p : wiersze)
        p.nr_id = 0;

    // (2) All rows in one transaction; this database serves the reads below.
    Baza baza(tmp.filePath(QStringLiteral("transakcja")), wzor);
    // A failed save returns before the commit. The row count checked afterwards then differs from
    // n and the run aborts.
    const double msTx = bench::timeMs([&] {
        Transaction tx(*baza.ds);
        if (!tx.isActive())
            porazka(QStringLiteral("no transaction"));
        for (TPrzelew& p : wiersze)
            if (!baza.dw->save_przelew_data(p))
                return;
        tx.commit();
    }, 1);
    baza.sprawdzBledy();
    sprawdzLiczbe(baza.sciezka(), n);
    // Each save wrote its key into the row. The keys must run 1..n in save order, the same keys
    // SurowyZapis gives the raw copy.
    for (int i = 0; i < n; ++i)
        if (wiersze.at(i).nr_id != i + 1)
            porazka(QStringLiteral("transfer %1 was saved under key %2").arg(i + 1).arg(wiersze.at(i).nr_id));
    const QString surowaTx = kopia(QStringLiteral("surowa_transakcja.mdb"));
    // The raw time includes opening the file and preparing the insert. The layer's connection was
    // opened before its timing began.
    const double msTxSurowo = bench::timeMs([&] {
        SurowyZapis raw(surowaTx);
        raw.zapisz(wiersze, 0, n, true);
    }, 1);
    sprawdzLiczbe(surowaTx, n);
    bench::reportWithBaseline(QStringLiteral("store_save_one_transaction_%1").arg(n).toLatin1().constData(), msTx,
                              msTxSurowo, "ms");
    // The generated rows dominate the peak so far; the reads build their own records, so
    // their peak is measured from here on.
    wiersze = {};
    // Returns freed heap to the system, so the resident size falls before the peak is restarted
    // from it.
    malloc_trim(0);
    const double szczytZapisu = bench::peakMemoryMb();
    zerujSzczytPamieci();

    // (3) Each transfer by its key, in a shuffled order, both from the layer's file.
    std::vector<int> klucze(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        klucze[size_t(i)] = i + 1;
    // A fixed seed gives the same shuffled order on every run.
    std::shuffle(klucze.begin(), klucze.end(), std::mt19937(20170101));
    {
        Suma suma;
        const double ms = bench::timeMs([&] {
            // Reset at the start of the timed body, so the totals cover exactly one pass over the
            // keys.
            suma = {};
            for (int id : klucze)
                suma.dodaj(baza.dw->get_przelew_for_id(id));
        }, 1);
        porownaj("get_przelew_for_id", suma, oczekiwana);
        Suma sumaSurowa;
        const double msSurowo = bench::timeMs([&] {
            sumaSurowa = {};
            // The raw side opens its own connection to the layer's file inside the timing. The
            // layer's connection stays open meanwhile.
            Surowa db(baza.sciezka());
            sqlite3_stmt* st = db.prepare(selectSql() + QStringLiteral(" WHERE nr_id = ?"));
            for (int id : klucze) {
                // The same statement serves every key. Each key is rebound, stepped, and then
                // reset for the next one.
                sqlite3_bind_int(st, 1, id);
                db.step(st, SQLITE_ROW);
                sumaSurowa.dodaj(czytajPrzelew(st));
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }, 1);
        porownaj("raw read by key", sumaSurowa, oczekiwana);
        bench::reportWithBaseline(QStringLiteral("store_read_by_id_%1").arg(n).toLatin1().constData(), ms, msSurowo, "ms");
    }

    // (4) The whole list: one query, every row into a record.
    {
        Suma suma;
        const double ms = bench::timeMs([&] {
            suma = {};
            // A missing or inactive result returns with the totals short, so porownaj below
            // aborts.
            auto q = baza.ds->get_DataSet(selectSql());
            if (!q || !q->isActive())
                return;
            while (q->next())
                suma.dodaj(baza.dw->get_przelew_from_ds(q->value(0).toInt(), *q));
        }, 1);
        porownaj("get_DataSet + get_przelew_from_ds", suma, oczekiwana);
        Suma sumaSurowa;
        const double msSurowo = bench::timeMs([&] {
            sumaSurowa = {};
            Surowa db(baza.sciezka());
            sqlite3_stmt* st = db.prepare(selectSql());
            // The loop stops at the first result that is not a row. An error there leaves the
            // totals short, and the comparison catches it.
            while (sqlite3_step(st) == SQLITE_ROW)
                sumaSurowa.dodaj(czytajPrzelew(st));
            sqlite3_finalize(st);
        }, 1);
        porownaj("raw read of the list", sumaSurowa, oczekiwana);
        bench::reportWithBaseline(QStringLiteral("store_read_list_%1").arg(n).toLatin1().constData(), ms, msSurowo, "ms");
    }

    // The peak since the reset in step (2), which covers only the two reading steps.
    bench::report("store_peak_memory_reading", bench::peakMemoryMb(), "MB");

    // (5) A populated database as later benchmarks make it; its time is their set-up cost.
    {
        // The transfer count is capped at 10000 regardless of n. The contractor and company counts
        // are fixed.
        const int przelewy = qMin(n, 10000), kontrahenci = 2000, firmy = 3;
        const QString path = tmp.filePath(QStringLiteral("wypelniona.mdb"));
        bool ok = false;
        const double ms = bench::timeMs([&] { ok = benchdata::wypelnijBaze(path, przelewy, kontrahenci, firmy, &blad); }, 1);
        if (!ok)
            porazka(QStringLiteral("wypelnijBaze: %1").arg(blad));
        sprawdzLiczbe(path, przelewy);
        Surowa db(path);
        // Besides the transfers, the contractor and company tables must hold exactly the requested
        // counts.
        for (const auto& [tabela, ma] : {std::pair{"kontrach", kontrahenci}, std::pair{"my", firmy}}) {
            sqlite3_stmt* st = db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela)));
            db.step(st, SQLITE_ROW);
            const int jest = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            if (jest != ma)
                porazka(QStringLiteral("wypelnijBaze wrote %1 rows to %2, expected %3").arg(jest).arg(QLatin1String(tabela)).arg(ma));
        }
        const QByteArray name =
            QStringLiteral("datagen_fill_db_%1_transfers_%2_contractors").arg(przelewy).arg(kontrahenci).toLatin1();
        bench::report(name.constData(), ms, "ms");
    }

    // The overall peak is the larger of the writing peak saved before the reset and the peak
    // measured since.
    bench::report("store_peak_memory", qMax(szczytZapisu, bench::peakMemoryMb()), "MB");
    return 0;
}
