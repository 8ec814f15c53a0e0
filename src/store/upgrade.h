// The schema upgrade: brings the open database to schema version 50 in place, step by step,
// at every start before the login. The number of the last step applied is kept in the file
// (tb_verdb, ver_id 1). Steps 3 and 5 write ust_przelew.ini instead of the database; steps 31,
// 41 and 42 save records through TdataWspolne. A statement that fails is reported and its step
// still counts; a failing key sub-step ends the run without writing the step's number, so the
// next start retries it. A file newer than 50 is left alone.
#pragma once

#include "domain/inifile.h"
#include "domain/programfolder.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

class TGlAdoDs_mod;
class TdataWspolne;

class SchemaUpgrade {
public:
    static constexpr int TargetVersion = 50;

    SchemaUpgrade(TGlAdoDs_mod& ds, TdataWspolne& dw, const ProgramFolder& folder);

    // Runs the steps after the stored version; returns the version reached. Never throws.
    int run();
    // The stored version: ver_nbint; 0 when the database has no tb_verdb; -2 when it has no row
    // or the database is not connected; Unreadable (reported) when the table is there but could
    // not be read (a damaged file, a lost server): no step runs then.
    static constexpr int Unreadable = -3;
    int version();
    // What the last run added so that the file holds every table and column of the current
    // schema that no step adds: "table.column" for a column, "table" for a whole table (with
    // its indexes).
    QStringList addedColumns() const { return m_addedColumns; }
    // The statements of step n that shape tables (CREATE TABLE, ALTER TABLE … ADD or ALTER
    // COLUMN, CREATE INDEX), in the Access dialect, run before the step's other work. What a file
    // of an older version holds follows from them.
    static QStringList tableStatements(int n);

private:
    bool runStep(int n);
    // Runs one statement of a step, written in the Access dialect; a failure is reported.
    void sql(const QString& accessStatement, const QVariantList& binds = {});
    void fill(const QString& table, const QList<std::pair<QString, QVariant>>& fills);
    bool addPrimaryKey(const QString& table, const QString& column);
    void writeIni(const QString& section, const QString& key, const QString& value);
    void addMissingColumns();

    TGlAdoDs_mod& m_ds;
    TdataWspolne& m_dw;
    ProgramFolder m_folder;
    QStringList m_addedColumns;
};

// The print settings the upgrade to version 5 starts a workstation with: the blank-paper margins
// of every form (section, key, value).
QList<IniWartosc> ustawienia_poczatkowe_wydruku();
// The same into a program folder whose ust_przelew.ini lacks them (a new database is made at the
// current version and never runs that step); keys already set stay.
void zapisz_brakujace_ustawienia_wydruku(const ProgramFolder& folder);

// The start-up entry point: SchemaUpgrade(ds, dw, folder).run().
int uruchom_aktualizacje(TGlAdoDs_mod& ds, TdataWspolne& dw, const ProgramFolder& folder);
