// A canvas that draws nothing and keeps every operation with its exact arguments (millimetres
// as the renderer passed them, before margins) and the pen, brush and font it was drawn with,
// so tests can check the coordinates, fonts and colours of a form.
#pragma once

#include "canvas.h"

#include <QList>

class RecordingCanvas : public Canvas {
public:
    enum class Op { Rectangle, Ellipse, Line, Text, NewPage, Orientation };

    struct Entry {
        Op op = Op::Rectangle;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // text: x1, y1 the start of the baseline
        QString text;
        CanvasState state;
        int page = 0; // counted from 0
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
    };

    const QList<Entry>& entries() const { return m_entries; }
    void clear()
    {
        m_entries.clear();
        m_page = 0;
    }
    int pageCount() const { return m_page + 1; }

    QList<Entry> ofKind(Op op) const;
    QList<Entry> texts() const { return ofKind(Op::Text); }
    QList<Entry> rectangles() const { return ofKind(Op::Rectangle); }
    // The texts in the order printed, joined with "|" (a quick view for tests).
    QString textLine() const;
    // The first text entry equal to text, or nullptr.
    const Entry* findText(const QString& text) const;

protected:
    void drawRectangle(double x1, double y1, double x2, double y2) override { add(Op::Rectangle, x1, y1, x2, y2); }
    void drawEllipse(double x1, double y1, double x2, double y2) override { add(Op::Ellipse, x1, y1, x2, y2); }
    void drawLine(double x1, double y1, double x2, double y2) override { add(Op::Line, x1, y1, x2, y2); }
    void drawText(double x, double y, const QString& text) override { add(Op::Text, x, y, x, y, text); }
    void startPage() override
    {
        add(Op::NewPage, 0, 0, 0, 0);
        ++m_page;
    }
    void applyOrientation(QPageLayout::Orientation orientation) override
    {
        add(Op::Orientation, 0, 0, 0, 0);
        m_entries.last().orientation = orientation;
    }

private:
    void add(Op op, double x1, double y1, double x2, double y2, const QString& text = {})
    {
        m_entries.append(Entry{op, x1, y1, x2, y2, text, state(), m_page, QPageLayout::Portrait});
    }

    QList<Entry> m_entries;
    int m_page = 0;
};
