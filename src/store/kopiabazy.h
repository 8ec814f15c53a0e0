// Moving an office from the database file to a PostgreSQL server: every table and row of the
// file is copied into an empty server database in one transaction, and both sides are then
// compared table by table (row counts and sums) before anything is committed. The file is only
// ever read.
#pragma once

#include <QList>
#include <QString>

#include <functional>

// One table on both sides after the copy.
struct PorownanieTabeli {
    QString tabela;
    qint64 wierszeZrodla = 0, wierszeCelu = 0;
    // Per column that holds anything: the sum of a number column (keys, integers, money,
    // numbers), "count/total length" of the non-empty texts, "count/sum of days (seconds)"
    // of the dates (date-times), as "kolumna=wartość" separated by blanks.
    QString sumyZrodla, sumyCelu;
    bool zgodne() const;
};

struct WynikKopiiBazy {
    bool ok = false; // copied, compared equal and committed
    QString blad;
    QList<PorownanieTabeli> tabele;
    // Polish, one line per table, then the outcome.
    QString raport() const;
};

// Copies every table and row of the database file into the empty PostgreSQL database at
// adresSerwera (made Blankor's there by schema::createSchema), in one transaction; a target
// that holds anything (schema::inspectServer: also what the role may not see) or where the
// role may not create tables is refused. A file of an older version is first brought to the current
// one on a temporary copy, as the program would do at its start. Then the row counts and sums
// of every table are compared on both sides; only when all agree is the copy committed. The
// password, when not empty, is used for this opening only (otherwise the address's own,
// libpq's ~/.pgpass or PGPASSWORD). postep (rows done, rows in all) is called as the rows go.
WynikKopiiBazy kopiuj_baze_na_serwer(const QString& plikBazy, const QString& adresSerwera, const QString& haslo = {},
                                     const std::function<void(int zrobione, int razem)>& postep = {});
