#include "eksport.h"

#include "bialalista/ocena.h"
#include "domain/exportfile.h"
#include "domain/inifile.h"
#include "domain/nrb.h"
#include "domain/programfolder.h"
#include "export/koderpliku.h"
#include "export/warianty.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// The run's own warnings, after "Przelew dla: <recipient> na kwotę: <amount>".
const QString PominietaMpp =
    QStringLiteral(" - podzielona płatność (MPP), ten format banku jej nie obsługuje; pominięty");

QString bledny_rachunek(const QString& czyj, const SprawdzenieRachunku& s)
{
    return QStringLiteral(" - błędny numer rachunku ") + czyj + QStringLiteral(" (") + s.komunikat() + u')';
}

// The transfers lie far apart in memory and their texts further still: the fields of a line
// are asked for a few transfers ahead, so building the line does not wait on memory.
template <typename F>
void pola_linii(const TPrzelew& p, F f)
{
    for (const QString* s : {&p.my_konto, &p.dost_konto, &p.my_nazwa, &p.my_adres_ulica, &p.my_adres_kodp,
                             &p.my_adres_miejscowosc, &p.dost_nazwa, &p.dost_adres_ulica, &p.dost_adres_kodp,
                             &p.dost_adres_miejscowosc, &p.tytulem, &p.tytulemcd, &p.zus_nipplatnik, &p.us_iduzup})
        f(s);
}

void zapowiedz(const QList<TPrzelew>& przelewy, qsizetype i)
{
#if defined(__GNUC__)
    constexpr qsizetype Naglowki = 8;
    constexpr qsizetype Teksty = 4;
    if (i + Naglowki < przelewy.size()) {
        const TPrzelew& p = przelewy.at(i + Naglowki);
        pola_linii(p, [](const QString* s) { __builtin_prefetch(s); });
        __builtin_prefetch(&p.kwota_money);
        __builtin_prefetch(&p.rodzaj_przelewu);
    }
    if (i + Teksty < przelewy.size())
        pola_linii(przelewy.at(i + Teksty), [](const QString* s) { __builtin_prefetch(s->constData()); });
#else
    Q_UNUSED(przelewy);
    Q_UNUSED(i);
#endif
}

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
        if (!m_mpp && elixir::przelew_mpp(p))
            return;
        m_writer->wskaz_przelew(p);
        if (!m_ustawDate)
            m_writer->set_data_wczytania(p.data.isValid() ? p.data.date() : QDate());
        m_writer->dopisz_linie(linia);
    }

    // The messages one per line (a message may hold a line break of a name), from the n-th on.
    QStringList komunikaty(qsizetype od = 0) const
    {
        QStringList wynik;
        const QStringList& wszystkie = m_writer->komunikaty();
        for (qsizetype i = od; i < wszystkie.size(); ++i)
            wynik << wszystkie.at(i).split(u'\n');
        return wynik;
    }
    qsizetype ile_komunikatow() const { return m_writer->komunikaty().size(); }

    // "Przelew dla: <recipient> na kwotę: <amount><koncowka>".
    QString komunikat(const TPrzelew& p, const QString& koncowka) const { return m_writer->komunikat(p, koncowka); }

    // A warning for each account number of a line that is filled in but fails the check, the
    // issuer's first. The line is written all the same: the user was warned when saving.
    void sprawdz_konta(const TPrzelew& p, QStringList& komunikaty)
    {
        if (elixir::rodzaj_linii(p.rodzaj_przelewu) < 0)
            return;
        if (const auto s = bledny(p.my_konto))
            komunikaty << komunikat(p, bledny_rachunek(QStringLiteral("wystawiającego"), *s));
        if (const auto s = bledny(p.dost_konto))
            komunikaty << komunikat(p, bledny_rachunek(QStringLiteral("odbiorcy"), *s));
    }

private:
    // The check of a number that is filled in and wrong; nothing for a correct or blank one.
    // The accounts of a run repeat (a few own ones, the usual contractors) and a check costs
    // more than the rest of the line's accounts, so the good numbers are kept in a table by
    // their last eight characters (a general string hash costs nearly as much as the check).
    // The table points into the transfers, which outlive the run.
    std::optional<SprawdzenieRachunku> bledny(const QString& konto)
    {
        const qsizetype n = konto.size();
        const QChar* z = konto.constData();
        std::size_t h = std::size_t(n);
        for (qsizetype i = qMax<qsizetype>(0, n - 8); i < n; ++i)
            h = h * 10 + z[i].unicode();
        QStringView& dobre = m_dobre[h % m_dobre.size()];
        if (!dobre.isNull() && dobre == QStringView(konto))
            return std::nullopt;
        const SprawdzenieRachunku s = sprawdz_rachunek(konto);
        if (s.poprawny() || s.stan == SprawdzenieRachunku::Stan::Pusty) {
            dobre = konto;
            return std::nullopt;
        }
        return s;
    }

    bool m_ustawDate;
    bool m_mpp;
    std::unique_ptr<TElixirClass> m_writer;
    std::vector<QStringView> m_dobre = std::vector<QStringView>(16384);
};

// A run of transfers of one file, built into bytes by one of the two builders.
struct Porcja {
    int czesc = 0;
    qsizetype od = 0;
    qsizetype ile = 0;
    QByteArray bajty;
    QStringList konta;      // the account checks' warnings
    QStringList komunikaty; // the writer's messages
    bool gotowa = false;
};

// Building the lines is the dear part and the transfers do not depend on each other: a second
// thread builds every other run with its own writer, the first builds the rest and writes all
// of them in order, so the file and the messages come out as one builder would make them.
class DrugiBudowniczy {
public:
    DrugiBudowniczy(std::vector<Porcja>& porcje, const std::function<void(Porcja&, BiegEksportu&)>& buduj,
                    BiegEksportu&& bieg)
        : m_porcje(porcje), m_buduj(buduj), m_bieg(std::move(bieg)), m_watek([this] { petla(); })
    {
    }
    ~DrugiBudowniczy()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_zmiana.notify_all();
        }
        m_watek.join();
    }

    // The builder's runs are 1, 3, 5, …; it keeps at most two ahead of the one being written.
    static bool jego(std::size_t k) { return k % 2 == 1; }

    Porcja& czekaj_na(std::size_t k)
    {
        {
            std::unique_lock lock(m_mutex);
            m_zapisywana = k;
            m_zmiana.notify_all();
            m_zmiana.wait(lock, [&] { return m_porcje[k].gotowa; });
        }
        return m_porcje[k];
    }

    void zapisana(std::size_t k)
    {
        std::lock_guard lock(m_mutex);
        m_porcje[k].bajty = QByteArray();
        m_zapisywana = k + 1;
        m_zmiana.notify_all();
    }

private:
    void petla()
    {
        for (std::size_t k = 1; k < m_porcje.size(); k += 2) {
            {
                std::unique_lock lock(m_mutex);
                m_zmiana.wait(lock, [&] { return m_stop || k <= m_zapisywana + 4; });
                if (m_stop)
                    return;
            }
            m_buduj(m_porcje[k], m_bieg);
            std::lock_guard lock(m_mutex);
            m_porcje[k].gotowa = true;
            m_zmiana.notify_all();
        }
    }

    std::vector<Porcja>& m_porcje;
    const std::function<void(Porcja&, BiegEksportu&)>& m_buduj;
    BiegEksportu m_bieg;
    std::mutex m_mutex;
    std::condition_variable m_zmiana;
    std::size_t m_zapisywana = 0;
    bool m_stop = false;
    std::thread m_watek; // last: started once the rest is ready
};

} // namespace

QStringList linie_eksportu(const QList<TPrzelew>& przelewy, const TProfilExp& profil, const WyborDaty& wybor,
                           const QString& jaknazwacd, QStringList* komunikaty)
{
    BiegEksportu bieg(profil, wybor, jaknazwacd);
    if (!bieg.ok())
        return {};
    QStringList linie;
    linie.reserve(przelewy.size());
    for (qsizetype i = 0; i < przelewy.size(); ++i) {
        zapowiedz(przelewy, i);
        QString linia;
        bieg.dopisz_linie(przelewy.at(i), linia);
        linie << linia;
    }
    if (komunikaty)
        *komunikaty << bieg.komunikaty();
    return linie;
}

namespace {

// Transfers at the white list's threshold whose account was off the list when saved (split
// payments are exempt); they are written all the same, the user having been asked.
QStringList poza_biala_lista(const QList<TPrzelew>& przelewy, const BiegEksportu& bieg, const ProgramFolder& folder)
{
    QStringList wynik;
    const Money prog = czytaj_ustawienia_bialej_listy(folder).prog;
    for (const TPrzelew& p : przelewy)
        if (p.wl_stan == 2 && !p.mpp && p.rodzaj_przelewu == 0 && p.kwota_money >= prog)
            wynik << bieg.komunikat(p, QStringLiteral(" - rachunek odbiorcy poza białą listą VAT (") + p.wl_opis + u')');
    return wynik;
}

QString jak_nazwa_cd(const ProgramFolder& folder)
{
    return czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                      QStringLiteral("jaknazwacd"), QStringLiteral("0"));
}

} // namespace

QStringList przelewy_poza_biala_lista(const QList<TPrzelew>& przelewy, const TProfilExp& profil,
                                      const WyborDaty& wybor, const ProgramFolder& folder)
{
    if (profil.prof_rodzaj_formatu < elixir::FormatPkoBP || profil.prof_rodzaj_formatu > elixir::FormatMbank)
        return {};
    const BiegEksportu bieg(profil, wybor, jak_nazwa_cd(folder));
    return poza_biala_lista(przelewy, bieg, folder);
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

    const QString jaknazwacd = jak_nazwa_cd(folder);
    BiegEksportu bieg(profil, wybor, jaknazwacd);

    // A layout without the split payment's form: those transfers stay out of the files (and
    // out of the count per file), each named in the messages.
    QStringList pominiete;
    QList<TPrzelew> bezMpp;
    if (!elixir::obsluguje_mpp(format)
        && std::any_of(przelewy.cbegin(), przelewy.cend(), [](const TPrzelew& p) { return elixir::przelew_mpp(p); })) {
        for (const TPrzelew& p : przelewy) {
            if (elixir::przelew_mpp(p))
                pominiete << bieg.komunikat(p, PominietaMpp);
            else
                bezMpp << p;
        }
    }
    const QList<TPrzelew>& lista = pominiete.isEmpty() ? przelewy : bezMpp;

    const QStringList pozaLista = poza_biala_lista(lista, bieg, folder);

    const int maks = maks_w_pliku(profil);
    const qsizetype ileLinii = lista.size();
    const int czesci = maks > 0 && ileLinii > maks ? int((ileLinii + maks - 1) / maks) : 1;
    const QString sciezka = sciezkaWyjscia.isEmpty() ? sciezka_pliku_eksportu(profil, teraz) : sciezkaWyjscia;
    const QStringList sciezki = sciezki_czesci(sciezka, czesci);
    const QString naglowek = elixir::naglowek_pliku(format);
    const KoderPliku koder(profil.prof_rodzaj_kodowania);

    // Runs of transfers, none crossing from one file into the next.
    constexpr qsizetype Porcja_ = 2048;
    std::vector<Porcja> porcje;
    for (int c = 0; c < czesci; ++c) {
        const qsizetype od = maks > 0 ? qsizetype(c) * maks : 0;
        const qsizetype ile = maks > 0 ? qMin<qsizetype>(maks, ileLinii - od) : ileLinii;
        for (qsizetype p = od; p < od + ile || (p == od && ile == 0); p += Porcja_)
            porcje.push_back({c, p, qMin(Porcja_, od + ile - p), {}, {}, {}, false});
    }

    const std::function<void(Porcja&, BiegEksportu&)> buduj = [&](Porcja& porcja, BiegEksportu& bieg) {
        const qsizetype komunikatyOd = bieg.ile_komunikatow();
        QString linie;
        linie.reserve(porcja.ile * 320 + 64);
        if (porcja.od == (maks > 0 ? qsizetype(porcja.czesc) * maks : 0) && !naglowek.isEmpty()) {
            linie += naglowek;
            linie += u"\r\n";
        }
        for (qsizetype i = porcja.od; i < porcja.od + porcja.ile; ++i) {
            zapowiedz(lista, i);
            const TPrzelew& p = lista.at(i);
            bieg.sprawdz_konta(p, porcja.konta);
            bieg.dopisz_linie(p, linie);
            linie += u"\r\n";
        }
        porcja.bajty.reserve(linie.size() * 2);
        koder.dopisz(porcja.bajty, linie);
        porcja.komunikaty = bieg.komunikaty(komunikatyOd);
    };

    const auto nie_mozna = [](const QString& plik, const QString& powod) {
        return QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(plik), powod);
    };

    // Every file is written beside its target first; the targets are replaced only when all
    // of them have been written, so a full disk leaves the earlier export as it was. After a
    // failure the lines are still built, for the account messages of every transfer.
    std::vector<std::unique_ptr<QSaveFile>> pliki;
    QStringList komunikatyWriterow;
    std::unique_ptr<DrugiBudowniczy> drugi;
    if (porcje.size() > 1)
        drugi = std::make_unique<DrugiBudowniczy>(porcje, buduj, BiegEksportu(profil, wybor, jaknazwacd));
    for (std::size_t k = 0; k < porcje.size(); ++k) {
        Porcja* porcja = &porcje[k];
        if (drugi && DrugiBudowniczy::jego(k))
            porcja = &drugi->czekaj_na(k);
        else
            buduj(*porcja, bieg);
        wynik.komunikaty << porcja->konta;
        komunikatyWriterow << porcja->komunikaty;
        if (wynik.blad.isEmpty()) {
            const int c = porcja->czesc;
            if (int(pliki.size()) <= c) {
                pliki.push_back(std::make_unique<QSaveFile>(sciezki.at(c)));
                if (!pliki.back()->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                    wynik.blad = nie_mozna(sciezki.at(c), pliki.back()->errorString());
            }
            if (wynik.blad.isEmpty() && pliki.back()->write(porcja->bajty) != porcja->bajty.size())
                wynik.blad = nie_mozna(sciezki.at(c), pliki.back()->errorString());
            if (!wynik.blad.isEmpty())
                for (auto& f : pliki)
                    f->cancelWriting();
        }
        if (drugi && DrugiBudowniczy::jego(k))
            drugi->zapisana(k);
        else
            porcja->bajty = QByteArray();
    }
    drugi.reset();
    // The account checks first, then the white list, what was left out, the writers' own messages.
    wynik.komunikaty << pozaLista << pominiete << komunikatyWriterow;
    if (!wynik.blad.isEmpty())
        return wynik;
    for (std::size_t c = 0; c < pliki.size(); ++c) {
        if (!pliki[c]->commit()) {
            wynik.blad = nie_mozna(sciezki.at(int(c)), pliki[c]->errorString());
            for (std::size_t r = c + 1; r < pliki.size(); ++r)
                pliki[r]->cancelWriting();
            return wynik;
        }
        wynik.pliki << sciezki.at(int(c));
    }
    wynik.ok = true;
    return wynik;
}
