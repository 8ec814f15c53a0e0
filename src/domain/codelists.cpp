/*
 * Converts between the positions in fixed choice lists and the one-character codes stored in
 * transfer records. Each list is rebuilt from literals on every call. kod takes the first
 * character of the display text at a position. indeks searches for the row whose first character
 * equals a stored code, with a per-list answer for an empty code. okres_zus splits an old
 * six-digit period into year and month.
 */
#include "codelists.h"

#include <algorithm>

namespace {
QString kod(const QStringList& lista, int pozycja, const QString& obecny)
{
    // A position of -1 or one past the end returns the caller's value unchanged.
    if (pozycja < 0 || pozycja >= lista.size())
        return obecny;
    return lista.at(pozycja).left(1);
}

int indeks(const QStringList& lista, const QString& kodZapisany, int dlaPustego)
{
    if (kodZapisany.isEmpty())
        return dlaPustego;
    // Compares exactly and with case, against the first character only. So a stored "k" or a
    // two-character code finds no row and gives -1. Example: "K" in the period list gives 2.
    for (int i = 0; i < lista.size(); ++i)
        if (QStringView(lista.at(i)).left(1) == kodZapisany)
            return i;
    return -1;
}

QStringList liczby(int od, int do_, int cyfr)
{
    QStringList l;
    for (int i = od; i <= do_; ++i)
        l << QStringLiteral("%1").arg(i, cyfr, 10, QChar(u'0'));
    return l;
}
} // namespace

QStringList lista_typ_okresu()
{
    return {QStringLiteral("R-Rok"),     QStringLiteral("P-Półrocze"), QStringLiteral("K-Kwartał"),
            QStringLiteral("M-Miesiąc"), QStringLiteral("D-Dekada"),   QStringLiteral("J-Dzień")};
}

QStringList lista_typ_identyfikatora()
{
    return {QStringLiteral("N-Nip"),            QStringLiteral("R-Regon"),     QStringLiteral("P-Pesel"),
            QStringLiteral("1-dowód osobisty"), QStringLiteral("2-paszport"), QStringLiteral("3-Inny dokument")};
}

QStringList lista_zus_identyfikatora()
{
    return {QStringLiteral("N-NUSP"), QStringLiteral("R-Regon"), QStringLiteral("P-Pesel"),
            QStringLiteral("1-Dowód odobisty"), QStringLiteral("2-Paszport")};
}

QStringList lista_typ_wplaty()
{
    return {QStringLiteral("S-Składka za 1 m-c"),
            QStringLiteral("M-Składka dłuższa niż 2 m-c"),
            QStringLiteral("U-Układ ratalny"),
            QStringLiteral("T-Odroczenie terminu"),
            QStringLiteral("D-Dodatkowa opłata"),
            QStringLiteral("E-Koszty egzekucyjne"),
            QStringLiteral("A-Dodatkowa opłata za błedy płatnika"),
            QStringLiteral("B-Dodatkowa opłata ")};
}

QStringList lista_miesiecy()
{
    return liczby(1, 12, 2);
}

QStringList lista_lat()
{
    return liczby(2004, 2030, 4);
}

QString kod_typ_okresu(int pozycja, const QString& obecny)
{
    return kod(lista_typ_okresu(), pozycja, obecny);
}

QString kod_typ_identyfikatora(int pozycja, const QString& obecny)
{
    return kod(lista_typ_identyfikatora(), pozycja, obecny);
}

QString kod_zus_identyfikatora(int pozycja, const QString& obecny)
{
    return kod(lista_zus_identyfikatora(), pozycja, obecny);
}

QString kod_typ_wplaty(int pozycja, const QString& obecny)
{
    return kod(lista_typ_wplaty(), pozycja, obecny);
}

int indeks_typ_okresu(const QString& kod)
{
    return indeks(lista_typ_okresu(), kod, -1);
}

int indeks_typ_identyfikatora(const QString& kod)
{
    return indeks(lista_typ_identyfikatora(), kod, 0);
}

int indeks_zus_identyfikatora(const QString& kod)
{
    return indeks(lista_zus_identyfikatora(), kod, 0);
}

int indeks_typ_wplaty(const QString& kod)
{
    return indeks(lista_typ_wplaty(), kod, 0);
}

OkresZus okres_zus(const QString& rok, const QString& miesiac)
{
    const QString r = rok.trimmed();
    if (miesiac.trimmed().isEmpty() && r.size() == 6) {
        bool ok = false;
        const int m = r.mid(4).toInt(&ok);
        // The digit check is needed because toInt accepts a sign: "2024+3" would give month 3.
        // Example: "202403" with an empty month gives "2024" and "03", while "202413" comes back
        // as stored.
        const bool cyfry = std::all_of(r.begin(), r.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (ok && cyfry && m >= 1 && m <= 12)
            return {r.left(4), r.mid(4)};
    }
    // This fallback returns the year untrimmed, as stored.
    return {rok, miesiac};
}
