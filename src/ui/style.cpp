/*
 * Applies the Fusion style and one application-wide palette built from a few shared colours, with
 * kolor_akcentu marking the selection and links.
 */
#include "style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void zastosuj_styl(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QColor window(236, 239, 243);
    const QColor button(226, 230, 236);
    const QColor text(30, 34, 40);
    QPalette p;
    // setColor without a group sets the role in every colour group, so the Disabled overrides
    // below must come after these lines or they would be overwritten.
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(243, 246, 250));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, kolor_akcentu());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, kolor_akcentu());
    p.setColor(QPalette::PlaceholderText, QColor(128, 134, 142));
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(244, 246, 249));
    p.setColor(QPalette::Mid, QColor(176, 182, 190));
    p.setColor(QPalette::Dark, QColor(150, 156, 165));
    p.setColor(QPalette::Shadow, QColor(90, 96, 105));
    // All three text roles share one colour when disabled, so greyed-out labels, edits and buttons
    // look alike.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(140, 145, 152));
    // A disabled edit takes the window colour as its background, so it reads as part of the window
    // rather than as an input field.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    app.setPalette(p);
}
