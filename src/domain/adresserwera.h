// The address of a database on a PostgreSQL server, in libpq's URI form:
//   postgresql://[user[:password]@][host | [IPv6 host]][:port][/database][?key=value&...]
// (also postgres://), parts percent-decoded. Users type passwords as they are, so a password
// may hold any character - '#', '?', '/', '@', ':', '%', spaces: it runs from the first ':' of
// the user part to the LAST '@' before the host. No widgets, no database: Migralon reads
// Blankor's settings with it too.
#pragma once

#include <QList>
#include <QString>

#include <utility>

class AdresSerwera {
public:
    // Whether the text names a server at all (its scheme); anything else is a file path.
    static bool jestAdresem(const QString& tekst);

    // Reads `tekst` (surrounding blanks ignored). When it cannot be read, ok() is false and
    // blad() says why in Polish, never quoting the password.
    static AdresSerwera odczytaj(const QString& tekst);

    bool ok() const { return m_blad.isEmpty(); }
    QString blad() const { return m_blad; }

    QString uzytkownik;
    QString haslo;
    bool maHaslo = false; // "user:@host" gives an empty password, "user@host" none
    QString host;         // an IPv6 host without its brackets; empty: libpq's local socket
    int port = -1;
    QString baza;
    QList<std::pair<QString, QString>> parametry; // in the order written

    // The address written back in libpq's form, without the password (and without any
    // password keyword of the query): what may be saved, shown, logged or given to pg_dump.
    QString tekst() const;

private:
    QString m_schemat = QStringLiteral("postgresql");
    QString m_blad;
};

// A location as it may be saved, shown or logged: a server address without its password,
// whatever was typed; an address that cannot be read keeps nothing between "user:" and the
// last '@'. A file path comes back trimmed.
QString adres_bez_hasla(const QString& lokalizacja);

// Whether a password stands in the location as typed: in the user part, as a password keyword,
// or - in an address that cannot be read - between "user:" and the last '@'.
bool ma_haslo(const QString& lokalizacja);
