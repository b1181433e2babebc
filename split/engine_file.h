#pragma once

#include <QByteArray>
#include <QString>

// The engine file of one run, m.exe: in the program directory, or in a private folder of the
// user's own when the program directory cannot be written (an installed copy). It is removed
// when the run ends, also when the run is abandoned.
class EngineFile {
public:
    explicit EngineFile(const QString& programDirectory);
    ~EngineFile();
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    // Writes the image; throws Failure when neither folder can take it, and the path stays the
    // program directory's.
    void write(const QByteArray& image);
    const QString& path() const { return path_; }
    // Deletes the engine file quietly.
    void remove();

private:
    QString path_;
    bool written_ = false;
};

// The private folder for the engine: only its owner may enter it. Throws Failure when it cannot
// be made.
QString PrivateEngineFolder();
