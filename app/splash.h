#pragma once

#include <QLineF>
#include <QString>
#include <QWidget>
#include <array>

#include "settings/control_writes.h"

class Dialogs;
class QCheckBox;
class QLabel;
class SettingsStore;

// The splash window: the first picture of the Splash folder beside the program, shown framed
// for a few seconds before the main window unless the user asked to hide it.
class Splash : public QWidget {
    Q_OBJECT

public:
    Splash(SettingsStore& settings, Dialogs& dialogs, const QString& programDirectory,
           QWidget* parent = nullptr);

    // Shows the splash, waits and hides it again; returns at once when there is nothing to show.
    void SplashShow();

    // The picture shown, empty while none was.
    QString picturePath() const { return picturePath_; }

    // Image1's and Check1's places, and the frame lines Line1 to Line4, in twips.
    QRectF image1Twips() const { return image1_; }
    QRectF check1Twips() const { return check1_; }
    const std::array<QLineF, 4>& linesTwips() const { return lines_; }

    QLabel* const Image1;
    QCheckBox* const Check1;

private:
    void Check1_Click(bool checked);
    void place(QWidget* control, const QRectF& twips);

    SettingsStore& settings_;
    ControlWrites controlWrites_;
    QString programDirectory_;
    QString picturePath_;
    QRectF image1_;
    QRectF check1_;
    std::array<QLineF, 4> lines_;
    QWidget* const lineLayer_;
};
