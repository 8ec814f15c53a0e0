// Window tests: a private program folder with an empty database (a file, or a schema on the
// test server, see bazatestowa.h) and the three long-lived modules open on it, as start-up
// leaves them.
#pragma once

#include "testsupport.h"

#include "store/reporter.h"
#include "ui/appcontext.h"

#include <memory>

class TGlAdoCn_mod;
class TGlAdoDs_mod;
class TdataWspolne;

// Writes a copy of the empty database file (made once per run: making one hashes a password,
// slowly on purpose) to `path`.
bool kopiuj_pusta_baze(const QString& path);

struct ModulyTestowe {
    ModulyTestowe();
    ~ModulyTestowe();

    // Saves a new user with the password as typed; returns its key.
    int dodaj_uzytkownika(const QString& login, const QString& haslo);

    TestProgramFolder tpf;
    ProgramFolder folder;
    RecordingReporter reporter;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
    AppContext ctx;
};
