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

    // Runs a query; nullptr when the database is not connected. A failing query comes back
    // inactive with its error (isActive() false, lastError()), and reports nothing: readers
    // treat it as an empty result. The query reads forward only; free it when done, since an
    // open query keeps other workstations from writing.
    std::unique_ptr<QSqlQuery> get_DataSet(const QString& sql, const QVariantList& binds = {});
    // Executes a statement. On failure the statement's text goes to the reporter (which shows
    // it and puts it on the clipboard) and the result is false; nothing is thrown. A statement
    // with values is kept prepared on the connection for its next run (StatementCache).
    bool execSQL(const QString& sql, const QVariantList& binds = {});
    // The same with the values in an array of `count` (the record layer's, on its stack).
    bool execSQL(const QString& sql, const QVariant* binds, qsizetype count);
    // A query as get_DataSet runs it, for the record layer's readers, which run the same few
    // statements over and over: with values it runs on a statement kept prepared on the
    // connection, which is only lent, and finished when the loan ends. No query when the
    // database is not connected; a failing one is inactive with its error and reports nothing.
    StatementCache::Loan keptQuery(const QString& sql, const QVariantList& binds);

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
    void reportFailure(const QString& sql, const QString& error);
    void loadFirma();
    void loadVatRates();

    TGlAdoCn_mod& m_cn;
    StoreReporter* m_reporter;
    ProgramFolder m_folder;
    TUzytkownicy m_zalogowany;
    TFirma m_firma;
    QList<TSvat> m_stVatList;
    int m_transactionDepth = 0;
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
