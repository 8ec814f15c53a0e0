#include "domain/dekodowanieadresu.h"

#include "domain/texthelpers.h"

#include <QStringList>

DekodowanyAdres dekoduj_adres(const QString& tekst, bool allegro, const DekodowanyAdres& poprzedni)
{
    DekodowanyAdres a = poprzedni;
    const QStringList linie = tekst.split(u'\n');
    for (qsizetype i = 0; i < linie.size() && i < 6; ++i) {
        const QString linia = przytnij(linie.at(i));
        // Lines keep their positions: an empty one only leaves its field alone.
        if (linia.isEmpty())
            continue;
        switch (i) {
        case 0:
            a.nazwa = linia;
            break;
        case 1:
            a.adres = linia;
            break;
        case 2:
            // "KK-KKK MMMM": the blank after the postcode stays with the town.
            if (linia.size() >= 6)
                a.kodp = linia.left(6);
            if (linia.size() >= 7)
                a.miejscowosc = linia.mid(6);
            break;
        case 3:
            a.rachunek = linia;
            break;
        case 4:
            a.tytulem = allegro ? QStringLiteral("Zapłata za aukcję: ") + linia : linia;
            break;
        case 5:
            a.tytulemcd = allegro ? QStringLiteral("Nick: ") + linia : linia;
            break;
        }
    }
    return a;
}
