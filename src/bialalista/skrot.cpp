// SHA-512 from libsodium; the hex text of each round goes into a fixed buffer, so the 5000 rounds
// allocate nothing.
#include "skrot.h"

#include <sodium.h>

#include <cstring>

namespace {

constexpr char Hex[] = "0123456789abcdef";

// -1 for a character that is no hex digit.
constexpr signed char wartosc_hex(unsigned char c)
{
    // Any other byte maps to -1, whose sign bit klucz_skrotu relies on.
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Built at compile time, so klucz_skrotu looks up each character instead of comparing ranges.
struct TablicaHex {
    signed char v[256];
    constexpr TablicaHex() : v()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = wartosc_hex(static_cast<unsigned char>(i));
    }
};
constexpr TablicaHex TabHex;

inline void na_hex(const unsigned char* bajty, char* out)
{
    // Each byte becomes two lowercase characters, high nibble first; out gets 128 characters and
    // no terminator.
    for (unsigned i = 0; i < crypto_hash_sha512_BYTES; ++i) {
        out[2 * i] = Hex[bajty[i] >> 4];
        out[2 * i + 1] = Hex[bajty[i] & 15];
    }
}

} // namespace

void lancuch_skrotu(QByteArrayView data, QByteArrayView nip, QByteArrayView rachunek, char out[DlugoscSkrotu])
{
    unsigned char wynik[crypto_hash_sha512_BYTES];
    // Short inputs are joined on the stack: 8 + 10 + 26 = 44 bytes fit; anything over 64 bytes
    // goes through a QByteArray instead.
    char poczatek[64];
    const qsizetype n = data.size() + nip.size() + rachunek.size();
    if (n > qsizetype(sizeof poczatek)) {
        const QByteArray dlugi = data.toByteArray() + nip.toByteArray() + rachunek.toByteArray();
        crypto_hash_sha512(wynik, reinterpret_cast<const unsigned char*>(dlugi.constData()), dlugi.size());
    } else {
        std::memcpy(poczatek, data.data(), data.size());
        std::memcpy(poczatek + data.size(), nip.data(), nip.size());
        std::memcpy(poczatek + data.size() + nip.size(), rachunek.data(), rachunek.size());
        crypto_hash_sha512(wynik, reinterpret_cast<const unsigned char*>(poczatek), n);
    }
    na_hex(wynik, out);
    // Round 1 is done above, so rounds 2 to 5000 each hash the 128 hex characters of the previous
    // round, overwriting out in place.
    for (int runda = 1; runda < LiczbaRundBialejListy; ++runda) {
        crypto_hash_sha512(wynik, reinterpret_cast<const unsigned char*>(out), DlugoscSkrotu);
        na_hex(wynik, out);
    }
}

QByteArray skrot_bialej_listy(QByteArrayView data, QByteArrayView nip, QByteArrayView rachunek)
{
    // The byte array's own buffer receives the chain, so no copy follows.
    QByteArray out(DlugoscSkrotu, Qt::Uninitialized);
    lancuch_skrotu(data, nip, rachunek, out.data());
    return out;
}

QByteArray tekst_maski(QByteArrayView maska, QByteArrayView rachunek)
{
    QByteArray t = maska.toByteArray();
    // Stops at the shorter text; mask characters past the account's end stay as they are, and only
    // an uppercase 'Y' is replaced.
    for (qsizetype i = 0; i < t.size() && i < rachunek.size(); ++i)
        if (t[i] == 'Y')
            t[i] = rachunek[i];
    return t;
}

bool maska_pasuje(QByteArrayView maska, QByteArrayView rachunek)
{
    // Both must be exactly 26 bytes; otherwise false even when the sort codes match.
    return maska.size() == DlugoscRachunku && rachunek.size() == DlugoscRachunku
           && maska.sliced(2, 8) == rachunek.sliced(2, 8);
}

bool klucz_skrotu(const char* hex128, uint64_t* klucz)
{
    uint64_t k = 0;
    int zle = 0;
    for (int i = 0; i < 16; ++i) {
        const signed char v = TabHex.v[static_cast<unsigned char>(hex128[i])];
        // Valid digits are 0 to 15 and leave zle non-negative; a single -1 sets its sign bit for
        // good.
        zle |= v;
        // The key is still built, and written below, when a character is invalid; only the return
        // value tells.
        k = (k << 4) | uint64_t(v & 15);
    }
    // The other 112 characters are only checked, not used in the key.
    for (int i = 16; i < DlugoscSkrotu; ++i)
        zle |= TabHex.v[static_cast<unsigned char>(hex128[i])];
    *klucz = k;
    return zle >= 0;
}
