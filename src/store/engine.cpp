#include "engine.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace engine {

Kind kindOf(const QSqlDatabase& db)
{
    return db.driverName() == u"QPSQL" ? Kind::PostgreSQL : Kind::SQLite;
}

bool isServerAddress(const QString& location)
{
    const QString l = location.trimmed();
    return l.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive)
        || l.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

QString withoutPassword(const QString& address)
{
    QUrl u(address.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.password().isEmpty())
        return address.trimmed();
    u.setPassword(QString());
    return u.toString();
}

bool openServer(QSqlDatabase& db, const QString& address, const QString& password, QString* error)
{
    db.close();
    const QUrl u(address.trimmed(), QUrl::StrictMode);
    if (!isServerAddress(address) || !u.isValid() || u.path().size() < 2) {
        if (error)
            *error = QStringLiteral("Niepoprawny adres serwera bazy danych: %1").arg(withoutPassword(address));
        return false;
    }
    // The parts of libpq's URI, as the driver takes them; the query's keywords (sslmode,
    // options, ...) go with the connection options. The password, when typed, is given for
    // this opening only.
    db.setHostName(u.host());
    db.setPort(u.port(-1));
    db.setUserName(u.userName());
    db.setDatabaseName(u.path().mid(1));
    QStringList opcje{QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=Blankor")};
    const QUrlQuery zapytanie(u);
    for (const auto& [klucz, wartosc] : zapytanie.queryItems(QUrl::FullyDecoded)) {
        if (klucz.contains(u';') || wartosc.contains(u';') || klucz == u"password")
            continue;
        opcje << klucz + u'=' + wartosc;
    }
    db.setConnectOptions(opcje.join(u';'));
    db.setPassword(password);
    const bool ok = db.open();
    db.setPassword(QString());
    if (!ok) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // Dates and times without a zone, texts in UTF-8, the same for every workstation.
    if (!q.exec(QStringLiteral("SET client_encoding TO 'UTF8'")) || !q.exec(QStringLiteral("SET TIME ZONE 'UTC'"))
        || !q.exec(QStringLiteral("SET DateStyle TO ISO, YMD")) || !q.exec(QStringLiteral("SET client_min_messages TO warning"))
        || !q.exec(QStringLiteral("SET lock_timeout = %1").arg(LockTimeoutMs))
        || !q.exec(QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutMs))) {
        if (error)
            *error = q.lastError().text();
        db.close();
        return false;
    }
    return true;
}

bool needsPassword(const QString& error)
{
    return error.contains(QStringLiteral("no password supplied"), Qt::CaseInsensitive)
        || error.contains(QStringLiteral("password authentication failed"), Qt::CaseInsensitive);
}

QString beginStatement(Kind kind, int depth)
{
    if (depth > 0)
        return QStringLiteral("SAVEPOINT blankor_tx%1").arg(depth);
    // The file engine takes the write lock at once, so two writers wait for each other; the
    // server locks rows as they are changed (and read FOR UPDATE).
    return kind == Kind::PostgreSQL ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString commitStatement(Kind, int depth)
{
    return depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT blankor_tx%1").arg(depth);
}

QStringList rollbackStatements(Kind, int depth)
{
    if (depth == 0)
        return {QStringLiteral("ROLLBACK")};
    return {QStringLiteral("ROLLBACK TO SAVEPOINT blankor_tx%1").arg(depth),
            QStringLiteral("RELEASE SAVEPOINT blankor_tx%1").arg(depth)};
}

QString forUpdate(Kind kind)
{
    return kind == Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QString likeNoCase(Kind kind, const QString& column)
{
    // The file engine's like() is registered without regard to case; on the server ILIKE folds
    // letters by the ICU rules of Polish, whatever the database's own locale.
    if (kind == Kind::PostgreSQL)
        return column + QStringLiteral(" COLLATE \"pl-PL-x-icu\" ILIKE ? ESCAPE '\\'");
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString plainNames(Kind kind, const QString& statement)
{
    if (kind == Kind::SQLite || statement.isNull())
        return statement;
    static const QRegularExpression bracketed(QStringLiteral(R"(\[([^\]\[]+)\])"));
    QString s = statement;
    s.replace(bracketed, QStringLiteral("\\1"));
    return s;
}

QString quotedName(Kind kind, const QString& identifier)
{
    const QString name = kind == Kind::PostgreSQL ? identifier.toLower() : identifier;
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

Failure classify(Kind kind, const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    const QString text = error.text();
    if (kind == Kind::SQLite) {
        bool ok = false;
        const int primary = code.toInt(&ok) & 0xff;
        if (ok) {
            switch (primary) {
            case SQLITE_FULL:
                return Failure::DiskFull;
            case SQLITE_READONLY:
            case SQLITE_CANTOPEN: // a journal that cannot be made beside the file
                return Failure::ReadOnly;
            case SQLITE_PERM:
            case SQLITE_AUTH:
                return Failure::NoRights;
            case SQLITE_CORRUPT:
            case SQLITE_NOTADB:
                return Failure::Damaged;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Failure::Busy;
            case SQLITE_CONSTRAINT:
                if (text.contains(QLatin1String("UNIQUE constraint")) || text.contains(QLatin1String("PRIMARY KEY")))
                    return Failure::DuplicateKey;
                return Failure::Other;
            default:
                break;
            }
        }
        // Errors made by the driver before the engine said anything carry no usable code.
        if (text.contains(QLatin1String("database or disk is full")))
            return Failure::DiskFull;
        if (text.contains(QLatin1String("readonly database")) || text.contains(QLatin1String("unable to open database file")))
            return Failure::ReadOnly;
        if (text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("not a database")))
            return Failure::Damaged;
        if (text.contains(QLatin1String("database is locked")))
            return Failure::Busy;
        if (text.contains(QLatin1String("UNIQUE constraint failed")))
            return Failure::DuplicateKey;
        return Failure::Other;
    }
    // The server's SQLSTATE.
    if (code == u"55P03" || code == u"40P01" || code == u"40001")
        return Failure::Busy;
    if (code == u"57014")
        return Failure::Timeout;
    if (code.startsWith(QLatin1String("08")) || code == u"57P01" || code == u"57P02" || code == u"57P03")
        return Failure::LostConnection;
    if (code.startsWith(QLatin1String("53")))
        return Failure::DiskFull;
    if (code == u"42501")
        return Failure::NoRights;
    if (code == u"25006")
        return Failure::ReadOnly;
    if (code == u"23505")
        return Failure::DuplicateKey;
    if (code == u"XX001" || code == u"XX002")
        return Failure::Damaged;
    return Failure::Other;
}

bool connectionLost(const QSqlDatabase& db)
{
    // Not isOpen(): the driver calls a broken connection closed, and a closed one lost.
    if (kindOf(db) != Kind::PostgreSQL || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    // The driver hands libpq's connection over under the struct's own name.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return false;
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    if (!conn) // closed on purpose
        return false;
    if (PQstatus(conn) == CONNECTION_BAD)
        return true;
    // A server that said farewell and closed shows only on reading: the farewell, then the end.
    for (int i = 0; i < 2 && PQstatus(conn) == CONNECTION_OK; ++i)
        if (!PQconsumeInput(conn))
            break;
    return PQstatus(conn) == CONNECTION_BAD;
}

QString describe(Failure failure, const QString& where, const QString& reason)
{
    const QString powod = reason.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason.trimmed());
    switch (failure) {
    case Failure::LostConnection:
        return QStringLiteral("Utracono połączenie z serwerem bazy danych %1%2. Program połączy się ponownie "
                              "przy następnej czynności; nic nie zostało zapisane, a to, co wpisano, zostało w oknie.")
            .arg(where, powod);
    case Failure::Busy:
        return QStringLiteral("Inne stanowisko zmienia te same dane - minął czas oczekiwania na ich zwolnienie. "
                              "Nic nie zostało zapisane; spróbuj ponownie za chwilę.");
    case Failure::Timeout:
        return QStringLiteral("Serwer bazy danych przerwał polecenie, które trwało zbyt długo. Nic nie zostało zapisane.");
    case Failure::DiskFull:
        return QStringLiteral("Brak miejsca na dysku bazy danych %1 - zmiany nie zostały zapisane. "
                              "Zwolnij miejsce na dysku i spróbuj ponownie.")
            .arg(where);
    case Failure::ReadOnly:
        return QStringLiteral("Baza danych %1 jest tylko do odczytu (plik lub jego folder nie pozwala na zapis) - "
                              "zmiany nie zostały zapisane.")
            .arg(where);
    case Failure::NoRights:
        return QStringLiteral("Brak uprawnień do bazy danych %1%2.").arg(where, powod);
    case Failure::Damaged:
        return QStringLiteral("Plik bazy danych %1 jest uszkodzony%2.").arg(where, powod);
    case Failure::DuplicateKey:
        return QStringLiteral("Zapis odrzucony: w bazie danych jest już wiersz o tym samym kluczu (zduplikowany klucz).");
    case Failure::Other:
        break;
    }
    return QStringLiteral("Baza danych nie wykonała polecenia%1.").arg(powod);
}

} // namespace engine
