/*
 * Lays out the two band reports, the collective payment order and the statement of transfers, from
 * a report project stored as JSON. wczytaj_projekt_raportu reads the page size, font, row height
 * and region left edge from one named page and region. Each report then builds a list of Pasmo
 * bands whose closures hold their row values. UkladPasmowy first assigns the bands to pages and
 * then draws them through Rysownik. Rysownik works in inches and converts to the canvas's
 * millimetres, measuring text with metrics cached per font at one fixed resolution whatever the
 * device.
 */
#include "raportypasmowe.h"

#include "canvas.h"
#include "czcionki.h"
#include "domain/programfolder.h"
#include "raporty.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace {

constexpr double MmNaCal = 25.4;
// Floor in inches for each side of the report margins, applied by marginesy_raportu.
constexpr double MinimalnyMargines = 0.5;
// A project must contain a page and a region with these names; wczytaj_projekt_raportu fails with
// a message when either is missing.
const QString kStrona = QStringLiteral("Report1.Page1");
const QString kRegion = QStringLiteral("Region1");

// Printed captions of the collective order: red 255, green 108, blue 108.
constexpr Colour KolorEtykiet = 7105791;
// Pen widths in printer pixels of 600 dpi: a hairline, and the 2-point line under the headings.
constexpr int CienkaLinia = 1;
constexpr int GrubaLinia = 17;

// Metrics at the PDF writer's resolution, so widths hold on every device that scales fonts by
// points (hinting at 1200 dpi moves nothing measurable).
constexpr int DpiMiary = 1200;

const QFontMetricsF& miara(const CanvasFont& f)
{
    // Never freed: fonts must not be released after the application object is gone.
    static auto* cache = new QHash<QString, std::shared_ptr<QFontMetricsF>>;
    static QImage* urzadzenie = [] {
        auto* img = new QImage(1, 1, QImage::Format_ARGB32);
        img->setDotsPerMeterX(qRound(DpiMiary / 0.0254));
        img->setDotsPerMeterY(qRound(DpiMiary / 0.0254));
        return img;
    }();
    // Colour is left out of the key because it does not change the metrics.
    const QString klucz = f.name + u'|' + QString::number(f.size) + u'|' + (f.bold ? u'b' : u'n');
    auto it = cache->find(klucz);
    if (it == cache->end())
        it = cache->insert(klucz, std::make_shared<QFontMetricsF>(czcionka_formularza(f.name, f.size, f.bold), urzadzenie));
    return **it;
}

// tekst tests only for 2 and 0, so any other stored cAlignment value aligns left.
enum Wyrownanie { Srodek = 0, DoLewej = 1, DoPrawej = 2 };

// Draws in inches: x from the region's left edge (or the page's, for the page number), y from
// the band's top. Texts are boxes with their top at y, as the report designer placed them.
class Rysownik {
public:
    Rysownik(Canvas& c, const ProjektRaportu& p)
        : m_c(c)
        , m_p(p)
    {
    }

    // Sets the origin that every later text and line is offset from; UkladPasmowy calls it before
    // each band.
    void ustaw(double x0, double y0)
    {
        m_x0 = x0;
        m_y0 = y0;
    }

    // A size of 0 or less picks the project's default size.
    CanvasFont czcionka(double rozmiar = 0, bool bold = false, Colour kolor = KolorCzarny) const
    {
        CanvasFont f;
        f.name = m_p.czcionka;
        f.size = rozmiar > 0 ? rozmiar : m_p.rozmiarCzcionki;
        f.bold = bold;
        f.color = kolor;
        return f;
    }

    // A text left, right or centred in the box (x, width); cut to the box when `przytnij`.
    void tekst(double x, double y, double w, int wyrownanie, QString t, const CanvasFont& f, bool przytnij = false)
    {
        // Empty texts draw nothing, which is also how unknown fields from pole disappear.
        if (t.isEmpty())
            return;
        const QFontMetricsF& m = miara(f);
        double tw = m.horizontalAdvance(t) / DpiMiary;
        if (przytnij) {
            // Chops one character at a time and re-measures until the text fits; a box narrower
            // than the first character ends with an empty text.
            while (!t.isEmpty() && tw > w) {
                t.chop(1);
                tw = m.horizontalAdvance(t) / DpiMiary;
            }
        }
        // Example: a box at x = 1.0 with w = 2.0 and a 0.5 in text starts at 1.0 left-aligned, 2.5
        // right-aligned and 1.75 centred. A centred text wider than its box starts left of x.
        double lewa = x;
        if (wyrownanie == DoPrawej)
            lewa = x + w - tw;
        else if (wyrownanie == Srodek)
            lewa = x + (w - tw) / 2;
        m_c.setFont(f.name, f.size);
        m_c.setFontBold(f.bold);
        m_c.setFontColor(f.color);
        m_c.setFontRotation(0);
        // The ascent is added so that the text's top, not its baseline, lands at y.
        m_c.printXY(mm(m_x0 + lewa), mm(m_y0 + y + m.ascent() / DpiMiary), t);
        m_c.setFontBold(false);
    }

    void linia(double x1, double y1, double x2, double y2, int grubosc = CienkaLinia, bool przerywana = false)
    {
        // The pen is restored to solid hairline afterwards, so a dashed or thick line never
        // carries over into the next drawing.
        m_c.setPenColor(KolorCzarny);
        m_c.setPenStyle(przerywana ? PenStyle::Dash : PenStyle::Solid);
        m_c.setPenWidth(grubosc);
        m_c.moveTo(mm(m_x0 + x1), mm(m_y0 + y1));
        m_c.lineTo(mm(m_x0 + x2), mm(m_y0 + y2));
        m_c.setPenStyle(PenStyle::Solid);
        m_c.setPenWidth(CienkaLinia);
    }

    // Line height of the font in inches, from the same cached metrics.
    double wysokoscTekstu(const CanvasFont& f) const { return miara(f).height() / DpiMiary; }
    double wiersz() const { return m_p.wysokoscWiersza; }

private:
    static double mm(double cale) { return cale * MmNaCal; }

    Canvas& m_c;
    const ProjektRaportu& m_p;
    double m_x0 = 0;
    double m_y0 = 0;
};

// The two sizes differ for bands that draw below their own height. The collective order's total
// and signature advance only 0.16 in each but reach rh + 0.28 and more.
struct Pasmo {
    double wysokosc = 0; // how far the next band starts below this one's top
    double zasieg = 0; // how far its drawing reaches; it must fit above the region's bottom
    // Called at draw time, after the layout pass, so everything a closure uses must still exist
    // when UkladPasmowy::drukuj runs.
    std::function<void(Rysownik&)> rysuj;
};

// Stacks the bands in the region page by page: a band that does not fit goes to the next page,
// which starts with the repeated page headers. Then draws every page with "Strona n z m".
class UkladPasmowy {
public:
    // The first band starts at the top margin plus a report-specific gap, and the last must end
    // above the page height less the bottom margin. For example, margins of 0.5 and a gap of 0.4
    // put the first band at 0.9 in.
    UkladPasmowy(Canvas& c, const ProjektRaportu& p, const QMarginsF& niedrukowalne, double odstepRegionu)
        : m_c(c)
        , m_p(p)
        , m_marg(marginesy_raportu(niedrukowalne))
    {
        m_gora = m_marg.top() + odstepRegionu;
        m_dol = m_p.wysokoscStrony - m_marg.bottom();
    }

    const QMarginsF& marginesy() const { return m_marg; }
    double szerokoscRegionu() const { return m_p.szerokoscStrony - m_marg.left() - m_marg.right(); }

    // Page headers are placed after the first band on page 1 and at the top of every later page.
    void naglowekStrony(Pasmo p) { m_naglowki.append(std::move(p)); }
    void dodaj(Pasmo p) { m_pasma.append(std::move(p)); }

    // Works in two passes because "Strona n z m" needs the page count before the first page is
    // drawn. The first pass only records each band's page and y; the second draws.
    void drukuj()
    {
        struct Miejsce {
            // Points into m_naglowki or m_pasma, which drukuj does not modify, so the pointers
            // stay valid through both passes.
            const Pasmo* pasmo;
            double y;
        };
        QList<QList<Miejsce>> strony(1);
        double y = m_gora;
        bool pustaStrona = true;
        auto naglowki = [&] {
            for (const Pasmo& n : m_naglowki) {
                strony.last().append({&n, y});
                y += n.wysokosc;
            }
        };
        for (int i = 0; i < m_pasma.size(); ++i) {
            const Pasmo& p = m_pasma.at(i);
            // A band moves to a new page only when the current page already holds a band, so a
            // band taller than the region still lands alone on a page instead of starting pages
            // without end. Headers placed on a fresh page leave pustaStrona true, so the next band
            // always stays there.
            if (!pustaStrona && y + p.zasieg > m_dol) {
                strony.emplaceBack();
                y = m_gora;
                naglowki();
                pustaStrona = true;
            }
            strony.last().append({&p, y});
            y += p.wysokosc;
            pustaStrona = false;
            // On the first page the page headers follow the report's first band (its title).
            if (i == 0)
                naglowki();
        }

        Rysownik r(m_c, m_p);
        const int razem = int(strony.size());
        m_c.setMarginLeft(0);
        m_c.setMarginTop(0);
        m_c.setTopOfPage();
        m_c.home();
        for (int s = 0; s < razem; ++s) {
            if (s > 0)
                m_c.newPage();
            // The page number is placed from the page's left edge at the top margin, and its
            // 2-inch right-aligned box ends at the right margin.
            r.ustaw(0, m_marg.top());
            r.tekst(m_p.szerokoscStrony - m_marg.right() - 2.0, 0, 2.0, DoPrawej,
                    QStringLiteral("Strona %1 z %2").arg(s + 1).arg(razem), r.czcionka());
            for (const Miejsce& m : strony.at(s)) {
                // Bands are offset by the project's region left edge; the collective order adds
                // its margin L on top.
                r.ustaw(m_p.lewaRegionu, m.y);
                m.pasmo->rysuj(r);
            }
        }
    }

private:
    Canvas& m_c;
    const ProjektRaportu& m_p;
    QMarginsF m_marg;
    double m_gora = 0;
    double m_dol = 0;
    QList<Pasmo> m_naglowki;
    QList<Pasmo> m_pasma;
};

// lp is the row number passed in; any other unmatched name gives an empty text, which tekst skips.
QString pole(const TPrzelew& p, int lp, const QString& nazwa)
{
    if (nazwa == u"lp")
        return QString::number(lp);
    if (nazwa == u"data")
        return p.data.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (nazwa == u"my_nazwa")
        return p.my_nazwa;
    if (nazwa == u"dost_nazwa")
        return p.dost_nazwa;
    if (nazwa == u"tytulem")
        return p.tytulem;
    if (nazwa == u"kwota")
        return kwota_raportu(p.kwota_money);
    return {};
}

void dodaj_kolumne(QList<TReportColumn>& kolumny, double& sumaSzerokosci, const QString& naglowek,
                   const QString& pole, int wyrownanie, double szerokosc)
{
    // Each column starts where the previous one ended. Set 1 places Lp at 0, Data at 0.28,
    // Zleceniodawca at 1.03, Odbiorca at 2.73, Tytułem at 4.43 and Kwota at 6.13, ending at 7.23
    // in.
    kolumny.append({naglowek, szerokosc, sumaSzerokosci, pole, wyrownanie});
    sumaSzerokosci += szerokosc;
}

double liczba(const QJsonObject& o, const char* klucz, double domyslna)
{
    const QJsonValue v = o.value(QLatin1String(klucz));
    // A missing key or a non-number leaves the default, so a project can omit any numeric setting.
    return v.isDouble() ? v.toDouble() : domyslna;
}

} // namespace

QString sciezka_projektu_bazowego(const ProgramFolder& folder)
{
    return folder.path(QStringLiteral("rpt/projekt_bazowy.rav"));
}

bool wczytaj_projekt_raportu(const QString& plik, ProjektRaportu* projekt, QString* blad)
{
    // Every failure sets *blad and returns false. *projekt is written only after both the page and
    // the region are found, and may be null when the caller only checks the file.
    auto zle = [&](const QString& tekst) {
        if (blad)
            *blad = tekst;
        return false;
    };
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return zle(QStringLiteral("Nie można otworzyć projektu raportu %1").arg(plik));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return zle(QStringLiteral("Projekt raportu %1 jest uszkodzony").arg(plik));

    const QJsonObject root = doc.object();
    QJsonObject strona;
    bool jest = false;
    // Takes the first page whose nazwa matches and ignores the rest.
    for (const QJsonValue& v : root.value(QStringLiteral("strony")).toArray()) {
        if (v.toObject().value(QStringLiteral("nazwa")).toString() == kStrona) {
            strona = v.toObject();
            jest = true;
            break;
        }
    }
    if (!jest)
        return zle(QStringLiteral("Nie utworzono odpowiedniej strony!"));

    // Starts from ProjektRaportu's defaults, which liczba keeps for each missing value.
    ProjektRaportu p;
    p.szerokoscStrony = liczba(strona, "szerokosc", p.szerokoscStrony);
    p.wysokoscStrony = liczba(strona, "wysokosc", p.wysokoscStrony);
    // The font settings and the row height are read from the top level, not from the page.
    const QJsonObject czcionka = root.value(QStringLiteral("czcionka")).toObject();
    if (czcionka.value(QStringLiteral("nazwa")).isString())
        p.czcionka = czcionka.value(QStringLiteral("nazwa")).toString();
    p.rozmiarCzcionki = liczba(czcionka, "rozmiar", p.rozmiarCzcionki);
    p.wysokoscWiersza = liczba(root, "wysokosc_wiersza", p.wysokoscWiersza);

    jest = false;
    // Only the region's left edge is read, from the first region named kRegion.
    for (const QJsonValue& v : strona.value(QStringLiteral("regiony")).toArray()) {
        const QJsonObject r = v.toObject();
        if (r.value(QStringLiteral("nazwa")).toString() == kRegion) {
            p.lewaRegionu = liczba(r, "lewa", p.lewaRegionu);
            jest = true;
            break;
        }
    }
    if (!jest)
        return zle(QStringLiteral("Brak odpowiedniego regionu!"));
    if (projekt)
        *projekt = p;
    return true;
}

QList<TReportColumn> kolumny_zestawienia(int zestaw)
{
    QList<TReportColumn> k;
    double suma = 0;
    // Set 2 drops the ordering party and doubles the title column, so both sets end at 7.23 in;
    // any other number gives no columns.
    if (zestaw == 1) {
        dodaj_kolumne(k, suma, QStringLiteral("Lp"), QStringLiteral("lp"), DoLewej, 0.28);
        dodaj_kolumne(k, suma, QStringLiteral("Data"), QStringLiteral("data"), DoLewej, 0.75);
        dodaj_kolumne(k, suma, QStringLiteral("Zleceniodawca"), QStringLiteral("my_nazwa"), DoLewej, 1.7);
        dodaj_kolumne(k, suma, QStringLiteral("Odbiorca"), QStringLiteral("dost_nazwa"), DoLewej, 1.7);
        dodaj_kolumne(k, suma, QStringLiteral("Tytułem"), QStringLiteral("tytulem"), DoLewej, 1.7);
        dodaj_kolumne(k, suma, QStringLiteral("Kwota"), QStringLiteral("kwota"), DoPrawej, 1.1);
    } else if (zestaw == 2) {
        dodaj_kolumne(k, suma, QStringLiteral("Lp"), QStringLiteral("lp"), DoLewej, 0.28);
        dodaj_kolumne(k, suma, QStringLiteral("Data"), QStringLiteral("data"), DoLewej, 0.75);
        dodaj_kolumne(k, suma, QStringLiteral("Odbiorca"), QStringLiteral("dost_nazwa"), DoLewej, 1.7);
        dodaj_kolumne(k, suma, QStringLiteral("Tytułem"), QStringLiteral("tytulem"), DoLewej, 3.4);
        dodaj_kolumne(k, suma, QStringLiteral("Kwota"), QStringLiteral("kwota"), DoPrawej, 1.1);
    }
    return k;
}

QMarginsF marginesy_raportu(const QMarginsF& n)
{
    // Each side gets at least 0.5 in: a 0.17 in printer edge becomes 0.5, while 0.6 stays.
    return QMarginsF(qMax(MinimalnyMargines, n.left()), qMax(MinimalnyMargines, n.top()),
                     qMax(MinimalnyMargines, n.right()), qMax(MinimalnyMargines, n.bottom()));
}

double szerokosc_tekstu_cale(const CanvasFont& font, const QString& tekst)
{
    // Uses the same cached metrics as the reports, so callers measure exactly as the layout does.
    return miara(font).horizontalAdvance(tekst) / DpiMiary;
}

void drukuj_zbiorowke(Canvas& canvas, const ProjektRaportu& projekt, const QMarginsF& niedrukowalneCale,
                      const QList<TPrzelew>& wiersze, const TParZbiorowka& par)
{
    // A 0.1 in gap separates the page number line from the first band.
    UkladPasmowy u(canvas, projekt, niedrukowalneCale, 0.1);
    // L is the effective left margin; every x below adds it, on top of the region edge Rysownik
    // already applies.
    const double L = u.marginesy().left();
    const double rh = projekt.wysokoscWiersza;
    // The dashed lines between and around the halves run through every band.
    auto kreski = [L](Rysownik& r, double wysokosc) {
        for (double x : {L, L + 2.76, L + 5.49})
            r.linia(x, 0, x, wysokosc, CienkaLinia, true);
    };

    Pasmo naglowek;
    naglowek.wysokosc = naglowek.zasieg = 1.5;
    // par is captured by reference because the closures run inside u.drukuj() before this function
    // returns. Both halves draw the same texts, the second shifted by 2.76 in and lettered D
    // instead of A.
    naglowek.rysuj = [=, &par](Rysownik& r) {
        const CanvasFont etykieta = r.czcionka(8, false, KolorEtykiet);
        const CanvasFont etykietaB = r.czcionka(8, true, KolorEtykiet);
        const CanvasFont wartosc = r.czcionka(8, true);
        for (const auto& [h, litera] : {std::pair{0.0, QStringLiteral("A")}, std::pair{2.76, QStringLiteral("D")}}) {
            const double x0 = L + 0.28 + h;
            r.tekst(x0, 0.01, 2.32, DoLewej, QStringLiteral("ZBIORCZE POLECENIE"), etykietaB);
            r.tekst(x0 + 2.32, 0.01, 0.16, DoLewej, litera, etykietaB);
            r.tekst(x0, 0.21, 0.94, DoLewej, QStringLiteral("PRZELEWÓW z dn."), etykietaB);
            r.tekst(x0 + 1.06, 0.21, 0.79, DoLewej, par.par_data, wartosc);
            r.tekst(x0, 0.5, 1.65, DoLewej, QStringLiteral("prosimy o wykonanie"), etykieta);
            r.tekst(x0, 0.65, 1.65, DoLewej, QStringLiteral("załączonych  poleceń"), etykieta);
            r.tekst(x0, 0.8, 1.65, DoLewej, QStringLiteral("przelewów  sztuk:  "), etykieta);
            r.tekst(x0 + 1.65, 0.8, 0.9, DoLewej, par.par_sztuk, wartosc);
            r.tekst(x0, 0.95, 1.65, DoLewej, QStringLiteral("z naszego  rachunku  bankowego Nr:  "), etykieta);
            r.tekst(x0, 1.1, 1.65, DoLewej, par.par_rachunek, wartosc);
        }
        kreski(r, 1.5);
    };
    u.dodaj(naglowek);

    for (int i = 0; i < wiersze.size(); ++i) {
        // The row number and amount are formatted now and captured by value, so each band draws
        // its own row.
        const QString lp = QString::number(i + 1);
        const QString kwota = kwota_raportu(wiersze.at(i).kwota_money);
        Pasmo w;
        w.wysokosc = w.zasieg = rh;
        w.rysuj = [=](Rysownik& r) {
            const CanvasFont f = r.czcionka();
            // Each pair gives, for one half, the left edge of the row-number box and of the amount
            // box.
            for (const auto& [xl, xk] : {std::pair{L + 0.01, L + 0.48}, std::pair{L + 2.81, L + 3.32}}) {
                r.tekst(xl, 0.01, 0.47, DoPrawej, lp, f);
                r.tekst(xk, 0.01, 1.77, DoPrawej, kwota, f);
            }
            kreski(r, rh);
        };
        u.dodaj(w);
    }

    Pasmo razem;
    // The total advances only 0.16 in, yet its text sits rh + 0.28 below the band top. zasieg, set
    // below, holds the true reach, so the total moves to a new page when it would cross the region
    // bottom.
    razem.wysokosc = 0.16;
    razem.rysuj = [=, &par](Rysownik& r) {
        const CanvasFont etykieta = r.czcionka(0, false, KolorEtykiet);
        const CanvasFont suma = r.czcionka(0, true);
        for (const auto& [xe, xs] : {std::pair{L + 0.01, L + 0.48}, std::pair{L + 2.81, L + 3.32}}) {
            r.tekst(xe, rh + 0.28, 0.66, DoPrawej, QStringLiteral("Razem :"), etykieta);
            r.tekst(xs, rh + 0.28, 1.77, DoPrawej, par.par_suma, suma);
        }
        kreski(r, 0.16);
    };
    {
        // This Rysownik is built only to measure text height; it draws nothing.
        Rysownik miernik(canvas, projekt);
        razem.zasieg = rh + 0.28 + miernik.wysokoscTekstu(miernik.czcionka());
    }
    u.dodaj(razem);

    Pasmo podpis;
    podpis.wysokosc = 0.16;
    {
        Rysownik miernik(canvas, projekt);
        // The reach ends at the bottom of the "Pieczęć i podpisy" line: rh + 1.28 plus one text
        // height.
        podpis.zasieg = rh + 1.28 + miernik.wysokoscTekstu(miernik.czcionka());
    }
    // Copied so the closure can capture it, letting the dashed lines run down to the signature
    // text.
    const double dolPodpisu = podpis.zasieg;
    podpis.rysuj = [=](Rysownik& r) {
        const CanvasFont f = r.czcionka(0, false, KolorEtykiet);
        for (double x : {L + 0.01, L + 2.96}) {
            r.tekst(x, rh + 1.18, 2.36, Srodek, QStringLiteral("............................."), f);
            r.tekst(x, rh + 1.28, 2.36, Srodek, QStringLiteral("Pieczęć i podpisy"), f);
        }
        kreski(r, dolPodpisu);
    };
    u.dodaj(podpis);
    u.drukuj();
}

void drukuj_zestawienie(Canvas& canvas, const ProjektRaportu& projekt, const QMarginsF& niedrukowalneCale,
                        int zestaw, const QList<TPrzelew>& wiersze, const TParZbiorowka& par, const QDate& dzis)
{
    const QList<TReportColumn> kolumny = kolumny_zestawienia(zestaw);
    // An unknown column set yields no columns, and the function returns without drawing anything,
    // not even a page number.
    if (kolumny.isEmpty())
        return;
    // Total table width: 7.23 in for both sets.
    const double razem = kolumny.last().cLeft + kolumny.last().cWidth;
    const double rh = projekt.wysokoscWiersza;
    UkladPasmowy u(canvas, projekt, niedrukowalneCale, 0.4);

    // Draws the left border and the right edge of every column, the last of which closes the table
    // on the right.
    auto pionowe = [kolumny](Rysownik& r, double wysokosc) {
        r.linia(0, 0, 0, wysokosc);
        for (const TReportColumn& k : kolumny)
            r.linia(k.cLeft + k.cWidth, 0, k.cLeft + k.cWidth, wysokosc);
    };

    Pasmo tytul;
    tytul.wysokosc = tytul.zasieg = 0.5;
    tytul.rysuj = [=, &par](Rysownik& r) {
        const CanvasFont f = r.czcionka();
        r.tekst(0.01, 0, 4.0, DoLewej,
                QStringLiteral("RAPORT - zestawienie operacji  od:") + par.par_data_od + QStringLiteral(" do:")
                    + par.par_data_do,
                f);
        r.tekst(0.01, 0.2, 4.0, DoLewej,
                QStringLiteral("Sporządzony dnia: ") + dzis.toString(QStringLiteral("yyyy-MM-dd")), f);
    };
    u.dodaj(tytul);

    Pasmo naglowek;
    naglowek.wysokosc = naglowek.zasieg = 0.2;
    naglowek.rysuj = [=](Rysownik& r) {
        r.linia(0, 0, razem, 0);
        pionowe(r, 0.2);
        const CanvasFont f = r.czcionka(10, true);
        for (const TReportColumn& k : kolumny)
            r.tekst(k.cLeft, 0.01, k.cWidth, Srodek, k.cCaption, f);
        // The thick rule sits 0.01 in above the band bottom so it stays inside the header's 0.2
        // in.
        r.linia(0, 0.2 - 0.01, razem, 0.2 - 0.01, GrubaLinia);
    };
    // Registered as a page header, so it follows the title on page 1 and opens every later page.
    u.naglowekStrony(naglowek);

    for (int i = 0; i < wiersze.size(); ++i) {
        QStringList wartosci;
        for (const TReportColumn& k : kolumny)
            wartosci.append(pole(wiersze.at(i), i + 1, k.FieldName));
        Pasmo w;
        w.wysokosc = w.zasieg = rh;
        w.rysuj = [=](Rysownik& r) {
            pionowe(r, rh);
            const CanvasFont f = r.czcionka();
            for (int c = 0; c < kolumny.size(); ++c) {
                const TReportColumn& k = kolumny.at(c);
                // Names and titles are cut to their column; numbers, dates and amounts never are.
                const bool tekstowe = k.FieldName != u"lp" && k.FieldName != u"data" && k.FieldName != u"kwota";
                // Each cell keeps 0.02 in of padding on both sides.
                r.tekst(k.cLeft + 0.02, 0.01, k.cWidth - 0.04, k.cAlignment, wartosci.at(c), f, tekstowe);
            }
            r.linia(0, rh, razem, rh);
        };
        u.dodaj(w);
    }

    // "Suma:" stands in the title column, the sum in the amount column: the last two.
    const TReportColumn napis = kolumny.at(kolumny.size() - 2);
    const TReportColumn kwota = kolumny.last();
    Pasmo suma;
    // The sum row is an ordinary band: if it does not fit, it moves to a new page that starts with
    // the column headers.
    suma.wysokosc = suma.zasieg = rh;
    suma.rysuj = [=, &par](Rysownik& r) {
        const CanvasFont f = r.czcionka();
        r.tekst(napis.cLeft + 0.02, 0, napis.cWidth - 0.04, DoPrawej, QStringLiteral("Suma:"), f);
        r.tekst(kwota.cLeft + 0.02, 0, kwota.cWidth - 0.04, kwota.cAlignment, par.par_suma, f);
        // Only the amount cell is boxed; the cell holding "Suma:" gets no lines.
        r.linia(kwota.cLeft, 0, kwota.cLeft, rh);
        r.linia(kwota.cLeft + kwota.cWidth, 0, kwota.cLeft + kwota.cWidth, rh);
        r.linia(kwota.cLeft, rh, kwota.cLeft + kwota.cWidth, rh);
    };
    u.dodaj(suma);
    u.drukuj();
}
