// The archive window: packs the database file into a dated zip archive (YYYYMMDD_dddd.zip) in
// a folder of the user's choice. The program's connection is closed while the file is packed
// and opened again afterwards, whatever happened. A database on a PostgreSQL server is dumped
// with pg_dump into the same kind of archive instead, while the connection stays open.
#pragma once

#include "domain/programfolder.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class TGlAdoCn_mod;

class TfrmArchiwum : public QDialog {
    Q_OBJECT
public:
    TfrmArchiwum(const ProgramFolder& folder, TGlAdoCn_mod& cn, QWidget* parent = nullptr);

    // folder (ending with a separator) + day as yyyyMMdd + "_" + four digits 0..8 + ".zip".
    static QString nazwa_archiwum(const QString& katalog, const QDate& dzien);

    // The pause with the busy cursor before packing, in milliseconds (a second by default).
    void set_opoznienie(int ms) { m_opoznienieMs = ms; }

    void done(int result) override;

private:
    void wybierz_katalog();
    void archiwizuj();
    // Packs the database into a new archive; its full name in *nazwa on success. On failure
    // *przyczyna is the message naming the cause when it is known (a full disk, a missing or
    // read-only folder), else empty.
    bool zrob_archiwum(QString* nazwa, QString* przyczyna);
    // The same for a server database: its dump in the archive.
    bool zrob_archiwum_serwera(QString* nazwa, QString* przyczyna);
    // A name for a new archive in the chosen folder (made if missing); empty when none, with
    // *przyczyna as above.
    QString nowe_archiwum(QString* przyczyna);
    // Packs `plik` as `wpis` into the new archive `archiwum`; *przyczyna as above.
    bool spakuj(const QString& archiwum, const QString& plik, const QString& wpis, QString* przyczyna);

    ProgramFolder m_folder;
    TGlAdoCn_mod& m_cn;
    QLineEdit* m_sciezka = nullptr;
    int m_opoznienieMs = 1000;
};
