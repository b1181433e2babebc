#include "app/splash.h"

#include "settings/settings_store.h"

Splash::Splash(SettingsStore& settings, const QString& programDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool),
      settings_(settings),
      programDirectory_(programDirectory) {}

void Splash::SplashShow() {}
