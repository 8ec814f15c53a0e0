// Reading the ministry's daily flat file (a 7z archive holding one JSON file, or that JSON file
// itself) into the white list's store, streaming: the text is never held in memory whole.
#pragma once

#include "domain/programfolder.h"

#include <QDate>
#include <QString>

#include <functional>

struct WynikImportuBialejListy {
    enum class Stan { Wczytano, Anulowano, Blad };
    Stan stan = Stan::Blad;
    QString blad;   // in Polish, naming what is wrong; when Blad
    QDate data;     // the list's date (dataGenerowaniaDanych)
    qint64 czynne = 0;
    qint64 zwolnione = 0;
    qint64 maski = 0;

    bool ok() const { return stan == Stan::Wczytano; }
};

// Called now and then with the bytes of the file read so far and its size; returning false
// cancels the import.
using PostepImportu = std::function<bool(qint64 zrobione, qint64 razem)>;

// Reads the file into the program folder's store. A damaged or foreign file, a list of an older
// day than the one in the store, or a cancel leaves the store as it was; a list of the same day
// replaces it.
WynikImportuBialejListy importuj_biala_liste(const QString& plik, const ProgramFolder& folder,
                                             const PostepImportu& postep = {});

// Reads and checks the file the same way but stores nothing (its date and counts, or what is
// wrong with it).
WynikImportuBialejListy sprawdz_plik_bialej_listy(const QString& plik, const PostepImportu& postep = {});
