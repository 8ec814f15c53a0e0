// Marker pictures (numbered coloured tags), the pictures of transfer kinds, approval and the
// default marker, all drawn at run time; and the fillers of the marker picture lists and menus
// from opis_znacznikow.
#pragma once

#include <QIcon>

#include <functional>

class QComboBox;
class QMenu;
class TGlAdoDs_mod;

// 0: the blank picture; 1..20: a small coloured tag showing its number. Other numbers: blank.
QIcon ikona_znacznika(int nr);
// 0 bank, 1 ZUS up to 2017, 2 tax office, 3 ZUS from 2018; others blank.
QIcon ikona_rodzaju(int rodzaj_przelewu);
// bufor 0: approved (a tick); otherwise not approved.
QIcon ikona_zatwierdzenia(int bufor);
// The default account or company (a star); blank when false.
QIcon ikona_domyslnego(bool domyslny);

// A first empty item with the blank picture, then one item per marker of the category with its
// description and picture; the first item selected. The windows store the position of the
// chosen item as a record's marker (0 = none) and select by position; each item also carries
// its marker number as Qt::UserRole data.
void wypelnij_znaczniki_combo(QComboBox* box, TGlAdoDs_mod& ds, int kategoria);
// "Brak" (marker 0), then one item per marker of the category; choosing one calls wybrano with
// the marker number (nr_znacznika, not the position).
void wypelnij_znaczniki_menu(QMenu* menu, TGlAdoDs_mod& ds, int kategoria, std::function<void(int nr)> wybrano);
