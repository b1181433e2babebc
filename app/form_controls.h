#pragma once

#include <QString>

#include "app/pointer.h"

class Dialogs;
class InputList;
class SettingsStore;

// What the commands reach of the main window: the values of its controls, its dialogs and
// its settings. Form1 implements it over its widgets.
class FormControls {
public:
    virtual ~FormControls() = default;

    virtual Dialogs& dialogs() = 0;
    virtual SettingsStore& settings() = 0;
    virtual InputList& inputList() = 0;
    // The folder that holds the program and the files it keeps beside itself.
    virtual QString programDirectory() const = 0;

    // Combo1: the caption of the selected interval, empty when none is selected.
    virtual QString intervalText() const = 0;
    // Selects an interval as a click would, storing it; throws Failure when it cannot be stored.
    virtual void selectInterval(int index) = 0;

    // Text2, the output folder.
    virtual QString outputFolderText() const = 0;
    // Sets the text as typing would, storing it; throws Failure when it cannot be stored.
    virtual void setOutputFolderText(const QString& text) = 0;

    virtual double progress() const = 0;
    virtual void setProgress(double percent) = 0;
    // The progress bar's text, empty for none.
    virtual void setProgressText(const QString& text) = 0;

    virtual Pointer pointer() const = 0;
    virtual void setPointer(Pointer pointer) = 0;

    // True once the window is closing: commands waiting in the event loop unwind at once.
    virtual bool closing() const = 0;
};
