#include "exportfile.h"

#include "bladpliku.h"

#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>

#include <cerrno>

namespace {
// The single-byte encoders give 0x1A for a character outside the set; banks expect "?".
QByteArray kodujJednobajtowo(const QString& text, const char* kodowanie)
{
    QStringEncoder encoder(kodowanie);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // Rare: some character has no byte. Encode one code point at a time; the encoder's error
    // flag cannot be cleared, so each non-ASCII code point gets a fresh one (results cached).
    QHash<char32_t, QByteArray> znane;
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            bytes += char(c.unicode());
            continue;
        }
        qsizetype dl = 1;
        char32_t punkt = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            punkt = QChar::surrogateToUcs4(c, text.at(i + 1));
            dl = 2;
        }
        auto it = znane.constFind(punkt);
        if (it == znane.cend()) {
            QStringEncoder jeden(kodowanie);
            QByteArray b = jeden.encode(QStringView(text).mid(i, dl));
            it = znane.insert(punkt, jeden.hasError() || b.isEmpty() ? QByteArray("?") : b);
        }
        bytes += *it;
        i += dl - 1;
    }
    return bytes;
}
} // namespace

QByteArray koduj_liste(const QStringList& linie, int tryb)
{
    qsizetype dlugosc = 0;
    for (const QString& l : linie)
        dlugosc += l.size() + 2;
    QString text;
    text.reserve(dlugosc);
    for (const QString& l : linie) {
        text += l;
        text += QLatin1StringView("\r\n");
    }

    switch (tryb) {
    case KodowanieUtf8:
        return text.toUtf8();
    case KodowanieIso88592:
        return kodujJednobajtowo(text, "ISO-8859-2");
    case KodowanieBezPolskichLiter:
        return kodujJednobajtowo(bez_polskich_liter(text), "windows-1250");
    default:
        return kodujJednobajtowo(text, "windows-1250");
    }
}

bool zapisz_liste_do_pliku(const QStringList& linie, const QString& sciezka, int tryb, QString* blad)
{
    const QByteArray bytes = koduj_liste(linie, tryb);
    QSaveFile plik(sciezka);
    // Unbuffered, so a full disk shows at the write, while errno and the half-written file
    // still tell why.
    errno = 0;
    bool ok = plik.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && plik.write(bytes) == bytes.size();
    int errnum = errno;
    if (ok) {
        errno = 0;
        ok = plik.commit();
        errnum = errno;
    }
    if (!ok) {
        if (blad)
            *blad = QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, przyczyna_bledu_zapisu(plik, errnum));
        plik.cancelWriting();
    }
    return ok;
}

QString bez_polskich_liter(const QString& text)
{
    static const QString polskie = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    static const QString bazowe = QStringLiteral("ACELNOSZZacelnoszz");
    QString s = text;
    for (QChar& c : s) {
        if (c.unicode() < 0x80)
            continue;
        const qsizetype at = polskie.indexOf(c);
        if (at >= 0)
            c = bazowe.at(at);
    }
    return s;
}
