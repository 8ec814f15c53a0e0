// The dictionary windows as other windows open them; each is one line in the window registry.
#pragma once

#include "domain/records.h"

#include <optional>

class QWidget;
struct AppContext;

// The title dictionary as a picker: the chosen title after "Użyj" (an empty one when the list
// showed no rows), nullopt after "Wyjdź".
std::optional<TSlowTyt> wybierz_tytul(AppContext& ctx, QWidget* owner);
// The title dictionary opened for editing (main window); the choice is ignored.
void slownik_tytulow(AppContext& ctx, QWidget* owner);
// The marker descriptions of a category (0 contractors, 1 transfers); true when closed with
// "Zamknij".
bool opisy_znacznikow(AppContext& ctx, QWidget* owner, int kategoria);
// The currency and the tax form symbol dictionaries (print settings window).
void slownik_walut(AppContext& ctx, QWidget* owner);
void slownik_symboli(AppContext& ctx, QWidget* owner);
