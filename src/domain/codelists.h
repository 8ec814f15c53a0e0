// The fixed choices of the tax and ZUS forms. Each display text starts with its one-character
// code, which is what the transfer record stores; lists, codes and positions go both ways here
// so that every window stores the same codes.
#pragma once

#include <QString>
#include <QStringList>

// Display texts in list order; a combo box is filled from them as they are.
QStringList lista_typ_okresu();         // us_typokresu
QStringList lista_typ_identyfikatora(); // us_typiduzup
QStringList lista_zus_identyfikatora(); // zus_iduzup
QStringList lista_typ_wplaty();         // zus_typwplaty
QStringList lista_miesiecy();           // zus_deklaracja2, "01".."12", stored as shown
QStringList lista_lat();                // zus_deklaracja1, "2004".."2030", stored as shown

// Position to code; a position outside the list gives back the caller's current value.
QString kod_typ_okresu(int pozycja, const QString& obecny = {});
QString kod_typ_identyfikatora(int pozycja, const QString& obecny = {});
QString kod_zus_identyfikatora(int pozycja, const QString& obecny = {});
QString kod_typ_wplaty(int pozycja, const QString& obecny = {});

// Code to position, letter case significant. An empty code gives 0 for the identifier and
// payment types; any code in no row (an empty period type too) gives -1, nothing selected,
// so saving without a new choice keeps the stored code.
int indeks_typ_okresu(const QString& kod);
int indeks_typ_identyfikatora(const QString& kod);
int indeks_zus_identyfikatora(const QString& kod);
int indeks_typ_wplaty(const QString& kod);

// The declaration period of a ZUS transfer as year and month (zus_deklaracja1, zus_deklaracja2).
// The previous program generation kept the whole period as YYYYMM in the year with no month:
// that is split; anything else comes back as stored.
struct OkresZus {
    QString rok;
    QString miesiac;
};
OkresZus okres_zus(const QString& rok, const QString& miesiac);
