// TGlAdoDs_mod: the one module through which the program runs SQL on the open connection,
// and which holds what all windows share for the run: the logged-in user, the company data
// and the VAT rates (both loaded at creation). Values are always bound ("?" placeholders,
// one QVariantList in order), never pasted into the text; see sqliteengine::toEngineValue
// for how dates, Money and empty texts are stored.
#pragma once

#include "engine.h"
#include "statementcache.h"

#include "domain/programfolder.h"
#include "domain/records.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

class StoreReporter;
class TGlAdoCn_mod;

// One row of opis_znacznikow.
struct OpisZnacznika {
    int nr_znacznika = 0;
    QString opis_znacznika;
};

class TGlAdoDs_mod {
public:
    TGlAdoDs_mod(TGlAdoCn_mod& connection, StoreReporter* reporter, const ProgramFolder& folder);
    TGlAdoDs_mod(const TGlAdoDs_mod&) = delete;
    TGlAdoDs_mod& operator=(const TGlAdoDs_mod&) = delete;

    // Runs a query; nullptr when the database is not connected. A failing query is reported
    // (its cause first) and comes back inactive with its error (isActive() false, lastError()):
    // a reader must not show an empty result as the truth then. A query that failed only because
    // the server's connection was lost runs once more on a new connection (outside
    // transactions). The query reads forward only; free it when done, since an open query keeps
    // other workstations from writing. After reading its rows, ask readComplete().
    std::unique_ptr<QSqlQuery> get_DataSet(const QString& sql, const QVariantList& binds = {});
    // The lists of the small dictionaries and of the users, as their windows show them: every
    // column, by name with Polish letters in their place.
    enum class ListaSlownika { SymboleFormularzaUs, Tytuly, Waluty, Uzytkownicy };
    std::unique_ptr<QSqlQuery> get_lista_slownika(ListaSlownika lista);
    // The contractor list's columns (kolumny_listy_kontrahentow, in that order) of the contractors
    // the condition leaves, in the order given, by key when none is.
    static QString kolumny_listy_kontrahentow();
    std::unique_ptr<QSqlQuery> get_lista_kontrahentow(const QString& warunek, const QVariantList& binds,
                                                      const QString& porzadek);
    // Whole transfers (kartoteka) the transfer list's condition leaves.
    std::unique_ptr<QSqlQuery> get_przelewy_listy(const QString& warunek, const QVariantList& binds);
    // The same, reporting nothing: for a query whose failure has a meaning of its own (a table
    // that an old database lacks).
    std::unique_ptr<QSqlQuery> probe(const QString& sql, const QVariantList& binds = {});
    // Executes a statement. On failure the statement's text and its cause go to the reporter
    // (which shows them and puts the statement on the clipboard) and the result is false;
    // nothing is thrown and nothing is run again. A statement with values is kept prepared on
    // the connection for its next run (StatementCache).
    bool execSQL(const QString& sql, const QVariantList& binds = {});
    // The same with the values in an array of `count` (the record layer's, on its stack).
    bool execSQL(const QString& sql, const QVariant* binds, qsizetype count);
    // A query as get_DataSet runs it, for the record layer's readers, which run the same few
    // statements over and over: with values it runs on a statement kept prepared on the
    // connection, which is only lent, and finished when the loan ends. No query when the
    // database is not connected; a failing one is reported and inactive with its error.
    StatementCache::Loan keptQuery(const QString& sql, const QVariantList& binds);
    // Whether every row of a query was read: a row that failed (a damaged page met halfway) is
    // reported and the reader must not take what it read for the whole result.
    bool readComplete(const QSqlQuery& q, const QString& sql);
    bool readComplete(const StatementCache::Loan& q, const QString& sql);

    // Tells the user of a failed statement, its cause judged from the engine's error and from
    // the state of the connection (a lost server connection is opened again on the next action).
    void reportFailure(const QString& sql, const QSqlError& error);
    // How many failures have been reported in this run: a window that refreshes compares it
    // before and after to know whether what it read is the whole truth.
    quint64 failures() const { return m_failures; }

    // The local time to the second, as the audit columns keep it: the clock's time zone is
    // looked up once a second, not on every save of a long run.
    QDateTime nowToTheSecond();

    TUzytkownicy get_zalogowany() const { return m_zalogowany; }
    void set_zalogowany(const TUzytkownicy& user) { m_zalogowany = user; }
    QString get_login_zalogowanego() const { return m_zalogowany.uz_login; }

    // The row of tb_firma with firma_aktualna = 1 as loaded at creation.
    TFirma get_dane_firmy() const { return m_firma; }
    // The VAT rates in use (svat_anul 0) by svat_id, as loaded at creation.
    const QList<TSvat>& get_st_vat_list() const { return m_stVatList; }

    // The markers of a category (0 contractors, 1 transfers) by nr_znacznika; the picture
    // lists and menus of the windows are filled from these rows.
    QList<OpisZnacznika> get_opisy_znacznikow(int kategoria);
    // Gives a marker of a category its description; false (reported) when the save failed.
    bool zapisz_opis_znacznika(int kategoria, int nr_znacznika, const QString& opis);

    // tmp/<login>_<form>_<grid>.tmp in the program folder. Characters that could leave the
    // folder or are not allowed in file names become "_".
    QString get_plik_ukladu_grida(const QString& login, const QString& formName, const QString& gridName) const;
    // Deletes the files of tmp/ whose names contain the fragment, letter case ignored; files
    // that cannot be deleted are skipped. An empty fragment deletes nothing.
    void usun_pliki_tmp(const QString& fragment) const;
    // Mode -1: empty; mode 0: " data BETWEEN  #m/d/yyyy#  AND  #m/d/yyyy#  " (the condition
    // as the Access engine took it, for display); other modes: empty.
    static QString get_warunek_dat(int mode, const QDate& from, const QDate& to);
    // The same condition for this engine: " data BETWEEN ? AND ? " with both dates appended
    // to *binds; empty for mode -1.
    static QString get_warunek_dat_bind(int mode, const QDate& from, const QDate& to, QVariantList* binds);
    // A value of the per-user settings (organisation "Veldmar", application "Blankor 2017",
    // group "mdb"), where the program records its database and folder.
    void zapisz_rejestr(const QString& name, const QString& value) const;

    TGlAdoCn_mod& connection() { return m_cn; }
    // engine::kindOf of the connection, without looking the connection up by its name.
    engine::Kind engineKind() const;
    StoreReporter* reporter() const { return m_reporter; }
    const ProgramFolder& folder() const { return m_folder; }

private:
    friend class Transaction;
    StatementCache::Loan lend(const QString& sql);
    // A transaction statement: kept prepared on the file engine; run as it stands on the server,
    // which takes BEGIN, SAVEPOINT and the like only so. Reported unless `quiet`.
    bool runTransactionStatement(const QString& sql, bool quiet);
    bool runTransactionStatementOnce(const QString& sql, QSqlError* error);
    // Ready to run a statement. On the server, a connection found broken is opened again first
    // (never inside a transaction: what ran before the break is gone). False with *why when there
    // is no connection to run on; *lost tells whether it is a lost server connection.
    bool ready(QString* why, bool* lost);
    // After a failure: the server's connection broke under it (it is marked for reopening).
    bool lostNow();
    std::unique_ptr<QSqlQuery> runQuery(const QString& sql, const QVariantList& binds, bool report);
    void reportLost(const QString& sql, const QString& why);
    void loadFirma();
    void loadVatRates();

    TGlAdoCn_mod& m_cn;
    StoreReporter* m_reporter;
    ProgramFolder m_folder;
    TUzytkownicy m_zalogowany;
    TFirma m_firma;
    QList<TSvat> m_stVatList;
    int m_transactionDepth = 0;
    quint64 m_failures = 0;
    qint64 m_nowSecond = -1;
    QDateTime m_now;
};

// Runs what follows atomically: key allocation and the default switches. Rolled back unless
// commit() is called; transactions nest (the inner ones as savepoints).
//   Transaction tx(ds); if (!tx.isActive()) return false; ...; return tx.commit();
class Transaction {
public:
    explicit Transaction(TGlAdoDs_mod& ds);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    TGlAdoDs_mod& m_ds;
    int m_depth = 0;
    bool m_active = false;
};
