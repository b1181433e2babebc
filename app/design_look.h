/*
 * Gives the windows their designed look: bold Arial at a chosen size, and white window and button
 * backgrounds.
 */
#pragma once

#include <QFont>
#include <QPalette>
#include <QWidget>

// The windows' designed look: Arial bold, on white.
inline QFont arialBold(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

inline void paintWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    widget->setPalette(palette);
    // Without auto-fill the white Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}
