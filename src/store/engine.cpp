#include "engine.h"

#include "domain/adresserwera.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

Kind kindOf(const QSqlDatabase& db)
{
    return db.driverName() == u"QPSQL" ? Kind::PostgreSQL : Kind::SQLite;
}

bool isServerAddress(const QString& location)
{
    return AdresSerwera::jestAdresem(location);
}

QString withoutPassword(const QString& address)
{
    return adres_bez_hasla(address);
}

QString passwordOf(const QString& address)
{
    if (!isServerAddress(address))
        return {};
    return AdresSerwera::odczytaj(address).haslo;
}

namespace {

// The connection settings a user of the program may give in the address. The rest either
// belong in the address's own parts (host, port, dbname, user, password) or would let the
// address reach further than it shows (service, passfile, ...).
const QStringList DozwoloneParametry{
    // encryption and certificates
    QStringLiteral("sslmode"), QStringLiteral("requiressl"), QStringLiteral("sslrootcert"), QStringLiteral("sslcert"),
    QStringLiteral("sslkey"), QStringLiteral("sslcrl"), QStringLiteral("sslcrldir"), QStringLiteral("sslcompression"),
    QStringLiteral("sslsni"), QStringLiteral("ssl_min_protocol_version"), QStringLiteral("ssl_max_protocol_version"),
    QStringLiteral("gssencmode"), QStringLiteral("krbsrvname"), QStringLiteral("channel_binding"),
    // the session and the network
    QStringLiteral("connect_timeout"), QStringLiteral("application_name"), QStringLiteral("options"),
    QStringLiteral("target_session_attrs"), QStringLiteral("keepalives"), QStringLiteral("keepalives_idle"),
    QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"), QStringLiteral("tcp_user_timeout"),
};

// The address read, or why it will not be opened.
QString odczytajAdres(const QString& address, AdresSerwera* a)
{
    *a = AdresSerwera::odczytaj(address);
    if (!a->ok())
        return QStringLiteral("Niepoprawny adres serwera bazy danych %1: %2.").arg(adres_bez_hasla(address), a->blad());
    if (a->baza.isEmpty())
        return QStringLiteral("W adresie serwera bazy danych %1 brak nazwy bazy (postgresql://użytkownik@serwer:port/baza).")
            .arg(adres_bez_hasla(address));
    for (const auto& [klucz, wartosc] : a->parametry) {
        if (!DozwoloneParametry.contains(klucz))
            return QStringLiteral("Nieznany lub niedozwolony parametr adresu: %1. Serwer, port, bazę i użytkownika podaje się "
                                  "w samym adresie (postgresql://użytkownik@serwer:port/baza), a hasła nie podaje się wcale.")
                .arg(klucz);
        // The driver turns every ';' of its options into a blank: the value would change on the way.
        if (wartosc.contains(u';'))
            return QStringLiteral("Wartość parametru adresu %1 nie może zawierać średnika.").arg(klucz);
    }
    return {};
}

// A value as libpq's connection string takes it: quoted, so nothing in it can start
// another keyword.
QString wartoscPolaczenia(QString wartosc)
{
    wartosc.replace(u'\\', QLatin1String("\\\\"));
    wartosc.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + wartosc + u'\'';
}

} // namespace

QString addressProblem(const QString& address)
{
    AdresSerwera a;
    return odczytajAdres(address, &a);
}

bool openServer(QSqlDatabase& db, const QString& address, const QString& password, QString* error)
{
    db.close();
    AdresSerwera a;
    const QString problem = odczytajAdres(address, &a);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Host, port, user and database go to the driver's own fields (it quotes them); the
    // keywords go with the connection options, each value quoted, ours first so the address
    // may set them otherwise.
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setUserName(a.uzytkownik);
    db.setDatabaseName(a.baza);
    QList<std::pair<QString, QString>> parametry{{QStringLiteral("connect_timeout"), QStringLiteral("10")},
                                                 {QStringLiteral("application_name"), QStringLiteral("Blankor")}};
    for (const auto& [klucz, wartosc] : a.parametry) {
        parametry.removeIf([&](const auto& p) { return p.first == klucz; });
        parametry.append({klucz, wartosc});
    }
    QStringList opcje;
    for (const auto& [klucz, wartosc] : parametry)
        opcje << klucz + u'=' + wartoscPolaczenia(wartosc);
    db.setConnectOptions(opcje.join(u';'));
    db.setPassword(password.isEmpty() ? a.haslo : password);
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

QString passwordFileProblem()
{
    // The file libpq would read, found as libpq finds it.
    QString plik = qEnvironmentVariable("PGPASSFILE");
    if (plik.isEmpty()) {
        QString dom = qEnvironmentVariable("HOME");
        if (dom.isEmpty()) {
            if (const passwd* pw = getpwuid(geteuid()))
                dom = QFile::decodeName(pw->pw_dir);
        }
        if (dom.isEmpty())
            return {};
        plik = dom + QStringLiteral("/.pgpass");
    }
    struct stat st {};
    if (stat(QFile::encodeName(plik).constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return {};
    return QStringLiteral("Plik haseł %1 nie został użyty: mają do niego dostęp inni użytkownicy (uprawnienia %2), a "
                          "biblioteka PostgreSQL czyta tylko plik dostępny wyłącznie dla właściciela. Popraw to poleceniem: "
                          "chmod 600 %1")
        .arg(plik, QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'));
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
    // The engine's words on one line: libpq breaks its own with tabs and new lines.
    const QString jeden = reason.simplified();
    const QString powod = jeden.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(jeden);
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
