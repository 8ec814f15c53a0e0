// Realistic flat files of the white list, for tests, benchmarks and trying the program out: the
// ministry's structure, random hashes, and the real hashes of the entries asked for.
#pragma once

#include "bialalista.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct ZnanyWpisBialejListy {
    QString nip;       // 10 digits
    QString rachunek;  // 26 digits (blanks allowed)
    RodzajWpisu rodzaj = RodzajWpisu::Czynny; // Wirtualny: through the first mask of its sort code
};

enum class FormatPlikuBialejListy { Json, Archiwum7z };

// Writes a list of the day data with czynne active and zwolnione exempt hashes (the known
// entries among them; a count smaller than theirs is raised), the masks given, as a JSON file
// or a 7z archive holding it. The random part follows the seed. False with the reason in Polish.
bool generuj_plik_bialej_listy(const QString& plik, QDate data, qint64 czynne, qint64 zwolnione, const QStringList& maski,
                               const QList<ZnanyWpisBialejListy>& znane, FormatPlikuBialejListy format,
                               QString* blad = nullptr, quint64 ziarno = 1);
