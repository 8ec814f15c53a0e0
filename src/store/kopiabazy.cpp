/*
 * Copies a Blankor SQLite database file into an empty PostgreSQL database and then proves the copy
 * by comparing row counts and per-column aggregates on both sides. kopiuj_baze_na_serwer checks
 * the address and the file and opens the file read-only; a file of an older schema version is
 * first brought up to date on a copy in a temporary folder. plan_kopii maps the file's tables onto
 * the program's schema. On the server, all work happens inside one transaction: the schema is
 * created, Kopia streams rows converted by na_serwer in multi-row inserts, and sumy/agregat
 * compute matching aggregates on both engines. The transaction is committed only when every table
 * agrees; any failure or difference rolls it back.
 */
#include "kopiabazy.h"

#include "connection.h"
#include "dataset.h"
#include "datawspolne.h"
#include "engine.h"
#include "reporter.h"
#include "schema.h"
#include "sqliteengine.h"
#include "upgrade.h"

#include "domain/money.h"
#include "domain/programfolder.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using T = schema::ColumnType;
// Short names for the two sides of the copy: Plik is the source file, Serwer the target.
constexpr engine::Kind Plik = engine::Kind::SQLite;
constexpr engine::Kind Serwer = engine::Kind::PostgreSQL;

// Rows go to the server in multi-row inserts: one round trip per batch instead of per row.
// The server takes at most 65535 parameters in a statement; this stays well below.
constexpr int MaksParametrow = 20000;
// wPartii is MaksParametrow / columns, clamped to 1..MaksWierszyPartii. With 5 columns, 4000 is
// capped to 1000 rows; with 40 columns a batch is 500 rows, which is 20000 parameters.
constexpr int MaksWierszyPartii = 1000;


// A connection of its own, closed and removed when the copy ends, whatever happened.
class Polaczenie {
public:
    // Registers a connection under a name of its own, taken from a process-wide atomic counter
    // (the first is blankor_kopia_1), so two copies never share or remove each other's connection.
    explicit Polaczenie(const QString& sterownik)
    {
        static QAtomicInt licznik;
        m_nazwa = QStringLiteral("blankor_kopia_%1").arg(licznik.fetchAndAddRelaxed(1) + 1);
        QSqlDatabase::addDatabase(sterownik, m_nazwa);
    }
    // The inner block lets the local QSqlDatabase handle go out of scope before removeDatabase; Qt
    // warns if a connection is removed while a handle to it still exists.
    ~Polaczenie()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nazwa, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_nazwa);
    }
    // Copies are forbidden: each copy would remove the same named connection again.
    Polaczenie(const Polaczenie&) = delete;
    Polaczenie& operator=(const Polaczenie&) = delete;

    // Passes open=false so that fetching the handle never tries to open it. The handle is invalid
    // when the driver could not be loaded, which is checked before the server is used.
    QSqlDatabase db() const { return QSqlDatabase::database(m_nazwa, false); }

private:
    QString m_nazwa;
};

// Sets the path and the read-only option, then opens the file and installs the engine's own SQL
// functions on the connection. Returns false if either step fails. The same connection is reused
// to reopen an upgraded copy.
bool otworz_plik(const Polaczenie& p, const QString& sciezka)
{
    QSqlDatabase db = p.db();
    db.setDatabaseName(sciezka);
    // Read-only: the file is never changed, and never created.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    return db.open() && sqliteengine::installFunctions(db);
}

// The schema version of a Blankor database file, 0 for a file from before the version row;
// nullopt when the file is not a Blankor database at all (no transfers table).
std::optional<int> wersja_pliku(const QSqlDatabase& db)
{
    // The first query returns no rows (WHERE 0); it only checks that the table kartoteka exists.
    // When the version table or its row is missing, the result is 0.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM kartoteka WHERE 0")))
        return std::nullopt;
    if (q.exec(QStringLiteral("SELECT ver_nbint FROM tb_verdb WHERE ver_id = 1")) && q.next())
        return q.value(0).toInt();
    return 0;
}

// A file of an older version is brought to the current one as the program would at its start,
// on a copy in a program folder of its own: the file itself stays as it is.
bool uaktualnij_kopie(const QString& plik, const QString& katalog, QString* sciezka, QString* blad)
{
    // The upgrade runs on the default database path of a ProgramFolder rooted in the temporary
    // directory. The copy is set to owner read/write, so it can be upgraded whatever the original
    // file's mode.
    const ProgramFolder folder(katalog);
    *sciezka = folder.defaultDatabasePath();
    if (!QDir().mkpath(folder.dataDir()) || !QFile::copy(plik, *sciezka)
        || !QFile::setPermissions(*sciezka, QFile::ReadOwner | QFile::WriteOwner)) {
        *blad = QStringLiteral("Nie można skopiować pliku %1 do katalogu tymczasowego").arg(QDir::toNativeSeparators(plik));
        return false;
    }
    // The reporter records connection messages and failed statements with their engine errors. The
    // upgrade counts as done only when the version reaches schema::Version and nothing was
    // recorded.
    RecordingReporter reporter;
    int wersja = -1;
    {
        TGlAdoCn_mod cn(folder, &reporter);
        if (cn.jest_polaczenie()) {
            TGlAdoDs_mod ds(cn, &reporter, folder);
            TdataWspolne dw(ds);
            wersja = uruchom_aktualizacje(ds, dw, folder);
        }
    }
    if (wersja == schema::Version && reporter.statements.isEmpty() && reporter.connectionMessages.isEmpty())
        return true;
    // Pairs each failed statement with the engine error at the same index; value(i) gives an empty
    // text when there are fewer errors than statements.
    QStringList powody = reporter.connectionMessages;
    for (qsizetype i = 0; i < reporter.statements.size(); ++i)
        powody << reporter.statements.at(i) + QStringLiteral(": ") + reporter.engineErrors.value(i);
    *blad = QStringLiteral("Nie udało się uaktualnić kopii pliku do wersji %1 bazy danych.\n%2")
                .arg(schema::Version)
                .arg(powody.join(u'\n'));
    return false;
}

// One column of the plan: the file's column name and the target column it fills.
struct KolumnaKopii {
    QString zrodlo;     // as the file names it
    schema::Column cel; // as the server has it
    // Set only for Money columns of tables the program knows; pokaz then shows their sums through
    // Money.
    bool kwota = false; // the program's money, shown in złoty
};

struct TabelaKopii {
    QString zrodlo;    // as the file names it
    schema::Table cel; // the program's table, or the file's own one
    // True for a table the schema does not know; such a table is created on the server from cel.
    bool wlasna = false;
    QList<KolumnaKopii> kolumny;
};

// A table the program does not know (an old file may carry one) keeps the file's columns:
// whole numbers as BIGINT (an Access currency would not fit INTEGER), fractions as DOUBLE
// PRECISION, anything else as text.
schema::ColumnType typ_wlasnej_kolumny(const QString& zadeklarowany)
{
    // The declared type is matched by substring: "BIGINT" contains INT, "FLOAT" contains FLOA, and
    // an empty declared type becomes Text.
    const QString t = zadeklarowany.toUpper();
    if (t.contains(QLatin1String("INT")))
        return T::Money;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return T::Number;
    return T::Text;
}

// Every table of the file onto the program's schema by name; a column the schema lacks would
// be lost, so it stops the copy.
std::optional<QList<TabelaKopii>> plan_kopii(const QList<schema::TableInfo>& plik, QString* blad)
{
    QList<TabelaKopii> plan;
    for (const schema::TableInfo& t : plik) {
        TabelaKopii k{t.name, {}, false, {}};
        // For a known table the target is the program's whole table, and every file column must
        // exist in it.
        if (const schema::Table* znana = schema::table(t.name)) {
            k.cel = *znana;
        } else {
            k.wlasna = true;
            k.cel.name = t.name;
            // A column is marked as key only when the table has exactly one primary-key column.
            // With a composite key no column is marked, and wiersz_pliku falls back to the row
            // number.
            int klucze = 0;
            for (const schema::ColumnInfo& c : t.columns)
                klucze += c.primaryKey ? 1 : 0;
            for (const schema::ColumnInfo& c : t.columns)
                k.cel.columns.append({c.name, typ_wlasnej_kolumny(c.type), 0, c.primaryKey && klucze == 1});
        }
        for (const schema::ColumnInfo& c : t.columns) {
            const schema::Column* cel = k.cel.column(c.name);
            // For an own table every column is always found; for a known table the first unknown
            // column stops the whole plan.
            if (!cel) {
                *blad = QStringLiteral("Tabela %1 w pliku ma kolumnę %2, której nie ma w bazie danych programu: "
                                       "jej danych nie można przenieść.")
                            .arg(t.name, c.name);
                return std::nullopt;
            }
            k.kolumny.append({c.name, *cel, !k.wlasna && cel->type == T::Money});
        }
        // A table with no columns is dropped: it would give an empty SELECT list and a division by
        // zero when the batch size is worked out.
        if (!k.kolumny.isEmpty())
            plan.append(k);
    }
    return plan;
}

// A null QVariant typed as string; every NULL sent to the server goes this way, whatever the
// column's type.
QVariant pusta()
{
    return QVariant(QMetaType::fromType<QString>());
}

// The file's value as the server's column takes it; nullopt (and *powod) when it does not fit.
// An empty text in a number or date column is NULL there.
std::optional<QVariant> na_serwer(const QVariant& v, schema::ColumnType typ, QString* powod)
{
    // NULL passes for any column type. A blank text in a column that is neither Text nor Memo also
    // becomes NULL, so "  " in a Date column gives NULL.
    if (v.isNull())
        return pusta();
    const bool tekst = v.typeId() == QMetaType::QString;
    const bool liczba = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
    if (typ != T::Text && typ != T::Memo && tekst && v.toString().trimmed().isEmpty())
        return pusta();
    switch (typ) {
    case T::Integer:
    case T::Byte:
    // Only numeric variants without a fraction are accepted: Double 3.0 gives 3, while 3.5 and the
    // text "12" are rejected. Byte must fit qint16 and Integer must fit qint32, so 40000 in a Byte
    // column is refused as too large.
    case T::Money: {
        const double d = v.toDouble();
        if (!liczba || std::trunc(d) != d) {
            *powod = QStringLiteral("niepoprawna liczba całkowita \"%1\"").arg(v.toString());
            return std::nullopt;
        }
        const qlonglong n = v.typeId() == QMetaType::Double ? qlonglong(d) : v.toLongLong();
        const qlonglong granica = typ == T::Byte      ? std::numeric_limits<qint16>::max()
                                  : typ == T::Integer ? std::numeric_limits<qint32>::max()
                                                      : std::numeric_limits<qint64>::max();
        if (n > granica || n < -granica - 1) {
            *powod = QStringLiteral("liczba %1 jest za duża dla kolumny").arg(n);
            return std::nullopt;
        }
        return n;
    }
    // Only numeric variants pass; a text such as "1,5" is rejected and not parsed.
    case T::Number:
        if (!liczba) {
            *powod = QStringLiteral("niepoprawna liczba \"%1\"").arg(v.toString());
            return std::nullopt;
        }
        return v.toDouble();
    // Dates must be stored as text. They are parsed by the engine's readers and written back in
    // the engine's text form; a number, or a text that does not parse (null result), is rejected.
    case T::Date:
    case T::DateTime: {
        const QString s = v.toString().trimmed();
        const QVariant wartosc = typ == T::Date ? QVariant(sqliteengine::dateFromEngine(s))
                                                : QVariant(sqliteengine::dateTimeFromEngine(s));
        // Dates go as the engine's text forms ('yyyy-MM-dd', 'yyyy-MM-dd HH:mm:ss'), which the
        // server reads without regard to any time zone.
        const QVariant zapis = sqliteengine::toEngineValue(wartosc);
        if (!tekst || zapis.isNull()) {
            *powod = QStringLiteral("niepoprawna data \"%1\"").arg(v.toString());
            return std::nullopt;
        }
        return zapis;
    }
    case T::Text:
    case T::Memo:
        // Text stored as bytes in the file is decoded as UTF-8.
        if (v.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        return v.toString();
    case T::Blob:
        return v;
    }
    return v;
}

// What identifies a row of the file in a message: its key, or its place in the table.
QString wiersz_pliku(const TabelaKopii& t, const QSqlQuery& q, qint64 nr)
{
    for (int i = 0; i < t.kolumny.size(); ++i) {
        if (t.kolumny.at(i).cel.key)
            return QStringLiteral("%1 = %2").arg(t.kolumny.at(i).zrodlo, q.value(i).toString());
    }
    return QStringLiteral("wiersz %1").arg(nr);
}

// Carries the progress total and the running count across all tables. tabela reads one table and
// sends its full batches, then the remainder, through wyslij.
class Kopia {
public:
    Kopia(QSqlDatabase plik, QSqlDatabase serwer, int razem, const std::function<void(int, int)>& postep)
        : m_plik(std::move(plik))
        , m_serwer(std::move(serwer))
        , m_razem(razem)
        , m_postep(postep)
    {
    }

    bool tabela(const TabelaKopii& t, QString* blad);

private:
    bool wyslij(QSqlQuery& q, const QString& nazwaCelu, const QStringList& kolumnyCelu, int wierszy,
                const QVariantList& wartosci, QString* blad);

    QSqlDatabase m_plik, m_serwer;
    int m_razem = 0;
    int m_zrobione = 0;
    // Holds only a reference, so the function passed in must outlive the Kopia.
    const std::function<void(int, int)>& m_postep;
};

bool Kopia::tabela(const TabelaKopii& t, QString* blad)
{
    QStringList zrodlo, cel;
    for (const KolumnaKopii& k : t.kolumny) {
        zrodlo << engine::quotedName(Plik, k.zrodlo);
        cel << engine::quotedName(Serwer, k.cel.name);
    }
    const int n = int(t.kolumny.size());
    const int wPartii = qBound(1, MaksParametrow / n, MaksWierszyPartii);

    QSqlQuery odczyt(m_plik);
    // Forward-only, so the driver does not keep rows that have already been read.
    odczyt.setForwardOnly(true);
    if (!odczyt.exec(QStringLiteral("SELECT %1 FROM %2").arg(zrodlo.join(u','), engine::quotedName(Plik, t.zrodlo)))) {
        *blad = QStringLiteral("Nie można odczytać tabeli %1 z pliku: %2").arg(t.zrodlo, odczyt.lastError().text());
        return false;
    }
    // pelna is reused for every full batch: wyslij prepares a statement only while lastQuery is
    // empty, so the wPartii-row insert is prepared once. With 2500 rows and batches of 1000, two
    // full batches go through pelna and the last 500 rows go through reszta.
    QSqlQuery pelna(m_serwer);
    QVariantList wartosci;
    wartosci.reserve(wPartii * n);
    qint64 nr = 0;
    while (odczyt.next()) {
        ++nr;
        for (int i = 0; i < n; ++i) {
            QString powod;
            const std::optional<QVariant> v = na_serwer(odczyt.value(i), t.kolumny.at(i).cel.type, &powod);
            if (!v) {
                *blad = QStringLiteral("Tabela %1, %2, kolumna %3: %4")
                            .arg(t.zrodlo, wiersz_pliku(t, odczyt, nr), t.kolumny.at(i).zrodlo, powod);
                return false;
            }
            wartosci.append(*v);
        }
        if (wartosci.size() == wPartii * n) {
            if (!wyslij(pelna, t.cel.name, cel, wPartii, wartosci, blad))
                return false;
            wartosci.clear();
        }
    }
    // next() returns false both at the end and on a read error; the error case is told apart here.
    if (odczyt.lastError().isValid()) {
        *blad = QStringLiteral("Nie można odczytać tabeli %1 z pliku: %2").arg(t.zrodlo, odczyt.lastError().text());
        return false;
    }
    if (!wartosci.isEmpty()) {
        QSqlQuery reszta(m_serwer);
        // The remainder's row count is the number of values divided by the number of columns, so
        // this insert gets fewer row groups.
        return wyslij(reszta, t.cel.name, cel, int(wartosci.size() / n), wartosci, blad);
    }
    return true;
}

bool Kopia::wyslij(QSqlQuery& q, const QString& nazwaCelu, const QStringList& kolumnyCelu, int wierszy,
                   const QVariantList& wartosci, QString* blad)
{
    // Values are bound by position, row after row and column after column, matching the repeated
    // "(?,...)" groups.
    if (q.lastQuery().isEmpty()) {
        const QString wiersz = u'(' + QStringList(kolumnyCelu.size(), QStringLiteral("?")).join(u',') + u')';
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                .arg(engine::quotedName(Serwer, nazwaCelu), kolumnyCelu.join(u','),
                                     QStringList(wierszy, wiersz).join(u','));
        if (!q.prepare(sql)) {
            *blad = QStringLiteral("Tabela %1: %2").arg(nazwaCelu, q.lastError().text());
            return false;
        }
    }
    for (int i = 0; i < wartosci.size(); ++i)
        q.bindValue(i, wartosci.at(i));
    if (!q.exec()) {
        *blad = QStringLiteral("Tabela %1: serwer nie przyjął wierszy: %2").arg(nazwaCelu, q.lastError().text());
        return false;
    }
    // Progress is reported after each batch with the cumulative row count across tables.
    m_zrobione += wierszy;
    if (m_postep)
        m_postep(m_zrobione, m_razem);
    return true;
}

// The aggregate of one column as text, the same number on both engines for the same values.
QString agregat(engine::Kind kind, const QString& kolumna, schema::ColumnType typ)
{
    const QString c = kolumna;
    const bool plik = kind == Plik;
    switch (typ) {
    case T::Integer:
    case T::Byte:
    case T::Money:
        // On the file side only values stored as integer or real are summed (text is skipped);
        // both sides give a decimal text, and 0 for an empty table.
        return plik ? QStringLiteral("CAST(coalesce(sum(CASE WHEN typeof(%1) IN ('integer', 'real') THEN CAST(%1 AS INTEGER) END), 0) AS TEXT)").arg(c)
                    : QStringLiteral("coalesce(sum(%1), 0)::text").arg(c);
    // For example, 0.1 and 0.2 become 100000 and 200000, so both engines give "300000".
    case T::Number:
        // In millionths, each value rounded: a sum of fractions would depend on the order.
        return plik ? QStringLiteral("CAST(coalesce(sum(CAST(round(%1 * 1000000) AS INTEGER)), 0) AS TEXT)").arg(c)
                    : QStringLiteral("coalesce(sum(round((%1 * 1000000)::numeric)), 0)::text").arg(c);
    // 2000-01-03 gives 2, so a column holding only that date gives "1/2". Unparseable texts are
    // not counted on the file side.
    case T::Date:
        // Days since 2000-01-01 (julian day 2451544.5), the date part only, as DATE keeps it.
        return plik ? QStringLiteral("count(julianday(substr(trim(%1), 1, 10))) || '/' || "
                                     "coalesce(sum(CAST(julianday(substr(trim(%1), 1, 10)) - 2451544.5 AS INTEGER)), 0)")
                          .arg(c)
                    : QStringLiteral("count(%1)::text || '/' || coalesce(sum(%1 - DATE '2000-01-01'), 0)::text").arg(c);
    case T::DateTime:
        // The same as for dates, counted in seconds since midnight of 2000-01-01.
        return plik ? QStringLiteral("count(julianday(substr(trim(%1), 1, 19))) || '/' || "
                                     "coalesce(sum(CAST(round((julianday(substr(trim(%1), 1, 19)) - 2451544.5) * 86400) AS INTEGER)), 0)")
                          .arg(c)
                    : QStringLiteral("count(%1)::text || '/' || "
                                     "coalesce(sum(extract(epoch FROM %1 - TIMESTAMP '2000-01-01')::bigint), 0)::text")
                          .arg(c);
    case T::Text:
    case T::Memo:
        // The count of non-empty texts, then the total length; for example "ab" and "" give "1/2".
        return plik ? QStringLiteral("count(nullif(%1, '')) || '/' || coalesce(sum(length(%1)), 0)").arg(c)
                    : QStringLiteral("count(nullif(%1, ''))::text || '/' || coalesce(sum(length(%1)), 0)::text").arg(c);
    case T::Blob:
        // Bytes: how many values and their total length, the same on both engines.
        return plik ? QStringLiteral("count(%1) || '/' || coalesce(sum(length(CAST(%1 AS BLOB))), 0)").arg(c)
                    : QStringLiteral("count(%1)::text || '/' || coalesce(sum(octet_length(%1)), 0)::text").arg(c);
    }
    return QStringLiteral("''");
}

// A sum for the reader: money in złoty, numbers with their fraction.
QString pokaz(const QString& wartosc, const KolumnaKopii& k)
{
    bool ok = false;
    const qint64 n = wartosc.toLongLong(&ok);
    if (!ok)
        return wartosc;
    if (k.kwota)
        return Money::fromRaw(n).toString(4, u',');
    // Millionths shown with six decimals: -1500000 gives "-1,500000" and 5 gives "0,000005".
    if (k.cel.type == T::Number) {
        const QString cyfry = QString::number(std::abs(n)).rightJustified(7, u'0');
        return (n < 0 ? QStringLiteral("-") : QString()) + cyfry.left(cyfry.size() - 6) + u',' + cyfry.right(6);
    }
    return wartosc;
}

// Row count and sums of one table on one side; nullopt (and *blad) when they cannot be read.
std::optional<std::pair<qint64, QString>> sumy(const QSqlDatabase& db, const TabelaKopii& t, QString* blad)
{
    const engine::Kind kind = engine::kindOf(db);
    QStringList wyrazenia{QStringLiteral("count(*)")};
    for (const KolumnaKopii& k : t.kolumny)
        wyrazenia << agregat(kind, engine::quotedName(kind, kind == Plik ? k.zrodlo : k.cel.name), k.cel.type);
    const QString nazwa = engine::quotedName(kind, kind == Plik ? t.zrodlo : t.cel.name);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(wyrazenia.join(u','), nazwa)) || !q.next()) {
        *blad = QStringLiteral("Nie można policzyć sum tabeli %1 (%2): %3")
                    .arg(t.cel.name, kind == Plik ? QStringLiteral("plik") : QStringLiteral("serwer"), q.lastError().text());
        return std::nullopt;
    }
    QStringList czesci;
    for (int i = 0; i < t.kolumny.size(); ++i) {
        const QString w = q.value(i + 1).toString();
        // Columns that hold nothing are left out, so the line stays readable.
        if (w != u"0" && w != u"0/0")
            czesci << t.kolumny.at(i).cel.name + u'=' + pokaz(w, t.kolumny.at(i));
    }
    return std::make_pair(q.value(0).toLongLong(), czesci.join(u' '));
}

QString opis_pliku(const QString& plik)
{
    return QDir::toNativeSeparators(plik);
}

} // namespace

// Tables match when row counts are equal and the sums lines are identical texts.
bool PorownanieTabeli::zgodne() const
{
    return wierszeZrodla == wierszeCelu && sumyZrodla == sumyCelu;
}

QString WynikKopiiBazy::raport() const
{
    QStringList linie;
    qint64 wiersze = 0;
    // One line per table, then a summary or the error; the summary's row total is the file's row
    // total.
    for (const PorownanieTabeli& t : tabele) {
        wiersze += t.wierszeZrodla;
        if (t.zgodne())
            linie << QStringLiteral("%1: wierszy %2, zgodne; sumy: %3").arg(t.tabela).arg(t.wierszeZrodla).arg(t.sumyZrodla);
        else
            linie << QStringLiteral("%1: RÓŻNICA - wierszy w pliku %2, na serwerze %3; sumy w pliku: %4; na serwerze: %5")
                         .arg(t.tabela)
                         .arg(t.wierszeZrodla)
                         .arg(t.wierszeCelu)
                         .arg(t.sumyZrodla, t.sumyCelu);
    }
    if (ok)
        linie << QStringLiteral("Przeniesiono bazę na serwer: tabel %1, wierszy %2; wszystkie zgodne z plikiem.")
                     .arg(tabele.size())
                     .arg(wiersze);
    else
        linie << blad;
    return linie.join(u'\n') + u'\n';
}

WynikKopiiBazy kopiuj_baze_na_serwer(const QString& plikBazy, const QString& adresSerwera, const QString& haslo,
                                     const std::function<void(int zrobione, int razem)>& postep)
{
    WynikKopiiBazy wynik;
    // Marks the result as failed and returns a copy of it, so the per-table comparisons already
    // made stay in the report.
    auto blad = [&wynik](const QString& tekst) {
        wynik.ok = false;
        wynik.blad = tekst;
        return wynik;
    };
    // Every message uses this form, which carries no password.
    const QString adres = engine::withoutPassword(adresSerwera);
    if (!engine::isServerAddress(adresSerwera))
        return blad(QStringLiteral("Niepoprawny adres serwera bazy danych: %1").arg(adres));
    if (const QString problem = engine::addressProblem(adresSerwera); !problem.isEmpty())
        return blad(problem);

    // The file's kind is checked before it is opened, so a missing or Access file gets its own
    // message.
    switch (sqliteengine::inspectFile(plikBazy).kind) {
    case sqliteengine::FileKind::SQLite:
        break;
    case sqliteengine::FileKind::Missing:
        return blad(QStringLiteral("Nie ma pliku bazy danych %1").arg(opis_pliku(plikBazy)));
    case sqliteengine::FileKind::Access:
        return blad(QStringLiteral("Plik %1 jest w formacie Access. Uruchom raz program Blankor, aby go przekształcił, "
                                   "i powtórz przeniesienie.")
                        .arg(opis_pliku(plikBazy)));
    default:
        return blad(QStringLiteral("Plik %1 nie jest bazą danych programu Blankor").arg(opis_pliku(plikBazy)));
    }

    // Declared before the connection, so the connection is destroyed first and the upgraded copy
    // is closed before the directory is removed.
    QTemporaryDir tymczasowy;
    Polaczenie plik(QStringLiteral("QSQLITE"));
    if (!otworz_plik(plik, plikBazy))
        return blad(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(opis_pliku(plikBazy), plik.db().lastError().text()));
    const std::optional<int> wersja = wersja_pliku(plik.db());
    if (!wersja)
        return blad(QStringLiteral("Plik %1 nie jest bazą danych programu Blankor").arg(opis_pliku(plikBazy)));
    if (*wersja > schema::Version)
        return blad(QStringLiteral("Plik %1 ma bazę danych w wersji %2, nowszej niż ta wersja programu (%3)")
                        .arg(opis_pliku(plikBazy))
                        .arg(*wersja)
                        .arg(schema::Version));
    // The original file is closed, a copy is upgraded, and the same connection reopens the copy
    // read-only.
    if (*wersja < schema::Version) {
        plik.db().close();
        QString kopia, powod;
        // powod stays empty only when the temporary directory could not be made.
        if (!tymczasowy.isValid() || !uaktualnij_kopie(plikBazy, tymczasowy.path(), &kopia, &powod))
            return blad(powod.isEmpty() ? QStringLiteral("Nie można utworzyć katalogu tymczasowego") : powod);
        if (!otworz_plik(plik, kopia))
            return blad(QStringLiteral("Nie można otworzyć uaktualnionej kopii pliku: %1").arg(plik.db().lastError().text()));
    }

    QString powod;
    // The plan describes whichever file is open: the upgraded copy, if one was made.
    const std::optional<QList<TabelaKopii>> plan = plan_kopii(schema::describeDatabase(plik.db()), &powod);
    if (!plan)
        return blad(powod);

    QSqlDatabase zrodlo = plik.db();
    // One snapshot of the file for the copy and the comparison.
    QSqlQuery(zrodlo).exec(QStringLiteral("BEGIN"));
    // The total only drives progress; a table whose count fails is simply left out of it.
    qint64 razem = 0;
    for (const TabelaKopii& t : *plan) {
        QSqlQuery q(zrodlo);
        if (q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(engine::quotedName(Plik, t.zrodlo))) && q.next())
            razem += q.value(0).toLongLong();
    }

    Polaczenie serwer(QStringLiteral("QPSQL"));
    QSqlDatabase cel = serwer.db();
    if (!cel.isValid())
        return blad(QStringLiteral("Brak sterownika QPSQL bazy danych PostgreSQL"));
    if (!engine::openServer(cel, adresSerwera, haslo, &powod))
        return blad(QStringLiteral("Nie można połączyć się z serwerem %1: %2").arg(adres, powod));

    // Used once the server transaction has begun, so nothing created or inserted stays on the
    // server after a failure.
    auto wycofaj = [&](const QString& tekst) {
        QSqlQuery(cel).exec(QStringLiteral("ROLLBACK"));
        return blad(tekst);
    };
    QSqlQuery q(cel);
    if (!q.exec(QStringLiteral("BEGIN")))
        return blad(q.lastError().text());
    const schema::ServerContents zawartosc = schema::inspectServer(cel, true, &powod);
    if (!zawartosc.ok)
        return wycofaj(powod);
    if (zawartosc.programs)
        return wycofaj(QStringLiteral("Baza danych %1 na serwerze nie jest pusta: jest już bazą programu. Bazę można "
                                      "przenieść tylko do pustej bazy danych.")
                           .arg(zawartosc.database));
    // Anything of another application, whatever the role may see, or no right to create tables.
    if (const QString odmowa = schema::setupRefusal(zawartosc); !odmowa.isEmpty())
        return wycofaj(odmowa);

    // Statements for tables unknown to the program are collected here and run after the program's
    // schema is created.
    QStringList wlasne;
    for (const TabelaKopii& t : *plan) {
        if (t.wlasna)
            wlasne << schema::createTableStatement(t.cel, Serwer);
    }
    if (!schema::createSchema(cel, &powod))
        return wycofaj(powod);
    for (const QString& s : wlasne) {
        if (!q.exec(s))
            return wycofaj(s + QStringLiteral(": ") + q.lastError().text());
    }

    // The total is clamped to the int range used by the progress callback.
    Kopia kopia(zrodlo, cel, int(qMin<qint64>(razem, std::numeric_limits<int>::max())), postep);
    for (const TabelaKopii& t : *plan) {
        if (!kopia.tabela(t, &powod))
            return wycofaj(powod);
    }

    bool zgodne = true;
    // The server is queried only when the file side succeeded. Its sums are read inside the same
    // uncommitted transaction, so they see the inserted rows.
    for (const TabelaKopii& t : *plan) {
        const auto z = sumy(zrodlo, t, &powod);
        const auto s = z ? sumy(cel, t, &powod) : std::nullopt;
        if (!z || !s)
            return wycofaj(powod);
        wynik.tabele.append({t.cel.name, z->first, s->first, z->second, s->second});
        zgodne = zgodne && wynik.tabele.last().zgodne();
    }
    // Ends the file's read transaction.
    QSqlQuery(zrodlo).exec(QStringLiteral("COMMIT"));
    // A copy that differs from the file is not left on the server.
    if (!zgodne)
        return wycofaj(QStringLiteral("Dane na serwerze różnią się od pliku; nic nie zapisano na serwerze."));
    if (!q.exec(QStringLiteral("COMMIT")))
        return wycofaj(q.lastError().text());
    wynik.ok = true;
    return wynik;
}
