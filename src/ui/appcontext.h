// What every window reaches for the whole run: the program folder and the three long-lived
// modules created at start-up (the connection, the dataset module, the record access module).
#pragma once

#include "domain/programfolder.h"

class TGlAdoCn_mod;
class TGlAdoDs_mod;
class TdataWspolne;

struct AppContext {
    explicit AppContext(const ProgramFolder& f) : folder(f) {}

    ProgramFolder folder;
    TGlAdoCn_mod* cn = nullptr;
    TGlAdoDs_mod* ds = nullptr;
    TdataWspolne* dw = nullptr;
};
