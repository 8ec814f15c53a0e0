// Text pieces of the export lines, written straight into the line being built: an export of
// many thousand transfers must not allocate a string, nor make a library call, per field.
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

// At most `ile` characters from `od`; empty past the end.
inline QStringView kawalek(QStringView t, qsizetype od, qsizetype ile)
{
    if (od >= t.size())
        return {};
    return t.sliced(od, qMin(ile, t.size() - od));
}

// Writes at the end of a string through a pointer; the string gets its final length back
// from zakoncz() (or the destructor).
class Pisarz {
public:
    explicit Pisarz(QString& s, qsizetype zapas = 512)
        : m_s(s)
    {
        const qsizetype od = s.size();
        s.resize(od + zapas);
        m_p = s.data() + od;
        m_koniec = s.data() + s.size();
    }
    ~Pisarz() { zakoncz(); }
    Pisarz(const Pisarz&) = delete;
    Pisarz& operator=(const Pisarz&) = delete;

    void zakoncz()
    {
        if (m_p)
            m_s.resize(m_p - m_s.constData());
        m_p = m_koniec = nullptr;
    }

    // Room for n more characters; the pointer for writing them.
    Q_ALWAYS_INLINE QChar* miejsce(qsizetype n)
    {
        if (m_koniec - m_p < n)
            powieksz(n);
        return m_p;
    }
    void przesun(qsizetype n) { m_p += n; }
    // The number of characters written so far, and going back to such a mark.
    qsizetype pozycja() const { return m_p - m_s.constData(); }
    void cofnij_do(qsizetype pozycja) { m_p = m_s.data() + pozycja; }
    // Trims what was written from `pozycja` on.
    void przytnij_od(qsizetype pozycja)
    {
        QChar* const p0 = m_s.data() + pozycja;
        while (m_p > p0 && bialy(m_p[-1]))
            --m_p;
        QChar* z = p0;
        while (z < m_p && bialy(*z))
            ++z;
        if (z != p0) {
            std::memmove(static_cast<void*>(p0), z, size_t(m_p - z) * sizeof(QChar));
            m_p -= z - p0;
        }
    }
    QStringView od(qsizetype pozycja) const { return QStringView(m_s.constData() + pozycja, m_p); }

    Q_ALWAYS_INLINE Pisarz& operator<<(QChar c)
    {
        *miejsce(1) = c;
        ++m_p;
        return *this;
    }
    Q_ALWAYS_INLINE Pisarz& operator<<(QStringView t)
    {
        const qsizetype n = t.size();
        QChar* d = miejsce(n);
        if (n <= 16) {
            for (qsizetype i = 0; i < n; ++i)
                d[i] = t[i];
        } else {
            std::memcpy(static_cast<void*>(d), t.data(), size_t(n) * sizeof(QChar));
        }
        m_p += n;
        return *this;
    }
    template <qsizetype N>
    Pisarz& operator<<(const char16_t (&t)[N])
    {
        return *this << QStringView(t, N - 1);
    }
    Pisarz& operator<<(const QString& t) { return *this << QStringView(t); }

    void liczba(quint64 v)
    {
        char16_t cyfry[20];
        int n = 0;
        do {
            cyfry[n++] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        QChar* d = miejsce(n);
        for (int i = 0; i < n; ++i)
            d[i] = QChar(cyfry[n - 1 - i]);
        m_p += n;
    }

private:
    void powieksz(qsizetype n)
    {
        const qsizetype poz = pozycja();
        m_s.resize(qMax(poz + n, 2 * m_s.size()));
        m_p = m_s.data() + poz;
        m_koniec = m_s.data() + m_s.size();
    }

    QString& m_s;
    QChar* m_p = nullptr;
    QChar* m_koniec = nullptr;
};

// The characters a field must not hold, written as blanks: line breaks, `zakazany` (the
// separator or the delimiter) and, inside a "|"-joined field, "|".
class Czyszczenie {
public:
    Czyszczenie(QChar zakazany, bool kreska)
        : m_zakazany(zakazany)
    {
        for (bool& z : m_ascii)
            z = false;
        m_ascii[u'\r'] = m_ascii[u'\n'] = true;
        if (kreska)
            m_ascii[u'|'] = true;
        if (zakazany.unicode() < 128)
            m_ascii[zakazany.unicode()] = true;
    }

    QChar zakazany() const { return m_zakazany; }

    bool zmienia(QChar c) const
    {
        return c.unicode() < 128 ? m_ascii[c.unicode()] : c == m_zakazany;
    }

    Q_ALWAYS_INLINE void dopisz(Pisarz& out, QStringView t) const
    {
        const qsizetype n = t.size();
        QChar* d = out.miejsce(n);
        const QChar* z = t.data();
        qsizetype i = 0;
#if defined(__SSE2__)
        // Eight characters at a time while none of them is to be changed.
        const __m128i cr = _mm_set1_epi16(u'\r');
        const __m128i lf = _mm_set1_epi16(u'\n');
        const __m128i zak = _mm_set1_epi16(short(m_zakazany.unicode()));
        const __m128i kr = _mm_set1_epi16(m_ascii[u'|'] ? short(u'|') : short(u'\n'));
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + i));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)),
                                             _mm_or_si128(_mm_cmpeq_epi16(v, zak), _mm_cmpeq_epi16(v, kr)));
            if (_mm_movemask_epi8(hit) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
        }
#endif
        for (; i < n; ++i)
            d[i] = zmienia(z[i]) ? QChar(u' ') : z[i];
        out.przesun(n);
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

    void dopisz_przyciety(Pisarz& out, QStringView t) const
    {
        dopisz(out, przytnij(t));
    }

    // przytnij_do of the cleaned text.
    void dopisz_przytnij_do(Pisarz& out, QStringView t, qsizetype n) const
    {
        const QStringView p = przytnij(t);
        dopisz(out, p.size() > n ? p.first(qMax<qsizetype>(0, n)) : t);
    }

private:
    QChar m_zakazany;
    bool m_ascii[128];
};

} // namespace elixir::pola
