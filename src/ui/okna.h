// Windows of one subsystem that windows of another open. The shell fills the slots at start-up
// (okna_programu) and fills every one; tests put fakes in them, and a control whose slot a test
// left empty does nothing.
#pragma once

#include "domain/records.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct OknaProgramu {
    // --- transfers
    // Opens the transfer window of p.rodzaj_przelewu on p (nr_id 0: a new transfer) modally;
    // the saved transfer (its nr_id set) after OK, nullopt after Cancel.
    std::function<std::optional<TPrzelew>(QWidget* owner, const TPrzelew& p)> edytuj_przelew;
    // The window issuing transfers for several contractors, modally: rodzaj 0 bank transfers
    // (one per contractor), 1 ZUS. The records carry only the contractors' ID1, in tick order.
    std::function<void(QWidget* owner, const QList<TPrzKth>& lista, int rodzaj)> wystaw_dla_wielu;

    // --- pickers; nullopt when the user cancelled
    // Contractor list, opened on the first contractor whose name equals `nazwa` (any case).
    std::function<std::optional<TPrzKth>(QWidget* owner, const QString& nazwa)> wybierz_kontrahenta;
    // Own company list, opened on the first company whose name equals `nazwa` (any case).
    std::function<std::optional<TPrzKth>(QWidget* owner, const QString& nazwa)> wybierz_firme;
    // Account list of one owner: wlasciciel 0 a contractor, 1 an own company; zus 0 bank accounts,
    // 1 ZUS accounts.
    std::function<std::optional<TRachBank>(QWidget* owner, int wlasciciel, int id, int zus)> wybierz_rachunek;
    // Title dictionary as a picker.
    std::function<std::optional<TSlowTyt>(QWidget* owner)> wybierz_tytul;
    // Marker descriptions of a category (0 contractors, 1 transfers); true when closed with OK.
    std::function<bool(QWidget* owner, int kategoria)> opisy_znacznikow;
    // The currency and the tax form symbol dictionaries, for editing.
    std::function<void(QWidget* owner)> slownik_walut;
    std::function<void(QWidget* owner)> slownik_symboli;

    // --- the print window, one slot per hand-over
    // One transfer; the print kind follows rodzaj_przelewu (bank, ZUS, tax).
    std::function<void(QWidget* owner, const TPrzelew& p)> drukuj_przelew;
    // Several transfers of one kind printed one after another.
    std::function<void(QWidget* owner, const QList<TPrzelew>& lista)> drukuj_przelewy;
    // Statement of transfers ("Zestawienie operacji").
    std::function<void(QWidget* owner, const QList<TPrzelew>& wiersze, const TParZbiorowka& par)> drukuj_zestawienie;
    // Collective payment order.
    std::function<void(QWidget* owner, const QList<TPrzelew>& wiersze, const TParZbiorowka& par)> drukuj_zbiorowke;
    // Personal data of contractors.
    std::function<void(QWidget* owner, const QList<TPrzKth>& lista)> drukuj_dane_osobowe;

    // --- export: the profile list with the transfers to write, in this order.
    std::function<void(QWidget* owner, const QList<TPrzelew>& wiersze)> eksportuj_przelewy;
};
