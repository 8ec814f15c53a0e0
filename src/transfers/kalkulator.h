// Starting a desktop calculator for the "Kalkulator [F5]" buttons of the transfer windows.
#pragma once

#include <QString>

class QWidget;

// The first calculator program found on PATH; empty when there is none.
QString znajdz_kalkulator();
// Starts it without waiting; when none is found or it does not start, tells the user so.
bool uruchom_kalkulator(QWidget* parent);
