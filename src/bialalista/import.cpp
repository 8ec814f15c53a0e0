// A small pull tokenizer for exactly the flat file's shape: one object with the header object
// and three arrays of strings, keys in any order, whitespace anywhere, unknown keys skipped.
// The hashes go straight into 64-bit keys; the text passes through a block at a time.
#include "import.h"

#include "bialalista.h"
#include "skrot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Thrown for unreadable or malformed input; czytaj wraps its text in the message saying the file
// is not a valid white-list file.
struct BladPliku {
    QString tekst;
};
// Thrown when the progress callback returns false; czytaj turns it into an Anulowano result with
// no counts.
struct Anulowane {};

// The JSON text, a block at a time.
class Zrodlo {
public:
    virtual ~Zrodlo() = default;
    // The next block; false at the end of the text. Throws BladPliku when reading fails.
    virtual bool nastepny(const char** dane, size_t* n) = 0;
    // Bytes of the file (not of the text) read so far, for the progress.
    virtual qint64 przeczytane() const = 0;
    // The length of the text when known beforehand, else -1.
    virtual qint64 dlugosc_tekstu() const = 0;
};

class ZrodloJson : public Zrodlo {
public:
    // One 1 MiB buffer is reused, so each block returned by nastepny is overwritten by the next
    // call.
    explicit ZrodloJson(QFile& f) : m_f(f), m_bufor(1 << 20) {}
    bool nastepny(const char** dane, size_t* n) override
    {
        const qint64 k = m_f.read(m_bufor.data(), qint64(m_bufor.size()));
        if (k < 0)
            throw BladPliku{QStringLiteral("błąd odczytu: %1").arg(m_f.errorString())};
        *dane = m_bufor.data();
        *n = size_t(k);
        // A zero-length read means end of text; a negative one has already thrown.
        return k > 0;
    }
    qint64 przeczytane() const override { return m_f.pos(); }
    qint64 dlugosc_tekstu() const override { return m_f.size(); }

private:
    QFile& m_f;
    std::vector<char> m_bufor;
};

// The first regular file of a 7z archive.
class Zrodlo7z : public Zrodlo {
public:
    // Only the 7z format is enabled. The constructor moves to the first regular entry, skipping
    // any others, and throws if there is none.
    explicit Zrodlo7z(const QString& plik) : m_a(archive_read_new())
    {
        archive_read_support_format_7zip(m_a);
        if (archive_read_open_filename(m_a, QFile::encodeName(plik).constData(), 1 << 20) != ARCHIVE_OK)
            throw BladPliku{QStringLiteral("uszkodzone archiwum 7z (%1)").arg(blad_archiwum())};
        archive_entry* wpis = nullptr;
        for (;;) {
            const int r = archive_read_next_header(m_a, &wpis);
            if (r == ARCHIVE_EOF)
                throw BladPliku{QStringLiteral("archiwum 7z nie zawiera pliku z listą")};
            if (r < ARCHIVE_WARN)
                throw BladPliku{QStringLiteral("uszkodzone archiwum 7z (%1)").arg(blad_archiwum())};
            if (archive_entry_filetype(wpis) == AE_IFREG)
                break;
        }
        // The entry's recorded size, when present, is the text length that czytaj reserves keys
        // by.
        m_dlugosc = archive_entry_size_is_set(wpis) ? archive_entry_size(wpis) : -1;
    }
    ~Zrodlo7z() override { archive_read_free(m_a); }

    bool nastepny(const char** dane, size_t* n) override
    {
        const void* blok = nullptr;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(m_a, &blok, n, &offset);
        if (r == ARCHIVE_EOF)
            return false;
        if (r < ARCHIVE_WARN)
            throw BladPliku{QStringLiteral("uszkodzone archiwum 7z (%1)").arg(blad_archiwum())};
        *dane = static_cast<const char*>(blok);
        return true;
    }
    // Counts raw bytes consumed from the file, so progress is measured against the file size
    // rather than the text length.
    qint64 przeczytane() const override { return archive_filter_bytes(m_a, -1); }
    qint64 dlugosc_tekstu() const override { return m_dlugosc; }

private:
    QString blad_archiwum() const
    {
        const char* t = archive_error_string(m_a);
        return t ? QString::fromLocal8Bit(t) : QStringLiteral("nieznany błąd");
    }
    archive* m_a;
    qint64 m_dlugosc = -1;
};

enum Lista { Czynne, Zwolnione, LiczbaList };
const char* const NazwyList[LiczbaList] = {"skrotyPodatnikowCzynnych", "skrotyPodatnikowZwolnionych"};

struct Odczyt {
    QByteArray data;                 // dataGenerowaniaDanych as it stands
    QByteArray transformacje;        // liczbaTransformacji
    bool naglowek = false;
    bool jestLista[LiczbaList] = {};
    // Both lists share klucze: each list's keys occupy [poczatek, koniec), in the order the lists
    // appear in the file.
    qint64 poczatek[LiczbaList] = {}; // the list's range in klucze
    qint64 koniec[LiczbaList] = {};
    qint64 liczba[LiczbaList] = {};
    std::vector<uint64_t> klucze;    // empty when only checking
    QList<QByteArray> maski;
};

// Reads the text from Zrodlo one block at a time: m_p walks from m_poczatek to m_e, and reaching
// m_e refills through dolej. Errors, cancelling and the header callback all leave by exception.
class Parser {
public:
    Parser(Zrodlo& z, const PostepImportu& postep, qint64 razem, bool zapamietaj, Odczyt& o)
        : m_z(z), m_postep(postep), m_razem(razem), m_zapamietaj(zapamietaj), m_o(o)
    {
    }

    // Called once the header has been read, to give up early on a file that cannot be used.
    std::function<void(const Odczyt&)> poNaglowku;

    void czytaj()
    {
        spacje();
        if (m_p + 3 <= m_e && uchar(m_p[0]) == 0xEF && uchar(m_p[1]) == 0xBB && uchar(m_p[2]) == 0xBF)
            m_p += 3; // a byte order mark
        spacje();
        if (podglad() != '{')
            throw BladPliku{QStringLiteral("to nie jest plik białej listy (ani archiwum 7z, ani plik JSON)")};
        ++m_p;
        bool pierwszy = true;
        // pierwszy lets the first element come without a comma; an empty object {} returns false
        // at once.
        if (nastepny_element('}', pierwszy)) {
            do {
                const QByteArray klucz = klucz_obiektu();
                if (klucz == "naglowek") {
                    naglowek();
                } else if (klucz == NazwyList[Czynne]) {
                    skroty(Czynne);
                } else if (klucz == NazwyList[Zwolnione]) {
                    skroty(Zwolnione);
                } else if (klucz == "maski") {
                    maski();
                } else {
                    pomin_wartosc(0);
                }
            } while (nastepny_element('}', pierwszy));
        }
        spacje();
        // Anything but whitespace after the closing brace, even a second object, is an error.
        if (podglad() >= 0)
            throw BladPliku{QStringLiteral("po końcu listy są jeszcze dane (znak %1)").arg(pozycja())};
    }

private:
    [[noreturn]] void nieoczekiwany(const char* oczekiwano)
    {
        const int c = podglad();
        if (c < 0)
            throw BladPliku{QStringLiteral("plik kończy się przedwcześnie (jest obcięty)")};
        throw BladPliku{QStringLiteral("nieoczekiwany znak '%1' w znaku %2 (oczekiwano %3)")
                            .arg(c >= 32 && c < 127 ? QChar(c) : QChar(u'?'))
                            .arg(pozycja())
                            .arg(QString::fromUtf8(oczekiwano))};
    }

    // A 1-based offset in the text: the bytes of earlier blocks plus the distance into the current
    // block.
    qint64 pozycja() const { return m_przed + (m_p - m_poczatek) + 1; }

    bool dolej()
    {
        // Once the end has been reached, later calls report the end again without asking the
        // source.
        if (m_koniec)
            return false;
        // The finished block's length is added before the pointers move on, so pozycja keeps
        // counting across blocks.
        m_przed += m_e - m_poczatek;
        const char* d = nullptr;
        size_t n = 0;
        do {
            if (!m_z.nastepny(&d, &n)) {
                m_koniec = true;
                m_p = m_e = m_poczatek = nullptr;
                return false;
            }
        } while (n == 0);
        m_p = m_poczatek = d;
        m_e = d + n;
        const qint64 zrobione = m_z.przeczytane();
        // Progress is reported at most once per 4 MiB of file read, with the figure clamped to
        // razem.
        if (m_postep && zrobione >= m_nastepnyPostep) {
            m_nastepnyPostep = zrobione + (4 << 20);
            if (!m_postep(qMin(zrobione, m_razem), m_razem))
                throw Anulowane{};
        }
        return true;
    }

    int podglad()
    {
        // -1 stands for the end of the text; callers test for it before consuming a byte.
        if (m_p == m_e && !dolej())
            return -1;
        return uchar(*m_p);
    }

    void spacje()
    {
        for (;;) {
            while (m_p < m_e && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
                ++m_p;
            if (m_p < m_e || !dolej())
                return;
        }
    }

    void oczekuj(char c, const char* opis)
    {
        spacje();
        if (podglad() != uchar(c))
            nieoczekiwany(opis);
        ++m_p;
    }

    // After an opening bracket or a value: true when another element follows (its comma eaten),
    // false at the closing bracket.
    bool nastepny_element(char zamkniecie, bool& pierwszy)
    {
        spacje();
        const int c = podglad();
        if (c == zamkniecie) {
            ++m_p;
            return false;
        }
        if (pierwszy) {
            pierwszy = false;
            return true;
        }
        // Between elements only a comma or the closing bracket is accepted. A trailing comma
        // passes here, and the element test that follows rejects it.
        if (c != ',')
            nieoczekiwany(zamkniecie == '}' ? "',' albo '}'" : "',' albo ']'");
        ++m_p;
        return true;
    }

    // A string's text after the opening quote; longer texts than limit are an error.
    QByteArray tekst(int limit)
    {
        QByteArray t;
        for (;;) {
            const int c = podglad();
            if (c < 0)
                nieoczekiwany("'\"'");
            ++m_p;
            if (c == '"')
                return t;
            if (c == '\\') {
                const int d = podglad();
                if (d < 0)
                    nieoczekiwany("'\"'");
                ++m_p;
                // \n and \t are translated; any other escaped character, a quote or backslash
                // included, is kept as itself.
                t += d == 'n' ? '\n' : d == 't' ? '\t' : char(d);
            } else {
                t += char(c);
            }
            // A text may hold up to limit characters; the next one throws before a closing quote
            // is needed, so an unterminated string stops early.
            if (t.size() > limit)
                throw BladPliku{QStringLiteral("za długi tekst w znaku %1").arg(pozycja())};
        }
    }

    QByteArray klucz_obiektu()
    {
        oczekuj('"', "nazwy pola");
        QByteArray k = tekst(256);
        oczekuj(':', "':'");
        return k;
    }

    // A string or a number (or a literal), as text.
    QByteArray skalar()
    {
        spacje();
        const int c = podglad();
        if (c == '"') {
            ++m_p;
            return tekst(4096);
        }
        QByteArray t;
        // Unquoted values are runs of letters, digits, signs and dots, which covers numbers and
        // literals such as true or null.
        for (int d = podglad(); d >= 0 && (isalnum(d) || d == '-' || d == '+' || d == '.'); d = podglad()) {
            t += char(d);
            ++m_p;
        }
        if (t.isEmpty())
            nieoczekiwany("wartości");
        return t;
    }

    void pomin_wartosc(int glebokosc)
    {
        // Nesting deeper than 64 levels is refused, which keeps the recursion bounded.
        if (glebokosc > 64)
            throw BladPliku{QStringLiteral("za głęboko zagnieżdżone dane w znaku %1").arg(pozycja())};
        spacje();
        const int c = podglad();
        if (c == '{' || c == '[') {
            ++m_p;
            bool pierwszy = true;
            const char zamkniecie = c == '{' ? '}' : ']';
            while (nastepny_element(zamkniecie, pierwszy)) {
                if (zamkniecie == '}')
                    klucz_obiektu();
                pomin_wartosc(glebokosc + 1);
            }
        } else {
            skalar();
        }
    }

    void naglowek()
    {
        if (m_o.naglowek)
            throw BladPliku{QStringLiteral("nagłówek (naglowek) występuje dwa razy")};
        oczekuj('{', "'{' nagłówka");
        m_o.naglowek = true;
        bool pierwszy = true;
        while (nastepny_element('}', pierwszy)) {
            const QByteArray k = klucz_obiektu();
            // Both header values are accepted quoted or as bare numbers, with surrounding spaces
            // trimmed.
            if (k == "dataGenerowaniaDanych")
                m_o.data = skalar().trimmed();
            else if (k == "liczbaTransformacji")
                m_o.transformacje = skalar().trimmed();
            else
                pomin_wartosc(0);
        }
        // Runs as soon as the header object closes, before any list that follows it in the file is
        // read, so an unusable or older list is refused early.
        if (poNaglowku)
            poNaglowku(m_o);
    }

    void skroty(Lista lista)
    {
        const QString nazwa = QLatin1String(NazwyList[lista]);
        if (m_o.jestLista[lista])
            throw BladPliku{QStringLiteral("lista %1 występuje dwa razy").arg(nazwa)};
        m_o.jestLista[lista] = true;
        oczekuj('[', "'[' listy skrótów");
        m_o.poczatek[lista] = qint64(m_o.klucze.size());
        bool pierwszy = true;
        qint64 n = 0;
        char bufor[DlugoscSkrotu];
        while (nastepny_element(']', pierwszy)) {
            spacje();
            if (podglad() != '"')
                nieoczekiwany("skrótu w cudzysłowie");
            ++m_p;
            uint64_t k = 0;
            ++n;
            // Most hashes lie whole inside the block: no copy.
            if (m_e - m_p > DlugoscSkrotu && m_p[DlugoscSkrotu] == '"' && klucz_skrotu(m_p, &k)) {
                m_p += DlugoscSkrotu + 1;
            } else {
                // The limit of one over the hash length lets a string one character too long get
                // the hash error with its number; longer ones stop as too-long text.
                const QByteArray t = tekst(DlugoscSkrotu + 1);
                if (t.size() == DlugoscSkrotu)
                    std::memcpy(bufor, t.constData(), DlugoscSkrotu);
                if (t.size() != DlugoscSkrotu || !klucz_skrotu(bufor, &k))
                    throw BladPliku{QStringLiteral("skrót nr %1 na liście %2 nie jest 128-znakowym skrótem szesnastkowym "
                                                   "(\"%3\")")
                                        .arg(n)
                                        .arg(nazwa, QString::fromLatin1(t.left(40)))};
            }
            // In check-only mode keys are counted in n but not stored.
            if (m_zapamietaj)
                m_o.klucze.push_back(k);
        }
        m_o.liczba[lista] = n;
        m_o.koniec[lista] = qint64(m_o.klucze.size());
    }

    void maski()
    {
        oczekuj('[', "'[' listy masek");
        bool pierwszy = true;
        while (nastepny_element(']', pierwszy)) {
            spacje();
            if (podglad() != '"')
                nieoczekiwany("maski w cudzysłowie");
            ++m_p;
            const QByteArray m = tekst(64);
            // A mask is DlugoscRachunku characters, each a digit, X or Y.
            bool ok = m.size() == DlugoscRachunku;
            for (char c : m)
                ok = ok && ((c >= '0' && c <= '9') || c == 'X' || c == 'Y');
            // The sort code must be digits: it is what a mask is picked by.
            for (int i = 2; ok && i < 10; ++i)
                ok = m[i] >= '0' && m[i] <= '9';
            if (!ok)
                throw BladPliku{QStringLiteral("maska nr %1 (\"%2\") nie jest 26-znakową maską rachunku")
                                    .arg(m_o.maski.size() + 1)
                                    .arg(QString::fromLatin1(m.left(40)))};
            m_o.maski << m;
        }
    }

    Zrodlo& m_z;
    const PostepImportu& m_postep;
    qint64 m_razem;
    bool m_zapamietaj;
    Odczyt& m_o;
    const char* m_poczatek = nullptr;
    const char* m_p = nullptr;
    const char* m_e = nullptr;
    qint64 m_przed = 0;
    bool m_koniec = false;
    qint64 m_nastepnyPostep = 0;
};

QDate data_listy(const QByteArray& tekst)
{
    // Only exactly eight characters are tried as yyyyMMdd.
    if (tekst.size() != 8)
        return {};
    return QDate::fromString(QString::fromLatin1(tekst), QStringLiteral("yyyyMMdd"));
}

QString opis_daty(QDate d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// What the header says, checked; throws for a header that makes the file unusable.
QDate sprawdz_naglowek(const Odczyt& o)
{
    if (!o.naglowek)
        throw BladPliku{QStringLiteral("brak nagłówka (naglowek)")};
    if (o.data.isEmpty())
        throw BladPliku{QStringLiteral("nagłówek nie podaje daty (dataGenerowaniaDanych)")};
    const QDate d = data_listy(o.data);
    if (!d.isValid())
        throw BladPliku{QStringLiteral("błędna data w nagłówku (dataGenerowaniaDanych): \"%1\"").arg(QString::fromLatin1(o.data))};
    if (o.transformacje.isEmpty())
        throw BladPliku{QStringLiteral("nagłówek nie podaje liczby transformacji (liczbaTransformacji)")};
    // Compared as text with QByteArray::number of LiczbaRundBialejListy, so a leading zero or a
    // decimal point makes the value differ.
    if (o.transformacje != QByteArray::number(LiczbaRundBialejListy))
        throw BladPliku{QStringLiteral("liczba transformacji w nagłówku to %1, a obsługiwana jest tylko %2")
                            .arg(QString::fromLatin1(o.transformacje))
                            .arg(LiczbaRundBialejListy)};
    return d;
}

QString starsza(QDate nowa, QDate wczytana)
{
    return QStringLiteral("Plik białej listy jest z dnia %1, a wczytana jest już nowsza lista z dnia %2. "
                          "Starsza lista nie zastępuje nowszej. Lista nie została zmieniona.")
        .arg(opis_daty(nowa), opis_daty(wczytana));
}

// A separate exception, so its message reaches the user without the damaged-file wording.
struct Starsza {
    QString tekst;
};

WynikImportuBialejListy czytaj(const QString& plik, const PostepImportu& postep, const QString* magazyn)
{
    WynikImportuBialejListy w;
    const QString nazwa = QDir::toNativeSeparators(plik);
    const auto blad = [&](const QString& tekst) {
        w.stan = WynikImportuBialejListy::Stan::Blad;
        w.blad = tekst;
        return w;
    };
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return blad(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(nazwa, f.errorString()));
    const qint64 razem = f.size();
    const QByteArray poczatek = f.peek(6);
    // When the first six bytes match this signature, the file is read as a 7z archive. Otherwise
    // it is read as JSON text, and anything else fails at the opening-brace test.
    const bool archiwum = poczatek == QByteArray::fromHex("377abcaf271c");
    try {
        std::unique_ptr<Zrodlo> z;
        if (archiwum) {
            // The QFile is closed because Zrodlo7z opens the file by name itself; razem was taken
            // beforehand.
            f.close();
            z = std::make_unique<Zrodlo7z>(plik);
        } else {
            // ZrodloJson keeps a reference to f; z is declared after f, so it is destroyed first.
            z = std::make_unique<ZrodloJson>(f);
        }
        Odczyt o;
        if (magazyn) {
            // About 131 bytes of text per hash: reserved once, so ten million keys never move.
            const qint64 tekst = z->dlugosc_tekstu();
            if (tekst > 0)
                o.klucze.reserve(size_t(tekst / 131 + 1024));
        }
        if (postep && !postep(0, razem))
            throw Anulowane{};
        Parser p(*z, postep, razem, magazyn != nullptr, o);
        if (magazyn) {
            // The stored date is compared as soon as the header is read, so an older file is
            // refused before the hashes that follow the header are parsed.
            p.poNaglowku = [&](const Odczyt& odczyt) {
                const QDate nowa = sprawdz_naglowek(odczyt);
                const QDate wczytana = BialaLista::data_pliku(*magazyn);
                if (wczytana.isValid() && nowa < wczytana)
                    throw Starsza{starsza(nowa, wczytana)};
            };
        }
        p.czytaj();
        // Checked again after the parse: in check-only mode no callback runs, and a file without a
        // header object never triggers it.
        w.data = sprawdz_naglowek(o);
        for (int l = 0; l < LiczbaList; ++l)
            if (!o.jestLista[l])
                throw BladPliku{QStringLiteral("brak listy %1").arg(QLatin1String(NazwyList[l]))};
        w.czynne = o.liczba[Czynne];
        w.zwolnione = o.liczba[Zwolnione];
        w.maski = o.maski.size();
        if (magazyn) {
            // The store's date is read again right before writing, so the refusal rests on the
            // store as it is at that moment.
            const QDate wczytana = BialaLista::data_pliku(*magazyn);
            if (wczytana.isValid() && w.data < wczytana)
                throw Starsza{starsza(w.data, wczytana)};
            // The last point at which cancelling is possible; past it, zapisz runs to its end.
            if (postep && !postep(razem, razem))
                throw Anulowane{};
            QString powod;
            uint64_t* k = o.klucze.data();
            // The spans point into o.klucze, which zapisz sorts in place before writing.
            if (!BialaLista::zapisz(*magazyn, w.data, {k + o.poczatek[Czynne], k + o.koniec[Czynne]},
                                    {k + o.poczatek[Zwolnione], k + o.koniec[Zwolnione]}, o.maski, &powod))
                return blad(powod);
        }
        w.stan = WynikImportuBialejListy::Stan::Wczytano;
        return w;
    } catch (const BladPliku& b) {
        return blad(QStringLiteral("Plik %1 nie jest poprawnym plikiem białej listy: %2. Lista nie została zmieniona.")
                        .arg(nazwa, b.tekst));
    } catch (const Starsza& s) {
        return blad(s.tekst);
    } catch (const Anulowane&) {
        // A cancelled import returns no date or counts, only the state.
        w = {};
        w.stan = WynikImportuBialejListy::Stan::Anulowano;
        return w;
    } catch (const std::bad_alloc&) {
        // Running out of memory, for instance while the key array grows, is reported as an error
        // rather than ending the program.
        return blad(QStringLiteral("Za mało pamięci na wczytanie pliku %1. Lista nie została zmieniona.").arg(nazwa));
    }
}

} // namespace

// Reads the file and stores it into the folder's store, refusing a list older than the one already
// there.
WynikImportuBialejListy importuj_biala_liste(const QString& plik, const ProgramFolder& folder, const PostepImportu& postep)
{
    const QString magazyn = BialaLista::sciezka(folder);
    return czytaj(plik, postep, &magazyn);
}

// Validates the whole file and counts its entries without storing keys or touching any store.
WynikImportuBialejListy sprawdz_plik_bialej_listy(const QString& plik, const PostepImportu& postep)
{
    return czytaj(plik, postep, nullptr);
}
