/*
 * Centres a window on its screen. It uses the outer frame size, so the title bar and borders count
 * toward the centred box.
 */
#include "app/center_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterForm(QWidget& window) {
    // Without a screen of its own, the window is centred on the primary screen; with no screen at
    // all it is left where it is.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    // The halves are truncated toward zero: a 1920-wide screen and an 805-wide frame give 557.5,
    // so x becomes 557 plus the screen's own left edge.
    const float left = (float(area.width()) - float(outer.width())) / 2.0f;
    const float top = (float(area.height()) - float(outer.height())) / 2.0f;
    window.move(area.x() + int(left), area.y() + int(top));
}
