// Qt's own dialogs (choosing a file, printing) in Polish, like the rest of the program.
#pragma once

class QCoreApplication;

// Installs Qt's Polish translation when the system has it (Debian: qt6-translations-l10n);
// without it the dialogs stay in English and nothing else changes. False when not found.
bool wczytaj_tlumaczenia_qt(QCoreApplication& app);
