// TGlAdoCn_mod: the one connection to the database. It finds the database (key sciezka_bazy
// of section program in ust_przelew.ini, by default data/przDB.mdb in the program folder).
// A file is checked by its first bytes to be an SQLite database and opened without ever
// creating a file; while open, the lock file beside it (przDB.ldb) tells the migration tool
// the program is running. A PostgreSQL address (postgresql://user@host:port/database) opens
// the server's database instead, made Blankor's on the first connection when empty; the
// server is then the authority and no lock file is kept.
#pragma once

#include "domain/programfolder.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LockFile;
class StatementCache;
class StoreReporter;

class TGlAdoCn_mod {
public:
    // The message of every failed opening.
    static const QString MsgNiePolaczono;

    // Connects at once (polacz); a failure is reported and leaves the connection closed.
    TGlAdoCn_mod(const ProgramFolder& folder, StoreReporter* reporter);
    ~TGlAdoCn_mod();
    TGlAdoCn_mod(const TGlAdoCn_mod&) = delete;
    TGlAdoCn_mod& operator=(const TGlAdoCn_mod&) = delete;

    // (Re)opens the connection; always 0, callers ask jest_polaczenie.
    int polacz();
    // Closes the connection and gives up the lock file; harmless when closed.
    void rozlacz();
    bool jest_polaczenie() const;
    // jest_polaczenie() of the file engine without looking the connection up by its name (asked
    // before every statement).
    bool plik_otwarty() const { return m_plikOtwarty; }
    // The server's connection broke under a statement (libpq's connection state says so). The
    // next action opens it again (polacz_ponownie) before it runs anything.
    bool utracone() const { return m_utracone; }
    void oznacz_utrate() { m_utracone = true; }
    // Opens a broken server connection again, with the password of this run and without asking;
    // false with *why when the server still does not answer. Kept statements are dropped.
    bool polacz_ponownie(QString* why);
    // Every statement of the program runs on this connection.
    QSqlDatabase get_glCn() const;
    // The statements kept prepared on this connection (emptied whenever it closes or reopens).
    StatementCache& statements() { return *m_statements; }
    // "Provider=QSQLITE;Data Source=<path>;Persist Security Info=False" of the last attempt.
    QString get_string_polaczenia() const { return m_sPolaczenie; }
    QString get_polaczenie_komunikat() const { return m_polaczenieKomunikat; }
    // What the user should know about a database that opened: a folder that does not take the
    // journal and lock files (no change can be saved), a lock file that could not be written.
    // Empty when all is well.
    QString ostrzezenie() const { return m_ostrzezenie; }

    // The database path (or server address, without a password) of the last attempt. A
    // password found in the settings (an earlier version saved it as typed) is used for the
    // run and taken out of the file.
    QString sciezka_bazy() const { return m_path; }
    // Whether the open database is on a PostgreSQL server.
    bool jest_serwer() const { return m_serwer; }

    // Asked for the password of a server address (given without its password) when libpq
    // found none (~/.pgpass) or the server refused it; `blad` says why (the server's refusal,
    // a password file libpq skipped for others may read it), empty at a plain first asking;
    // nullopt when the user gives up. The password is kept in memory for the run only.
    // Unset (tests, blankor-cli): no asking.
    using HasloSerwera = std::function<std::optional<QString>(const QString& adres, const QString& blad)>;
    static void ustaw_pytanie_o_haslo(HasloSerwera pytanie);
    // The password given for a server address in this run (empty when none), and keeping one.
    static QString haslo_serwera(const QString& adres);
    static void zapamietaj_haslo(const QString& adres, const QString& haslo);
    // Asks through the function set above; nullopt when none is set or the user gave up.
    static std::optional<QString> zapytaj_o_haslo(const QString& adres, const QString& blad);
    // Opens `db` (QPSQL) on a server address: the password of this run, one typed into the
    // address, libpq's password file, else asked (up to `pytania` times) and kept for the run.
    // A failure for want of a password says so in Polish first, and names a password file
    // libpq skipped with the command that mends it.
    static bool otworz_serwer(QSqlDatabase& db, const QString& adres, int pytania, QString* blad);
    // The database file the connection opens for this program folder: sciezka_bazy of the
    // settings (a relative path means the program folder), data/przDB.mdb by default.
    static QString plik_bazy(const ProgramFolder& folder);
    const ProgramFolder& folder() const { return m_folder; }
    StoreReporter* reporter() const { return m_reporter; }

    // The path of a connection string made by this class; empty if it holds none.
    static QString pathFromConnectionString(const QString& connectionString);

private:
    void fail(const QString& message);
    bool polacz_plik(QSqlDatabase db, const QString& path);
    bool polacz_serwer(QSqlDatabase db, const QString& address);

    ProgramFolder m_folder;
    StoreReporter* m_reporter;
    QString m_name;   // the file engine's connection
    QString m_namePg; // the server's
    bool m_serwer = false;
    bool m_utracone = false;
    bool m_plikOtwarty = false;
    QString m_path;
    QString m_sPolaczenie;
    QString m_polaczenieKomunikat;
    QString m_ostrzezenie;
    std::unique_ptr<LockFile> m_lock;
    std::unique_ptr<StatementCache> m_statements;
};
