#include "eksport.h"

#include "bialalista/ocena.h"
#include "domain/bladpliku.h"
#include "domain/exportfile.h"
#include "domain/inifile.h"
#include "domain/mpp.h"
#include "domain/nrb.h"
#include "domain/programfolder.h"
#include "export/koderpliku.h"
#include "export/polatekstu.h"
#include "export/warianty.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>

#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

QString sciezka_pliku_eksportu(const TProfilExp& profil, const QDateTime& teraz)
{
    switch (profil.prof_rodzaj_nazwy_pliku) {
    case 0:
        return profil.prof_katalog_out + profil.prof_nazwa_stala;
    case 1:
        return profil.prof_katalog_out + teraz.toString(QStringLiteral("yyyyMMdd_HHmmss")) + u'.'
               + profil.prof_nazwa_gen_rozsz;
    default:
        // The old program's fixed fallback, c:\plik_przelew.txt: the root of the system drive.
        return QDir::rootPath() + QStringLiteral("plik_przelew.txt");
    }
}

QStringList sciezki_czesci(const QString& sciezka, int ile)
{
    QStringList wynik{sciezka};
    if (ile <= 1)
        return wynik;
    const qsizetype ukosnik = qMax(sciezka.lastIndexOf(u'/'), sciezka.lastIndexOf(u'\\'));
    qsizetype kropka = sciezka.lastIndexOf(u'.');
    // A dot that starts the name (".txt") or stands in a folder name is no extension.
    if (kropka <= ukosnik + 1)
        kropka = sciezka.size();
    for (int i = 2; i <= ile; ++i)
        wynik << sciezka.left(kropka) + u'_' + QString::number(i) + sciezka.mid(kropka);
    return wynik;
}

int maks_w_pliku(const TProfilExp& profil)
{
    bool ok = false;
    const int n = profil.prof_maks_w_pliku.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

namespace {

using elixir::pola::rowne;

// The run's own warnings, after "Przelew dla: <recipient> na kwotę: <amount>". Every message
// about a transfer left out ends in Pominiety (pogrupuj_komunikaty goes by it).
const QString Pominiety = QStringLiteral("; pominięty");
const QString PominietaMpp =
    QStringLiteral(" - podzielona płatność (MPP), ten format banku jej nie obsługuje") + Pominiety;

// Why the run leaves a transfer out, as the ending of its message; empty when it is written. A
// split payment that cannot be one is told so whatever the layout.
QString powod_pominiecia(const TPrzelew& p, bool formatBezMpp)
{
    if (!elixir::przelew_mpp(p))
        return {};
    if (!mpp_w_zlotych(p))
        return QStringLiteral(" - podzielona płatność (MPP) tylko w złotych (PLN), a przelew jest w walucie ")
            + p.waluta.trimmed() + Pominiety;
    if (!mpp_z_kwota_vat(p))
        return QStringLiteral(" - podzielona płatność (MPP) z kwotą VAT ") + p.mpp_kwota_vat.toString(2, u',')
            + QStringLiteral(", a musi być większa od zera") + Pominiety;
    return formatBezMpp ? PominietaMpp : QString();
}

QString bledny_rachunek(const QString& czyj, const SprawdzenieRachunku& s)
{
    return QStringLiteral(" - błędny numer rachunku ") + czyj + QStringLiteral(" (") + s.komunikat() + u')';
}

// The transfers lie far apart in memory and their texts further still. Asked for one line after
// another, each line would wait on memory for every field in turn; so the fields and texts of
// a group of transfers are read, or asked for, a group ahead of their lines, side by side
// (BiegEksportu::zapowiedz).
template <QString TPrzelew::*... Pola, typename F>
void dla_pol(const TPrzelew& p, F f)
{
    (f(p.*Pola), ...);
}

template <typename F>
void teksty_linii(const TPrzelew& p, F f)
{
    dla_pol<&TPrzelew::my_nazwa, &TPrzelew::my_adres_ulica, &TPrzelew::my_adres_kodp, &TPrzelew::my_adres_miejscowosc,
            &TPrzelew::dost_nazwa, &TPrzelew::dost_adres_ulica, &TPrzelew::dost_adres_kodp,
            &TPrzelew::dost_adres_miejscowosc, &TPrzelew::tytulem, &TPrzelew::tytulemcd>(p, f);
}

template <typename F>
void pola_zus_us(const TPrzelew& p, F f)
{
    if (p.rodzaj_przelewu == 1)
        dla_pol<&TPrzelew::zus_nipplatnik, &TPrzelew::zus_iduzup, &TPrzelew::zus_numeriduzup, &TPrzelew::zus_typwplaty,
                &TPrzelew::zus_deklaracja1, &TPrzelew::zus_deklaracja2, &TPrzelew::zus_nrdeklaracji,
                &TPrzelew::zus_nrdecyzji>(p, f);
    else if (p.rodzaj_przelewu == 2)
        dla_pol<&TPrzelew::us_typiduzup, &TPrzelew::us_iduzup, &TPrzelew::us_rokokresu, &TPrzelew::us_typokresu,
                &TPrzelew::us_nrokresu, &TPrzelew::us_symbolformularza, &TPrzelew::us_identyfikacjazobowiazania>(p, f);
}

inline void zapowiedz_adres([[maybe_unused]] const void* a)
{
#if defined(__GNUC__)
    __builtin_prefetch(a);
#endif
}

// Every cache line of a text asked for; only asked, not read: a read here would hold the
// processor up until it arrived, which is what asking ahead is for.
void zapowiedz_tekst(const QString& s)
{
    const char16_t* z = QStringView(s).utf16();
    if (s.isEmpty())
        return;
    const auto a = reinterpret_cast<quintptr>(z);
    const quintptr koniec = a + quintptr(s.size()) * sizeof(QChar);
    for (quintptr l = a & ~quintptr(63); l < koniec; l += 64)
        zapowiedz_adres(reinterpret_cast<const void*>(l));
}

// Account numbers this run found good (or blank), by their text. The accounts of a run repeat
// (a few own ones, the usual contractors) and a check costs more than the rest of the line.
// The texts are kept in the table itself, two to a cache line: a look-up reads that one line
// and never the transfer that brought the number first.
class ZnaneRachunki {
    // Up to 32 ASCII characters, one byte each, the rest zero: a grouped number fits.
    struct Klucz {
        quint64 slowa[4] = {~0ull, ~0ull, ~0ull, ~0ull}; // no text: an empty place

        bool operator==(const Klucz& k) const
        {
            return ((slowa[0] ^ k.slowa[0]) | (slowa[1] ^ k.slowa[1]) | (slowa[2] ^ k.slowa[2])
                    | (slowa[3] ^ k.slowa[3]))
                   == 0;
        }
        quint64 skrot() const
        {
            quint64 h = 0;
            for (const quint64 s : slowa)
                h = (h ^ s) * 0x9E3779B97F4A7C15ull;
            return h >> 32;
        }
    };
    struct alignas(64) Para {
        Klucz klucze[2];
    };

public:
    // A look-up made ready ahead: the key read from the text, its place in the table asked for
    // from memory.
    struct Pytanie {
        Klucz klucz;
        Para* para = nullptr; // none: a text not kept, checked every time
    };
    Pytanie pytanie(QStringView konto)
    {
        Pytanie q;
        if (klucz(konto, q.klucz)) {
            q.para = &m_tabela[std::size_t(q.klucz.skrot() & (m_tabela.size() - 1))];
            zapowiedz_adres(q.para);
        }
        return q;
    }
    // Whether the number asked about is known good.
    bool znany(const Pytanie& q)
    {
        if (!q.para)
            return false;
        Klucz* const k = q.para->klucze;
        if (k[0] == q.klucz)
            return true;
        if (k[1] == q.klucz) {
            std::swap(k[0], k[1]);
            return true;
        }
        return false;
    }
    // Keeps the number asked about as good.
    void dodaj(const Pytanie& q)
    {
        if (q.para) {
            q.para->klucze[1] = q.para->klucze[0];
            q.para->klucze[0] = q.klucz;
        }
    }

private:
    // False for a text too long, or with a character beyond ASCII or a NUL (the padding).
    static bool klucz(QStringView konto, Klucz& k)
    {
        const qsizetype n = konto.size();
        if (n > 32)
            return false;
        const char16_t* z = konto.utf16();
        for (quint64& s : k.slowa)
            s = 0;
        qsizetype i = 0;
        bool zle = false;
#if defined(__SSE2__)
        // Eight characters at a time into a word of eight bytes.
        const __m128i zero = _mm_setzero_si128();
        const __m128i gorne = _mm_set1_epi16(short(0xFF80));
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + i));
            zle |= _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, zero),
                                                  _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v, gorne), zero),
                                                                _mm_set1_epi16(-1))))
                   != 0;
            k.slowa[i / 8] = quint64(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
        }
#endif
        for (; i < n; ++i) {
            const char16_t c = z[i];
            zle |= c == 0 || c >= 0x80;
            k.slowa[i / 8] |= quint64(c & 0xFF) << (8 * (i % 8));
        }
        return !zle;
    }

    std::vector<Para> m_tabela = std::vector<Para>(4096);
};

// One writer for the whole run, the transfers handed to it in turn: a writer and a copy of
// the transfer for each line cost more than the line.
class BiegEksportu {
public:
    BiegEksportu(const TProfilExp& profil, const WyborDaty& wybor, const QString& jaknazwacd)
        : m_ustawDate(wybor.rodzaj == WyborDaty::UstawDate)
        , m_mpp(elixir::obsluguje_mpp(profil.prof_rodzaj_formatu))
    {
        TProfilExp prof = profil;
        if (m_ustawDate) {
            // Every line carries the chosen date as its payment and execution date.
            const QDateTime ustawiona(wybor.data, QTime(0, 0));
            prof.prof_rodzaj_daty = 0;
            prof.prof_data_do_wczytania = ustawiona;
        } else {
            prof.prof_rodzaj_daty = 1;
        }
        m_writer = elixir::utworz_writer(prof, TPrzelew(), jaknazwacd);
    }

    bool ok() const { return m_writer != nullptr; }

    void dopisz_linie(const TPrzelew& p, QString& linia)
    {
        // A split payment is never sent as an ordinary transfer.
        if (elixir::przelew_mpp(p) && (!m_mpp || elixir::mpp_odrzucona(p)))
            return;
        m_writer->wskaz_przelew(p);
        if (!m_ustawDate)
            m_writer->set_data_wczytania(p.data.isValid() ? p.data.date() : QDate());
        m_writer->dopisz_linie(linia);
    }

    // The writer's messages one per line (a message may hold a line break of a name).
    QStringList komunikaty() const
    {
        QStringList wynik;
        // Most have no line break: kept as they are, not split into copies.
        for (const QString& k : m_writer->komunikaty()) {
            if (k.contains(u'\n'))
                wynik << k.split(u'\n');
            else
                wynik << k;
        }
        return wynik;
    }

    // "Przelew dla: <recipient> na kwotę: <amount><koncowka>".
    QString komunikat(const TPrzelew& p, const QString& koncowka) const { return m_writer->komunikat(p, koncowka); }

    // What the line of `p`, the i-th, reads, asked for from memory ahead of it; its account
    // look-ups made ready.
    void zapowiedz(const TPrzelew& p, qsizetype i)
    {
        Zapowiedz& z = m_zapowiedzi[std::size_t(i) % std::size(m_zapowiedzi)];
        z.przelew = &p;
        z.wystawca = !rowne(p.my_konto, m_dobryWystawcy);
        if (z.wystawca)
            z.konta[0] = m_znane.pytanie(p.my_konto);
        z.konta[1] = m_znane.pytanie(p.dost_konto);
        teksty_linii(p, zapowiedz_tekst);
        pola_zus_us(p, zapowiedz_tekst);
        zapowiedz_adres(&p.kwota_money);
        zapowiedz_adres(&p.data);
        zapowiedz_adres(&p.wl_stan);
    }

    // A warning for each account number of the i-th line that is filled in but fails the
    // check, the issuer's first. The line is written all the same: the user was warned when
    // saving.
    void sprawdz_konta(const TPrzelew& p, qsizetype i, QStringList& komunikaty)
    {
        if (elixir::rodzaj_linii(p.rodzaj_przelewu) < 0)
            return;
        Zapowiedz& z = m_zapowiedzi[std::size_t(i) % std::size(m_zapowiedzi)];
        if (z.przelew != &p)
            zapowiedz(p, i);
        // The issuer's account mostly repeats from line to line.
        if (!rowne(p.my_konto, m_dobryWystawcy)) {
            if (!z.wystawca)
                z.konta[0] = m_znane.pytanie(p.my_konto);
            if (const auto s = bledny(p.my_konto, z.konta[0]))
                komunikaty << komunikat(p, bledny_rachunek(QStringLiteral("wystawiającego"), *s));
            else
                m_dobryWystawcy = p.my_konto;
        }
        if (const auto s = bledny(p.dost_konto, z.konta[1]))
            komunikaty << komunikat(p, bledny_rachunek(QStringLiteral("odbiorcy"), *s));
    }

private:
    // The check of a number that is filled in and wrong; nothing for a correct or blank one.
    std::optional<SprawdzenieRachunku> bledny(const QString& konto, const ZnaneRachunki::Pytanie& q)
    {
        if (m_znane.znany(q))
            return std::nullopt;
        const SprawdzenieRachunku s = sprawdz_rachunek(konto);
        if (s.poprawny() || s.stan == SprawdzenieRachunku::Stan::Pusty) {
            m_znane.dodaj(q);
            return std::nullopt;
        }
        return s;
    }

    // The look-ups of the lines ahead, by their place in the run (two groups fit).
    struct Zapowiedz {
        const TPrzelew* przelew = nullptr;
        bool wystawca = false; // the issuer's account differed from the last good one
        ZnaneRachunki::Pytanie konta[2];
    };

    bool m_ustawDate;
    bool m_mpp;
    std::unique_ptr<TElixirClass> m_writer;
    ZnaneRachunki m_znane;
    QString m_dobryWystawcy;
    Zapowiedz m_zapowiedzi[32];
};

// Transfers at the white list's threshold whose account was off the list when saved (split
// payments are exempt); they are written all the same, the user having been asked.
bool poza_biala_lista(const TPrzelew& p, Money prog)
{
    return p.wl_stan == 2 && !p.mpp && p.rodzaj_przelewu == 0 && p.kwota_money >= prog;
}

QString komunikat_poza_lista(const BiegEksportu& bieg, const TPrzelew& p)
{
    return bieg.komunikat(p, QStringLiteral(" - rachunek odbiorcy poza białą listą VAT (") + p.wl_opis + u')');
}

QString jak_nazwa_cd(const ProgramFolder& folder)
{
    return czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                      QStringLiteral("jaknazwacd"), QStringLiteral("0"));
}

} // namespace

QList<GrupaKomunikatow> pogrupuj_komunikaty(const QStringList& komunikaty)
{
    const auto rodzaj = [](const QString& ostatnia) {
        if (ostatnia.endsWith(PominietaMpp))
            return RodzajKomunikatu::PominietaMppFormat;
        if (ostatnia.endsWith(Pominiety))
            return RodzajKomunikatu::Pominiety;
        if (ostatnia.endsWith(elixir::BledneKontoNadawcy) || ostatnia.endsWith(elixir::BledneKontoWystawiajacego)
            || ostatnia.endsWith(elixir::BledneKontoOdbiorcy))
            return RodzajKomunikatu::PustePole;
        return RodzajKomunikatu::Uwaga;
    };
    // Every message starts so; a line that does not is the rest of a writer's message broken
    // at a line break of a name, and its end tells the kind.
    const QString poczatek = QStringLiteral("Przelew dla: ");
    QList<GrupaKomunikatow> grupy{{RodzajKomunikatu::PustePole, {}},
                                  {RodzajKomunikatu::PominietaMppFormat, {}},
                                  {RodzajKomunikatu::Pominiety, {}},
                                  {RodzajKomunikatu::Uwaga, {}}};
    for (qsizetype i = 0; i < komunikaty.size();) {
        qsizetype koniec = i + 1;
        while (koniec < komunikaty.size() && !komunikaty.at(koniec).startsWith(poczatek))
            ++koniec;
        grupy[int(rodzaj(komunikaty.at(koniec - 1)))].linie << komunikaty.mid(i, koniec - i);
        i = koniec;
    }
    grupy.removeIf([](const GrupaKomunikatow& g) { return g.linie.isEmpty(); });
    return grupy;
}

QStringList linie_eksportu(const QList<TPrzelew>& przelewy, const TProfilExp& profil, const WyborDaty& wybor,
                           const QString& jaknazwacd, QStringList* komunikaty)
{
    BiegEksportu bieg(profil, wybor, jaknazwacd);
    if (!bieg.ok())
        return {};
    QStringList linie;
    linie.reserve(przelewy.size());
    for (const TPrzelew& p : przelewy) {
        QString linia;
        bieg.dopisz_linie(p, linia);
        linie << linia;
    }
    if (komunikaty)
        *komunikaty << bieg.komunikaty();
    return linie;
}

QStringList przelewy_poza_biala_lista(const QList<TPrzelew>& przelewy, const TProfilExp& profil,
                                      const WyborDaty& wybor, const ProgramFolder& folder)
{
    if (profil.prof_rodzaj_formatu < elixir::FormatPkoBP || profil.prof_rodzaj_formatu > elixir::FormatMbank)
        return {};
    const BiegEksportu bieg(profil, wybor, jak_nazwa_cd(folder));
    const Money prog = czytaj_ustawienia_bialej_listy(folder).prog;
    QStringList wynik;
    for (const TPrzelew& p : przelewy)
        if (poza_biala_lista(p, prog))
            wynik << komunikat_poza_lista(bieg, p);
    return wynik;
}

WynikEksportu wykonaj_eksport(const QList<TPrzelew>& przelewy, const TProfilExp& profil, const WyborDaty& wybor,
                              const ProgramFolder& folder, const QString& sciezkaWyjscia, const QDateTime& teraz)
{
    WynikEksportu wynik;
    const int format = profil.prof_rodzaj_formatu;
    if (format < elixir::FormatPkoBP || format > elixir::FormatMbank) {
        wynik.blad = QStringLiteral("Nieznany format banku w profilu %1 (%2)").arg(profil.prof_nazwa).arg(format);
        return wynik;
    }

    if (przelewy.isEmpty()) {
        wynik.nicDoZapisania = true;
        wynik.blad = QStringLiteral("Brak przelewów do eksportu");
        return wynik;
    }

    BiegEksportu bieg(profil, wybor, jak_nazwa_cd(folder));

    // Split payments a layout has no form for, and those that cannot be split payments at all,
    // stay out of the files (and out of the count per file), each named in the messages. With
    // a limit per file they are left out beforehand, for the count; else on the way, like the
    // rest read once.
    const bool pomijacMpp = !elixir::obsluguje_mpp(format);
    const int maks = maks_w_pliku(profil);
    const Money prog = czytaj_ustawienia_bialej_listy(folder).prog;
    QStringList pominiete;
    QStringList pozaLista;
    const auto pomin = [&](const TPrzelew& p) {
        const QString powod = powod_pominiecia(p, pomijacMpp);
        if (powod.isEmpty())
            return false;
        pominiete << bieg.komunikat(p, powod);
        wynik.pominiete << PominietyPrzelew{p.nr_id, pominiete.last()};
        return true;
    };
    std::vector<const TPrzelew*> lista;
    lista.reserve(std::size_t(przelewy.size()));
    for (const TPrzelew& p : przelewy) {
        if (maks == 0 || !p.mpp || !pomin(p))
            lista.push_back(&p);
    }

    const qsizetype ile = qsizetype(lista.size());
    const int czesci = maks > 0 && ile > maks ? int((ile + maks - 1) / maks) : 1;
    const QString sciezka = sciezkaWyjscia.isEmpty() ? sciezka_pliku_eksportu(profil, teraz) : sciezkaWyjscia;
    const QStringList sciezki = sciezki_czesci(sciezka, czesci);
    const QString naglowek = elixir::naglowek_pliku(format);
    const KoderPliku koder(profil.prof_rodzaj_kodowania);

    const auto nie_mozna = [](const QString& plik, const QString& powod) {
        return QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(plik), powod);
    };

    // Every file is written beside its target first; the targets are replaced only when all
    // of them have been written, so a full disk leaves the earlier export as it was. After a
    // failure the lines are still built, for the account messages of every transfer.
    std::vector<std::unique_ptr<QSaveFile>> pliki;
    const auto porzuc = [&](const QString& plik, const QString& powod) {
        wynik.blad = nie_mozna(plik, powod);
        for (auto& f : pliki)
            f->cancelWriting();
    };
    // The text of a few hundred lines at a time is encoded and written: it is still in the
    // cache then, and neither the whole text nor the whole file is ever held.
    constexpr qsizetype Porcja = 32 * 1024;
    QString tekst;
    tekst.reserve(Porcja + 1024);
    QByteArray bajty;
    bajty.reserve(2 * Porcja + 2048);
    const auto zapisz = [&](int c) {
        if (wynik.blad.isEmpty()) {
            bajty.resize(0);
            koder.dopisz(bajty, tekst);
            errno = 0;
            if (pliki.back()->write(bajty) != bajty.size())
                porzuc(sciezki.at(c), przyczyna_bledu_zapisu(*pliki.back(), errno));
        }
        tekst.resize(0);
    };

    constexpr qsizetype Grupa = 8;
    const TPrzelew* const* const lp = lista.data();
    const auto zapowiedz = [&](qsizetype od) {
        for (qsizetype i = od; i < qMin(ile, od + Grupa); ++i)
            bieg.zapowiedz(*lp[i], i);
    };
    zapowiedz(0);
    for (int c = 0; c < czesci; ++c) {
        if (wynik.blad.isEmpty()) {
            pliki.push_back(std::make_unique<QSaveFile>(sciezki.at(c)));
            errno = 0;
            if (!pliki.back()->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                porzuc(sciezki.at(c), przyczyna_bledu_zapisu(*pliki.back(), errno));
        }
        if (!naglowek.isEmpty()) {
            tekst += naglowek;
            tekst += u"\r\n";
        }
        const qsizetype od = maks > 0 ? qsizetype(c) * maks : 0;
        const qsizetype do_ = maks > 0 ? qMin(ile, od + maks) : ile;
        for (qsizetype i = od; i < do_; ++i) {
            if (i % Grupa == 0)
                zapowiedz(i + Grupa);
            const TPrzelew& p = *lp[i];
            if (maks == 0 && p.mpp && pomin(p))
                continue;
            ++wynik.zapisane;
            // Split payments are exempt from the white list.
            if (poza_biala_lista(p, prog))
                pozaLista << komunikat_poza_lista(bieg, p);
            bieg.sprawdz_konta(p, i, wynik.komunikaty);
            bieg.dopisz_linie(p, tekst);
            tekst += u"\r\n";
            if (tekst.size() >= Porcja)
                zapisz(c);
        }
        zapisz(c);
    }
    // The account checks first, then the white list, what was left out, the writers' own messages.
    wynik.komunikaty << pozaLista << pominiete << bieg.komunikaty();
    // Every transfer left out: a file of no transfers (or only the header) would pass for an
    // export, so none is written and the earlier one stays.
    if (wynik.zapisane == 0) {
        for (auto& f : pliki)
            f->cancelWriting();
        wynik.nicDoZapisania = true;
        wynik.blad = QStringLiteral("Nie zapisano pliku: wszystkie przelewy pominięto");
        return wynik;
    }
    if (!wynik.blad.isEmpty())
        return wynik;
    for (std::size_t c = 0; c < pliki.size(); ++c) {
        errno = 0;
        if (!pliki[c]->commit()) {
            wynik.blad = nie_mozna(sciezki.at(int(c)), przyczyna_bledu_zapisu(*pliki[c], errno));
            for (std::size_t r = c + 1; r < pliki.size(); ++r)
                pliki[r]->cancelWriting();
            return wynik;
        }
        wynik.pliki << sciezki.at(int(c));
    }
    wynik.ok = true;
    return wynik;
}
