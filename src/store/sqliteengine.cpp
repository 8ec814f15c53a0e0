/*
 * Adapts SQLite to the program: it classifies a file by its header, opens it with the program's
 * settings, installs a Polish collation and case-insensitive like, lower and upper, converts
 * values between program types and their stored forms, and runs prepared statements directly on
 * the sqlite3 handle beneath the QSQLITE driver. open calls installFunctions once the driver has
 * opened the file. Statement binds its values through toEngineValue and bindValue, and returns
 * columns as QVariants that dateFromEngine, dateTimeFromEngine and moneyFromEngine read back. The
 * handle is taken from QSqlDriver::handle, so these functions and Statement work only on a QSQLITE
 * connection.
 */
#include "sqliteengine.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace sqliteengine {

namespace {

// How long SQLite waits on another connection's lock before reporting busy; passed to the driver
// as QSQLITE_BUSY_TIMEOUT in open.
constexpr int BusyTimeoutMs = 5000;

// Reads `bytes` bytes from `at` as an unsigned big-endian number, e.g. the bytes 0x10 0x00 give
// 4096; the caller keeps at + bytes within `b`.
quint32 bigEndian(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

sqlite3* handleOf(const QSqlDriver* driver)
{
    if (!driver)
        return nullptr;
    const QVariant v = driver->handle();
    // The type name is checked before the cast, so another driver's handle is never read as a
    // sqlite3 pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    return handleOf(db.driver());
}

QStringView textOf(sqlite3_value* v)
{
    // The length is read after the text, because SQLite's byte count is valid only once the value
    // is in UTF-16; the view points into SQLite's memory and lasts only for this call.
    const auto* p = static_cast<const char16_t*>(sqlite3_value_text16(v));
    const int bytes = sqlite3_value_bytes16(v);
    return p ? QStringView(p, bytes / 2) : QStringView();
}

// --- collation PL ---

int comparePolish(void* arg, int len1, const void* s1, int len2, const void* s2)
{
    // The lengths are in bytes, hence halved into UTF-16 units; the collator ignores case, so
    // "ŁÓDŹ" and "łódź" compare equal.
    const auto* collator = static_cast<const QCollator*>(arg);
    return collator->compare(QStringView(static_cast<const char16_t*>(s1), len1 / 2),
                             QStringView(static_cast<const char16_t*>(s2), len2 / 2));
}

void destroyCollator(void* arg)
{
    // Called by SQLite when the collation is replaced, when the connection closes, or when its
    // registration fails.
    delete static_cast<QCollator*>(arg);
}

// --- like(pattern, text [, escape]) without regard to letter case, Polish letters included ---

struct LikePattern {
    enum Kind : quint8 { Literal, AnyOne, AnyRun };
    struct Token {
        Kind kind;
        char32_t ch;
    };
    QString source;
    char32_t escape = 0;
    std::vector<Token> tokens;

    // Returns a new pattern that the caller owns; likeFunction hands it to SQLite as auxiliary
    // data.
    static LikePattern* compile(QStringView pattern, char32_t escape)
    {
        auto* p = new LikePattern;
        p->source = pattern.toString();
        p->escape = escape;
        // The pattern is case-folded before it is split into tokens, and likeFunction folds the
        // text the same way, so every letter, Polish ones included, matches without regard to
        // case.
        const QList<uint> cps = pattern.toString().toCaseFolded().toUcs4();
        for (qsizetype i = 0; i < cps.size(); ++i) {
            const char32_t c = cps.at(i);
            // An escape makes the next character literal, even % or _; an escape at the very end
            // is kept as a literal itself.
            if (escape && c == escape && i + 1 < cps.size()) {
                p->tokens.push_back({Literal, cps.at(++i)});
            } else if (c == U'%') {
                // A run of % becomes one AnyRun, so "a%%b" matches exactly what "a%b" does, with
                // less backtracking.
                if (p->tokens.empty() || p->tokens.back().kind != AnyRun)
                    p->tokens.push_back({AnyRun, 0});
            } else if (c == U'_') {
                p->tokens.push_back({AnyOne, 0});
            } else {
                p->tokens.push_back({Literal, c});
            }
        }
        return p;
    }

    // On a mismatch it goes back to the token after the latest % and lets that % swallow one more
    // character. Example: "a%c" against "abc": a matches, % records runT = 1, c against b fails,
    // so t becomes 2, c matches, and every token is used.
    bool matches(const QList<uint>& text) const
    {
        const size_t n = size_t(text.size()), m = tokens.size();
        size_t p = 0, t = 0;
        // runP at SIZE_MAX means no % has been seen yet, so a mismatch is final.
        size_t runP = SIZE_MAX, runT = 0;
        while (t < n) {
            if (p < m && tokens[p].kind == AnyRun) {
                runP = ++p;
                runT = t;
            } else if (p < m && (tokens[p].kind == AnyOne || tokens[p].ch == text[t])) {
                ++p;
                ++t;
            } else if (runP != SIZE_MAX) {
                p = runP;
                t = ++runT;
            } else {
                return false;
            }
        }
        // Trailing % tokens match an empty rest, so "ab%" matches "ab"; an empty pattern matches
        // only an empty text.
        while (p < m && tokens[p].kind == AnyRun)
            ++p;
        return p == m;
    }
};

void destroyPattern(void* p)
{
    delete static_cast<LikePattern*>(p);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Any NULL argument gives NULL, as the built-in LIKE does.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    char32_t escape = 0;
    if (argc == 3) {
        // The escape must be a single code point, so a character outside the BMP counts as one.
        const QList<uint> e = textOf(argv[2]).toString().toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.first();
    }
    const QStringView pattern = textOf(argv[0]);
    std::unique_ptr<LikePattern> fresh;
    // Slot 0 belongs to the pattern argument: SQLite keeps it while that argument stays the same
    // from row to row, so a constant pattern is compiled once per statement run. The source and
    // escape are compared so that a pattern cached for other arguments is never reused.
    const auto* cached = static_cast<const LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!cached || cached->escape != escape || cached->source != pattern) {
        fresh.reset(LikePattern::compile(pattern, escape));
        cached = fresh.get();
    }
    const bool match = cached->matches(textOf(argv[1]).toString().toCaseFolded().toUcs4());
    sqlite3_result_int(ctx, match ? 1 : 0);
    // SQLite may free the pattern at once, so it is handed over only after its last use.
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, fresh.release(), destroyPattern);
}

void lowerFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // QString::toLower handles every Unicode letter, where SQLite's built-in lower changes only
    // ASCII letters.
    const QString s = textOf(argv[0]).toString().toLower();
    // SQLITE_TRANSIENT makes SQLite copy the text before `s` is destroyed on return.
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Same as lowerFunction, with QString::toUpper.
    const QString s = textOf(argv[0]).toString().toUpper();
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// ---- dates in their stored forms, without the general date parser and formatter ----

bool digits(QStringView s, qsizetype from, qsizetype count, int* value)
{
    // Indices are not checked here; each caller first makes sure the text is long enough.
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *value = v;
    return true;
}

// 'yyyy-MM-dd' at the start of `s`; an invalid date for anything else.
QDate parseStoredDate(QStringView s)
{
    int y = 0, m = 0, d = 0;
    // Only the separators and the digits are checked; QDate then rejects days such as 2023-02-30,
    // and any text after the tenth character is ignored, so a date-time gives its date.
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-' || !digits(s, 0, 4, &y) || !digits(s, 5, 2, &m)
        || !digits(s, 8, 2, &d))
        return {};
    return QDate(y, m, d);
}

// 'HH:mm:ss' at `from` of `s`; an invalid time for anything else.
QTime parseStoredTime(QStringView s, qsizetype from)
{
    int h = 0, m = 0, sec = 0;
    // Position `from` + 8 must exist; hours, minutes and seconds out of range make QTime invalid.
    if (s.size() < from + 8 || s[from + 2] != u':' || s[from + 5] != u':' || !digits(s, from, 2, &h)
        || !digits(s, from + 3, 2, &m) || !digits(s, from + 6, 2, &sec))
        return {};
    return QTime(h, m, sec);
}

void putDigits(char16_t* p, int value, int count)
{
    // Writes exactly `count` digits, the last one first, with leading zeros: 7 in two places gives
    // "07".
    for (int i = count - 1; i >= 0; --i) {
        p[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

// Years outside 1–9999 do not fit four digits and go to QDate::toString instead.
bool fourDigitYear(const QDate& d)
{
    return d.year() >= 1 && d.year() <= 9999;
}

void putDate(char16_t* p, const QDate& d)
{
    putDigits(p, d.year(), 4);
    p[4] = u'-';
    putDigits(p + 5, d.month(), 2);
    p[7] = u'-';
    putDigits(p + 8, d.day(), 2);
}

// 'yyyy-MM-dd'
QString dateText(const QDate& d)
{
    if (!fourDigitYear(d))
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Left uninitialised, because putDate writes all 10 characters.
    QString s(10, Qt::Uninitialized);
    putDate(reinterpret_cast<char16_t*>(s.data()), d);
    return s;
}

// 'yyyy-MM-dd HH:mm:ss'
QString dateTimeText(const QDateTime& dt)
{
    const QDate d = dt.date();
    if (!fourDigitYear(d))
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime t = dt.time();
    // All 19 characters are written below; milliseconds are dropped.
    QString s(19, Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(s.data());
    putDate(p, d);
    p[10] = u' ';
    putDigits(p + 11, t.hour(), 2);
    p[13] = u':';
    putDigits(p + 14, t.minute(), 2);
    p[16] = u':';
    putDigits(p + 17, t.second(), 2);
    return s;
}

// ---- values bound as the QSQLITE driver binds them ----

bool nullForBinding(const QVariant& v)
{
    // As the QSQLITE driver does, a null string or byte array, an invalid date-time or time and a
    // null date or UUID are bound as NULL.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid*>(v.constData())->isNull();
    default:
        return false;
    }
}

// `keep` is SQLITE_STATIC when `s` outlives the statement's run and SQLITE_TRANSIENT when SQLite
// must copy it.
int bindText(sqlite3_stmt* st, int i, const QString& s, void (*keep)(void*))
{
    // The length is given, so no terminating zero is needed (utf16() would copy a literal's
    // text to add one).
    return sqlite3_bind_text16(st, i, s.constData(), int(s.size() * sizeof(char16_t)), keep);
}

// Texts and byte arrays are bound without a copy: `v` must live until the next run.
int bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (nullForBinding(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        // SQLITE_STATIC: SQLite reads the bytes in place, so they must live until the statement is
        // reset or bound again.
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // UInt goes to 64 bits so values above INT_MAX stay positive.
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime:
        return bindText(st, i, v.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
    case QMetaType::QTime:
        return bindText(st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), SQLITE_TRANSIENT);
    case QMetaType::QString:
        // The caller's own string, with no copy: Statement::exec keeps it alive (see its comment).
        return bindText(st, i, *static_cast<const QString*>(v.constData()), SQLITE_STATIC);
    default:
        // Every other type is bound as its text form, copied by SQLite.
        return bindText(st, i, v.toString(), SQLITE_TRANSIENT);
    }
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// file:...?mode=rw opens an existing file and never creates one.
QString existingOnlyUri(const QString& path)
{
    // The path is percent-encoded with only "/" left as it is, so "?", "#", "%" or spaces in a
    // file name are not read as URI syntax.
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(QDir::fromNativeSeparators(path), "/"))
        + QStringLiteral("?mode=rw");
}

} // namespace

FileCheck inspectFile(const QString& path)
{
    const QFileInfo info(path);
    // Reads the first 100 bytes, the length of a SQLite header, and decides by them and the file
    // size; a folder or a file that cannot be opened counts as Unreadable.
    if (!info.exists())
        return {FileKind::Missing, {}};
    QFile f(path);
    if (info.isDir() || !f.open(QIODevice::ReadOnly))
        return {FileKind::Unreadable, {}};
    const QByteArray head = f.read(100);
    const qint64 size = f.size();

    static const QByteArray sqliteMagic("SQLite format 3\0", 16);
    if (head.startsWith(sqliteMagic)) {
        // A file shorter than its own SQLite header is damaged.
        if (head.size() < 100)
            return {FileKind::Damaged, {}};
        // The page size is at offset 16; the value 1 stands for 65536.
        quint32 pageSize = bigEndian(head, 16, 2);
        if (pageSize == 1)
            pageSize = 65536;
        const bool powerOfTwo = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
        // The payload fractions are fixed by the file format.
        if (!powerOfTwo || quint8(head.at(21)) != 64 || quint8(head.at(22)) != 32 || quint8(head.at(23)) != 32)
            return {FileKind::Damaged, {}};
        // The page count in the header is valid only when written by the same change as the
        // counter beside it. With a hot journal the size may legitimately differ until SQLite
        // rolls back, so the check is left to SQLite then.
        const quint32 pages = bigEndian(head, 28, 4);
        // Offset 24 holds the change counter and 92 the version it was valid for; a page count of
        // 0 is taken as not written.
        const bool countValid = pages != 0 && bigEndian(head, 24, 4) == bigEndian(head, 92, 4);
        // A file shorter than its pages is truncated: 10 pages of 4096 bytes need at least 40960
        // bytes.
        if (countValid && !QFile::exists(path + QStringLiteral("-journal")) && size < qint64(pages) * pageSize)
            return {FileKind::Damaged, {}};
        return {FileKind::SQLite, {}};
    }
    // 0x15 bytes are needed to read the version byte at 0x14; the 16-byte identifier starts at
    // offset 4.
    if (head.size() >= 0x15) {
        const QByteArray id = head.mid(4, 16);
        const int version = quint8(head.at(0x14));
        if (id == QByteArray("Standard Jet DB\0", 16))
            return {FileKind::Access, version == 0 ? QStringLiteral("Jet 3") : QStringLiteral("Jet 4.0")};
        if (id == QByteArray("Standard ACE DB\0", 16)) {
            const QString v = version == 2 ? QStringLiteral(" 12") : version == 3 ? QStringLiteral(" 14") : QString();
            return {FileKind::Access, QStringLiteral("ACE") + v};
        }
    }
    // Anything else, an empty file included, is Foreign.
    return {FileKind::Foreign, {}};
}

bool open(QSqlDatabase& db, const QString& path, OpenMode mode, QString* error)
{
    // Closed first, so the same QSqlDatabase can be opened again with new options.
    db.close();
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
    // The isFile check gives a clear message, and the mode=rw URI keeps SQLite from creating an
    // empty file if the file disappears after the check; OpenMode's other value passes the plain
    // path, which SQLite creates when it is missing.
    if (mode == OpenMode::ExistingOnly) {
        if (!QFileInfo(path).isFile())
            return fail(error, QStringLiteral("Nie ma pliku %1").arg(path));
        db.setDatabaseName(existingOnlyUri(path));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    } else {
        db.setDatabaseName(path);
    }
    db.setConnectOptions(options);
    if (!db.open())
        return fail(error, db.lastError().text());

    sqlite3* handle = handleOf(db);
    QString why;
    if (!handle)
        why = QStringLiteral("Sterownik bazy danych nie jest sterownikiem SQLite");
    else if (sqlite3_db_readonly(handle, "main") == 1)
        why = QStringLiteral("Plik bazy danych jest tylko do odczytu");
    else if (!installFunctions(db))
        why = QString::fromUtf8(sqlite3_errmsg(handle));
    if (why.isEmpty()) {
        QSqlQuery q(db);
        // A damaged file opens without complaint; reading the schema shows the damage.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            why = q.lastError().text();
        // One file, no side files between runs: the archive zips the database alone.
        else if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.exec(QStringLiteral("PRAGMA foreign_keys=OFF")))
            why = q.lastError().text();
    }
    // Every failure after the driver opened the file closes it again, so the caller never keeps a
    // connection left half set up.
    if (!why.isEmpty()) {
        db.close();
        return fail(error, why);
    }
    return true;
}

bool installFunctions(QSqlDatabase& db)
{
    sqlite3* h = handleOf(db);
    if (!h)
        return false;
    // SQLite owns the collator from here on and frees it through destroyCollator.
    auto* collator = new QCollator(QLocale(QLocale::Polish, QLocale::Poland));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    // On failure SQLite calls the destructor itself.
    int rc = sqlite3_create_collation_v2(h, Collation, SQLITE_UTF16, collator, comparePolish, destroyCollator);
    // The two- and three-argument like replace SQLite's LIKE operator and its ESCAPE form on this
    // connection; SQLITE_DETERMINISTIC declares that results depend only on the arguments.
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    // The chain stops at the first failure; functions registered before it stay installed.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

QVariant toEngineValue(const QVariant& value)
{
    // An invalid value becomes a null string (bound as NULL), while a null QString becomes an
    // empty one, so texts are stored as '' and never NULL.
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    if (value.metaType() == QMetaType::fromType<Money>())
        return storedMoney(*static_cast<const Money*>(value.constData()));
    switch (value.typeId()) {
    case QMetaType::QString:
        if (static_cast<const QString*>(value.constData())->isNull())
            return QVariant(QStringLiteral(""));
        return value;
    case QMetaType::QDate:
        return storedDate(*static_cast<const QDate*>(value.constData()));
    case QMetaType::QDateTime:
        return storedDateTime(*static_cast<const QDateTime*>(value.constData()));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// True only where toEngineValue would return the value unchanged, which lets Statement::exec bind
// it without a copy; the cases must stay in step with toEngineValue.
bool isEngineValue(const QVariant& value)
{
    if (!value.isValid() || value.metaType() == QMetaType::fromType<Money>())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return !static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::Bool:
        return false;
    default:
        return true;
    }
}

QVariant storedDate(const QDate& date)
{
    // An invalid date becomes a null string, bound as NULL.
    return date.isValid() ? QVariant(dateText(date)) : QVariant(QMetaType::fromType<QString>());
}

QVariant storedDateTime(const QDateTime& dateTime)
{
    return dateTime.isValid() ? QVariant(dateTimeText(dateTime)) : QVariant(QMetaType::fromType<QString>());
}

QVariant storedMoney(Money money)
{
    // The ten-thousandths as they are: 12.34 is stored as 123400.
    return qlonglong(money.raw());
}

QDate dateFromEngine(const QVariant& value)
{
    // Covers the null string that Statement::value gives for a NULL column.
    if (value.isNull())
        return {};
    // The server hands dates and times over typed.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Text is tried first with the fast parser for the stored form, then with QDate::fromString on
    // its first ten characters.
    const QString s = value.toString();
    const QDate d = parseStoredDate(s);
    if (d.isValid())
        return d;
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime dateTimeFromEngine(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime d = value.toDateTime();
        // Rebuilt from its date and time, so the wall-clock time is kept as local time and the
        // value's own time spec is dropped.
        return QDateTime(d.date(), d.time());
    }
    const QString s = value.toString();
    // Ten characters or fewer are read as a date alone, at midnight.
    if (s.size() <= 10)
        return QDateTime(dateFromEngine(value), QTime(0, 0));
    // As stored: 'yyyy-MM-dd HH:mm:ss' (a 'T' between them taken too).
    const QDate d = parseStoredDate(s);
    // Position 10 is never checked, so a space or a "T" passes.
    const QTime time = parseStoredTime(s, 11);
    if (d.isValid() && time.isValid())
        return QDateTime(d, time);
    // The fallback puts a space at position 10 before parsing; `s` is longer than ten characters
    // here.
    QString t = s.left(19);
    t[10] = u' ';
    return QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

Money moneyFromEngine(const QVariant& value)
{
    if (value.isNull())
        return {};
    // NULL gives the default Money; any other value is read as the raw integer.
    return Money::fromRaw(value.toLongLong());
}

// ---- Statement ----

Statement::Statement(const QSqlDatabase& db, const QString& sql)
    : m_driver(db.driver())
    , m_db(handleOf(db))
{
    // Without an open SQLite connection m_stmt stays null, and exec reports "No query".
    if (!m_db || !db.isOpen())
        return;
    const void* tail = nullptr;
    const int res = sqlite3_prepare16_v3(m_db, sql.constData(), int(sql.size() * sizeof(char16_t)),
                                         SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail);
    if (res != SQLITE_OK) {
        fail("Unable to execute statement", res);
        close();
    } else if (tail && !QStringView(static_cast<const QChar*>(tail), sql.constData() + sql.size()).trimmed().isEmpty()) {
        fail("Unable to execute multiple statements at a time", SQLITE_MISUSE);
        close();
    }
}

Statement::~Statement()
{
    close();
}

bool Statement::isUsable() const
{
    // A reopened or closed connection has another handle or none, so a statement prepared on the
    // old one is no longer usable.
    return m_stmt && m_driver && m_driver->isOpen() && handleOf(m_driver.data()) == m_db;
}

void Statement::fail(const char* what, int code)
{
    // As the driver words it: the engine's message, then what failed.
    const QString engineMessage = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(m_db)));
    // The extended code where the engine has one: it tells a full disk from a read-only file.
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
    // The extended code is kept only when its low byte matches `code`, e.g. 778 (a write I/O
    // error) for 10; otherwise `code` itself is reported.
    m_error = QSqlError(QCoreApplication::translate("QSQLiteResult", what), engineMessage, QSqlError::StatementError,
                        QString::number((extended & 0xff) == (code & 0xff) ? extended : code));
}

bool Statement::exec(const QVariant* values, qsizetype count)
{
    // Each run starts from a clear state and error.
    m_active = m_onRow = m_firstRowWaiting = m_done = false;
    m_error = QSqlError();
    if (!m_stmt) {
        m_error = QSqlError(QCoreApplication::translate("QSQLiteResult", "No query"), QString(), QSqlError::StatementError);
        return false;
    }
    // Reset is required before binding again; when the previous step failed, its error comes back
    // here, the statement is finalized, and later runs report "No query".
    int res = sqlite3_reset(m_stmt);
    if (res != SQLITE_OK) {
        fail("Unable to reset statement", res);
        close();
        return false;
    }
    // The number of values must equal the number of placeholders exactly.
    if (sqlite3_bind_parameter_count(m_stmt) != count) {
        m_error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"), QString(),
                            QSqlError::StatementError);
        return false;
    }
    // Values are bound without copies. A statement with rows may read them again on its
    // later steps, so its values are kept until the next run; one without rows is done
    // within this call, and binds the caller's values as they are when they are stored so.
    const bool keep = sqlite3_column_count(m_stmt) > 0;
    m_values.resize(count); // reused from run to run: no new list for every row saved
    for (qsizetype i = 0; i < count; ++i) {
        const QVariant* bound = &values[i];
        if (keep || !isEngineValue(*bound)) {
            m_values[i] = toEngineValue(*bound);
            bound = &m_values.at(i);
        }
        res = bindValue(m_stmt, int(i) + 1, *bound);
        if (res != SQLITE_OK) {
            fail("Unable to bind parameters", res);
            close();
            return false;
        }
    }
    // The first step runs here: a statement without rows finishes in this call, and a query
    // fetches its first row, which next() then returns without stepping.
    if (!fetch())
        return false;
    m_active = true;
    m_firstRowWaiting = m_onRow;
    return true;
}

bool Statement::fetch()
{
    int res = sqlite3_step(m_stmt);
    switch (res) {
    case SQLITE_ROW:
        m_onRow = true;
        return true;
    case SQLITE_DONE:
        m_onRow = false;
        m_done = true;
        return true;
    case SQLITE_ERROR:
        // The generic code: the reset gives the particular one.
        res = sqlite3_reset(m_stmt);
        fail("Unable to fetch row", res);
        break;
    default:
        fail("Unable to fetch row", res);
        // Reset here too, so the statement can run again.
        sqlite3_reset(m_stmt);
        break;
    }
    // After an error the statement counts as done, so next() returns false.
    m_onRow = false;
    m_done = true;
    return false;
}

bool Statement::next()
{
    // Before a successful exec, and after finish or close, there are no rows.
    if (!m_active)
        return false;
    if (m_firstRowWaiting) {
        m_firstRowWaiting = false;
        return true;
    }
    // Once SQLITE_DONE has been seen the statement is not stepped again, since that would run it
    // from the start.
    if (m_done) {
        m_onRow = false;
        return false;
    }
    return fetch() && m_onRow;
}

QVariant Statement::value(int column) const
{
    // Nothing before the first next(), as with QSqlQuery. Integers come back as qint64, NULL as a
    // null string as the driver gives it, and texts and blobs copied out of SQLite.
    if (!m_onRow || m_firstRowWaiting)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)), sqlite3_column_bytes(m_stmt, column));
    default:
        return QString(static_cast<const QChar*>(sqlite3_column_text16(m_stmt, column)),
                       sqlite3_column_bytes16(m_stmt, column) / qsizetype(sizeof(QChar)));
    }
}

// Keeps the prepared statement for the next exec and ends the current run.
void Statement::finish()
{
    // A statement that has run to its end may still count as active until it is reset.
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_active = m_onRow = m_firstRowWaiting = m_done = false;
}

void Statement::close()
{
    // Finalized here; from then on exec reports "No query" until a new Statement is prepared.
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_active = m_onRow = m_firstRowWaiting = m_done = false;
}

} // namespace sqliteengine
