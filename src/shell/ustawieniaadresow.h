// The publisher's web addresses are settings, not built in: [program] adres_www (shown below the
// navigation pane and in the about box) and [program] adres_reklamy (the advertisement page).
// Unset means the piece that uses it stays hidden.
#pragma once

#include <QString>

class ProgramFolder;

QString adres_wydawcy(const ProgramFolder& folder);
QString adres_reklamy(const ProgramFolder& folder);
