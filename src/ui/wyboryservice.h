// The system colour and font choosers. Tests preset the next answer so that no chooser opens.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

class WyboryService {
public:
    // The chosen colour, or nullopt when the chooser was cancelled.
    static std::optional<QColor> kolor(QWidget* parent, const QColor& poczatkowy, const QString& caption = {});
    // The chosen font, or nullopt when the chooser was cancelled.
    static std::optional<QFont> czcionka(QWidget* parent, const QFont& poczatkowa, const QString& caption = {});

    // The next colour chooser returns this instead of opening; nullopt stands for Cancel.
    static void setNextKolor(std::optional<QColor> kolor);
    // The next font chooser returns this instead of opening; nullopt stands for Cancel.
    static void setNextCzcionka(std::optional<QFont> czcionka);
    // Forgets presets a test did not use.
    static void reset();
    // Whether a preset is still waiting (a chooser that should have opened did not).
    static bool czekaKolor();
    static bool czekaCzcionka();
};
