#pragma once

#include <QString>

// A key of the settings store with the text that stands for it when nothing is stored.
struct SettingKey {
    const char16_t* name;
    const char16_t* fallback;  // nullptr: computed by the reader
};

// Every key the program keeps, application "Halvern", section "Corvane".
namespace Setting {
inline constexpr SettingKey Combo1{u"Combo1", u"2"};        // index of the chosen interval
inline constexpr SettingKey Text2{u"Text2", nullptr};       // output folder; default: the desktop
inline constexpr SettingKey Extension{u"Extension", u""};   // last extension of a folder scan
inline constexpr SettingKey ShowAgain{u"ShowAgain", u"0"};  // not 0: the splash is hidden
}  // namespace Setting

// Per-user text values in the user's configuration folder. Nothing is cached: every read goes
// to the file, and every write is on disk when it returns.
class SettingsStore {
public:
    // The file that holds the values: Halvern.ini in the user's configuration folder.
    static QString filePath();

    // The stored text, or defaultText when the key is not stored. An unreadable or missing
    // store reads as empty.
    QString ReadSetting(const QString& key, const QString& defaultText) const;
    QString read(const SettingKey& key) const;
    // Throws Failure when the value cannot be written to disk.
    void WriteSetting(const QString& key, const QString& value);
    void write(const SettingKey& key, const QString& value) {
        WriteSetting(QString::fromUtf16(key.name), value);
    }

    // Readers that validate and fall back to the default instead of failing.
    int intervalIndex() const;  // 0 to 14
    QString outputFolder(const QString& desktopDefault) const;
    bool splashHidden() const;  // a stored number other than 0; text that is no number shows it
};

// The desktop folder (the home folder where there is none) with a trailing separator.
QString DesktopFolderWithSlash();
