#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Points the settings store at a fresh, empty configuration folder for the life of the object.
class TempConfigHome {
public:
    TempConfigHome();
    ~TempConfigHome();
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    QString path() const { return dir_.path(); }
    // The settings file's text, empty when there is none.
    QString settingsFileText() const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Writes a file with the given bytes, making its folders; returns its path.
QString writeFile(const QString& path, const QByteArray& bytes = {});
