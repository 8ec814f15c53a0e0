#include "koderpliku.h"

#include "domain/exportfile.h"

#include <QString>
#include <QtAlgorithms>
#include <QStringDecoder>
#include <QStringEncoder>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int Rozmiar = 0x10000;

// The table of a single-byte set: the converter's own mapping of the 256 bytes, each checked
// on the way back, so a character maps to a byte exactly when Qt's encoder maps it.
std::vector<unsigned char> tabela_zestawu(const char* kodowanie)
{
    std::vector<unsigned char> t(Rozmiar, '?');
    QByteArray bajty(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        bajty[b] = char(b);
    QStringDecoder dekoder(kodowanie);
    const QString znaki = dekoder.decode(bajty);
    if (dekoder.hasError() || znaki.size() != 256)
        return t;
    for (int b = 0; b < 256; ++b) {
        const QChar c = znaki.at(b);
        if (c.isSurrogate() || c == QChar::ReplacementCharacter)
            continue;
        QStringEncoder koder(kodowanie);
        const QByteArray z = koder.encode(QStringView(&c, 1));
        if (!koder.hasError() && z.size() == 1)
            t[c.unicode()] = static_cast<unsigned char>(z.at(0));
    }
    return t;
}

// Windows-1250 after Polish letters become their base letters.
std::vector<unsigned char> tabela_bez_polskich(const std::vector<unsigned char>& cp1250)
{
    QString wszystkie(Rozmiar, Qt::Uninitialized);
    for (int i = 0; i < Rozmiar; ++i)
        wszystkie[i] = QChar(char16_t(i));
    const QString bez = bez_polskich_liter(wszystkie);
    std::vector<unsigned char> t(Rozmiar);
    for (int i = 0; i < Rozmiar; ++i)
        t[i] = cp1250[bez.at(i).unicode()];
    return t;
}

const unsigned char* tabela(int tryb)
{
    static const std::vector<unsigned char> cp1250 = tabela_zestawu("windows-1250");
    switch (tryb) {
    case KodowanieUtf8:
        return nullptr;
    case KodowanieIso88592: {
        static const std::vector<unsigned char> iso = tabela_zestawu("ISO-8859-2");
        return iso.data();
    }
    case KodowanieBezPolskichLiter: {
        static const std::vector<unsigned char> bez = tabela_bez_polskich(cp1250);
        return bez.data();
    }
    default:
        return cp1250.data();
    }
}

} // namespace

KoderPliku::KoderPliku(int tryb)
    : m_tabela(tabela(tryb))
{
    m_asciiWprost = m_tabela != nullptr;
    for (int c = 0; c < 0x80 && m_asciiWprost; ++c)
        m_asciiWprost = m_tabela[c] == c;
}

void KoderPliku::dopisz(QByteArray& out, QStringView tekst) const
{
    if (!m_tabela) {
        out += tekst.toUtf8();
        return;
    }
    const qsizetype od = out.size();
    out.resize(od + tekst.size());
    char* d = out.data() + od;
    const char16_t* s = tekst.utf16();
    const char16_t* const koniec = s + tekst.size();
    while (s < koniec) {
#if defined(__SSE2__)
        // Sixteen characters at a time: ASCII is its own byte in every mode; the few others
        // are looked up in place, unless a surrogate asks for the slow way.
        while (m_asciiWprost && koniec - s >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
            const __m128i gorne = _mm_set1_epi16(short(0xFF80));
            const __m128i zero = _mm_setzero_si128();
            const unsigned ascii = unsigned(_mm_movemask_epi8(_mm_packs_epi16(
                _mm_cmpeq_epi16(_mm_and_si128(a, gorne), zero), _mm_cmpeq_epi16(_mm_and_si128(b, gorne), zero))));
            if (ascii != 0xFFFF) {
                // Surrogates are 0xD800-0xDFFF: their top five bits are 11011.
                const __m128i maska = _mm_set1_epi16(short(0xF800));
                const __m128i sur = _mm_set1_epi16(short(0xD800));
                if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, maska), sur),
                                                   _mm_cmpeq_epi16(_mm_and_si128(b, maska), sur)))
                    != 0)
                    break;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(a, b));
            for (unsigned inne = ~ascii & 0xFFFF; inne != 0; inne &= inne - 1) {
                const int i = int(qCountTrailingZeroBits(inne));
                d[i] = char(m_tabela[s[i]]);
            }
            s += 16;
            d += 16;
        }
        if (s == koniec)
            break;
#endif
        const char16_t c = *s++;
        // A character beyond the basic plane is one "?", not two.
        if (QChar::isHighSurrogate(c) && s < koniec && QChar::isLowSurrogate(*s))
            ++s;
        *d++ = char(m_tabela[c]);
    }
    out.resize(d - out.constData());
}
