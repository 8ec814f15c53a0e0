/*
 * Decodes Jet 4 text into at most 4096 UTF-16 units on the stack, cutting off the rest, and
 * returns them as UTF-8. A leading FF FE selects the compressed reading; otherwise the bytes are
 * read as little-endian pairs.
 */
#include "jet4text.h"

#include <QStringView>

QByteArray utf8FromJet4Text(const unsigned char* p, int len)
{
    char16_t units[4096];
    int n = 0;
    if (len >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        bool oneByte = true;
        for (int i = 2; i < len && n < 4096;) {
            if (p[i] == 0) {
                // A zero byte yields no character and flips the run kind; the first run is
                // one-byte.
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                units[n++] = p[i++];
            } else if (i + 1 < len) {
                units[n++] = char16_t(p[i] | (p[i + 1] << 8));
                i += 2;
            } else {
                break; // an odd byte left over
            }
        }
    } else {
        for (int i = 0; i + 1 < len && n < 4096; i += 2)
            units[n++] = char16_t(p[i] | (p[i + 1] << 8));
    }
    return QStringView(units, n).toUtf8();
}

