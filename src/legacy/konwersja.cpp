#include "konwersja.h"

#include "accessfile.h"

#include "domain/lockfile.h"
#include "domain/money.h"
#include "store/passwords.h"
#include "store/schema.h"
#include "store/sqliteengine.h"
#include "store/upgrade.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {

void ustawBlad(QString* blad, const QString& tekst)
{
    if (blad)
        *blad = tekst;
}

// Names come from the file: always quoted, never pasted bare.
QString nazwa(const QString& identyfikator)
{
    return u'"' + QString(identyfikator).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The Access type as the upgrade's DDL names it, so one mapping (schema.h) gives the engine's type.
QString typAccess(const AccessColumn& c)
{
    using T = AccessColumn::Type;
    switch (c.type) {
    case T::Integer: return QStringLiteral("integer");
    case T::Byte: return QStringLiteral("byte");
    case T::Boolean: return QStringLiteral("yesno");
    case T::Currency: return QStringLiteral("currency");
    case T::Double: return QStringLiteral("double");
    case T::DateTime: return QStringLiteral("datetime");
    case T::Text: return QStringLiteral("text(%1)").arg(c.size);
    case T::Memo: return QStringLiteral("memo");
    case T::Other: break;
    }
    return {};
}

enum class Postac { Zwykla, Data };

struct Kolumna {
    QString nazwa;
    QString typ; // declared in the engine; empty: stored as given
    // The Access column the values come from; -1 for a column the file lacks or whose values
    // are not of the program's type (it stays empty).
    int zrodlo = -1;
    AccessColumn::Type rodzaj = AccessColumn::Type::Other;
    Postac postac = Postac::Zwykla;
    bool tekst = false; // Text or Memo
};

QString createTable(const QString& tabela, const QList<Kolumna>& kolumny, const std::optional<QStringList>& klucz)
{
    const bool kluczJedenZ = klucz && klucz->size() == 1;
    QStringList defs;
    for (const Kolumna& k : kolumny) {
        QString def = nazwa(k.nazwa);
        if (!k.typ.isEmpty())
            def += u' ' + k.typ;
        if (kluczJedenZ && klucz->first().compare(k.nazwa, Qt::CaseInsensitive) == 0)
            def += QStringLiteral(" NOT NULL PRIMARY KEY");
        defs << def;
    }
    if (klucz && klucz->size() > 1) {
        QStringList nazwy;
        for (const QString& c : *klucz)
            nazwy << nazwa(c);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(nazwy.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(nazwa(tabela), defs.join(QStringLiteral(", ")));
}

void wiazTekst(sqlite3_stmt* stmt, int i, const QString& t)
{
    sqlite3_bind_text16(stmt, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
}

// Two digits of a date or time part, written without the locale machinery.
void dwieCyfry(char* p, int v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
}

// 'yyyy-MM-dd' or 'yyyy-MM-dd HH:mm:ss'.
void wiazDate(sqlite3_stmt* stmt, int i, QDate d, QTime t, Postac postac)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) {
        sqlite3_bind_null(stmt, i);
        return;
    }
    char buf[19];
    dwieCyfry(buf, d.year() / 100);
    dwieCyfry(buf + 2, d.year() % 100);
    buf[4] = '-';
    dwieCyfry(buf + 5, d.month());
    buf[7] = '-';
    dwieCyfry(buf + 8, d.day());
    // A date column keeps its time only when there is one: nothing is lost, and the usual
    // dates compare with the program's own 'yyyy-MM-dd'.
    int dlugosc = 10;
    if (postac != Postac::Data || t != QTime(0, 0)) {
        buf[10] = ' ';
        dwieCyfry(buf + 11, t.hour());
        buf[13] = ':';
        dwieCyfry(buf + 14, t.minute());
        buf[16] = ':';
        dwieCyfry(buf + 17, t.second());
        dlugosc = 19;
    }
    sqlite3_bind_text(stmt, i, buf, dlugosc, SQLITE_TRANSIENT);
}

// Every other cell (texts and dates have their own ways above).
void wiaz(sqlite3_stmt* stmt, int i, const QVariant& v)
{
    if (!v.isValid()) {
        sqlite3_bind_null(stmt, i);
        return;
    }
    if (v.metaType() == QMetaType::fromType<Money>()) {
        sqlite3_bind_int64(stmt, i, v.value<Money>().raw());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
        sqlite3_bind_int64(stmt, i, v.toInt());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString:
        wiazTekst(stmt, i, *static_cast<const QString*>(v.constData()));
        break;
    default:
        wiazTekst(stmt, i, v.toString());
        break;
    }
}

sqlite3* uchwyt(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString bladSqlite(sqlite3* h)
{
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("brak połączenia z plikiem");
}

QString nowaNazwaPolaczenia()
{
    static QAtomicInt licznik;
    return QStringLiteral("blankor_konwersja_%1").arg(licznik.fetchAndAddRelaxed(1) + 1);
}

// What a database of one schema version holds of a table the program knows.
struct TabelaWersji {
    const schema::Table* tabela = nullptr;
    // Types as the program has them now: a step only ever widened a text.
    QList<const schema::Column*> kolumny;
    bool wymagana = false; // a step up to that version made or changed it, so the file has it
};

// The tables of a version, from the current schema and the upgrade's steps: a table a step
// made holds what that step and the later ones up to the version gave it; a table no step made
// holds every column of the current schema that no later step adds. A file that records no
// version (older than the steps) says nothing of its tables.
QList<TabelaWersji> tabeleWersji(int wersja)
{
    if (wersja <= 0)
        return {};
    static const QString nazwaSql = QStringLiteral(R"((\[[^\]]+\]|\w+))");
    static const QRegularExpression utworz(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+%1\s*\((.*)\)\s*$)").arg(nazwaSql),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dodaj(QStringLiteral(R"(^\s*ALTER\s+TABLE\s+%1\s+ADD\s+COLUMN\s+%1)").arg(nazwaSql),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression zmien(QStringLiteral(R"(^\s*ALTER\s+TABLE\s+%1\s+ALTER\s+COLUMN\b)").arg(nazwaSql),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pierwszeSlowo(QStringLiteral(R"(^\s*%1)").arg(nazwaSql));
    const auto bezNawiasow = [](QString n) {
        if (n.startsWith(u'['))
            n = n.mid(1, n.size() - 2);
        return n.toLower();
    };

    struct Dodana {
        int krok;
        QString tabela;
        QString kolumna;
    };
    QHash<QString, int> krokUtworzenia;
    QHash<QString, QStringList> kolumnyUtworzenia;
    QList<Dodana> dodane;
    QSet<QString> zmieniane; // by the steps up to the version
    const int ostatni = std::min(wersja, SchemaUpgrade::TargetVersion);
    for (int krok = 1; krok <= SchemaUpgrade::TargetVersion; ++krok) {
        for (const QString& s : SchemaUpgrade::tableStatements(krok)) {
            if (const auto m = utworz.match(s); m.hasMatch()) {
                const QString t = bezNawiasow(m.captured(1));
                krokUtworzenia.insert(t, krok);
                // The column list, split at the commas outside parentheses ("text(150)").
                QStringList kolumny;
                int glebokosc = 0;
                QString czesc;
                const QString cialo = m.captured(2) + u',';
                for (const QChar c : cialo) {
                    glebokosc += c == u'(' ? 1 : c == u')' ? -1 : 0;
                    if (c != u',' || glebokosc > 0) {
                        czesc += c;
                        continue;
                    }
                    if (const auto k = pierwszeSlowo.match(czesc); k.hasMatch())
                        kolumny << bezNawiasow(k.captured(1));
                    czesc.clear();
                }
                kolumnyUtworzenia.insert(t, kolumny);
            } else if (const auto d = dodaj.match(s); d.hasMatch()) {
                dodane << Dodana{krok, bezNawiasow(d.captured(1)), bezNawiasow(d.captured(2))};
                if (krok <= ostatni)
                    zmieniane.insert(bezNawiasow(d.captured(1)));
            } else if (const auto z = zmien.match(s); z.hasMatch() && krok <= ostatni) {
                zmieniane.insert(bezNawiasow(z.captured(1)));
            }
        }
    }

    QList<TabelaWersji> wynik;
    for (const schema::Table& t : schema::tables()) {
        const QString klucz = t.name.toLower();
        QStringList nazwy;
        TabelaWersji tw{&t, {}, zmieniane.contains(klucz)};
        if (krokUtworzenia.contains(klucz)) {
            if (krokUtworzenia.value(klucz) > ostatni)
                continue;
            tw.wymagana = true;
            nazwy = kolumnyUtworzenia.value(klucz);
            for (const Dodana& d : std::as_const(dodane))
                if (d.tabela == klucz && d.krok <= ostatni)
                    nazwy << d.kolumna;
        } else {
            for (const schema::Column& c : t.columns)
                nazwy << c.name.toLower();
            for (const Dodana& d : std::as_const(dodane))
                if (d.tabela == klucz && d.krok > ostatni)
                    nazwy.removeAll(d.kolumna);
        }
        for (const QString& n : std::as_const(nazwy))
            if (const schema::Column* c = t.column(n))
                tw.kolumny << c;
        wynik << tw;
    }
    return wynik;
}

const TabelaWersji* tabelaWersji(const QList<TabelaWersji>& tabele, const QString& nazwa)
{
    for (const TabelaWersji& t : tabele)
        if (t.tabela->name.compare(nazwa, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// An Access type that holds the program's values of a column: whole numbers of either width,
// texts of either kind.
bool typPasuje(schema::ColumnType program, AccessColumn::Type access)
{
    using S = schema::ColumnType;
    using A = AccessColumn::Type;
    switch (program) {
    case S::Integer:
    case S::Byte: return access == A::Integer || access == A::Byte;
    case S::Money: return access == A::Currency;
    case S::Number: return access == A::Double;
    case S::Date:
    case S::DateTime: return access == A::DateTime;
    case S::Text:
    case S::Memo: return access == A::Text || access == A::Memo;
    case S::Blob: return false; // no table of the old files holds bytes
    }
    return false;
}

QString opisTypu(schema::ColumnType t)
{
    using S = schema::ColumnType;
    switch (t) {
    case S::Integer:
    case S::Byte: return QStringLiteral("liczba całkowita");
    case S::Money: return QStringLiteral("kwota (typ Waluta)");
    case S::Number: return QStringLiteral("liczba rzeczywista");
    case S::Date:
    case S::DateTime: return QStringLiteral("data i godzina");
    case S::Text:
    case S::Memo: return QStringLiteral("tekst");
    case S::Blob: return QStringLiteral("dane binarne");
    }
    return {};
}

QString opisTypu(AccessColumn::Type t)
{
    using A = AccessColumn::Type;
    switch (t) {
    case A::Integer: return QStringLiteral("liczba całkowita");
    case A::Byte: return QStringLiteral("bajt");
    case A::Boolean: return QStringLiteral("tak/nie");
    case A::Currency: return QStringLiteral("kwota (typ Waluta)");
    case A::Double: return QStringLiteral("liczba rzeczywista");
    case A::DateTime: return QStringLiteral("data i godzina");
    case A::Text: return QStringLiteral("tekst");
    case A::Memo: return QStringLiteral("nota");
    case A::Other: break;
    }
    return QStringLiteral("inny typ");
}

// The table's definition against what its version holds: a column missing or of another type
// is damage. Columns the version does not know are named too when something is missing, as
// a damaged name is often where the missing column went.
QList<AccessColumnFault> bledyWzgledemWersji(const AccessFile& zrodlo, const QString& tabela, const TabelaWersji& tw,
                                             int wersja)
{
    QList<AccessColumnFault> bledy;
    const QList<AccessColumn> kolumny = zrodlo.columns(tabela);
    bool brak = false;
    for (const schema::Column* c : tw.kolumny) {
        const int i = zrodlo.columnIndex(tabela, c->name);
        if (i < 0) {
            bledy << AccessColumnFault{c->name, opisTypu(c->type), QStringLiteral("brak kolumny")};
            brak = true;
        } else if (!typPasuje(c->type, kolumny.at(i).type)) {
            bledy << AccessColumnFault{kolumny.at(i).name, opisTypu(c->type), opisTypu(kolumny.at(i).type)};
        }
    }
    if (brak) {
        for (const AccessColumn& a : kolumny)
            if (!tw.tabela->column(a.name))
                bledy << AccessColumnFault{a.name, QStringLiteral("brak tej kolumny (wersja %1 bazy jej nie ma)").arg(wersja),
                                           opisTypu(a.type)};
    }
    return bledy;
}

// The key the table gets: the program's for a table it knows, whatever the file's definition
// says (a damaged one may name none, or another column); the file's own for the others.
std::optional<QStringList> kluczTabeli(const AccessFile& zrodlo, const QString& tabela, const QList<Kolumna>& kolumny)
{
    const schema::Table* znana = schema::table(tabela);
    if (!znana)
        return zrodlo.primaryKey(tabela);
    const schema::Column* kolumna = znana->keyColumn();
    if (kolumna && std::any_of(kolumny.cbegin(), kolumny.cend(), [&](const Kolumna& k) {
            return k.nazwa.compare(kolumna->name, Qt::CaseInsensitive) == 0;
        }))
        return QStringList{kolumna->name};
    return std::nullopt;
}

// The columns the table gets. A table the program knows takes the program's types for its
// columns, and the columns its version should have and the file lacks, empty; a column whose
// Access type cannot hold the program's values stays empty too. Columns the program does not
// know keep their Access type.
QList<Kolumna> kolumnyTabeli(const AccessFile& zrodlo, const QString& tabela, const TabelaWersji* wersji)
{
    const schema::Table* znana = schema::table(tabela);
    QList<Kolumna> kolumny;
    const QList<AccessColumn> access = zrodlo.columns(tabela);
    for (int i = 0; i < access.size(); ++i) {
        const AccessColumn& c = access.at(i);
        Kolumna k;
        k.nazwa = c.name;
        k.zrodlo = i;
        k.rodzaj = c.type;
        k.tekst = c.type == AccessColumn::Type::Text || c.type == AccessColumn::Type::Memo;
        // Binary and the rarer kinds keep no declared type: the engine stores them as given.
        k.typ = schema::accessTypeToEngine(typAccess(c));
        if (const schema::Column* sc = znana ? znana->column(c.name) : nullptr) {
            k.typ = schema::engineType(sc->type);
            if (!typPasuje(sc->type, c.type))
                k.zrodlo = -1;
            if (sc->type == schema::ColumnType::Date)
                k.postac = Postac::Data;
        }
        kolumny << k;
    }
    if (wersji) {
        for (const schema::Column* c : wersji->kolumny) {
            if (zrodlo.columnIndex(tabela, c->name) >= 0)
                continue;
            Kolumna k;
            k.nazwa = c->name;
            k.typ = schema::engineType(c->type);
            kolumny << k;
        }
    }
    return kolumny;
}

enum class Kopia { Gotowa, BladKlucza, Blad };

Kopia kopiujTabele(const AccessFile& zrodlo, const QString& tabela, const QList<Kolumna>& kolumny,
                   const std::optional<QStringList>& klucz, QSqlDatabase& db, QString* blad, AccessTableRead* odczyt)
{
    QSqlQuery q(db);
    if (!q.exec(createTable(tabela, kolumny, klucz))) {
        ustawBlad(blad, QStringLiteral("Nie można utworzyć tabeli %1: %2").arg(tabela, q.lastError().text()));
        return Kopia::Blad;
    }
    QList<Kolumna> kopiowane;
    QStringList nazwy, znaki;
    for (const Kolumna& k : kolumny) {
        if (k.zrodlo < 0)
            continue;
        kopiowane << k;
        nazwy << nazwa(k.nazwa);
        znaki << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(nazwa(tabela), nazwy.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", ")));
    // The engine's own statement interface: through Qt SQL every bound value is copied and
    // looked up by name, which costs more than reading the Access file.
    sqlite3* h = uchwyt(db);
    sqlite3_stmt* stmt = nullptr;
    // A table without a column to copy still has its rows counted.
    if (!h || (!kopiowane.isEmpty() && sqlite3_prepare16_v2(h, insert.utf16(), -1, &stmt, nullptr) != SQLITE_OK)) {
        ustawBlad(blad, QStringLiteral("Nie można przenieść tabeli %1: %2").arg(tabela, bladSqlite(h)));
        sqlite3_finalize(stmt);
        return Kopia::Blad;
    }
    int kodBledu = SQLITE_OK;
    QString bladOdczytu;
    const qsizetype ile = kopiowane.size();
    const bool przeczytano = zrodlo.readCells(
        tabela,
        [&](const AccessRow& wiersz) {
            if (!stmt)
                return true;
            for (qsizetype i = 0; i < ile; ++i) {
                const Kolumna& k = kopiowane.at(i);
                const int z = k.zrodlo;
                if (k.tekst) {
                    // Straight from libmdb's UTF-8 into the engine's, no QString and no copy on
                    // the way: the text lives until the row is written.
                    const QByteArrayView t = wiersz.utf8(z);
                    sqlite3_bind_text(stmt, int(i) + 1, t.data(), int(t.size()), SQLITE_STATIC);
                } else if (k.rodzaj == AccessColumn::Type::DateTime) {
                    QDate d;
                    QTime t;
                    if (wiersz.dateTime(z, &d, &t))
                        wiazDate(stmt, int(i) + 1, d, t, k.postac);
                    else
                        sqlite3_bind_null(stmt, int(i) + 1);
                } else {
                    wiaz(stmt, int(i) + 1, wiersz.value(z));
                }
            }
            kodBledu = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            return kodBledu == SQLITE_DONE;
        },
        &bladOdczytu, odczyt);
    const QString komunikatSilnika = bladSqlite(h);
    sqlite3_finalize(stmt);
    if (!przeczytano) {
        ustawBlad(blad, bladOdczytu);
        return Kopia::Blad;
    }
    if (kodBledu != SQLITE_DONE && kodBledu != SQLITE_OK) {
        // A key repeated or empty: in a file whose own key forbids it, a sign of damage.
        const bool klucz = (kodBledu & 0xff) == SQLITE_CONSTRAINT;
        ustawBlad(blad, klucz ? QStringLiteral("Nie można przenieść tabeli %1: ten sam klucz występuje w pliku więcej niż raz "
                                               "lub go brakuje - plik jest uszkodzony (%2)")
                                    .arg(tabela, komunikatSilnika)
                              : QStringLiteral("Nie można przenieść tabeli %1: %2").arg(tabela, komunikatSilnika));
        return klucz ? Kopia::BladKlucza : Kopia::Blad;
    }
    return Kopia::Gotowa;
}

bool kopiujTabele(const AccessFile& zrodlo, const QString& tabela, const TabelaWersji* wersji, QSqlDatabase& db,
                  QString* blad, AccessTableRead* odczyt)
{
    const QList<Kolumna> kolumny = kolumnyTabeli(zrodlo, tabela, wersji);
    const std::optional<QStringList> klucz = kluczTabeli(zrodlo, tabela, kolumny);
    const Kopia wynik = kopiujTabele(zrodlo, tabela, kolumny, klucz, db, blad, odczyt);
    if (wynik != Kopia::BladKlucza || zrodlo.primaryKey(tabela))
        return wynik == Kopia::Gotowa;
    // The program's key does not fit the old rows (a key repeated): keep the rows, not the key.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DROP TABLE %1").arg(nazwa(tabela)))) {
        ustawBlad(blad, q.lastError().text());
        return false;
    }
    return kopiujTabele(zrodlo, tabela, kolumny, std::nullopt, db, blad, odczyt) == Kopia::Gotowa;
}

QString liczba(qint64 n)
{
    return QLocale(QLocale::Polish, QLocale::Poland).toString(n);
}

// What the user knows the main tables by.
QString nazwaTabeli(const QString& tabela)
{
    static const QHash<QString, QString> opisy{{QStringLiteral("kartoteka"), QStringLiteral("przelewy")},
                                               {QStringLiteral("kontrach"), QStringLiteral("kontrahenci")},
                                               {QStringLiteral("my"), QStringLiteral("własne firmy")}};
    const QString opis = opisy.value(tabela.toLower());
    return opis.isEmpty() ? tabela : QStringLiteral("%1 (%2)").arg(tabela, opis);
}

// "465, 2000–2390": runs of pages joined; a long list cut short.
QString zakresyStron(const QList<quint32>& strony)
{
    constexpr int kNajwiecejZakresow = 10;
    QStringList zakresy;
    for (qsizetype i = 0; i < strony.size();) {
        qsizetype j = i;
        while (j + 1 < strony.size() && strony.at(j + 1) == strony.at(j) + 1)
            ++j;
        if (zakresy.size() == kNajwiecejZakresow) {
            zakresy << QStringLiteral("…");
            break;
        }
        zakresy << (i == j ? QString::number(strony.at(i))
                           : QStringLiteral("%1–%2").arg(strony.at(i)).arg(strony.at(j)));
        i = j + 1;
    }
    return zakresy.join(QStringLiteral(", "));
}

// The new file is not in use until it is renamed into place, so a journal protects nothing:
// a conversion cut short leaves only a temporary file, thrown away by the next one. The
// commit still writes the file through to the disk before the rename.
bool bezDziennika(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA journal_mode=OFF")) && q.exec(QStringLiteral("PRAGMA synchronous=FULL"))
        && q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
}

// The version the old file records (0 when it records none).
int wersjaAccess(const AccessFile& zrodlo)
{
    int wersja = 0;
    if (!zrodlo.hasTable(QStringLiteral("tb_verdb")))
        return wersja;
    const int id = zrodlo.columnIndex(QStringLiteral("tb_verdb"), QStringLiteral("ver_id"));
    const int nr = zrodlo.columnIndex(QStringLiteral("tb_verdb"), QStringLiteral("ver_nbint"));
    if (id < 0 || nr < 0)
        return wersja;
    zrodlo.readRows(QStringLiteral("tb_verdb"), [&](const QVariantList& w) {
        if (w.at(id).toInt() == 1)
            wersja = w.at(nr).toInt();
        return true;
    });
    return wersja;
}

int wersjaBazy(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT ver_nbint FROM tb_verdb WHERE ver_id = 1")))
        return 0;
    int wersja = 0;
    while (q.next())
        wersja = q.value(0).toInt();
    return wersja;
}

} // namespace

bool konwertuj_access_do_sqlite(const AccessFile& zrodlo, const QString& cel, QString* blad,
                                QList<AccessTableRead>* niepelne)
{
    if (niepelne)
        niepelne->clear();
    if (QFileInfo::exists(cel)) {
        ustawBlad(blad, QStringLiteral("Plik %1 już istnieje.").arg(QDir::toNativeSeparators(cel)));
        return false;
    }
    const QString polaczenie = nowaNazwaPolaczenia();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), polaczenie);
        QString why;
        if (!sqliteengine::open(db, cel, sqliteengine::OpenMode::CreateNew, &why)) {
            ustawBlad(blad, QStringLiteral("Nie można utworzyć pliku %1: %2").arg(QDir::toNativeSeparators(cel), why));
        } else if (!bezDziennika(db) || !db.transaction()) {
            ustawBlad(blad, db.lastError().text());
        } else {
            ok = true;
            // The version the file records says which tables and columns it must have.
            const int wersja = wersjaAccess(zrodlo);
            const QList<TabelaWersji> tabele = tabeleWersji(wersja);
            QList<AccessTableRead> braki;
            for (const QString& tabela : zrodlo.tables()) {
                AccessTableRead odczyt;
                const TabelaWersji* tw = tabelaWersji(tabele, tabela);
                if (!kopiujTabele(zrodlo, tabela, tw, db, blad, &odczyt)) {
                    ok = false;
                    break;
                }
                if (tw)
                    odczyt.columnFaults << bledyWzgledemWersji(zrodlo, tabela, *tw, wersja);
                if (!odczyt.complete())
                    braki << odczyt;
            }
            for (const TabelaWersji& tw : tabele) {
                if (ok && tw.wymagana && !zrodlo.hasTable(tw.tabela->name)) {
                    AccessTableRead brak;
                    brak.table = tw.tabela->name;
                    brak.columnFaults << AccessColumnFault{QString(), QStringLiteral("tabela"), QStringLiteral("brak tabeli")};
                    braki << brak;
                }
            }
            if (ok && !braki.isEmpty()) {
                if (niepelne) {
                    *niepelne = braki;
                } else {
                    ustawBlad(blad, QStringLiteral("plik jest uszkodzony i nie wszystkie dane dało się odczytać:\n")
                                        + opis_niepelnych_tabel(braki));
                    ok = false;
                }
            }
            if (ok && !db.commit()) {
                ustawBlad(blad, db.lastError().text());
                ok = false;
            }
            if (!ok)
                db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(polaczenie);
    if (!ok) {
        QFile::remove(cel);
        QFile::remove(cel + QStringLiteral("-journal"));
    }
    return ok;
}

QString opis_niepelnych_tabel(const QList<AccessTableRead>& niepelne)
{
    // A garbled definition can fault every column: the first ones say enough.
    constexpr int kNajwiecejKolumn = 10;
    QStringList wiersze;
    for (const AccessTableRead& t : niepelne) {
        if (t.columnFaults.size() == 1 && t.columnFaults.first().column.isEmpty()) {
            wiersze << QStringLiteral("%1: brak tabeli w pliku").arg(nazwaTabeli(t.table));
            continue;
        }
        QString w = QStringLiteral("%1: odczytano %2 z %3 %4")
                        .arg(nazwaTabeli(t.table), liczba(t.read), liczba(t.expected()),
                             t.expected() == 1 ? QStringLiteral("wiersza") : QStringLiteral("wierszy"));
        if (t.skippedPages.size() == 1)
            w += QStringLiteral("; pominięto stronę pliku nr %1").arg(t.skippedPages.first());
        else if (!t.skippedPages.isEmpty())
            w += QStringLiteral("; pominięto strony pliku nr %1").arg(zakresyStron(t.skippedPages));
        for (qsizetype i = 0; i < t.columnFaults.size() && i < kNajwiecejKolumn; ++i) {
            const AccessColumnFault& f = t.columnFaults.at(i);
            w += QStringLiteral("\n  kolumna %1: oczekiwano: %2; w pliku: %3").arg(f.column, f.expected, f.found);
        }
        if (t.columnFaults.size() > kNajwiecejKolumn)
            w += QStringLiteral("\n  … (wszystkich uszkodzonych kolumn: %1)").arg(t.columnFaults.size());
        wiersze << w;
    }
    return wiersze.join(u'\n');
}

WynikKonwersji przeksztalc_baze_access(const QString& sciezka, const QString& kopia,
                                       const PrzyjecieNiepelnych& przyjmij)
{
    WynikKonwersji wynik;
    const QString pokaz = QDir::toNativeSeparators(sciezka);
    if (LockFile::state(sciezka) == LockFile::State::Live) {
        wynik.blad = QStringLiteral("Baza danych %1 jest otwarta w innym programie (plik %2). Zamknij ten program; "
                                    "jeśli żaden program jej nie używa, usuń plik %2.")
                         .arg(pokaz, QDir::toNativeSeparators(LockFile::lockPathFor(sciezka)));
        return wynik;
    }
    QString blad;
    auto zrodlo = AccessFile::open(sciezka, &blad);
    if (!zrodlo) {
        wynik.blad = blad;
        return wynik;
    }
    if (!zrodlo->hasTable(QStringLiteral("kartoteka"))) {
        wynik.blad = QStringLiteral("Plik %1 nie jest bazą danych programu Blankor (brak tabeli kartoteka).").arg(pokaz);
        return wynik;
    }
    if (kopia.isEmpty() || QFileInfo::exists(kopia)) {
        wynik.blad = QStringLiteral("Plik kopii %1 już istnieje.").arg(QDir::toNativeSeparators(kopia));
        return wynik;
    }

    // The upgrade that follows creates Admin, without a password, in files older than this:
    // the slow hash of that password is made on another core while the rows are copied.
    if (wersjaAccess(*zrodlo) < 31)
        prepareEmptyPasswordHash();

    const QString tymczasowy = sciezka + QStringLiteral(".konwersja.tmp");
    // Left by a conversion that was cut short: never a database in use.
    QFile::remove(tymczasowy);
    QFile::remove(tymczasowy + QStringLiteral("-journal"));
    if (!konwertuj_access_do_sqlite(*zrodlo, tymczasowy, &blad, &wynik.niepelne)) {
        wynik.blad = QStringLiteral("Nie udało się przekształcić bazy danych %1: %2").arg(pokaz, blad);
        return wynik;
    }
    zrodlo.reset();
    // Asked before the original is moved: refused, the file stays where it was, as it was.
    if (!wynik.niepelne.isEmpty() && (!przyjmij || !przyjmij(wynik.niepelne))) {
        QFile::remove(tymczasowy);
        wynik.przerwano = true;
        wynik.blad = QStringLiteral("Bazy danych %1 nie przekształcono: plik jest uszkodzony i nie wszystkie dane "
                                    "dało się odczytać. Plik pozostał bez zmian.\n\n%2")
                         .arg(pokaz, opis_niepelnych_tabel(wynik.niepelne));
        return wynik;
    }

    {
        const QString polaczenie = nowaNazwaPolaczenia();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), polaczenie);
            if (sqliteengine::open(db, tymczasowy, sqliteengine::OpenMode::ExistingOnly))
                wynik.wersja = wersjaBazy(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(polaczenie);
    }

    if (!QFile::rename(sciezka, kopia)) {
        QFile::remove(tymczasowy);
        wynik.blad = QStringLiteral("Nie można zachować oryginału bazy danych %1 jako %2.")
                         .arg(pokaz, QDir::toNativeSeparators(kopia));
        return wynik;
    }
    if (!QFile::rename(tymczasowy, sciezka)) {
        QFile::rename(kopia, sciezka);
        QFile::remove(tymczasowy);
        wynik.blad = QStringLiteral("Nie można zapisać przekształconej bazy danych jako %1.").arg(pokaz);
        return wynik;
    }
    wynik.ok = true;
    wynik.kopia = kopia;
    return wynik;
}
