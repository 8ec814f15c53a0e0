// Fillers of the drop-down lists that come from dictionaries: currencies, tax form symbols and
// the ZUS accounts up to 2017. Every window that offers one of them fills it here.
#pragma once

#include "domain/records.h"

#include <QList>

class QComboBox;

// The currency symbols in list order, the last default currency chosen (the first when none
// is). An empty dictionary leaves the box and its text as they are.
void lista_walut(QComboBox* box, const QList<TWaluta>& waluty);
// The symbols in list order, position `pozycja` chosen (none when outside the list).
void lista_symboli(QComboBox* box, const QList<TSymbolFormularzaUs>& symbole, int pozycja);
// The account descriptions in list order; nothing chosen.
void lista_kont_zus(QComboBox* box, const QList<TKontaZus>& konta);
