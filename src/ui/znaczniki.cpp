// Pictures are drawn once per number and kept: list windows ask for them per row.
#include "ui/znaczniki.h"

#include "store/dataset.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

// Every picture is drawn on a square pixmap of this side in pixels; shapes start half a pixel in
// so their one-pixel outline stays inside it.
constexpr int kRozmiar = 16;

// A fully transparent pixmap: the base of every picture and, on its own, the blank one.
QPixmap pusty()
{
    QPixmap pm(kRozmiar, kRozmiar);
    pm.fill(Qt::transparent);
    return pm;
}

QIcon pusta_ikona()
{
    // Built once; every blank request returns this same icon.
    static const QIcon ikona(pusty());
    return ikona;
}

QColor kolor_znacznika(int nr)
{
    // Twenty colours told apart at a glance: ten hues, light and dark.
    static const QColor kolory[20] = {
        QColor(0xE5, 0x39, 0x35), QColor(0xFB, 0x8C, 0x00), QColor(0xFD, 0xD8, 0x35), QColor(0x43, 0xA0, 0x47),
        QColor(0x1E, 0x88, 0xE5), QColor(0x8E, 0x24, 0xAA), QColor(0x6D, 0x4C, 0x41), QColor(0x00, 0xAC, 0xC1),
        QColor(0xD8, 0x1B, 0x60), QColor(0x75, 0x75, 0x75), QColor(0xB7, 0x1C, 0x1C), QColor(0xE6, 0x51, 0x00),
        QColor(0x9E, 0x9D, 0x24), QColor(0x1B, 0x5E, 0x20), QColor(0x0D, 0x47, 0xA1), QColor(0x4A, 0x14, 0x8C),
        QColor(0x3E, 0x27, 0x23), QColor(0x00, 0x60, 0x64), QColor(0x88, 0x0E, 0x4F), QColor(0x21, 0x21, 0x21),
    };
    // Maps nr 1..20 to entries 0..19; it is reached only from ikona_znacznika after its range
    // check. Example: nr 11 gives entry 10.
    return kolory[(nr - 1) % 20];
}

// Draws a badge: a filled circle or rounded square with a darker outline and centred bold text.
QIcon znaczek(const QColor& tlo, const QString& tekst, bool kolo)
{
    QPixmap pm = pusty();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tlo.darker(150));
    p.setBrush(tlo);
    if (kolo)
        p.drawEllipse(QRectF(0.5, 0.5, kRozmiar - 1, kRozmiar - 1));
    else
        p.drawRoundedRect(QRectF(0.5, 0.5, kRozmiar - 1, kRozmiar - 1), 3, 3);
    QFont f = p.font();
    f.setBold(true);
    // Two characters, such as "Z+", get a smaller font so they fit the 16-pixel badge.
    f.setPixelSize(tekst.size() > 1 ? 9 : 11);
    p.setFont(f);
    // Text contrast follows the fill: black when the fill's lightness (0..255) is above 150, white
    // otherwise.
    p.setPen(tlo.lightness() > 150 ? Qt::black : Qt::white);
    p.drawText(QRect(0, 0, kRozmiar, kRozmiar), Qt::AlignCenter, tekst);
    p.end();
    return QIcon(pm);
}

} // namespace

QIcon ikona_znacznika(int nr)
{
    // The range is checked before the cache, so 0 and out-of-range numbers never enter it.
    if (nr < 1 || nr > 20)
        return pusta_ikona();
    // Lives for the process: the first request for a number draws it, later ones return the stored
    // icon.
    static QHash<int, QIcon> gotowe;
    auto it = gotowe.find(nr);
    if (it == gotowe.end()) {
        // A tag: a rectangle with a notch cut into its left end.
        QPixmap pm = pusty();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tlo = kolor_znacznika(nr);
        QPainterPath path;
        // The body spans x 4 to 14.5; its left corners meet at (0.5, 8), the middle of the left
        // edge.
        path.moveTo(4, 1.5);
        path.lineTo(kRozmiar - 1.5, 1.5);
        path.lineTo(kRozmiar - 1.5, kRozmiar - 1.5);
        path.lineTo(4, kRozmiar - 1.5);
        path.lineTo(0.5, kRozmiar / 2.0);
        path.closeSubpath();
        p.setPen(tlo.darker(150));
        p.setBrush(tlo);
        p.drawPath(path);
        QFont f = p.font();
        f.setBold(true);
        // Two-digit numbers (10..20) get a smaller font so they fit.
        f.setPixelSize(nr > 9 ? 8 : 10);
        p.setFont(f);
        p.setPen(tlo.lightness() > 150 ? Qt::black : Qt::white);
        // The text box starts at x 3, centring the number on the body rather than on the whole
        // shape.
        p.drawText(QRect(3, 0, kRozmiar - 3, kRozmiar), Qt::AlignCenter, QString::number(nr));
        p.end();
        it = gotowe.insert(nr, QIcon(pm));
    }
    return *it;
}

QIcon ikona_rodzaju(int rodzaj_przelewu)
{
    static QHash<int, QIcon> gotowe;
    // Out-of-range kinds return before the cache lookup, so only 0..3 are ever stored.
    if (rodzaj_przelewu < 0 || rodzaj_przelewu > 3)
        return pusta_ikona();
    auto it = gotowe.find(rodzaj_przelewu);
    if (it == gotowe.end()) {
        QIcon ikona;
        switch (rodzaj_przelewu) {
        case 0: ikona = znaczek(QColor(0x1E, 0x88, 0xE5), QStringLiteral("B"), false); break;
        case 1: ikona = znaczek(QColor(0x43, 0xA0, 0x47), QStringLiteral("Z"), false); break;
        case 2: ikona = znaczek(QColor(0xE5, 0x39, 0x35), QStringLiteral("U"), false); break;
        // Reached only for 3, the range check having excluded every other value.
        default: ikona = znaczek(QColor(0x00, 0x79, 0x6B), QStringLiteral("Z+"), false); break;
        }
        it = gotowe.insert(rodzaj_przelewu, ikona);
    }
    return *it;
}

QIcon ikona_zatwierdzenia(int bufor)
{
    // Each picture is drawn on first use and kept; isNull means not yet drawn.
    static QIcon zatwierdzony, niezatwierdzony;
    // Any non-zero bufor, negative included, gives the not-approved picture.
    if (bufor == 0) {
        if (zatwierdzony.isNull()) {
            QPixmap pm = pusty();
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Three points make the tick: down to the lower middle, then up to the top right.
            p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
            p.end();
            zatwierdzony = QIcon(pm);
        }
        return zatwierdzony;
    }
    if (niezatwierdzony.isNull()) {
        // An open circle: waiting for approval.
        QPixmap pm = pusty();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1.5));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.end();
        niezatwierdzony = QIcon(pm);
    }
    return niezatwierdzony;
}

QIcon ikona_domyslnego(bool domyslny)
{
    if (!domyslny)
        return pusta_ikona();
    static QIcon gwiazda;
    if (gwiazda.isNull()) {
        QPixmap pm = pusty();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPolygonF star;
        // Ten points alternate outer radius 7.5 and inner 3.2, 36 degrees apart, starting straight
        // up. y is subtracted because screen y grows downwards: i 0 gives (8, 1), the top tip.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? 7.5 : 3.2;
            const double a = std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(8 + r * std::cos(a), 8.5 - r * std::sin(a));
        }
        p.setPen(QColor(0xB2, 0x8B, 0x00));
        p.setBrush(QColor(0xFF, 0xC1, 0x07));
        p.drawPolygon(star);
        p.end();
        gwiazda = QIcon(pm);
    }
    return gwiazda;
}

void wypelnij_znaczniki_combo(QComboBox* box, TGlAdoDs_mod& ds, int kategoria)
{
    box->clear();
    // The first item has an empty text, the blank picture and 0 as its data.
    box->addItem(ikona_znacznika(0), QString(), 0);
    const QList<OpisZnacznika> rows = ds.get_opisy_znacznikow(kategoria);
    for (const OpisZnacznika& z : rows)
        box->addItem(ikona_znacznika(z.nr_znacznika), z.opis_znacznika, z.nr_znacznika);
    // Every refill leaves the box on the empty first item.
    box->setCurrentIndex(0);
}

void wypelnij_znaczniki_menu(QMenu* menu, TGlAdoDs_mod& ds, int kategoria, std::function<void(int nr)> wybrano)
{
    // Clearing first keeps a refill from adding entries twice; actions the menu owns are deleted
    // with their connections.
    menu->clear();
    auto dodaj = [&](int nr, const QString& tekst) {
        QAction* a = menu->addAction(ikona_znacznika(nr), tekst);
        a->setData(nr);
        // nr and wybrano are captured by value so the handler outlives this call; an empty wybrano
        // makes the choice do nothing.
        QObject::connect(a, &QAction::triggered, menu, [wybrano, nr] {
            if (wybrano)
                wybrano(nr);
        });
    };
    dodaj(0, QStringLiteral("Brak"));
    const QList<OpisZnacznika> rows = ds.get_opisy_znacznikow(kategoria);
    for (const OpisZnacznika& z : rows)
        dodaj(z.nr_znacznika, z.opis_znacznika);
}
