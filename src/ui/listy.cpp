/*
 * Fills combo boxes from dictionary lists; lista_walut replaces the box's items, while the symbol
 * and ZUS fillers append to what the box already holds.
 */
#include "ui/listy.h"

#include <QComboBox>

void lista_walut(QComboBox* box, const QList<TWaluta>& waluty)
{
    if (waluty.isEmpty())
        return;
    box->clear();
    int wybrana = 0;
    for (int i = 0; i < waluty.size(); ++i) {
        box->addItem(waluty[i].symbol);
        // A later default overrides an earlier one: with defaults at 1 and 4, index 4 is chosen.
        if (waluty[i].domyslna == 1)
            wybrana = i;
    }
    box->setCurrentIndex(wybrana);
}

void lista_symboli(QComboBox* box, const QList<TSymbolFormularzaUs>& symbole, int pozycja)
{
    for (const TSymbolFormularzaUs& s : symbole)
        box->addItem(s.symbol);
    box->setCurrentIndex(pozycja >= 0 && pozycja < box->count() ? pozycja : -1);
}

void lista_kont_zus(QComboBox* box, const QList<TKontaZus>& konta)
{
    for (const TKontaZus& k : konta)
        box->addItem(k.opis_konta);
    box->setCurrentIndex(-1);
}
