/*
 * Gives each test an isolated configuration folder by pointing XDG_CONFIG_HOME at a temporary
 * directory for the object's life. It also provides a helper that writes test files.
 */
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "settings/settings_store.h"

TempConfigHome::TempConfigHome()
    : previous_(qgetenv("XDG_CONFIG_HOME")),
      hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
}

TempConfigHome::~TempConfigHome() {
    // Keeping the set or unset state separately means a variable that was set to an empty value is
    // restored rather than removed.
    if (hadPrevious_) {
        qputenv("XDG_CONFIG_HOME", previous_);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

QString TempConfigHome::settingsFileText() const {
    QFile file(SettingsStore::filePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are created first. The path is returned even when the file could not be
    // opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}
