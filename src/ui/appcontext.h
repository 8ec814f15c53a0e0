// What every window reaches for the whole run: the program folder and the three long-lived
// modules created at start-up (the connection, the dataset module, the record access module),
// and the openers of windows that belong to other subsystems.
#pragma once

#include "domain/programfolder.h"
#include "ui/okna.h"

class TGlAdoCn_mod;
class TGlAdoDs_mod;
class TdataWspolne;

struct AppContext {
    explicit AppContext(const ProgramFolder& f) : folder(f) {}

    ProgramFolder folder;
    TGlAdoCn_mod* cn = nullptr;
    TGlAdoDs_mod* ds = nullptr;
    TdataWspolne* dw = nullptr;
    // Windows of other subsystems (see okna.h).
    OknaProgramu okna;
};
