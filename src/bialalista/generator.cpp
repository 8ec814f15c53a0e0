// Random hashes need no SHA: 64-bit random numbers written as hex. A 7z entry must know its size
// before its data, so the JSON text is measured first (its length does not depend on the random
// part) and then written once.
#include "generator.h"

#include "domain/los.h"

#include "skrot.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Holds the two lowercase hex digits of byte i at t[2 * i]: for i = 171 (0xAB), h[10] and h[11]
// give "ab".
struct TablicaHex {
    char t[512];
    TablicaHex()
    {
        const char* h = "0123456789abcdef";
        for (int i = 0; i < 256; ++i) {
            t[2 * i] = h[i >> 4];
            t[2 * i + 1] = h[i & 15];
        }
    }
};

// Where the text goes: nowhere (only measured), a plain file or the archive's entry.
class Ujscie {
public:
    // The 1 MiB buffer batches small appends; data reaches the file or the archive only through
    // oproznij.
    Ujscie(QFile* f, archive* a) : m_f(f), m_a(a) { m_bufor.reserve(1 << 20); }
    bool tylkoLiczy() const { return !m_f && !m_a; }
    qint64 dlugosc() const { return m_dlugosc; }

    // The length is counted before the measuring test, so a sink with neither target still totals
    // every byte it is given.
    void dopisz(const char* d, size_t n)
    {
        m_dlugosc += qint64(n);
        if (tylkoLiczy())
            return;
        m_bufor.insert(m_bufor.end(), d, d + n);
        if (m_bufor.size() >= (1 << 20))
            oproznij();
    }
    void dopisz(const QByteArray& t) { dopisz(t.constData(), size_t(t.size())); }
    void policz(qint64 n) { m_dlugosc += n; }

    // After one failed write m_ok stays false and later calls write nothing, so the caller sees
    // the failure from the final oproznij.
    bool oproznij()
    {
        if (m_bufor.empty() || !m_ok)
            return m_ok;
        if (m_f)
            m_ok = m_f->write(m_bufor.data(), qint64(m_bufor.size())) == qint64(m_bufor.size());
        else if (m_a)
            m_ok = archive_write_data(m_a, m_bufor.data(), m_bufor.size()) == la_ssize_t(m_bufor.size());
        m_bufor.clear();
        return m_ok;
    }
    bool ok() const { return m_ok; }

private:
    QFile* m_f;
    archive* m_a;
    std::vector<char> m_bufor;
    qint64 m_dlugosc = 0;
    bool m_ok = true;
};

struct ListaDoZapisu {
    qint64 liczba = 0;
    std::vector<std::pair<qint64, QByteArray>> znane; // position, hash; sorted by position
};

void zapisz_liste(Ujscie& u, const char* nazwa, const ListaDoZapisu& l, Los& los, bool ostatnia)
{
    static const TablicaHex hex;
    u.dopisz(QByteArray("\"") + nazwa + "\":[\n");
    size_t z = 0;
    char linia[DlugoscSkrotu + 4];
    for (qint64 i = 0; i < l.liczba; ++i) {
        // Every element but the last ends in ",\n" and the last in "\n". A line is therefore the
        // quotes, the hash and 1 or 2 ending characters.
        const int koniec = i + 1 < l.liczba ? 2 : 1; // ",\n" or "\n"
        // The measuring pass draws no random numbers, which is harmless because every line has the
        // same length either way.
        if (u.tylkoLiczy()) {
            u.policz(DlugoscSkrotu + 2 + koniec);
            continue;
        }
        linia[0] = '"';
        // Known hashes are used in position order; rozloz leaves znane sorted with distinct
        // positions, so one index z walks through them.
        if (z < l.znane.size() && l.znane[z].first == i) {
            std::memcpy(linia + 1, l.znane[z].second.constData(), DlugoscSkrotu);
            ++z;
        } else {
            // A random hash is eight 64-bit draws, each written low byte first as 16 hex
            // characters, filling the hash after the opening quote.
            for (int j = 0; j < 8; ++j) {
                quint64 v = los.nastepna();
                for (int b = 0; b < 8; ++b, v >>= 8)
                    std::memcpy(linia + 1 + 16 * j + 2 * b, hex.t + 2 * (v & 0xFF), 2);
            }
        }
        linia[DlugoscSkrotu + 1] = '"';
        linia[DlugoscSkrotu + 2] = koniec == 2 ? ',' : '\n';
        // Written in both cases, but passed on only when koniec is 2.
        linia[DlugoscSkrotu + 3] = '\n';
        u.dopisz(linia, size_t(DlugoscSkrotu + 2 + koniec));
    }
    u.dopisz(ostatnia ? QByteArray("]\n") : QByteArray("],\n"));
}

void zapisz_json(Ujscie& u, const QByteArray& data, const ListaDoZapisu& czynne, const ListaDoZapisu& zwolnione,
                 const QStringList& maski, quint64 ziarno)
{
    // Each call starts a fresh generator from the seed, so one seed always gives the same hashes
    // in whatever sink is written.
    Los los(ziarno);
    u.dopisz("{\"naglowek\":{\"dataGenerowaniaDanych\":\"" + data
             + "\",\"liczbaTransformacji\":\"5000\",\"schemat\":\"RR\"},\n");
    zapisz_liste(u, "skrotyPodatnikowCzynnych", czynne, los, false);
    zapisz_liste(u, "skrotyPodatnikowZwolnionych", zwolnione, los, false);
    u.dopisz(QByteArray("\"maski\":["));
    for (qsizetype i = 0; i < maski.size(); ++i)
        u.dopisz((i ? QByteArray(",\"") : QByteArray("\"")) + maski.at(i).toLatin1() + '"');
    u.dopisz(QByteArray("]}\n"));
}

// Known entries spread evenly through the list.
void rozloz(ListaDoZapisu& l, QList<QByteArray> skroty)
{
    l.liczba = qMax(l.liczba, qint64(skroty.size()));
    for (qsizetype i = 0; i < skroty.size(); ++i)
        l.znane.emplace_back((i + 1) * l.liczba / (skroty.size() + 1), skroty.at(i));
    std::sort(l.znane.begin(), l.znane.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < l.znane.size(); ++i) // never two at one position
        l.znane[i].first = qMax(l.znane[i].first, l.znane[i - 1].first + 1);
    // Pushing positions apart can move the last one past the end, so the count is raised to cover
    // it.
    if (!l.znane.empty())
        l.liczba = qMax(l.liczba, l.znane.back().first + 1);
}

// Keeps only digits, so blanks, dashes or a PL prefix in a known entry are dropped before the
// length checks.
QByteArray tylko_cyfry(const QString& t)
{
    QByteArray w;
    for (QChar c : t)
        if (c.isDigit())
            w += char(c.unicode());
    return w;
}

} // namespace

bool generuj_plik_bialej_listy(const QString& plik, QDate data, qint64 czynne, qint64 zwolnione, const QStringList& maski,
                               const QList<ZnanyWpisBialejListy>& znane, FormatPlikuBialejListy format, QString* blad,
                               quint64 ziarno)
{
    const auto nie = [&](const QString& tekst) {
        if (blad)
            *blad = tekst;
        return false;
    };
    const QByteArray dataTekst = data.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    QList<QByteArray> skroty[2];
    for (const ZnanyWpisBialejListy& z : znane) {
        const QByteArray nip = tylko_cyfry(z.nip);
        QByteArray rachunek = tylko_cyfry(z.rachunek);
        if (nip.size() != 10 || rachunek.size() != DlugoscRachunku)
            return nie(QStringLiteral("Błędny wpis: NIP %1, rachunek %2").arg(z.nip, z.rachunek));
        // A virtual entry is hashed with the first mask that maska_pasuje accepts, turned into
        // text by tekst_maski from the account, in line with how BialaLista::szukaj tries masks.
        if (z.rodzaj == RodzajWpisu::Wirtualny) {
            const auto m = std::find_if(maski.begin(), maski.end(),
                                        [&](const QString& m) { return maska_pasuje(m.toLatin1(), rachunek); });
            if (m == maski.end())
                return nie(QStringLiteral("Żadna maska nie pasuje do rachunku %1").arg(z.rachunek));
            rachunek = tekst_maski(m->toLatin1(), rachunek);
        }
        // Virtual entries join the active list; only Zwolniony goes to the exempt one.
        skroty[z.rodzaj == RodzajWpisu::Zwolniony ? 1 : 0] << skrot_bialej_listy(dataTekst, nip, rachunek);
    }
    ListaDoZapisu lc, lz;
    lc.liczba = czynne;
    lz.liczba = zwolnione;
    rozloz(lc, skroty[0]);
    rozloz(lz, skroty[1]);

    // JSON needs no size in advance, so it is written in one pass straight to the file.
    if (format == FormatPlikuBialejListy::Json) {
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nie(QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(plik), f.errorString()));
        Ujscie u(&f, nullptr);
        zapisz_json(u, dataTekst, lc, lz, maski, ziarno);
        // The buffer's tail is written before the QFile's own flush; either failing reports the
        // QFile's error text.
        if (!u.oproznij() || !f.flush())
            return nie(QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(plik), f.errorString()));
        return true;
    }

    Ujscie miara(nullptr, nullptr);
    zapisz_json(miara, dataTekst, lc, lz, maski, ziarno);
    archive* a = archive_write_new();
    // Reads the archive's error text before freeing the archive; every failure after
    // archive_write_new ends here.
    const auto bladArchiwum = [&]() {
        const QString t = QStringLiteral("Nie można zapisać archiwum %1: %2")
                              .arg(QDir::toNativeSeparators(plik), QString::fromLocal8Bit(archive_error_string(a)));
        archive_write_free(a);
        return nie(t);
    };
    // LZMA2 as the ministry's files, at its fastest level: random hex compresses to about the same
    // size at any level, and ten million hashes take minutes at the slower ones.
    if (archive_write_set_format_7zip(a) != ARCHIVE_OK
        || archive_write_set_format_option(a, "7zip", "compression", "lzma2") != ARCHIVE_OK
        || archive_write_set_format_option(a, "7zip", "compression-level", "0") != ARCHIVE_OK
        || archive_write_open_filename(a, QFile::encodeName(plik).constData()) != ARCHIVE_OK)
        return bladArchiwum();
    archive_entry* wpis = archive_entry_new();
    archive_entry_set_pathname(wpis, (dataTekst + ".json").constData());
    archive_entry_set_filetype(wpis, AE_IFREG);
    archive_entry_set_perm(wpis, 0644);
    // The writing pass below must produce exactly this many bytes, which it does given the same
    // inputs.
    archive_entry_set_size(wpis, miara.dlugosc());
    const bool naglowek = archive_write_header(a, wpis) == ARCHIVE_OK;
    // The entry is freed right after the header call, so its result is kept in naglowek for the
    // check that follows.
    archive_entry_free(wpis);
    if (!naglowek)
        return bladArchiwum();
    Ujscie u(nullptr, a);
    zapisz_json(u, dataTekst, lc, lz, maski, ziarno);
    if (!u.oproznij() || archive_write_close(a) != ARCHIVE_OK)
        return bladArchiwum();
    // Reached only on success; every failure path frees the archive in bladArchiwum.
    archive_write_free(a);
    return true;
}
