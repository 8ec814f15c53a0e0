/*
 * Text helpers that count code 32 and below as blank, through przytnij and pusty_tekst, on which
 * przytnij_do, zamien_znak, katalog_z_separatorem and dodaj_warunek-style callers rely.
 * uzupelnij_teksty_wydruku derives the print-only texts of a transfer from its accounts and amount
 * through formatuj_rachunek and formatuj_kwote_wydruk. The one-line address takes its order from a
 * given flag or from the print settings file read through the program folder.
 */
#include "texthelpers.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "domain/records.h"

QString przytnij(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // The two ends close in on each other; an all-blank text leaves from equal to to and gives the
    // empty text.
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    // Nothing to trim: the same shared text, no copy (the export trims every field).
    return from == 0 && to == text.size() ? text : text.mid(from, to - from);
}

QString tak_nie(int value)
{
    switch (value) {
    case 0:
        return QStringLiteral("NIE");
    case 1:
        return QStringLiteral("TAK");
    default:
        return {};
    }
}

bool pusty_tekst(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

QString przytnij_do(const QString& text, int n)
{
    const QString trimmed = przytnij(text);
    // A negative n gives the empty text.
    if (trimmed.size() > n)
        return trimmed.left(qMax(0, n));
    // When the trimmed text fits, the untrimmed original comes back: przytnij_do("  ab ", 3) gives
    // "  ab ".
    return text;
}

QString dodaj_linie(const QString& tekst, const QString& linia)
{
    // Only a truly empty text skips the LF; a text of spaces still gets one before the new line.
    if (tekst.isEmpty())
        return linia;
    return tekst + u'\n' + linia;
}

QString zamien_pierwsze(const QString& text, const QString& wzorzec, const QString& zamiennik)
{
    // An empty pattern is found nowhere (indexOf would find it at 0).
    if (wzorzec.isEmpty())
        return text;
    const qsizetype at = text.indexOf(wzorzec, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString s = text;
    s.replace(at, wzorzec.size(), zamiennik);
    return s;
}

QString zamien_znak(const QString& text, QChar ch, const QString& zamiennik)
{
    if (pusty_tekst(text))
        return {};
    QString s = text;
    s.replace(ch, zamiennik);
    return s;
}

QString tylko_cyfry(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            s += c;
    return s;
}

TDzielTekst dziel_tekst(const QString& text, int szerokosc)
{
    TDzielTekst wynik;
    QString* linie[] = {&wynik.linia1, &wynik.linia2, &wynik.linia3, &wynik.linia4, &wynik.linia5, &wynik.linia6};
    // A width of zero or less cannot cut anything: the whole text is the first line.
    const qsizetype pelne = szerokosc > 0 ? text.size() / szerokosc : 0;
    if (pelne == 0) {
        wynik.linia1 = text;
        return wynik;
    }
    // 14 characters at width 5 give pelne 2: linia1 holds characters 0-4, linia2 5-9, and the
    // remainder 10-13 goes to linia3.
    for (qsizetype i = 0; i < pelne && i < 6; ++i)
        *linie[i] = text.mid(i * szerokosc, szerokosc);
    // The remainder is kept only when fewer than six full lines were cut; 35 characters at width 5
    // give seven full lines, of which the seventh is dropped.
    if (text.size() % szerokosc != 0 && pelne < 6)
        *linie[pelne] = text.mid(pelne * szerokosc);
    return wynik;
}

QString formatuj_rachunek(const QString& rachunek, int tryb)
{
    const QString cyfry = tylko_cyfry(rachunek);
    // The length counts digits only, so a grouped account with spaces still qualifies.
    if (cyfry.size() < 26)
        return rachunek;
    if (tryb != 0)
        return cyfry;
    QString s;
    s.reserve(cyfry.size() + 7);
    for (qsizetype i = 0; i < cyfry.size(); ++i) {
        s += cyfry.at(i);
        const qsizetype n = i + 1;
        // A space follows digits 2, 6, 10 … 26; digits past the 26th follow without spaces.
        if (n == 2 || (n >= 6 && n <= 26 && (n - 2) % 4 == 0))
            s += u' ';
    }
    return s;
}

QString formatuj_kwote_wydruk(Money kwota)
{
    return QStringLiteral("**") + kwota.toString(2, u',');
}

QString get_adres_linia(const QString& ulica, const QString& kod, const QString& miejscowosc,
                        const QString& jaknazwacd)
{
    // The flag must be exactly "1"; " 1" or "1 " gives the default order.
    if (jaknazwacd == u"1")
        return kod + u' ' + miejscowosc + u' ' + ulica;
    return ulica + u' ' + kod + u' ' + miejscowosc;
}

QString get_adres_linia(const QString& ulica, const QString& kod, const QString& miejscowosc,
                        const ProgramFolder& folder)
{
    const QString tryb = czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                                    QStringLiteral("jaknazwacd"), QStringLiteral("0"));
    return get_adres_linia(ulica, kod, miejscowosc, tryb);
}

QChar filtr_klawisza_kwoty(const QString& fieldText, QChar key)
{
    // Digits and code 8 (backspace) pass through unchanged.
    if ((key >= u'0' && key <= u'9') || key == QChar(8))
        return key;
    if (key == u',' || key == u'.') {
        // Either separator already present refuses both the dot and the comma.
        if (fieldText.contains(u',') || fieldText.contains(u'.'))
            return {};
        return u',';
    }
    return {};
}

QString katalog_z_separatorem(const QString& katalog)
{
    const QString k = przytnij(katalog);
    // Only "/" counts as an ending; a folder ending in a backslash still gets "/" appended.
    if (k.isEmpty() || k.endsWith(u'/'))
        return k;
    return k + u'/';
}

void uzupelnij_teksty_wydruku(TPrzelew& p)
{
    p.my_konto_na_wydruk = formatuj_rachunek(p.my_konto, 0);
    p.dost_konto_na_wydruk = formatuj_rachunek(p.dost_konto, 0);
    p.my_konto_na_wydruk_tylko_cyfry = formatuj_rachunek(p.my_konto, 1);
    p.dost_konto_na_wydruk_tylko_cyfry = formatuj_rachunek(p.dost_konto, 1);
    p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);
}
