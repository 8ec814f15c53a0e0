// Start-up of Blankor: formats and style, converting an Access database of an earlier generation,
// the connection, the dataset and record access modules, the schema upgrade, the login, the two
// per-user values, then the main window. A failed connection or a cancelled login ends the program
// before any window is shown.
#pragma once

#include "domain/programfolder.h"
#include "ui/appcontext.h"
#include "ui/uireporter.h"

#include <memory>

class Tmain_frm;
class TGlAdoCn_mod;
class TGlAdoDs_mod;
class TdataWspolne;

class Startup {
public:
    // Exit statuses of the two early ends.
    static constexpr int BrakPolaczenia = 1;
    static constexpr int LogowanieAnulowane = 2;
    // start(): the main window is up and the message loop should run.
    static constexpr int Dziala = -1;

    explicit Startup(const ProgramFolder& folder);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Every step up to the main window shown: Dziala, or the exit status of an early end.
    int start();
    // start(), then the message loop until the main window closes; the program's exit status.
    int run();

    Tmain_frm* mainWindow() const { return m_main.get(); }
    AppContext& context() { return m_ctx; }

private:
    ProgramFolder m_folder;
    UiStoreReporter m_reporter;
    AppContext m_ctx;
    std::unique_ptr<TGlAdoCn_mod> m_cn;
    std::unique_ptr<TGlAdoDs_mod> m_ds;
    std::unique_ptr<TdataWspolne> m_dw;
    std::unique_ptr<Tmain_frm> m_main;
    bool m_przekroczenieLogowan = false;
    bool m_uszkodzenieZgloszone = false; // the archive is offered once per run
    void uszkodzona_baza(const QString& opis);
};

// When the database file is an Access file of an earlier generation: tells the user, converts
// it in place (the original kept beside it as a dated backup). A damaged file that did not give
// every row is converted only when the user agrees to what was read. False, with the reason
// shown, when the conversion failed or was refused; the original is then untouched.
bool przeksztalc_baze_access_przy_starcie(const ProgramFolder& folder);

// The settings every window relies on: Polish number and date forms (decimal comma; dates are
// shown as yyyy-MM-dd by each window).
void ustaw_formaty_programu();
