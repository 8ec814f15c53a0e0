// A small deterministic random source (splitmix64) for the generators of test and benchmark data:
// the same seed gives the same data on every machine and Qt version.
#pragma once

#include <QChar>
#include <QString>

#include <cstddef>

class Los {
public:
    explicit Los(quint64 ziarno) : m_s(ziarno) {}
    quint64 nastepna()
    {
        quint64 z = (m_s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1.
    int liczba(int n) { return int(nastepna() % quint64(n)); }
    // od .. do_ inclusive.
    qint64 zakres(qint64 od, qint64 do_) { return od + qint64(nastepna() % quint64(do_ - od + 1)); }
    bool szansa(int procent) { return liczba(100) < procent; }
    template <typename T, std::size_t N>
    const T& jeden(const T (&t)[N]) { return t[liczba(int(N))]; }
    QString cyfry(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + liczba(10));
        return s;
    }

private:
    quint64 m_s;
};
