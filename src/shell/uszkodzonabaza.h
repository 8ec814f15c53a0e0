// A damaged database file: found by SQLite's quick check (in the background at start, when the
// file is small enough to be checked in about a second) or by the first statement the engine
// refuses as damaged; the user is then offered the latest archive in place of the file.
#pragma once

#include "domain/programfolder.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QObject;
class TGlAdoCn_mod;

// Files up to this size are checked at every start; a larger one only when a statement finds
// damage (a check of 1 000 000 transfers, about 215 MB, takes several seconds and would hold
// back the saves of the first minutes).
inline constexpr qint64 RozmiarSprawdzanyPrzyStarcie = 32ll * 1024 * 1024;

// SQLite's quick check of the file on a read-only connection of its own: empty when the file is
// sound, else the engine's findings (the first few lines).
QString szybkie_sprawdzenie_bazy(const QString& path);

// Runs szybkie_sprawdzenie_bazy in a worker thread and calls `uszkodzona` on `context`'s thread
// with the findings when the file is damaged. Nothing happens for a file larger than `limit`.
void sprawdz_baze_w_tle(const QString& path, qint64 limit, QObject* context, std::function<void(QString)> uszkodzona);

struct Archiwum {
    QString plik;       // the zip file
    QDateTime zrobione; // when it was made
    bool ok() const { return !plik.isEmpty(); }
};

// The newest archive of the database in the archive folder (section archiwum, key sciezka of
// ust_przelew.ini; the program's tmp/ by default): the newest zip named yyyyMMdd_NNNN.zip that
// holds a database file.
Archiwum najnowsze_archiwum(const ProgramFolder& folder);

// Puts the database file of `archiwum` in place of `sciezkaBazy`; the damaged file is kept beside
// it as <name>.uszkodzona-<date and time>, named in *zachowana. The connection must be closed.
// False with *blad when anything failed; the damaged file is then back in its place.
bool odtworz_z_archiwum(const QString& archiwum, const QString& sciezkaBazy, QString* zachowana, QString* blad);

// Tells the user the database file is damaged (`opis`: what was found) and offers the latest
// archive. When the user agrees, the connection is closed, the archive restored, and the program
// ends so that it starts again on the restored file; without an archive the user is told where
// archives are made.
void zaproponuj_archiwum(const ProgramFolder& folder, TGlAdoCn_mod& cn, const QString& opis);
