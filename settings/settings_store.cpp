/*
 * Keeps text values in section "Corvane" of one INI file, opening a fresh QSettings on each call
 * so nothing is cached. Typed readers parse the text and fall back to defaults. Writes sync at
 * once and turn a bad status into a Failure naming the key, the file and the cause.
 */
#include "settings/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "errors/failure.h"
#include "input/paths.h"
#include "split/interval_choices.h"

namespace {

const QString kSection = QStringLiteral("Corvane");

// Only called after a status other than NoError.
QString describe(QSettings::Status status) {
    switch (status) {
        case QSettings::AccessError:
            return QStringLiteral("the file cannot be written");
        case QSettings::FormatError:
            return QStringLiteral("the file is damaged");
        case QSettings::NoError:
            break;
    }
    return QString();
}

}  // namespace

QString SettingsStore::filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Halvern.ini");
}

QString SettingsStore::ReadSetting(const QString& key, const QString& defaultText) const {
    QSettings store(filePath(), QSettings::IniFormat);
    store.beginGroup(kSection);
    const QVariant value = store.value(key);
    // isValid tells a missing key from one stored as empty text, which comes back empty rather
    // than as the default.
    return value.isValid() ? value.toString() : defaultText;
}

QString SettingsStore::read(const SettingKey& key) const {
    return ReadSetting(QString::fromUtf16(key.name),
                       key.fallback ? QString::fromUtf16(key.fallback) : QString());
}

void SettingsStore::WriteSetting(const QString& key, const QString& value) {
    QSettings store(filePath(), QSettings::IniFormat);
    store.beginGroup(kSection);
    store.setValue(key, value);
    // status reports the write's outcome only after sync has written the file.
    store.sync();
    if (store.status() != QSettings::NoError) {
        throw Failure(
            QStringLiteral("The setting %1 could not be saved to %2: %3.")
                .arg(key, QDir::toNativeSeparators(filePath()), describe(store.status())));
    }
}

int SettingsStore::intervalIndex() const {
    bool ok = false;
    const int index = read(Setting::Combo1).trimmed().toInt(&ok);
    const int fallback = QString::fromUtf16(Setting::Combo1.fallback).toInt();
    // Example: a stored " 7 " gives 7; "15", "-1" or "abc" give the fallback 2.
    return ok && index >= 0 && index < int(IntervalChoices().size()) ? index : fallback;
}

QString SettingsStore::outputFolder(const QString& desktopDefault) const {
    return ReadSetting(QString::fromUtf16(Setting::Text2.name), desktopDefault);
}

bool SettingsStore::splashHidden() const {
    bool ok = false;
    const double value = read(Setting::ShowAgain).trimmed().toDouble(&ok);
    // Example: "1" or "0.5" hides the splash; "0", "" or "yes" shows it.
    return ok && value != 0;
}

QString DesktopFolderWithSlash() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    return withTrailingSeparator(QDir::toNativeSeparators(folder));
}
