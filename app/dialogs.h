#pragma once

#include <QString>
#include <QStringList>

// Every modal dialog of the program goes through this interface: the program shows Qt's
// dialogs (QtDialogs), tests answer with scripts.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Multi-select file-open dialog; the full paths of the chosen files, none on cancel.
    virtual QStringList openFiles(const QString& title, const QString& filter) = 0;
    // Folder picker; the chosen folder's path, empty on cancel.
    virtual QString pickFolder(const QString& prompt) = 0;
    // Input box with OK and Cancel; the typed text, empty on cancel.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // Message box with OK and no icon.
    virtual void messageBox(const QString& text, const QString& title) = 0;
    // Message box with Yes and No and no icon; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
    // Warning box with OK.
    virtual void warningBox(const QString& text, const QString& title) = 0;
};
