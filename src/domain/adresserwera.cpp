/*
 * Parses and rewrites libpq connection addresses. odczytaj removes the scheme, splits off the user
 * part at the last '@' and passes the rest to czytajSerwer. czytajSerwer fills host, port,
 * database and query pairs, and returns an error text that is empty on success. dekoduj undoes the
 * percent escapes in each part. tekst() writes the fields back through koduj, leaving out the
 * password and the secret query keys. adres_bez_hasla and ma_haslo build on both directions, with
 * a plain text fallback for addresses that cannot be read.
 */
#include "adresserwera.h"

#include <QRegularExpression>

#include <algorithm>

#include <optional>

namespace {

const QString Postgresql = QStringLiteral("postgresql://");
const QString Postgres = QStringLiteral("postgres://");

// Gives the value of one hexadecimal digit in either case and -1 for anything else; dekoduj uses
// -1 to spot a broken escape, and the IPv6 check uses it to reject other characters.
int cyfraHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool niezastrzezony(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.'
        || u == u'_' || u == u'~';
}

// %XX as libpq decodes it, the rest as UTF-8. A broken escape is an error, except in a password,
// where a '%' that starts none is the user's own character. No NUL: libpq's strings end there.
std::optional<QString> dekoduj(QStringView s, bool lagodnie = false)
{
    // Escapes are collected as raw bytes and only the whole result is read as UTF-8, so a
    // multi-byte sequence such as %C5%82 becomes the single letter ł.
    QByteArray bajty;
    qsizetype poczatek = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'%')
            continue;
        const int wysoka = i + 2 < s.size() ? cyfraHex(s[i + 1]) : -1;
        const int niska = i + 2 < s.size() ? cyfraHex(s[i + 2]) : -1;
        if (wysoka < 0 || niska < 0) {
            // In lenient mode the '%' stays in the text as it is and the scan goes on; the
            // unescaped stretch is copied later, starting from poczatek.
            if (lagodnie)
                continue;
            return std::nullopt;
        }
        bajty += s.mid(poczatek, i - poczatek).toUtf8();
        bajty += char(wysoka * 16 + niska);
        i += 2;
        poczatek = i + 1;
    }
    bajty += s.mid(poczatek).toUtf8();
    // This is checked after decoding, so "%00" fails even in lenient mode; a caller using value_or
    // then gets an empty string.
    if (bajty.contains('\0'))
        return std::nullopt;
    return QString::fromUtf8(bajty);
}

// Everything but the unreserved ASCII characters escaped; letters beyond ASCII stay readable.
QString koduj(const QString& s)
{
    QString wynik;
    wynik.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // Example: "a b@" becomes "a%20b%40" and a tab becomes "%09", because Qt's hex number is
        // padded to two digits. Code units from 0x80 up, surrogate halves included, are copied as
        // they are.
        if (u >= 0x80 || niezastrzezony(u))
            wynik += c;
        else
            wynik += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
    }
    return wynik;
}

bool tajny(const QString& klucz)
{
    return klucz.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0
        || klucz.compare(QLatin1String("sslpassword"), Qt::CaseInsensitive) == 0;
}

const QString BladKodowania = QStringLiteral("niepoprawny znak %% w adresie (po %% muszą stać dwie cyfry szesnastkowe)");

// host[:port][/database][?query]: everything after the user part.
QString czytajSerwer(QStringView s, AdresSerwera& a)
{
    // Returns an error text at the first problem, with earlier fields already written into a. Each
    // part ends at the first character that starts a later part, so the order host, ':', '/', '?'
    // is fixed.
    qsizetype i = 0;
    if (s.startsWith(u'[')) {
        const qsizetype koniec = s.indexOf(u']');
        if (koniec < 0)
            return QStringLiteral("adres IPv6 serwera bez zamykającego nawiasu ]");
        const QStringView ip = s.mid(1, koniec - 1);
        // The bracketed text must hold a ':' and only hex digits, ':' and '.'. So "[::1]" passes,
        // while "[localhost]" and "[]" fail; the host is kept without its brackets.
        if (!ip.contains(u':')
            || std::any_of(ip.begin(), ip.end(), [](QChar c) { return cyfraHex(c) < 0 && c != u':' && c != u'.'; }))
            return QStringLiteral("niepoprawny adres IPv6 serwera");
        a.host = ip.toString();
        i = koniec + 1;
    } else {
        while (i < s.size() && s[i] != u':' && s[i] != u'/' && s[i] != u'?')
            ++i;
        const QStringView host = s.left(i);
        // A ',' naming several hosts, a blank or any letter beyond ASCII fails here, before
        // decoding; an escape such as %2D is still allowed and is decoded next.
        if (std::any_of(host.begin(), host.end(), [](QChar c) { return !niezastrzezony(c.unicode()) && c != u'%'; }))
            return QStringLiteral("niepoprawna nazwa serwera (dozwolone litery łacińskie, cyfry, '-', '.', '_'; "
                                  "kilku serwerów nie można podać)");
        const std::optional<QString> h = dekoduj(host);
        if (!h)
            return BladKodowania;
        a.host = *h;
    }
    if (i < s.size() && s[i] == u':') {
        const qsizetype od = ++i;
        while (i < s.size() && s[i] != u'/' && s[i] != u'?')
            ++i;
        bool liczba = false;
        const QStringView port = s.mid(od, i - od);
        // The length and digit checks come first because toInt alone would also accept a sign. An
        // empty port leaves liczba false. Example: ":5432" gives 5432, while ":0" and ":65536"
        // fail.
        const int numer = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](QChar c) { return c.isDigit(); })
            ? port.toInt(&liczba)
            : 0;
        if (!liczba || numer < 1 || numer > 65535)
            return QStringLiteral("niepoprawny numer portu serwera");
        a.port = numer;
    } else if (i < s.size() && s[i] != u'/' && s[i] != u'?') {
        return QStringLiteral("niepoprawny adres serwera");
    }
    if (i < s.size() && s[i] == u'/') {
        const qsizetype od = ++i;
        while (i < s.size() && s[i] != u'?')
            ++i;
        const std::optional<QString> baza = dekoduj(s.mid(od, i - od));
        if (!baza)
            return BladKodowania;
        a.baza = *baza;
    }
    if (i < s.size() && s[i] == u'?') {
        for (const QStringView para : s.mid(i + 1).split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype rowne = para.indexOf(u'=');
            const std::optional<QString> klucz = dekoduj(rowne < 0 ? para : para.left(rowne));
            const std::optional<QString> wartosc = rowne < 0 ? std::optional<QString>(QString()) : dekoduj(para.mid(rowne + 1));
            if (!klucz || !wartosc)
                return BladKodowania;
            if (klucz->isEmpty())
                return QStringLiteral("parametr adresu bez nazwy");
            if (rowne < 0)
                return QStringLiteral("parametr adresu %1 bez wartości (zapis: %1=wartość)").arg(*klucz);
            a.parametry.append({*klucz, *wartosc});
        }
    }
    return {};
}

} // namespace

bool AdresSerwera::jestAdresem(const QString& tekst)
{
    const QString t = tekst.trimmed();
    return t.startsWith(Postgresql, Qt::CaseInsensitive) || t.startsWith(Postgres, Qt::CaseInsensitive);
}

AdresSerwera AdresSerwera::odczytaj(const QString& tekst)
{
    AdresSerwera a;
    const QString t = tekst.trimmed();
    qsizetype start = 0;
    if (t.startsWith(Postgresql, Qt::CaseInsensitive)) {
        start = Postgresql.size();
    } else if (t.startsWith(Postgres, Qt::CaseInsensitive)) {
        // Remembered only so that tekst() writes back the scheme that was typed; the default is
        // postgresql.
        a.m_schemat = QStringLiteral("postgres");
        start = Postgres.size();
    } else {
        a.m_blad = QStringLiteral("adres serwera zaczyna się od postgresql://");
        return a;
    }
    const QStringView reszta = QStringView(t).mid(start);
    const qsizetype malpa = reszta.lastIndexOf(u'@');
    if (malpa >= 0) {
        const QStringView kto = reszta.left(malpa);
        const qsizetype dwukropek = kto.indexOf(u':');
        const QStringView uzytkownik = dwukropek < 0 ? kto : kto.left(dwukropek);
        // A user name holds none of these; then the '@' ends the user part, and whatever stands
        // between the user's ':' and it is the password, whatever characters it has.
        if (!uzytkownik.contains(u'/') && !uzytkownik.contains(u'?') && !uzytkownik.contains(u'#')) {
            a.m_blad = czytajSerwer(reszta.mid(malpa + 1), a);
            if (!a.ok())
                return a;
            // The server part is read before the user name, so a bad server is reported first. A
            // password that fails its lenient decoding, which only %00 can cause, is left empty
            // and is not reported.
            const std::optional<QString> u = dekoduj(uzytkownik);
            if (!u) {
                a.m_blad = BladKodowania;
                return a;
            }
            a.uzytkownik = *u;
            if (dwukropek >= 0) {
                a.maHaslo = true;
                a.haslo = dekoduj(kto.mid(dwukropek + 1), true).value_or(QString());
            }
            return a;
        }
        // No user part: an '@' may stand in the query only.
        const qsizetype pytajnik = reszta.indexOf(u'?');
        // With no user part, the '@' is accepted only when the first '@' comes after the first
        // '?', that is, inside the query.
        if (pytajnik < 0 || reszta.indexOf(u'@') < pytajnik) {
            a.m_blad = QStringLiteral("znak @ poza nazwą użytkownika i hasłem (w nazwie bazy zapisz go jako %40)");
            return a;
        }
    }
    a.m_blad = czytajSerwer(reszta, a);
    return a;
}

QString AdresSerwera::tekst() const
{
    QString s = m_schemat + QStringLiteral("://");
    if (!uzytkownik.isEmpty())
        s += koduj(uzytkownik) + u'@';
    s += host.contains(u':') ? u'[' + host + u']' : koduj(host);
    if (port > 0)
        s += u':' + QString::number(port);
    QStringList zapytanie;
    for (const auto& [klucz, wartosc] : parametry) {
        if (!tajny(klucz))
            zapytanie << koduj(klucz) + u'=' + koduj(wartosc);
    }
    if (!baza.isEmpty() || !zapytanie.isEmpty())
        s += u'/' + koduj(baza);
    if (!zapytanie.isEmpty())
        s += u'?' + zapytanie.join(u'&');
    return s;
}

QString adres_bez_hasla(const QString& lokalizacja)
{
    const QString t = lokalizacja.trimmed();
    if (!AdresSerwera::jestAdresem(t))
        return t;
    const AdresSerwera a = AdresSerwera::odczytaj(t);
    if (a.ok())
        return a.tekst();
    // Unreadable: still nothing between "user:" and the last '@', nor a password keyword.
    QString wynik = t;
    // Cuts from the first ':' after the scheme up to, but not including, the last '@'; when no '@'
    // follows such a ':', nothing is cut.
    const qsizetype start = t.indexOf(QLatin1String("://")) + 3;
    const qsizetype malpa = t.lastIndexOf(u'@');
    const qsizetype dwukropek = t.indexOf(u':', start);
    if (malpa > start && dwukropek >= 0 && dwukropek < malpa)
        wynik = t.left(dwukropek) + t.mid(malpa);
    // Removes each password or sslpassword pair together with its trailing '&', keeping the
    // separator before it: "?a=1&password=x&b=2" becomes "?a=1&b=2".
    static const QRegularExpression parametrHasla(QStringLiteral("(?i)([?&])(ssl)?password=[^&]*&?"));
    wynik.replace(parametrHasla, QStringLiteral("\\1"));
    return wynik;
}

bool ma_haslo(const QString& lokalizacja)
{
    const QString t = lokalizacja.trimmed();
    if (!AdresSerwera::jestAdresem(t))
        return false;
    const AdresSerwera a = AdresSerwera::odczytaj(t);
    if (!a.ok())
        return adres_bez_hasla(t) != t;
    // haslo is tested, not maHaslo, so "user:@host" has an empty password and does not count.
    return !a.haslo.isEmpty()
        || std::any_of(a.parametry.begin(), a.parametry.end(), [](const auto& p) { return tajny(p.first); });
}
