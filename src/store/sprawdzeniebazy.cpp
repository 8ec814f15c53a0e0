/*
 * Checks a database location on a connection of its own and sorts the answer into a StanBazy kind
 * with a Polish message for the user. sprawdz_baze trims the location, picks the PostgreSQL or
 * SQLite driver by whether it is a server address, and hands the new connection to sprawdz_serwer
 * or sprawdz_plik. Both end by asking wersja_bazy for the version row, and only a readable row
 * makes the database Blankora. The connection gets a unique name and is closed and removed before
 * the result is returned.
 */
#include "sprawdzeniebazy.h"

#include "connection.h"
#include "engine.h"
#include "schema.h"
#include "sqliteengine.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Fields go in StanBazy's order (rodzaj, wersja, opis); wersja stays 0 for every kind but
// Blankora.
StanBazy stan(StanBazy::Rodzaj r, const QString& opis, int wersja = 0)
{
    return {r, wersja, opis};
}

// The version row when the tables are the program's, else -1.
int wersja_bazy(QSqlDatabase& db)
{
    // A failing query (no tb_verdb table, no right to read it) and an empty result both give -1,
    // so a version row holding 0 still counts as the program's.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT ver_nbint FROM tb_verdb WHERE ver_id = 1")) && q.next())
        return q.value(0).toInt();
    return -1;
}

StanBazy sprawdz_serwer(QSqlDatabase& db, const QString& adres)
{
    QString blad;
    if (!TGlAdoCn_mod::otworz_serwer(db, adres, 1, &blad))
        return stan(StanBazy::Rodzaj::Niedostepna, QStringLiteral("Nie można połączyć się z serwerem: %1").arg(blad.trimmed()));
    // Read without lockForSetup: a check never makes the database the program's, so it needs no
    // lock.
    const schema::ServerContents zawartosc = schema::inspectServer(db, false, &blad);
    if (!zawartosc.ok)
        return stan(StanBazy::Rodzaj::Niedostepna, QStringLiteral("Serwer odpowiada, ale nie można odczytać bazy: %1").arg(blad));
    if (!zawartosc.programs) {
        // Empty, but the program could not make it its own (no right to create tables).
        if (const QString odmowa = schema::setupRefusal(zawartosc); zawartosc.tables == 0 && !odmowa.isEmpty())
            return stan(StanBazy::Rodzaj::Obca, QStringLiteral("Serwer odpowiada, ale: %1").arg(odmowa));
        if (zawartosc.tables == 0)
            return stan(StanBazy::Rodzaj::Pusta, QStringLiteral("Serwer odpowiada. Baza danych jest pusta: program "
                                                                "przygotuje ją przy pierwszym połączeniu."));
        // What else is there, named: the user must choose another database.
        return stan(StanBazy::Rodzaj::Obca, QStringLiteral("Serwer odpowiada, ale: %1").arg(schema::setupRefusal(zawartosc)));
    }
    // The version table is present, but its row may still be missing or unreadable; that database
    // is treated as foreign.
    const int v = wersja_bazy(db);
    if (v < 0)
        return stan(StanBazy::Rodzaj::Obca, QStringLiteral("Serwer odpowiada, ale baza danych nie jest bazą programu."));
    return stan(StanBazy::Rodzaj::Blankora, QStringLiteral("Serwer odpowiada. Baza danych jest bazą programu (wersja %1).").arg(v), v);
}

StanBazy sprawdz_plik(QSqlDatabase& db, const QString& sciezka)
{
    // Only the file header is read here; Unreadable, Damaged and Foreign files all fall to the
    // default message.
    switch (sqliteengine::inspectFile(sciezka).kind) {
    case sqliteengine::FileKind::Missing:
        return stan(StanBazy::Rodzaj::Niedostepna, QStringLiteral("Nie ma pliku %1.").arg(sciezka));
    case sqliteengine::FileKind::Access:
        return stan(StanBazy::Rodzaj::Obca, QStringLiteral("Plik %1 jest bazą Access: program przeniesie ją do swojego "
                                                           "formatu przy starcie.").arg(sciezka));
    case sqliteengine::FileKind::SQLite:
        break;
    default:
        return stan(StanBazy::Rodzaj::Obca, QStringLiteral("Plik %1 nie jest bazą danych programu.").arg(sciezka));
    }
    db.setDatabaseName(sciezka);
    // Read-only, so a check never writes to the file; the options are set on a fresh connection
    // before its first open.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return stan(StanBazy::Rodzaj::Niedostepna, QStringLiteral("Nie można otworzyć pliku %1: %2").arg(sciezka, db.lastError().text()));
    const int v = wersja_bazy(db);
    if (v < 0)
        return stan(StanBazy::Rodzaj::Obca, QStringLiteral("Plik %1 nie jest bazą danych programu.").arg(sciezka));
    return stan(StanBazy::Rodzaj::Blankora, QStringLiteral("Plik jest bazą danych programu (wersja %1).").arg(v), v);
}

} // namespace

StanBazy sprawdz_baze(const QString& lokalizacja)
{
    const QString l = lokalizacja.trimmed();
    if (l.isEmpty())
        return stan(StanBazy::Rodzaj::Niedostepna, QStringLiteral("Nie podano ścieżki do bazy ani adresu serwera."));
    const bool serwer = engine::isServerAddress(l);
    // A UUID in the name keeps repeated or simultaneous checks from reusing a connection name or
    // clashing with the program's own connection.
    const QString nazwa = QStringLiteral("blankor_check_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    StanBazy wynik;
    {
        // The block ends the life of this handle before removeDatabase, which Qt requires of every
        // copy of a connection it removes.
        QSqlDatabase db = QSqlDatabase::addDatabase(serwer ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), nazwa);
        wynik = serwer ? sprawdz_serwer(db, l) : sprawdz_plik(db, l);
        db.close();
    }
    QSqlDatabase::removeDatabase(nazwa);
    return wynik;
}
