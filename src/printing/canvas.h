// The page canvas the forms are drawn on, in millimetres from the page margins, with the
// operations of the old report engine's canvas: margins, pen, brush, rectangles, ellipses,
// lines, fonts (0 or 90 degrees), text at a baseline, new pages. The canvas keeps the current
// pen, brush and font; the implementations only draw with them.
//   PainterCanvas   draws on any QPaintDevice (printer, PDF writer, image).
//   RecordingCanvas (recordingcanvas.h) keeps every drawing operation for tests.
#pragma once

#include "domain/records.h" // Colour

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QString>


class QPaintDevice;

constexpr Colour KolorCzarny = 0;
constexpr Colour KolorBialy = 16777215;

enum class PenStyle { Solid, Dash, Clear };
enum class BrushStyle { Solid, Clear };

struct CanvasPen {
    Colour color = KolorCzarny;
    PenStyle style = PenStyle::Solid;
    int width = 1; // printer pixels: 1 a hairline, 8 a thick frame
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    Colour color = KolorBialy;
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    Colour color = KolorCzarny;
    bool bold = false;
    int rotation = 0; // degrees counter-clockwise: 0 or 90
    bool operator==(const CanvasFont&) const = default;
};

// Everything a drawing operation depends on besides its arguments.
struct CanvasState {
    double marginLeft = 0; // mm
    double marginTop = 0;
    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    void setMarginLeft(double mm) { m_state.marginLeft = mm; }
    void setMarginTop(double mm) { m_state.marginTop = mm; }
    // The top of the page is where the top margin says; the cursor goes to the margin corner.
    void setTopOfPage() { m_y = 0; }
    void home() { m_x = m_y = 0; }

    void setPenColor(Colour c) { m_state.pen.color = c; }
    void setPenStyle(PenStyle s) { m_state.pen.style = s; }
    void setPenWidth(int printerPixels) { m_state.pen.width = printerPixels; }
    void setBrushColor(Colour c) { m_state.brush.color = c; }
    void setBrushStyle(BrushStyle s) { m_state.brush.style = s; }

    // Name and size only; colour, bold and rotation stay as they are.
    void setFont(const QString& name, double points)
    {
        m_state.font.name = name;
        m_state.font.size = points;
    }
    void setFontColor(Colour c) { m_state.font.color = c; }
    void setFontBold(bool bold) { m_state.font.bold = bold; }
    void setFontRotation(int degrees) { m_state.font.rotation = degrees; }

    // Outline with the pen (its centre line on the edges), fill with the brush.
    void rectangle(double x1, double y1, double x2, double y2) { drawRectangle(x1, y1, x2, y2); }
    void ellipse(double x1, double y1, double x2, double y2) { drawEllipse(x1, y1, x2, y2); }
    void moveTo(double x, double y)
    {
        m_x = x;
        m_y = y;
    }
    void lineTo(double x, double y)
    {
        drawLine(m_x, m_y, x, y);
        m_x = x;
        m_y = y;
    }
    // Text standing on the baseline y from x; with rotation 90 it runs upwards from (x, y).
    void printXY(double x, double y, const QString& text) { drawText(x, y, text); }
    void gotoXY(double x, double y) { moveTo(x, y); }
    void print(const QString& text) { drawText(m_x, m_y, text); }

    void newPage() { startPage(); }
    // For printers and PDF writers the orientation counts from the next page on; set it
    // before the first form of a job.
    void setPageOrientation(QPageLayout::Orientation orientation) { applyOrientation(orientation); }

    const CanvasState& state() const { return m_state; }
    double x() const { return m_x; }
    double y() const { return m_y; }

protected:
    virtual void drawRectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void drawEllipse(double x1, double y1, double x2, double y2) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawText(double x, double y, const QString& text) = 0;
    virtual void startPage() = 0;
    virtual void applyOrientation(QPageLayout::Orientation orientation) = 0;

private:
    CanvasState m_state;
    double m_x = 0;
    double m_y = 0;
};

// Draws on a paint device, mapping millimetres to device units with the device's resolution
// (mm × dpi / 25.4) and giving fonts their size in points, so the painter is never scaled.
// A QPdfWriter gets page margins 0 (its own default would shift every form by 3.53 mm);
// printers keep theirs, so forms count from the printable corner as on the old engine.
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPaintDevice* device);
    ~PainterCanvas() override;

    bool isActive() const { return m_painter.isActive(); }
    QPainter& painter() { return m_painter; }

protected:
    void drawRectangle(double x1, double y1, double x2, double y2) override;
    void drawEllipse(double x1, double y1, double x2, double y2) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawText(double x, double y, const QString& text) override;
    void startPage() override;
    void applyOrientation(QPageLayout::Orientation orientation) override;

private:
    QPointF punkt(double x, double y) const;
    QRectF prostokat(double x1, double y1, double x2, double y2) const;
    void ustawPioroIPedzel();

    QPaintDevice* m_device;
    QPainter m_painter;
    double m_dpmmX = 0; // device units per millimetre
    double m_dpmmY = 0;
    // What was last handed to the painter, so repeated shapes do not rebuild it.
    CanvasFont m_fontSet;
    bool m_fontValid = false;
};
