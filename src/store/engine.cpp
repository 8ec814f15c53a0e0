#include "engine.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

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
        || !q.exec(QStringLiteral("SET DateStyle TO ISO, YMD")) || !q.exec(QStringLiteral("SET client_min_messages TO warning"))) {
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

} // namespace engine
