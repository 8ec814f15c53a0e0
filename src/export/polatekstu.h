// Text pieces of the export lines, written straight into the line being built: an export of
// many thousand transfers must not allocate a string, nor make a library call, per field.
//
// Room for a whole line is made once (Pisarz): no piece of a line is longer than the fields it
// comes from, so their sizes together with the fixed parts bound the line, and the pieces are
// then written through a bare pointer (Pioro) without a check each.
#pragma once

#include <QString>
#include <QStringView>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace elixir::pola {

// What the old program trimmed: spaces and control characters.
inline bool bialy(QChar c)
{
    return c.unicode() <= 0x20;
}

inline QStringView przytnij(QStringView t)
{
    qsizetype od = 0;
    qsizetype do_ = t.size();
    while (od < do_ && bialy(t[od]))
        ++od;
    while (do_ > od && bialy(t[do_ - 1]))
        --do_;
    return t.sliced(od, do_ - od);
}

// The first n characters of the trimmed text when that is longer than n; else the text as given.
inline QStringView przytnij_do(QStringView t, qsizetype n)
{
    const QStringView p = przytnij(t);
    return p.size() > n ? p.first(qMax<qsizetype>(0, n)) : t;
}

// Equal texts; a shared copy is seen as such without a comparison.
inline bool rowne(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    return a.isEmpty() || a.data() == b.data()
           || std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0;
}

// At most `ile` characters from `od`; empty past the end.
inline QStringView kawalek(QStringView t, qsizetype od, qsizetype ile)
{
    if (od >= t.size())
        return {};
    return t.sliced(od, qMin(ile, t.size() - od));
}

#if defined(__SSE2__)
// Four to eight characters in one register: the first four and the last four, which overlap
// when there are fewer than eight; and back, the overlap written twice, alike.
inline __m128i wczytaj_4_8(const QChar* z, qsizetype n)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(z)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(z + n - 4)));
}
inline void zapisz_4_8(QChar* d, qsizetype n, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + n - 4), _mm_unpackhi_epi64(v, v));
}
#endif

// Copies n characters, eight at a time where there are eight; the last eight may overlap the
// ones before (written twice, alike), so nothing past the text is read or written.
Q_ALWAYS_INLINE void kopiuj(QChar* d, const QChar* z, qsizetype n)
{
#if defined(__SSE2__)
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 < n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 8),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + n - 8)));
        return;
    }
    if (n >= 4) {
        zapisz_4_8(d, n, wczytaj_4_8(z, n));
        return;
    }
#endif
    for (qsizetype i = 0; i < n; ++i)
        d[i] = z[i];
}

// Writes through a bare pointer into room made beforehand (a stack buffer, or Pisarz).
class Pioro {
public:
    explicit Pioro(QChar* p)
        : m_p(p)
    {
    }

    // Where the next character goes, and going back to such a place.
    QChar* pozycja() const { return m_p; }
    void cofnij_do(QChar* p) { m_p = p; }
    // What was written from `od` on.
    QStringView od(const QChar* od) const { return QStringView(od, m_p); }
    // Trims what was written from `od` on.
    void przytnij_od(QChar* od)
    {
        while (m_p > od && bialy(m_p[-1]))
            --m_p;
        QChar* z = od;
        while (z < m_p && bialy(*z))
            ++z;
        if (z != od) {
            std::memmove(static_cast<void*>(od), z, size_t(m_p - z) * sizeof(QChar));
            m_p -= z - od;
        }
    }

    Q_ALWAYS_INLINE Pioro& operator<<(QChar c)
    {
        *m_p++ = c;
        return *this;
    }
    Q_ALWAYS_INLINE Pioro& operator<<(QStringView t)
    {
        kopiuj(m_p, t.data(), t.size());
        m_p += t.size();
        return *this;
    }
    template <qsizetype N>
    Pioro& operator<<(const char16_t (&t)[N])
    {
        std::memcpy(static_cast<void*>(m_p), t, (N - 1) * sizeof(QChar));
        m_p += N - 1;
        return *this;
    }
    Pioro& operator<<(const QString& t) { return *this << QStringView(t); }

    // A delimiter: nothing or, as the layouts have it, one character.
    struct Ogranicznik {
        QStringView tekst;
    };
    Q_ALWAYS_INLINE Pioro& operator<<(Ogranicznik o)
    {
        if (o.tekst.size() == 1)
            *m_p++ = o.tekst.front();
        else if (!o.tekst.isEmpty())
            *this << o.tekst;
        return *this;
    }

    // A number's decimal digits, two at a time.
    void liczba(quint64 v)
    {
        static constexpr struct Pary {
            char16_t c[200] = {};
            constexpr Pary()
            {
                for (int i = 0; i < 100; ++i) {
                    c[2 * i] = char16_t(u'0' + i / 10);
                    c[2 * i + 1] = char16_t(u'0' + i % 10);
                }
            }
        } pary;
        char16_t cyfry[20];
        int n = 20;
        while (v >= 100) {
            const unsigned r = unsigned(v % 100);
            v /= 100;
            n -= 2;
            cyfry[n] = pary.c[2 * r];
            cyfry[n + 1] = pary.c[2 * r + 1];
        }
        if (v >= 10) {
            n -= 2;
            cyfry[n] = pary.c[2 * v];
            cyfry[n + 1] = pary.c[2 * v + 1];
        } else {
            cyfry[--n] = char16_t(u'0' + v);
        }
        kopiuj(m_p, reinterpret_cast<const QChar*>(cyfry + n), 20 - n);
        m_p += 20 - n;
    }

private:
    QChar* m_p;
};

// A Pioro at the end of a string, in room made once for at most `najwiecej` characters; the
// string gets its final length back from the destructor.
class Pisarz : public Pioro {
public:
    Pisarz(QString& s, qsizetype najwiecej)
        : Pioro(nullptr)
        , m_s(s)
    {
        const qsizetype od = s.size();
        s.resize(od + najwiecej);
        cofnij_do(s.data() + od);
        m_koniec = pozycja() + najwiecej;
    }
    ~Pisarz()
    {
        Q_ASSERT(pozycja() <= m_koniec);
        m_s.resize(pozycja() - m_s.constData());
    }
    Pisarz(const Pisarz&) = delete;
    Pisarz& operator=(const Pisarz&) = delete;

private:
    QString& m_s;
    const QChar* m_koniec;
};

// The characters a field must not hold, written as blanks: line breaks, `zakazany` (the
// separator or the delimiter) and, inside a "|"-joined field, "|".
class Czyszczenie {
public:
    Czyszczenie(QChar zakazany, bool kreska)
        : m_zakazany(zakazany)
        , m_kreska(kreska)
#if defined(__SSE2__)
        , m_zak(_mm_set1_epi16(short(zakazany.unicode())))
        , m_kr(_mm_set1_epi16(kreska ? short(u'|') : short(u'\n')))
#endif
    {
    }

    QChar zakazany() const { return m_zakazany; }

    bool zmienia(QChar c) const
    {
        return (c == u'\r') | (c == u'\n') | (c == m_zakazany) | (m_kreska & (c == u'|'));
    }

    Q_ALWAYS_INLINE void dopisz(Pioro& out, QStringView t) const
    {
        const qsizetype n = t.size();
        QChar* d = out.pozycja();
        const QChar* z = t.data();
#if defined(__SSE2__)
        if (n >= 4) {
            // Eight characters at a time, the ones to change blended with blanks; the last
            // eight (or the only four to eight) may overlap the ones before, as in kopiuj.
            const __m128i cr = _mm_set1_epi16(u'\r');
            const __m128i lf = _mm_set1_epi16(u'\n');
            const __m128i zak = m_zak;
            const __m128i kr = m_kr;
            const __m128i spacje = _mm_set1_epi16(u' ');
            const auto czysc = [&](__m128i v) {
                const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)),
                                                 _mm_or_si128(_mm_cmpeq_epi16(v, zak), _mm_cmpeq_epi16(v, kr)));
                return _mm_or_si128(_mm_andnot_si128(hit, v), _mm_and_si128(hit, spacje));
            };
            const auto osiem = [&](qsizetype i) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                                 czysc(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + i))));
            };
            if (n >= 8) {
                for (qsizetype i = 0; i + 8 < n; i += 8)
                    osiem(i);
                osiem(n - 8);
            } else {
                zapisz_4_8(d, n, czysc(wczytaj_4_8(z, n)));
            }
            out.cofnij_do(d + n);
            return;
        }
#endif
        for (qsizetype i = 0; i < n; ++i)
            d[i] = zmienia(z[i]) ? QChar(u' ') : z[i];
        out.cofnij_do(d + n);
    }

    // The cleaned text trimmed (what cleaning turns into a blank is trimmed too).
    QStringView przytnij(QStringView t) const
    {
        qsizetype od = 0;
        qsizetype do_ = t.size();
        while (od < do_ && (bialy(t[od]) || zmienia(t[od])))
            ++od;
        while (do_ > od && (bialy(t[do_ - 1]) || zmienia(t[do_ - 1])))
            --do_;
        return t.sliced(od, do_ - od);
    }

    Q_ALWAYS_INLINE void dopisz_przyciety(Pioro& out, QStringView t) const { dopisz(out, przytnij(t)); }

    // przytnij_do of the cleaned text.
    Q_ALWAYS_INLINE void dopisz_przytnij_do(Pioro& out, QStringView t, qsizetype n) const
    {
        const QStringView p = przytnij(t);
        dopisz(out, p.size() > n ? p.first(qMax<qsizetype>(0, n)) : t);
    }

private:
    QChar m_zakazany;
    bool m_kreska;
#if defined(__SSE2__)
    // The same as eight lanes; "|" only inside pieces (else a second line feed, which
    // changes nothing).
    __m128i m_zak;
    __m128i m_kr;
#endif
};

} // namespace elixir::pola
