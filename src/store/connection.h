// TGlAdoCn_mod: the one connection to the database file. It finds the file (key sciezka_bazy
// of section program in ust_przelew.ini, by default data/przDB.mdb in the program folder),
// checks by the first bytes that it is an SQLite database, opens it without ever creating a
// file, and while open keeps the lock file beside it (przDB.ldb) that tells the migration
// tool the program is running.
#pragma once

#include "domain/programfolder.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class LockFile;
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
    // Every statement of the program runs on this connection.
    QSqlDatabase get_glCn() const;
    // "Provider=QSQLITE;Data Source=<path>;Persist Security Info=False" of the last attempt.
    QString get_string_polaczenia() const { return m_sPolaczenie; }
    QString get_polaczenie_komunikat() const { return m_polaczenieKomunikat; }

    // The database path of the last attempt.
    QString sciezka_bazy() const { return m_path; }
    // The database file the connection opens for this program folder: sciezka_bazy of the
    // settings (a relative path means the program folder), data/przDB.mdb by default.
    static QString plik_bazy(const ProgramFolder& folder);
    const ProgramFolder& folder() const { return m_folder; }
    StoreReporter* reporter() const { return m_reporter; }

    // The path of a connection string made by this class; empty if it holds none.
    static QString pathFromConnectionString(const QString& connectionString);

private:
    void fail(const QString& message);

    ProgramFolder m_folder;
    StoreReporter* m_reporter;
    QString m_name;
    QString m_path;
    QString m_sPolaczenie;
    QString m_polaczenieKomunikat;
    std::unique_ptr<LockFile> m_lock;
};
