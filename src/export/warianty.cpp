#include "warianty.h"

#include "domain/exportfile.h"
#include "domain/texthelpers.h"

#include <algorithm>
#include <initializer_list>

using namespace elixir::pola;

QString TElixirSlaski::decode_nrb_nad_elixir0(const TPrzelew& przelew)
{
    // No message here: the issuer bank number check reports this account already. The field is
    // kept with the account, so the lines of one account share one string.
    PamiecKonta& k = konto_w_pamieci(przelew.my_konto);
    if (k.cyfry.isEmpty())
        return {};
    if (k.poleWystawcy.isEmpty())
        k.poleWystawcy = k.cyfry.mid(2, 8) + u'-' + k.cyfry.mid(10);
    return k.poleWystawcy;
}

bool TElixirBzwbk::pola_ujete() const
{
    return false;
}

void TElixirBzwbk::dopisz_linie(QString& linia)
{
    const TPrzelew& p = przelew();
    const int rodzaj = elixir::rodzaj_linii(p.rodzaj_przelewu);
    if (rodzaj < 0)
        return;
    const qsizetype poczatek = linia.size();

    // The account checks in the old program's order: the accounts, then the bank numbers.
    const QString rachZlec = decode_nrb_nad_elixir0(p);
    char16_t cyfry[26];
    const bool odbDobre = cyfry_konta(p.dost_konto, cyfry);
    if (!odbDobre)
        dodaj_komunikat(elixir::BledneKontoOdbiorcy);
    char16_t zlec[26];
    if (!cyfry_konta(p.my_konto, zlec))
        dodaj_komunikat(elixir::BledneKontoNadawcy);
    if (!odbDobre)
        dodaj_komunikat(elixir::BledneKontoOdbiorcy);

    // BZ WBK reads "|" as the end of every field, delimiters or not.
    const Czyszczenie& czysc = czyszczenie(false);
    if (rodzaj != 0)
        wypelnij_zus_us();
    {
        // No piece is longer than the fields it comes from; the fixed parts, the amount and
        // the dates stay under 256 characters. Only the fields of this kind are read.
        qsizetype najwiecej = 256 + rachZlec.size();
        const auto dodaj = [&najwiecej](std::initializer_list<const QString*> pola) {
            for (const QString* pole : pola)
                najwiecej += pole->size();
        };
        if (rodzaj == 1) {
            dodaj({&p.my_nazwa, &p.zus_nipplatnik, &p.zus_iduzup, &p.zus_numeriduzup, &p.zus_typwplaty,
                   &p.zus_deklaracja1, &p.zus_deklaracja2, &p.zus_nrdeklaracji, &p.zus_nrdecyzji});
        } else {
            dodaj({&p.dost_nazwa, &p.dost_adres_miejscowosc, &p.dost_adres_ulica, &p.dost_adres_kodp});
            if (rodzaj == 0)
                dodaj({&p.tytulem, &p.tytulemcd});
            else
                dodaj({&p.my_nazwa, &p.us_typiduzup, &p.us_iduzup, &p.us_rokokresu, &p.us_typokresu, &p.us_nrokresu,
                       &p.us_symbolformularza, &p.us_identyfikacjazobowiazania});
        }
        Pisarz w(linia, najwiecej);
        const auto pole = [&w](QStringView tekst, int szerokosc) { w << przytnij_do(tekst, szerokosc) << u'|'; };
        const auto czyste = [&w, &czysc](QStringView tekst, int szerokosc) {
            czysc.dopisz_przytnij_do(w, tekst, szerokosc);
            w << u'|';
        };
        const auto kwota = [&] {
            // The amount has no blanks: przytnij_do only cuts it.
            QChar* const od = w.pozycja();
            dopisz_kwote(w, p.kwota_money);
            if (w.pozycja() - od > 13)
                w.cofnij_do(od + 13);
            w << u'|';
        };
        const auto data_realizacji = [&] { w << tekst_daty(dataWczytania, false, 10) << u'|'; };

        w << (rodzaj == 1 ? u'2' : rodzaj == 2 ? u'3' : u'1') << u'|';
        pole(rachZlec, 26);
        pole(odbDobre ? QStringView(cyfry, 26) : QStringView(), 26);
        if (rodzaj == 1) {
            kwota();
            data_realizacji();
            czyste(ex.ex_zus_nazwaplatnika, 50);
            pole(ex.ex_zus_nip, 10);
            czyste(ex.ex_zus_typdrugiid, 1);
            czyste(ex.ex_zus_drugiid, 14);
            czyste(ex.ex_zus_typwplaty, 1);
            czyste(ex.ex_zus_deklaracja, 6);
            czyste(ex.ex_zus_deklaracja_nr, 2);
            czyste(ex.ex_zus_decumowtytul, 15);
        } else {
            czyste(p.dost_nazwa, 40);
            czyste(p.dost_adres_miejscowosc, 32);
            czyste(p.dost_adres_ulica, 32);
            czyste(p.dost_adres_kodp, 6);
            kwota();
            if (rodzaj == 0) {
                pole(u"1", 1);
                // The title is trimmed before it is cleaned, and cut after.
                robocze.resize(0);
                robocze += p.tytulem;
                robocze += u' ';
                robocze += p.tytulemcd;
                QChar* const od = w.pozycja();
                czysc.dopisz(w, przytnij(robocze));
                const QStringView tytul = przytnij_do(w.od(od), 140);
                if (tytul.data() != od || tytul.size() < w.pozycja() - od) {
                    // The cut piece moves to the field's start (a cleaned blank may lead).
                    std::copy(tytul.begin(), tytul.end(), od);
                    w.cofnij_do(od + tytul.size());
                }
                w << u'|';
                data_realizacji();
            } else {
                data_realizacji();
                czyste(ex.ex_us_nazwaplatnika, 50);
                czyste(ex.ex_us_typidentyfikatorauzup, 1);
                czyste(ex.ex_us_identyfikator_uzup, 14);
                czyste(ex.ex_us_rok, 2);
                czyste(ex.ex_us_typ_okresu, 1);
                czyste(ex.ex_us_numer_okresu, 4);
                czyste(ex.ex_us_symbol_formularza, 6);
                czyste(ex.ex_us_identyfikacja_zobowiazania, 20);
            }
        }
    }
    // The run always asks for 1 (leave the line as it is); the profile's encoding follows.
    if (jakieKodowanie == KodowanieBezPolskichLiter) {
        const QString bez = bez_polskich_liter(linia.sliced(poczatek));
        linia.truncate(poczatek);
        linia += bez;
    }
}

QStringList elixir::nazwy_formatow()
{
    return {QStringLiteral("PKOBP"), QStringLiteral("Bank Śląski"), QStringLiteral("BZ WBK"), QStringLiteral("MBank")};
}

std::unique_ptr<TElixirClass> elixir::utworz_writer(const TProfilExp& profil, const TPrzelew& przelew,
                                                    const QString& jaknazwacd)
{
    std::unique_ptr<TElixirClass> w;
    QChar separator = u',';
    QString cudzyslow = QStringLiteral("\"");
    int kodowanie = profil.prof_rodzaj_kodowania;
    switch (profil.prof_rodzaj_formatu) {
    case FormatPkoBP:
        w = std::make_unique<TElixirPkoBP>(przelew);
        cudzyslow.clear();
        w->set_separator_lini(u'|');
        break;
    case FormatSlaski:
        w = std::make_unique<TElixirSlaski>(przelew);
        break;
    case FormatBzwbk:
        w = std::make_unique<TElixirBzwbk>(przelew);
        separator = u'|';
        kodowanie = KodowanieUtf8;
        break;
    case FormatMbank:
        w = std::make_unique<TElixirMbank>(przelew);
        kodowanie = KodowanieUtf8;
        break;
    default:
        return nullptr;
    }
    w->jakiBank = profil.prof_rodzaj_formatu;
    w->jakieKodowanie = kodowanie;
    w->set_parametry(profil);
    w->set_separator_pol(separator);
    w->set_cudzyslow(cudzyslow);
    w->set_kolejnosc_adresu(jaknazwacd);
    return w;
}

QString elixir::naglowek_pliku(int rodzaj_formatu)
{
    return rodzaj_formatu == FormatBzwbk ? QStringLiteral("3220106") : QString();
}

bool elixir::obsluguje_mpp(int rodzaj_formatu)
{
    // BZ WBK's own layout has no field for it. PKO BP's line has no delimiters, so the VAT
    // amount's decimal comma would end the title field: only the delimited Elixir-0 lines take
    // classification 53.
    return rodzaj_formatu == FormatSlaski || rodzaj_formatu == FormatMbank;
}
