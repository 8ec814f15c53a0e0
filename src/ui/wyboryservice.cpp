/*
 * Puts the Qt colour and font choosers behind static calls that tests can preset. Each preset
 * answers exactly one call and is then dropped; without one the real modal chooser opens. Presets
 * live in file-level slots, so they are shared by the whole process and stay until used or reset.
 */
#include "wyboryservice.h"

#include <QColorDialog>
#include <QFontDialog>

namespace {
// Outer optional: whether a preset is waiting; inner: its answer (nullopt = Cancel).
std::optional<std::optional<QColor>> g_nextKolor;
std::optional<std::optional<QFont>> g_nextCzcionka;
} // namespace

std::optional<QColor> WyboryService::kolor(QWidget* parent, const QColor& poczatkowy, const QString& caption)
{
    if (g_nextKolor) {
        const std::optional<QColor> v = *g_nextKolor;
        // Cleared before returning, so the next call opens the chooser again unless another preset
        // is set.
        g_nextKolor.reset();
        return v;
    }
    const QColor c = QColorDialog::getColor(poczatkowy, parent, caption);
    // QColorDialog returns an invalid colour on Cancel, which becomes nullopt here.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> WyboryService::czcionka(QWidget* parent, const QFont& poczatkowa, const QString& caption)
{
    if (g_nextCzcionka) {
        const std::optional<QFont> v = *g_nextCzcionka;
        g_nextCzcionka.reset();
        return v;
    }
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, poczatkowa, parent, caption);
    // ok is false after Cancel; the returned font is then ignored.
    if (!ok)
        return std::nullopt;
    return f;
}

void WyboryService::setNextKolor(std::optional<QColor> kolor)
{
    g_nextKolor = kolor;
}

void WyboryService::setNextCzcionka(std::optional<QFont> czcionka)
{
    g_nextCzcionka = czcionka;
}

void WyboryService::reset()
{
    g_nextKolor.reset();
    g_nextCzcionka.reset();
}

bool WyboryService::czekaKolor()
{
    return g_nextKolor.has_value();
}

bool WyboryService::czekaCzcionka()
{
    return g_nextCzcionka.has_value();
}
