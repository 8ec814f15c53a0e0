// Jet 4 text as a row stores it: UCS-2 little-endian, or "compressed": 0xFF 0xFE, then runs of
// one-byte characters (the low byte of the code) and of two-byte ones, a 0x00 byte switching
// from one kind of run to the other.
#pragma once

#include <QByteArray>

// The text as UTF-8; an odd byte left over at the end is dropped.
QByteArray utf8FromJet4Text(const unsigned char* bytes, int length);
