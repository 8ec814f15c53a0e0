// One registry of the windows the main window opens. Each window is tied to its control in one
// line of okna_programu(); tests put recorders in its place.
#pragma once

#include <functional>
#include <map>

class QWidget;
struct AppContext;

enum class Okno {
    ListaPrzelewow,      // the transfer list, with its start action
    FakturyKsef,         // received invoices; akcja: 1 the overdue ones, 2 those due within 7 days
    Kontrahenci,
    FirmyWlasne,
    SlownikTytulem,
    PrzeniesienieDanych, // import from version 1.2
    UstawieniaPrzelew,   // print settings
    Ustawienia,          // document numbering
    BazaDanych,
    BialaLista,          // the VAT white list: reading the day's file, the check's settings
    Uzytkownicy,
    Archiwum,
    OProgramie,
};

class WindowOpeners {
public:
    // owner: the window to open above; akcja: the transfer list's start action, the invoice
    // register's view, 0 elsewhere.
    using Opener = std::function<void(QWidget* owner, int akcja)>;

    void set(Okno okno, Opener opener) { m_openers[okno] = std::move(opener); }
    bool has(Okno okno) const { return m_openers.count(okno) != 0; }
    // Does nothing for a window without an opener.
    void open(Okno okno, QWidget* owner, int akcja = 0) const;

private:
    std::map<Okno, Opener> m_openers;
};

// The program's windows, each created when opened, shown modally above its owner and destroyed
// when it closes.
WindowOpeners okna_programu(AppContext& ctx);
