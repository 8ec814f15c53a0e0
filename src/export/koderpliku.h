// The bytes of an export file written a line at a time: the same bytes koduj_liste gives
// for the whole list, without the whole text in memory twice and without the converter's
// per-call cost. The single-byte sets go through a table built once from Qt's converter.
#pragma once

#include <QByteArray>
#include <QStringView>

class KoderPliku {
public:
    // An encoding mode of the export profiles (TrybKodowania; unknown modes as Windows-1250).
    explicit KoderPliku(int tryb);

    // Appends the bytes of `tekst` to `out`. A surrogate pair must not be split between calls.
    void dopisz(QByteArray& out, QStringView tekst) const;

private:
    // One byte per UTF-16 code unit; "?" for a character outside the set.
    const unsigned char* m_tabela = nullptr; // nullptr: UTF-8
    bool m_asciiWprost = false;               // every ASCII character is its own byte
};
