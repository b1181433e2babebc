#pragma once

#include <QString>
#include <QWidget>

class SettingsStore;

// The splash window: the first picture of the Splash folder beside the program, shown framed
// for a few seconds before the main window unless the user asked to hide it.
class Splash : public QWidget {
    Q_OBJECT

public:
    Splash(SettingsStore& settings, const QString& programDirectory, QWidget* parent = nullptr);

    // Shows the splash, waits and hides it again; returns at once when there is nothing to show.
    void SplashShow();

private:
    SettingsStore& settings_;
    QString programDirectory_;
};
