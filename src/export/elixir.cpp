#include "elixir.h"

#include "domain/mpp.h"
#include "domain/texthelpers.h"
#include "export/warianty.h"

#include <QLocale>

#include <cstring>
#include <typeinfo>

using namespace elixir::pola;

namespace {

// The same as a view, with no copy.
QStringView tnij(QStringView text)
{
    return elixir::pola::przytnij(text);
}

QDate data_z(const QDateTime& d)
{
    return d.isValid() ? d.date() : QDate();
}

const TProfilExp& pusty_profil()
{
    static const TProfilExp profil;
    return profil;
}

} // namespace

int elixir::rodzaj_linii(int rodzaj_przelewu)
{
    switch (rodzaj_przelewu) {
    case 0:
    case 3:
        return 0;
    case 1:
    case 2:
        return rodzaj_przelewu;
    default:
        return -1;
    }
}

bool elixir::przelew_mpp(const TPrzelew& p)
{
    return p.mpp != 0 && p.rodzaj_przelewu == 0;
}

bool elixir::mpp_odrzucona(const TPrzelew& p)
{
    return przelew_mpp(p) && (!mpp_w_zlotych(p) || !mpp_z_kwota_vat(p));
}

// ---- TAbsExport ----

TAbsExport::TAbsExport(const TPrzelew& przelew)
    // A fresh profile asks the clock for today (and the clock reads the time zone file):
    // one writer per transfer must not pay for that.
    : param(pusty_profil())
    , tmpPrzelew(przelew)
    , dataWczytania(data_z(param.prof_data_do_wczytania))
{
}

TAbsExport::~TAbsExport() = default;

void TAbsExport::set_parametry(const TProfilExp& profil)
{
    param = profil;
    dataWczytania = data_z(param.prof_data_do_wczytania);
}

void TAbsExport::set_przelew(const TPrzelew& przelew)
{
    tmpPrzelew = przelew;
    biezacy = &tmpPrzelew;
}

void TAbsExport::wskaz_przelew(const TPrzelew& przelew)
{
    biezacy = &przelew;
}

void TAbsExport::set_data_wczytania(QDate data)
{
    dataWczytania = data;
}

void TAbsExport::set_separator_pol(QChar separator)
{
    separatorPol = separator;
}

void TAbsExport::set_separator_lini(QChar separator)
{
    separatorLini = separator;
}

void TAbsExport::set_cudzyslow(const QString& cudzyslow)
{
    cudzysloW = cudzyslow;
}

void TAbsExport::set_kolejnosc_adresu(const QString& kolejnosc)
{
    jaknazwacd = kolejnosc;
    kodNajpierw = jaknazwacd == u"1";
}

QString TAbsExport::daj_linie_przelewu()
{
    QString linia;
    dopisz_linie(linia);
    return linia;
}

void TAbsExport::dopisz_linie(QString&) {}

// ---- TElixirClass ----

TElixirClass::TElixirClass(const TPrzelew& przelew)
    : TAbsExport(przelew)
{
    const QString punkt = QLocale().decimalPoint();
    przecinek = punkt.isEmpty() ? QChar(u',') : punkt.at(0);
}

QString TElixirClass::cyfry_konta(const QString& konto)
{
    char16_t cyfry[26];
    return cyfry_konta(QStringView(konto), cyfry) ? QString(reinterpret_cast<const QChar*>(cyfry), 26) : QString();
}

TElixirClass::PamiecKonta& TElixirClass::konto_w_pamieci(const QString& konto)
{
    for (PamiecKonta& k : pamiecKonto)
        if (k.wazna && k.konto == konto)
            return k;
    PamiecKonta& k = pamiecKonto[pamiecNastepna];
    pamiecNastepna = (pamiecNastepna + 1) % 4;
    k.konto = konto;
    k.cyfry = cyfry_konta(konto);
    k.poleWystawcy.clear();
    k.wazna = true;
    return k;
}

QString TElixirClass::cyfry_konta_pamiec(const QString& konto)
{
    return konto_w_pamieci(konto).cyfry;
}

bool TElixirClass::cyfry_konta(QStringView konto, char16_t (&cyfry)[26])
{
    const char16_t* z = konto.utf16();
#if defined(__SSE2__)
    // The two usual forms without a loop over the characters: the digits alone, and grouped
    // as printed ("NN NNNN NNNN NNNN NNNN NNNN NNNN"). Which lanes of eight hold digits (two
    // bits a lane); the other characters do not count, whatever they are.
    const auto cyfry8 = [z](qsizetype od) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + od));
        const __m128i x = _mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(u'0')), _mm_set1_epi16(short(0x8000)));
        return _mm_movemask_epi8(_mm_cmplt_epi16(x, _mm_set1_epi16(short(0x800A))));
    };
    if (konto.size() == 26 && (cyfry8(0) & cyfry8(8) & cyfry8(16) & cyfry8(18)) == 0xFFFF) {
        std::memcpy(cyfry, z, sizeof(cyfry));
        return true;
    }
    if (konto.size() == 32 && cyfry8(0) == 0x3FCF && cyfry8(8) == 0xFCFF && cyfry8(16) == 0xCFF3
        && cyfry8(24) == 0xFF3F) {
        std::memcpy(cyfry, z, 2 * sizeof(char16_t));
        for (int k = 0; k < 6; ++k)
            std::memcpy(cyfry + 2 + 4 * k, z + 3 + 5 * k, 4 * sizeof(char16_t));
        return true;
    }
#endif
    // Trimming cannot change the digits: only blanks and control characters go. Every
    // character is stored and only a digit moves on: accounts in groups defeat branches.
    char16_t bufor[27];
    int n = 0;
    for (qsizetype i = 0; i < konto.size(); ++i) {
        const char16_t c = z[i];
        bufor[n] = c;
        n += c >= u'0' && c <= u'9';
        if (n > 26)
            return false;
    }
    if (n != 26)
        return false;
    std::memcpy(cyfry, bufor, sizeof(cyfry));
    return true;
}

void TElixirClass::dopisz_kwote(Pioro& w, Money kwota) const
{
    // Money::toString(2, przecinek) digit for digit: whole grosze after its rounding.
    const qint64 grosze = kwota.grosze();
    const quint64 a = grosze < 0 ? quint64(-(grosze + 1)) + 1 : quint64(grosze);
    if (grosze < 0)
        w << u'-';
    w.liczba(a / 100);
    w << przecinek << QChar(char16_t(u'0' + a % 100 / 10)) << QChar(char16_t(u'0' + a % 10));
}

QString TElixirClass::komunikat(const TPrzelew& p, const QString& koncowka) const
{
    // One string made to measure: a run may warn about thousands of lines.
    constexpr QStringView Dla = u"Przelew dla: ";
    constexpr QStringView Na = u" na kwotę: ";
    QString s;
    {
        Pisarz w(s, Dla.size() + p.dost_nazwa.size() + Na.size() + 24 + koncowka.size());
        w << Dla << p.dost_nazwa << Na;
        dopisz_kwote(w, p.kwota_money);
        w << koncowka;
    }
    return s;
}

void TElixirClass::dodaj_komunikat(const QString& koncowka)
{
    listaKomunikatow << komunikat(przelew(), koncowka);
}

QString TElixirClass::numer_banku(const QString& konto, const QString& koncowka)
{
    const QString cyfry = cyfry_konta(konto);
    if (cyfry.isEmpty()) {
        dodaj_komunikat(koncowka);
        return {};
    }
    return cyfry.mid(2, 8);
}

QString TElixirClass::rachunek(const QString& konto, const QString& koncowka)
{
    const QString cyfry = cyfry_konta_pamiec(konto);
    if (cyfry.isEmpty())
        dodaj_komunikat(koncowka);
    return cyfry;
}

QString TElixirClass::decode_nrb_nad_elixir0(const TPrzelew& przelew)
{
    return rachunek(przelew.my_konto, elixir::BledneKontoWystawiajacego);
}

const Czyszczenie& TElixirClass::czyszczenie(bool kawalek)
{
    // Delimited fields may hold the separator but not the delimiter; plain ones not the separator.
    const QChar ogranicznik = cudzysloW.isEmpty() ? QChar() : cudzysloW.at(0);
    const QChar zakazany = pola_ujete() ? ogranicznik : separatorPol;
    std::optional<Czyszczenie>& c = czyszczenia[kawalek ? 1 : 0];
    if (!c || c->zakazany() != zakazany)
        c.emplace(zakazany, kawalek);
    return *c;
}

QString TElixirClass::czysty(const QString& text) const
{
    const QChar ogranicznik = cudzysloW.isEmpty() ? QChar() : cudzysloW.at(0);
    QString s;
    {
        Pisarz w(s, text.size());
        Czyszczenie(pola_ujete() ? ogranicznik : separatorPol, false).dopisz(w, text);
    }
    return s;
}

QDate TElixirClass::data_platnosci() const
{
    switch (param.prof_rodzaj_daty) {
    case 0:
        return dataWczytania;
    case 1:
        return data_z(przelew().data);
    default:
        return {};
    }
}

QStringView TElixirClass::tekst_daty(QDate data, bool odRoku, int szerokosc)
{
    if (!data.isValid())
        return {};
    // Consecutive lines mostly carry the same date.
    TekstDaty& t = teksty_dat[odRoku ? 1 : 0];
    if (data != t.data || szerokosc != t.szerokosc) {
        t.data = data;
        t.szerokosc = szerokosc;
        int r = 0, m = 0, d = 0;
        data.getDate(&r, &m, &d);
        if (r >= 1000 && r <= 9999) {
            const int pola[] = {r / 100, r % 100, m, d};
            const int kolejnosc[2][4] = {{3, 2, 0, 1}, {0, 1, 2, 3}};
            t.tekst.resize(0);
            for (int i = 0; i < 4; ++i) {
                const int v = pola[kolejnosc[odRoku ? 1 : 0][i]];
                if (!odRoku && (i == 1 || i == 2))
                    t.tekst += u'-';
                t.tekst += QChar(u'0' + v / 10);
                t.tekst += QChar(u'0' + v % 10);
            }
        } else {
            // Years of other lengths as Qt writes them.
            t.tekst = data.toString(odRoku ? QStringLiteral("yyyyMMdd") : QStringLiteral("dd-MM-yyyy"));
        }
        t.tekst = przytnij_do(t.tekst, szerokosc);
    }
    return t.tekst;
}

void TElixirClass::wypelnij_zus_us()
{
    const TPrzelew& p = przelew();
    ex.ex_zus_nip = tylko_cyfry(p.zus_nipplatnik);
    ex.ex_zus_nazwaplatnika = przytnij(p.my_nazwa);
    ex.ex_zus_typdrugiid = p.zus_iduzup;
    ex.ex_zus_drugiid = przytnij(p.zus_numeriduzup);
    ex.ex_zus_typwplaty = przytnij(p.zus_typwplaty);
    ex.ex_zus_deklaracja = przytnij(p.zus_deklaracja1) + p.zus_deklaracja2;
    ex.ex_zus_deklaracja_nr = przytnij(p.zus_nrdeklaracji);
    ex.ex_zus_kolnrdekl = ex.ex_zus_deklaracja_nr;
    ex.ex_zus_decumowtytul = przytnij(p.zus_nrdecyzji);
    ex.ex_us_nazwaplatnika = ex.ex_zus_nazwaplatnika;
    ex.ex_us_typidentyfikatorauzup = przytnij(p.us_typiduzup);
    const QString id = przytnij(p.us_iduzup);
    ex.ex_us_identyfikator_uzup = ex.ex_us_typidentyfikatorauzup.toUpper() == u"N" ? tylko_cyfry(id) : id;
    ex.ex_us_rok = przytnij(p.us_rokokresu);
    ex.ex_us_typ_okresu = przytnij(p.us_typokresu);
    ex.ex_us_numer_okresu = przytnij(p.us_nrokresu);
    ex.ex_us_symbol_formularza = przytnij(p.us_symbolformularza);
    ex.ex_us_identyfikacja_zobowiazania = przytnij(p.us_identyfikacjazobowiazania);
}

void TElixirClass::dopisz_linie(QString& linia)
{
    const TPrzelew& p = przelew();
    const int rodzaj = elixir::rodzaj_linii(p.rodzaj_przelewu);
    if (rodzaj < 0 || elixir::mpp_odrzucona(p))
        return;

    const Pioro::Ogranicznik q{cudzysloW};
    const QChar s = separatorPol;
    const Czyszczenie& czyscPole = czyszczenie(false);
    const Czyszczenie& czyscKawalek = czyszczenie(true);

    // The accounts first: their messages come in the order the old program wrote them.
    char16_t zlec[26];
    char16_t odb[26];
    const QString& cyfryZlec = konto_w_pamieci(p.my_konto).cyfry;
    const bool zlecDobre = !cyfryZlec.isEmpty();
    if (zlecDobre)
        std::memcpy(zlec, cyfryZlec.utf16(), sizeof(zlec));
    else
        dodaj_komunikat(elixir::BledneKontoNadawcy);
    // The base issuer field is the digits at hand: no shared string to count per line.
    if (kontoWystawcyBazowe < 0)
        kontoWystawcyBazowe = typeid(*this) == typeid(TElixirClass) || typeid(*this) == typeid(TElixirPkoBP)
                              || typeid(*this) == typeid(TElixirMbank);
    QString rachZlec;
    if (!kontoWystawcyBazowe)
        rachZlec = decode_nrb_nad_elixir0(p);
    else if (!zlecDobre)
        dodaj_komunikat(elixir::BledneKontoWystawiajacego);
    const bool odbDobre = cyfry_konta(p.dost_konto, odb);
    if (!odbDobre) {
        dodaj_komunikat(elixir::BledneKontoOdbiorcy); // the account field
        dodaj_komunikat(elixir::BledneKontoOdbiorcy); // the bank number field
    }

    const bool mpp = elixir::przelew_mpp(p);
    if (mpp)
        robocze = tytul_mpp(p);

    // Every piece is cut to its width but these, which przytnij_do may leave whole, and the
    // delimiters; the fixed parts and the cut pieces stay well under 768 characters. (The ZUS
    // fields are read only for a ZUS line: they lie apart from the rest, and each read from
    // memory counts.)
    const qsizetype zus = rodzaj == 1 ? p.zus_iduzup.size() + p.zus_deklaracja1.size() + p.zus_deklaracja2.size() : 0;
    Pisarz w(linia, 768 + rachZlec.size() + zus + 24 * cudzysloW.size());
    w << (rodzaj == 1 ? QStringView(u"120") : QStringView(u"110")) << s;
    w << tekst_daty(data_platnosci(), true, 8) << s;
    {
        QChar* const od = w.pozycja();
        // Whole grosze need no rounding (the usual case, and rounding is dear per line).
        const qint64 raw = p.kwota_money.raw();
        const qint64 grosze = raw % 100 == 0 ? raw / 100 : p.kwota_money.grosze();
        w.liczba(grosze < 0 ? quint64(-grosze) : quint64(grosze));
        if (w.pozycja() - od > 15)
            w.cofnij_do(od + 15);
    }
    w << s;
    if (zlecDobre)
        w << QStringView(zlec + 2, 8);
    w << s << u'0' << s;
    w << q;
    if (!kontoWystawcyBazowe)
        w << przytnij_do(QStringView(rachZlec), 26);
    else if (zlecDobre)
        w << QStringView(zlec, 26);
    w << q << s;
    w << q;
    if (odbDobre)
        w << QStringView(odb, 26);
    w << q << s;

    // Name and address: two 35-character pieces of each, trimmed, joined by "|".
    const auto nazwa_adres = [&](const QString& nazwa, const QString& ulica, const QString& kod,
                                 const QString& miejscowosc) {
        w << q;
        czyscKawalek.dopisz_przyciety(w, kawalek(nazwa, 0, 35));
        w << u'|';
        czyscKawalek.dopisz_przyciety(w, kawalek(nazwa, 35, 35));
        w << u'|';
        const QStringView czesci[3] = {kodNajpierw ? kod : ulica, kodNajpierw ? miejscowosc : kod,
                                       kodNajpierw ? ulica : miejscowosc};
        if (czesci[0].size() + czesci[1].size() + czesci[2].size() + 2 <= 35) {
            // The usual short address is its first piece: written, cleaned, then trimmed.
            QChar* const od = w.pozycja();
            czyscKawalek.dopisz(w, czesci[0]);
            w << u' ';
            czyscKawalek.dopisz(w, czesci[1]);
            w << u' ';
            czyscKawalek.dopisz(w, czesci[2]);
            w.przytnij_od(od);
            w << u'|';
        } else {
            // Only the first two pieces of the one-line address count.
            char16_t adres[70];
            qsizetype n = 0;
            for (int i = 0; i < 3 && n < 70; ++i) {
                if (i > 0)
                    adres[n++] = u' ';
                const QStringView c = kawalek(czesci[i], 0, 70 - n);
                kopiuj(reinterpret_cast<QChar*>(adres + n), c.data(), c.size());
                n += c.size();
            }
            const QStringView jednaLinia(adres, qMin<qsizetype>(n, 70));
            czyscKawalek.dopisz_przyciety(w, kawalek(jednaLinia, 0, 35));
            w << u'|';
            czyscKawalek.dopisz_przyciety(w, kawalek(jednaLinia, 35, 35));
        }
        w << q << s;
    };
    // A run mostly goes from a few own companies: their fields as last written, while their
    // texts and this layout's characters stay.
    PoleWystawcy* pw = nullptr;
    for (PoleWystawcy& k : polaWystawcow) {
        if (k.wazne && rowne(k.nazwa, p.my_nazwa) && rowne(k.ulica, p.my_adres_ulica) && rowne(k.kod, p.my_adres_kodp)
            && rowne(k.miejscowosc, p.my_adres_miejscowosc) && k.separator == s && rowne(k.cudzyslow, q.tekst)
            && k.kodNajpierw == kodNajpierw) {
            pw = &k;
            break;
        }
    }
    if (pw) {
        w << pw->pole;
    } else {
        QChar* const od = w.pozycja();
        nazwa_adres(p.my_nazwa, p.my_adres_ulica, p.my_adres_kodp, p.my_adres_miejscowosc);
        polaWystawcow[nastepnePoleWystawcy] = {p.my_nazwa, p.my_adres_ulica, p.my_adres_kodp, p.my_adres_miejscowosc,
                                               w.od(od).toString(), s, cudzysloW, kodNajpierw, true};
        nastepnePoleWystawcy = (nastepnePoleWystawcy + 1) % 4;
    }
    nazwa_adres(p.dost_nazwa, p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc);
    w << u'0' << s;
    if (odbDobre)
        w << QStringView(odb + 2, 8);
    w << s << q;

    if (rodzaj == 0) {
        // Four 35-character pieces, as they fall, of the title and its continuation (one text,
        // read from the two fields in place) or of the split payment's title.
        const QStringView a = mpp ? QStringView(robocze) : QStringView(p.tytulem);
        const bool zDalszym = !mpp && a.size() < 140;
        const QStringView b = zDalszym ? kawalek(p.tytulemcd, 0, 139 - a.size()) : QStringView();
        const qsizetype dlugosc = zDalszym ? a.size() + 1 + b.size() : a.size();
        for (qsizetype od = 0; od < 140; od += 35) {
            if (od > 0)
                w << u'|';
            const qsizetype do_ = qMin(od + 35, dlugosc);
            if (od < a.size())
                czyscKawalek.dopisz(w, a.sliced(od, qMin(do_, a.size()) - od));
            if (zDalszym && od <= a.size() && a.size() < do_)
                w << u' ';
            const qsizetype odB = qMax(od, a.size() + 1) - (a.size() + 1);
            const qsizetype doB = do_ - (a.size() + 1);
            if (zDalszym && doB > odB)
                czyscKawalek.dopisz(w, b.sliced(odB, doB - odB));
        }
    } else if (rodzaj == 1) {
        // Straight from the transfer, as wypelnij_zus_us would fill them, without copies.
        const QStringView typWplaty = tnij(p.zus_typwplaty);
        const bool bezDeklaracji = typWplaty == u"D" || typWplaty == u"E";
        {
            // Only digits: nothing to trim or clean, and only the first ten count.
            char16_t nip[10];
            int n = 0;
            for (const QChar c : p.zus_nipplatnik) {
                if (c >= u'0' && c <= u'9') {
                    nip[n++] = c.unicode();
                    if (n == 10)
                        break;
                }
            }
            w << QStringView(nip, n);
        }
        w << u'|';
        czyscKawalek.dopisz_przytnij_do(w, p.zus_iduzup, 1);
        w << u'|';
        czyscKawalek.dopisz_przytnij_do(w, tnij(p.zus_numeriduzup), 14);
        w << u'|';
        czyscKawalek.dopisz_przytnij_do(w, typWplaty, 1);
        w << u'|';
        if (bezDeklaracji) {
            w << u"000000";
        } else {
            robocze.resize(0);
            robocze += tnij(p.zus_deklaracja1);
            robocze += p.zus_deklaracja2;
            czyscKawalek.dopisz_przytnij_do(w, robocze, 6);
        }
        w << u'|';
        czyscKawalek.dopisz_przytnij_do(w, tnij(p.zus_nrdeklaracji), 2);
        w << u'|';
        czyscKawalek.dopisz_przytnij_do(w, tnij(p.zus_nrdecyzji), 15);
    } else {
        const QStringView typId = tnij(p.us_typiduzup);
        const QStringView id = tnij(p.us_iduzup);
        // At most 89 characters: every part is cut.
        char16_t tytul[96];
        Pioro t(reinterpret_cast<QChar*>(tytul));
        t << u"/TI/" << przytnij_do(typId, 1);
        if (typId == u"N" || typId == u"n") {
            // Digits only, of which the first fourteen.
            int n = 0;
            for (const QChar c : id) {
                if (c >= u'0' && c <= u'9') {
                    t << c;
                    if (++n == 14)
                        break;
                }
            }
        } else {
            t << przytnij_do(id, 14);
        }
        t << u"/OKR/" << przytnij_do(tnij(p.us_rokokresu), 2) << przytnij_do(tnij(p.us_typokresu), 1)
          << przytnij_do(tnij(p.us_nrokresu), 4) << u"/SFP/" << przytnij_do(tnij(p.us_symbolformularza), 6)
          << u"/TXT/" << przytnij_do(tnij(p.us_identyfikacjazobowiazania), 42);
        czyscPole.dopisz(w, t.od(reinterpret_cast<QChar*>(tytul)));
    }

    w << q << s << q << q << s << q << q << s;
    w << q << (rodzaj == 2 ? QStringView(u"71") : mpp ? QStringView(u"53") : QStringView(u"51")) << q << s << q << q;
}
