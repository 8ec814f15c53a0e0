// Received FA(3) invoices into the register (TdataWspolne, tb_faktury_ksef) from files: single
// XML files, folders (with their subfolders), .zip archives of XML files, and the unpacked KSeF
// export package, whose _metadata.json gives each invoice its KSeF number (a file may also be
// named "<ksefNumber>.xml"). Each file is read whole or refused with the reader's reason; an
// invoice addressed to none of the own companies (their NIP, my.mnip) is skipped, not stored.
// Invoices are saved in batches, one transaction each. No widgets: the command line and a
// window use it alike.
#pragma once

#include "faktura.h"

#include "domain/records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class TdataWspolne;

struct WynikPlikuKsef {
    enum class Stan {
        Dodana,
        JuzJest,    // the register had it already: nothing changed
        Odrzucona,  // not read, not stored (powod says why, naming the file)
        InnaFirma,  // addressed to none of the own companies (powod names the buyer's NIP)
    };
    Stan stan = Stan::Odrzucona;
    // The file as the user named it: its path, or "<archive>.zip/<entry>" for one in an archive.
    QString plik;
    QString numer;   // the invoice's number, once read
    QString powod;
};

struct WynikImportuKsef {
    QList<WynikPlikuKsef> pliki; // in the order the files were read
    int dodane = 0;
    int juzSa = 0;
    int odrzucone = 0;
    int pominiete = 0;           // InnaFirma
    bool przerwano = false;      // cancelled: what was read before is saved, the rest not read
};

struct OpcjeImportuKsef {
    // After each file: files done and files found (archives' entries counted).
    std::function<void(qint64 zrobione, qint64 razem)> postep;
    // Set from elsewhere (a window's button) to stop after the file being read.
    const std::atomic_bool* anuluj = nullptr;
    int wielkoscPartii = 500; // invoices per transaction
};

WynikImportuKsef importuj_faktury_ksef(TdataWspolne& dw, const QStringList& sciezki, const OpcjeImportuKsef& opcje = {});

// The register's record of a read invoice: what it asks, what it says was paid, the earliest
// payment date, whether it is paid by transfer (its form is a transfer, or none is given), the
// corrected invoice of a correction (the first it names).
TFakturaKsef faktura_do_rejestru(const FakturaFA3& f, const QString& numerKsef, const QByteArray& xml, int myId);
