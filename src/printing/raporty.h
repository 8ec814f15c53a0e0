// Every report of the print window, without widgets: the report lists of each print kind and
// the rendering of one report onto a paged device (printer, preview, PDF file) or a canvas.
// The print window and the command-line companion both print through here.
//
// Needs a QGuiApplication (fonts and paint devices); a program without a screen can run one on
// the offscreen platform.
#pragma once

#include "domain/records.h"

#include <QDate>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class Canvas;
class ProgramFolder;
class QPagedPaintDevice;
struct TUstPrzelew;

// Print kinds (rodzaj_rap), by the hand-over operation of the print window that sets them.
enum RodzajRaportu : int {
    RapPrzelew = 1, // set_przelew: one bank transfer (also ZUS from 2018)
    RapPrzelewZus = 2, // set_przelew_zus: one ZUS transfer up to 2017
    RapPrzelewUs = 3, // set_przelew_us: one tax transfer
    RapZbiorowka = 4, // set_zbiorowka: the collective payment order
    RapZestawienie = 5, // set_zest_przel: the statement of transfers
    RapPrzelewLista = 6, // set_przelew_lista
    RapPrzelewZusLista = 7, // set_przelew_zus_lista
    RapPrzelewUsLista = 8, // set_przelew_us_lista
    RapDaneOsobowe = 9, // set_zestawienie_danych_osobowych
};

// What a report prints: transfers for kinds 1-8 (kinds 1-3 print the first one; kinds 4 and 5
// print one row per transfer, numbered from 1, with kwota_money as the amount), contractors for
// kind 9, and the texts of the collective order and the statement for kinds 4 and 5.
struct DaneWydruku {
    QList<TPrzelew> przelewy;
    QList<TPrzKth> kontrahenci;
    TParZbiorowka par;
};

// The report names of a print kind, in order; empty for an unknown kind.
QStringList lista_raportow(int rodzaj_rap);

// The window caption of a print kind ("Przelew", "Zbiorówka", "Zestawienie", "Dane osobowe").
QString tytul_rodzaju(int rodzaj_rap);

// Whether report `pozycja` is in the list of the kind: every listed report can be drawn; for a
// position outside the list false and "Nie wybrano raportu." in *powod.
bool raport_dostepny(int rodzaj_rap, int pozycja, QString* powod = nullptr);

// The page orientation of a report: landscape only for the four-copy bank form of kind 1; the
// ZUS and tax forms (kinds 2, 3, 7, 8) are portrait like every other.
QPageLayout::Orientation orientacja_raportu(int rodzaj_rap, int pozycja);

// Lays out report `pozycja` of kind `rodzaj_rap` (page size/orientation, pages as needed) onto a
// paged device: used for printer, preview and PDF alike. false + message on error; the device
// may then hold a partly drawn page.
bool drukuj_raport(QPagedPaintDevice& device, int rodzaj_rap, int pozycja, const DaneWydruku& dane,
                   const TUstPrzelew& ust, const ProgramFolder& folder, QString* blad);
// The same into a new PDF file (fonts embedded). Nothing is left behind on error.
bool drukuj_raport_do_pdf(const QString& plikPdf, int rodzaj_rap, int pozycja, const DaneWydruku& dane,
                          const TUstPrzelew& ust, const ProgramFolder& folder, QString* blad);

// The same on a canvas (tests, or checking a report before a dialog opens). The band reports
// (kinds 4 and 5) take the page of the base report project and the printer's unprintable
// margins in inches (none on a canvas of its own).
bool drukuj_raport(Canvas& canvas, int rodzaj_rap, int pozycja, const DaneWydruku& dane,
                   const TUstPrzelew& ust, const ProgramFolder& folder, QString* blad,
                   const QMarginsF& niedrukowalneCale = {});

// Runs the report on a canvas that draws nothing: false + message when it could not be printed
// (no data, a bad setting, a missing project page or region).
bool sprawdz_raport(int rodzaj_rap, int pozycja, const DaneWydruku& dane, const TUstPrzelew& ust,
                    const ProgramFolder& folder, QString* blad);

// How many of the transfers the report prints lose their payment QR code to an amount the code
// cannot hold (10 000 zł and more, kwota_poza_kodem_qr); 0 for a report that prints no codes.
int przelewy_bez_kodu_qr(int rodzaj_rap, int pozycja, const DaneWydruku& dane, const TUstPrzelew& ust);

// The amount of a report row: two decimals, thousands grouped ("###,###,###0.00").
QString kwota_raportu(Money kwota);
// Sum of kwota_money over the transfers, exact.
Money suma_kwot(const QList<TPrzelew>& przelewy);
// The texts of a statement: par_data_od, par_data_do as yyyy-MM-dd, par_sztuk, par_suma.
TParZbiorowka parametry_zestawienia(const QList<TPrzelew>& wiersze, const QDate& od, const QDate& do_);
// The texts of a collective order: par_data, par_sztuk, par_suma, par_rachunek.
TParZbiorowka parametry_zbiorowki(const QList<TPrzelew>& wiersze, const QDate& data, const QString& rachunek);
