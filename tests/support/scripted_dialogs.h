#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>

#include "app/dialogs.h"

// Answers the program's dialogs from a script, in order, and records every dialog shown. A
// dialog that the script did not expect is recorded in `unexpected` and answered as cancel.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { OpenFiles, PickFolder, InputBox, MessageBox, YesNo, Warning };

    struct Shown {
        Kind kind;
        QString text;  // prompt or message
        QString title;
        QString extra;  // the file filter, or an input box's default text
    };

    // The answers, each for one dialog of its kind, in the order they will be shown.
    ScriptedDialogs& expectOpenFiles(const QStringList& paths) {
        return script(Kind::OpenFiles, paths);
    }
    ScriptedDialogs& expectPickFolder(const QString& path) {
        return script(Kind::PickFolder, path);
    }
    ScriptedDialogs& expectInput(const QString& answer) { return script(Kind::InputBox, answer); }
    ScriptedDialogs& expectMessage() { return script(Kind::MessageBox, {}); }
    ScriptedDialogs& expectYesNo(bool yes) { return script(Kind::YesNo, yes); }
    ScriptedDialogs& expectWarning() { return script(Kind::Warning, {}); }
    // The next dialog of this kind fails to show: it throws Failure(description).
    ScriptedDialogs& expectFailure(Kind kind, const QString& description);
    // Runs when the next dialog is shown, before it is answered (say, to close the window).
    ScriptedDialogs& then(std::function<void()> action);

    QList<Shown> shown;
    QStringList unexpected;

    bool allAnswered() const { return answers_.empty(); }
    // Texts of the shown dialogs of one kind.
    QStringList texts(Kind kind) const;
    // A short account for test failure messages.
    QString report() const;

    QStringList openFiles(const QString& title, const QString& filter) override;
    QString pickFolder(const QString& prompt) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    void messageBox(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    void warningBox(const QString& text, const QString& title) override;

private:
    struct Answer {
        Kind kind;
        QVariant value;
        std::function<void()> action;
        bool fails = false;
    };
    ScriptedDialogs& script(Kind kind, QVariant value);
    QVariant answer(Kind kind, const QString& text, const QString& title, const QString& extra);

    std::deque<Answer> answers_;
    std::function<void()> pendingAction_;
};

// Checks, inside a test function, that every scripted answer was used and nothing else showed.
#define VERIFY_DIALOGS(dialogs)                                                        \
    do {                                                                               \
        QVERIFY2((dialogs).unexpected.isEmpty(), qPrintable((dialogs).report()));      \
        QVERIFY2((dialogs).allAnswered(),                                              \
                 qPrintable(QStringLiteral("unused answers; ") + (dialogs).report())); \
    } while (false)
