/*
 * Query helpers over the recorded entries: each scans m_entries in recording order and filters by
 * operation, so results keep drawing order, a repeated text matches its first occurrence, and an
 * empty recording gives an empty list, empty string or nullptr.
 */
#include "recordingcanvas.h"

#include <QStringList>

QList<RecordingCanvas::Entry> RecordingCanvas::ofKind(Op op) const
{
    QList<Entry> out;
    for (const Entry& e : m_entries)
        if (e.op == op)
            out.append(e);
    return out;
}

QString RecordingCanvas::textLine() const
{
    QStringList parts;
    for (const Entry& e : m_entries)
        if (e.op == Op::Text)
            parts.append(e.text);
    return parts.join(u'|');
}

const RecordingCanvas::Entry* RecordingCanvas::findText(const QString& text) const
{
    for (const Entry& e : m_entries)
        if (e.op == Op::Text && e.text == text)
            return &e;
    return nullptr;
}
