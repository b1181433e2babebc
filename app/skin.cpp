/*
 * Recolours a window to the system button face when a skin marker file is present. It first fixes
 * the current palette of every control that should keep its look. Then it paints the window
 * itself, and finally the group boxes, check boxes, radio buttons and labels, so only those follow
 * the new background.
 */
#include "app/skin.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

#include "app/program_files.h"

namespace {

bool takesButtonFace(const QWidget* control) {
    return qobject_cast<const QGroupBox*>(control) || qobject_cast<const QCheckBox*>(control) ||
           qobject_cast<const QRadioButton*>(control) || qobject_cast<const QLabel*>(control);
}

// Makes every colour the control shows now its own, so that a container's new background
// does not reach it through palette inheritance.
void keepColours(QWidget* control) {
    QPalette palette = control->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setColor(g, r, palette.color(g, r));
        }
    }
    control->setPalette(palette);
}

void paintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(widget->backgroundRole(), colour);
    widget->setPalette(palette);
    // Auto-fill makes the widget paint its own area in the colour instead of showing its parent's.
    widget->setAutoFillBackground(true);
}

}  // namespace

void ApplySkin(QWidget& window, const QString& programDirectory) {
    const QString skinFolder = programFile(programDirectory, QStringLiteral("x"));
    if (OrdinaryFiles(skinFolder, QStringLiteral("o.cjs")).isEmpty()) {
        return;
    }
    const QColor buttonFace = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);

    QList<QWidget*> controls;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Children that are windows of their own, such as owned dialogs, are left out.
        if (control->window() == &window) {
            controls.append(control);
        }
    }
    // Fixing must come before the window is painted, or these controls would already have
    // inherited the new colour.
    for (QWidget* control : controls) {
        if (!takesButtonFace(control)) {
            keepColours(control);
        }
    }
    paintBackground(&window, buttonFace);
    for (QWidget* control : controls) {
        if (takesButtonFace(control)) {
            paintBackground(control, buttonFace);
        }
    }
}
