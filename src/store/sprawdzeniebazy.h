// "Sprawdź połączenie": whether a database location (a file path or a server address) answers
// and holds Blankor's database, without touching the program's own connection.
#pragma once

#include <QString>

struct StanBazy {
    enum class Rodzaj {
        Blankora,    // the program's database, of version `wersja`
        Pusta,       // an empty server database: made the program's on the first connection
        Obca,        // answers, but holds something else
        Niedostepna, // no such file, or the server does not answer or refuses
    };
    Rodzaj rodzaj = Rodzaj::Niedostepna;
    int wersja = 0;
    QString opis; // the message for the user
};

// For a server address the password given in this run (or libpq's password file) is used,
// and asked for once when the server wants one.
StanBazy sprawdz_baze(const QString& lokalizacja);
