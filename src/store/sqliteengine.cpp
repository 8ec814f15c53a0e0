#include "sqliteengine.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace sqliteengine {

namespace {

constexpr int BusyTimeoutMs = 5000;

quint32 bigEndian(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QStringView textOf(sqlite3_value* v)
{
    const auto* p = static_cast<const char16_t*>(sqlite3_value_text16(v));
    const int bytes = sqlite3_value_bytes16(v);
    return p ? QStringView(p, bytes / 2) : QStringView();
}

// --- collation PL ---

int comparePolish(void* arg, int len1, const void* s1, int len2, const void* s2)
{
    const auto* collator = static_cast<const QCollator*>(arg);
    return collator->compare(QStringView(static_cast<const char16_t*>(s1), len1 / 2),
                             QStringView(static_cast<const char16_t*>(s2), len2 / 2));
}

void destroyCollator(void* arg)
{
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

    static LikePattern* compile(QStringView pattern, char32_t escape)
    {
        auto* p = new LikePattern;
        p->source = pattern.toString();
        p->escape = escape;
        const QList<uint> cps = pattern.toString().toCaseFolded().toUcs4();
        for (qsizetype i = 0; i < cps.size(); ++i) {
            const char32_t c = cps.at(i);
            if (escape && c == escape && i + 1 < cps.size()) {
                p->tokens.push_back({Literal, cps.at(++i)});
            } else if (c == U'%') {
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

    bool matches(const QList<uint>& text) const
    {
        const size_t n = size_t(text.size()), m = tokens.size();
        size_t p = 0, t = 0;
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
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    char32_t escape = 0;
    if (argc == 3) {
        const QList<uint> e = textOf(argv[2]).toString().toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.first();
    }
    const QStringView pattern = textOf(argv[0]);
    std::unique_ptr<LikePattern> fresh;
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
    const QString s = textOf(argv[0]).toString().toLower();
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textOf(argv[0]).toString().toUpper();
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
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
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(QDir::fromNativeSeparators(path), "/"))
        + QStringLiteral("?mode=rw");
}

} // namespace

FileCheck inspectFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {FileKind::Missing, {}};
    QFile f(path);
    if (info.isDir() || !f.open(QIODevice::ReadOnly))
        return {FileKind::Unreadable, {}};
    const QByteArray head = f.read(100);
    const qint64 size = f.size();

    static const QByteArray sqliteMagic("SQLite format 3\0", 16);
    if (head.startsWith(sqliteMagic)) {
        if (head.size() < 100)
            return {FileKind::Damaged, {}};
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
        const bool countValid = pages != 0 && bigEndian(head, 24, 4) == bigEndian(head, 92, 4);
        if (countValid && !QFile::exists(path + QStringLiteral("-journal")) && size < qint64(pages) * pageSize)
            return {FileKind::Damaged, {}};
        return {FileKind::SQLite, {}};
    }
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
    return {FileKind::Foreign, {}};
}

bool open(QSqlDatabase& db, const QString& path, OpenMode mode, QString* error)
{
    db.close();
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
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
    auto* collator = new QCollator(QLocale(QLocale::Polish, QLocale::Poland));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    // On failure SQLite calls the destructor itself.
    int rc = sqlite3_create_collation_v2(h, Collation, SQLITE_UTF16, collator, comparePolish, destroyCollator);
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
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
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    if (value.metaType() == QMetaType::fromType<Money>())
        return qlonglong(value.value<Money>().raw());
    switch (value.typeId()) {
    case QMetaType::QString:
        if (value.toString().isNull())
            return QVariant(QStringLiteral(""));
        return value;
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QDate dateFromEngine(const QVariant& value)
{
    if (value.isNull())
        return {};
    // The server hands dates and times over typed.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime dateTimeFromEngine(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime d = value.toDateTime();
        return QDateTime(d.date(), d.time());
    }
    const QString s = value.toString();
    if (s.size() <= 10)
        return QDateTime(dateFromEngine(value), QTime(0, 0));
    QString t = s.left(19);
    t[10] = u' ';
    return QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

Money moneyFromEngine(const QVariant& value)
{
    if (value.isNull())
        return {};
    return Money::fromRaw(value.toLongLong());
}

} // namespace sqliteengine
