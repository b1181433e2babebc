/*
 * Implements the Dialogs interface with Qt's standard dialogs. setOwner gives them the widget they
 * open over, and owner_ stays null until it is called.
 */
#pragma once

#include "app/dialogs.h"

class QWidget;

// The program's dialogs: Qt's own, modal over the main window.
class QtDialogs : public Dialogs {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

    QStringList openFiles(const QString& title, const QString& filter) override;
    QString pickFolder(const QString& prompt) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    void messageBox(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    void warningBox(const QString& text, const QString& title) override;

private:
    QWidget* owner_ = nullptr;
};
