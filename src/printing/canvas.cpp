/*
 * Renders the canvas operations with a QPainter that stays open on the device from construction to
 * destruction. Every shape first rebuilds pen and brush from the canvas state, while text sets the
 * pen from the font colour, so neither leaks into the other. Coordinates pass through punkt, which
 * adds the margins and scales to device units.
 */
#include "canvas.h"

#include "czcionki.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace {

// A printer pixel of the old engine: the pen widths 1 and 8 were meant for a 600 dpi printer,
// where 8 pixels make the thick 0.34 mm frame.
constexpr double MmNaPikselDrukarki = 25.4 / 600.0;
// A dashed line as printers draw it: 1 mm dashes, 0.5 mm gaps.
constexpr double DlugoscKreski = 1.0;
constexpr double PrzerwaKreski = 0.5;

// Colour keeps red in the low byte, green in the next byte and blue in the third: 0x0000FF is pure
// red, and 16777215 is white.
QColor kolor(Colour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

PainterCanvas::PainterCanvas(QPaintDevice* device)
    : m_device(device)
{
    if (auto* pdf = dynamic_cast<QPdfWriter*>(device))
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_painter.begin(device);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Units per millimetre from the logical resolution: a 600 dpi printer gives 600 / 25.4 ≈
    // 23.62.
    m_dpmmX = device->logicalDpiX() / 25.4;
    m_dpmmY = device->logicalDpiY() / 25.4;
}

PainterCanvas::~PainterCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPointF PainterCanvas::punkt(double x, double y) const
{
    // For example, margin 10 mm and x 5 mm at 600 dpi give (10 + 5) × 23.62 ≈ 354 units.
    return QPointF((state().marginLeft + x) * m_dpmmX, (state().marginTop + y) * m_dpmmY);
}

QRectF PainterCanvas::prostokat(double x1, double y1, double x2, double y2) const
{
    return QRectF(punkt(x1, y1), punkt(x2, y2)).normalized();
}

void PainterCanvas::ustawPioroIPedzel()
{
    const CanvasPen& p = state().pen;
    if (p.style == PenStyle::Clear) {
        m_painter.setPen(Qt::NoPen);
    } else {
        QPen pen(kolor(p.color));
        // Width 8 at 600 dpi: 8 × 0.0423 × 23.62 = 8 units (0.34 mm). Width 1 at 300 dpi would
        // give 0.5, which is raised to one unit.
        pen.setWidthF(qMax(1.0, p.width * MmNaPikselDrukarki * m_dpmmX));
        if (p.style == PenStyle::Dash) {
            // Qt counts dashes in pen widths; a hairline's would be too fine to see as dashes.
            const double mm = pen.widthF() / m_dpmmX;
            // The pen's width in mm turns the millimetre lengths into pen widths: a 0.34 mm pen
            // gets dashes of about 2.95 widths and gaps of about 1.48.
            pen.setDashPattern({DlugoscKreski / mm, PrzerwaKreski / mm});
        }
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::SquareCap);
        m_painter.setPen(pen);
    }
    const CanvasBrush& b = state().brush;
    if (b.style == BrushStyle::Clear)
        m_painter.setBrush(Qt::NoBrush);
    else
        m_painter.setBrush(kolor(b.color));
}

void PainterCanvas::drawRectangle(double x1, double y1, double x2, double y2)
{
    ustawPioroIPedzel();
    m_painter.drawRect(prostokat(x1, y1, x2, y2));
}

void PainterCanvas::drawEllipse(double x1, double y1, double x2, double y2)
{
    ustawPioroIPedzel();
    m_painter.drawEllipse(prostokat(x1, y1, x2, y2));
}

void PainterCanvas::drawLine(double x1, double y1, double x2, double y2)
{
    ustawPioroIPedzel();
    m_painter.drawLine(punkt(x1, y1), punkt(x2, y2));
}

void PainterCanvas::drawText(double x, double y, const QString& text)
{
    // A blank leaves no mark; cell printing sends one per empty cell.
    if (text.trimmed().isEmpty())
        return;
    const CanvasFont& f = state().font;
    // A new font is built only when the name, size or boldness changed; colour and rotation need
    // no new QFont.
    if (!m_fontValid || f.name != m_fontSet.name || f.size != m_fontSet.size || f.bold != m_fontSet.bold) {
        m_painter.setFont(czcionka_formularza(f.name, f.size, f.bold));
        m_fontSet = f;
        m_fontValid = true;
    }
    m_painter.setPen(kolor(f.color));
    const QPointF p = punkt(x, y);
    if (f.rotation == 0) {
        m_painter.drawText(p, text);
        return;
    }
    m_painter.save();
    m_painter.translate(p);
    // The angle is negative because the device's y axis points down, so 90 turns the text to run
    // up the page.
    m_painter.rotate(-f.rotation);
    m_painter.drawText(QPointF(0, 0), text);
    m_painter.restore();
}

void PainterCanvas::startPage()
{
    // Devices that are not paged, such as images, get no new page, and drawing goes on over the
    // same surface.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(m_device))
        paged->newPage();
}

void PainterCanvas::applyOrientation(QPageLayout::Orientation orientation)
{
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(m_device))
        paged->setPageOrientation(orientation);
}
