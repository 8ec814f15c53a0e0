#include "eksport.h"

#include "domain/exportfile.h"
#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "export/koderpliku.h"
#include "export/warianty.h"

#include <QDir>
#include <QSaveFile>

#include <memory>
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
        m_writer->wskaz_przelew(p);
        if (!m_ustawDate)
            m_writer->set_data_wczytania(p.data.isValid() ? p.data.date() : QDate());
        m_writer->dopisz_linie(linia);
    }

    // The messages one per line (a message may hold a line break of a name).
    QStringList komunikaty() const
    {
        QStringList wynik;
        for (const QString& k : m_writer->komunikaty())
            wynik << k.split(u'\n');
        return wynik;
    }

private:
    bool m_ustawDate;
    std::unique_ptr<TElixirClass> m_writer;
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

WynikEksportu wykonaj_eksport(const QList<TPrzelew>& przelewy, const TProfilExp& profil, const WyborDaty& wybor,
                              const ProgramFolder& folder, const QString& sciezkaWyjscia, const QDateTime& teraz)
{
    WynikEksportu wynik;
    const int format = profil.prof_rodzaj_formatu;
    if (format < elixir::FormatPkoBP || format > elixir::FormatMbank) {
        wynik.blad = QStringLiteral("Nieznany format banku w profilu %1 (%2)").arg(profil.prof_nazwa).arg(format);
        return wynik;
    }

    const QString jaknazwacd = czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                                          QStringLiteral("jaknazwacd"), QStringLiteral("0"));
    BiegEksportu bieg(profil, wybor, jaknazwacd);

    const int maks = maks_w_pliku(profil);
    const qsizetype ileLinii = przelewy.size();
    const int czesci = maks > 0 && ileLinii > maks ? int((ileLinii + maks - 1) / maks) : 1;
    const QString sciezka = sciezkaWyjscia.isEmpty() ? sciezka_pliku_eksportu(profil, teraz) : sciezkaWyjscia;
    const QStringList sciezki = sciezki_czesci(sciezka, czesci);
    const QString naglowek = elixir::naglowek_pliku(format);
    const KoderPliku koder(profil.prof_rodzaj_kodowania);

    const auto nie_mozna = [](const QString& plik, const QString& powod) {
        return QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(plik), powod);
    };

    // Every file is written beside its target first; the targets are replaced only when all
    // of them have been written, so a full disk leaves the earlier export as it was.
    std::vector<std::unique_ptr<QSaveFile>> pliki;
    QString linia;
    qsizetype nastepna = 0; // the first transfer without its line yet
    const auto przerwij = [&](QSaveFile& plik, int c) {
        wynik.blad = nie_mozna(sciezki.at(c), plik.errorString());
        plik.cancelWriting();
        for (auto& f : pliki)
            f->cancelWriting();
        // The account messages of every transfer all the same, as when the file is written.
        for (; nastepna < ileLinii; ++nastepna) {
            bieg.dopisz_linie(przelewy.at(nastepna), linia);
            linia.resize(0);
        }
        wynik.komunikaty = bieg.komunikaty();
        return wynik;
    };
    // The lines are built into a block of text, encoded and written block by block.
    constexpr qsizetype Blok = 64 * 1024;
    linia.reserve(Blok + 4096);
    QByteArray bajty;
    bajty.reserve(Blok + 4096);
    const auto dopisz = [&](QStringView tekst) {
        linia += tekst;
        linia += u"\r\n";
        if (linia.size() >= Blok) {
            koder.dopisz(bajty, linia);
            linia.resize(0);
        }
    };
    for (int c = 0; c < czesci; ++c) {
        const qsizetype od = maks > 0 ? qsizetype(c) * maks : 0;
        const qsizetype ile = maks > 0 ? qMin<qsizetype>(maks, ileLinii - od) : ileLinii;
        auto plik = std::make_unique<QSaveFile>(sciezki.at(c));
        if (!plik->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return przerwij(*plik, c);
        bajty.resize(0);
        if (!naglowek.isEmpty())
            dopisz(naglowek);
        for (qsizetype i = od; i < od + ile; ++i) {
            zapowiedz(przelewy, i);
            bieg.dopisz_linie(przelewy.at(i), linia);
            nastepna = i + 1;
            dopisz({});
            if (!bajty.isEmpty()) {
                if (plik->write(bajty) != bajty.size())
                    return przerwij(*plik, c);
                bajty.resize(0);
            }
        }
        koder.dopisz(bajty, linia);
        linia.resize(0);
        if (!bajty.isEmpty() && plik->write(bajty) != bajty.size())
            return przerwij(*plik, c);
        pliki.push_back(std::move(plik));
    }
    wynik.komunikaty = bieg.komunikaty();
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
