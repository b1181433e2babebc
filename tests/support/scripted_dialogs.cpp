/*
 * Stands in for the program's dialogs in tests. The builder calls queue answers in a deque, and
 * every dialog method goes through answer(). answer() records the dialog and matches it against
 * the front of the queue. It then runs any attached action and returns the scripted value or
 * throws. A startup hook also sends http and https addresses to a sink that does nothing.
 */
#include "scripted_dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "errors/failure.h"

namespace {

// No test run may open a real browser: web addresses end here unless a test catches them
// itself (it registers its own handler later, which replaces this one).
class WebAddressSink : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    void open(const QUrl&) {}
};

void catchWebAddresses() {
    // Parented to the application object, so the sink lives as long as the application and is
    // deleted with it.
    auto* sink = new WebAddressSink(QCoreApplication::instance());
    QDesktopServices::setUrlHandler(QStringLiteral("https"), sink, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), sink, "open");
}
// Runs catchWebAddresses as the QCoreApplication is constructed, before any test function can open
// an address.
Q_COREAPP_STARTUP_FUNCTION(catchWebAddresses)

const char* kindName(ScriptedDialogs::Kind kind) {
    switch (kind) {
        case ScriptedDialogs::Kind::OpenFiles:
            return "file-open dialog";
        case ScriptedDialogs::Kind::PickFolder:
            return "folder picker";
        case ScriptedDialogs::Kind::InputBox:
            return "input box";
        case ScriptedDialogs::Kind::MessageBox:
            return "message box";
        case ScriptedDialogs::Kind::YesNo:
            return "yes/no box";
        case ScriptedDialogs::Kind::Warning:
            return "warning box";
    }
    // Reached only for a value outside the listed enumerators.
    return "dialog";
}

}  // namespace

ScriptedDialogs& ScriptedDialogs::script(Kind kind, QVariant value) {
    // Any action queued by then() moves into this answer, so it runs when this particular answer
    // is used.
    answers_.push_back({kind, std::move(value), std::move(pendingAction_)});
    // A moved-from std::function is left in an unspecified state, so it is cleared explicitly to
    // keep the action from attaching to a later answer too.
    pendingAction_ = nullptr;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFailure(Kind kind, const QString& description) {
    // The description is kept as the answer's value and becomes the Failure message in answer().
    script(kind, description);
    answers_.back().fails = true;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::then(std::function<void()> action) {
    pendingAction_ = std::move(action);
    return *this;
}

QVariant ScriptedDialogs::answer(Kind kind, const QString& text, const QString& title,
                                 const QString& extra) {
    shown.append({kind, text, title, extra});
    // Only the front answer is checked, and a mismatch does not consume it. For example, with
    // YesNo scripted and a Warning shown first, the warning is recorded as unexpected and gets a
    // null QVariant (empty list, empty string or false). The YesNo answer is then still waiting
    // for the next dialog.
    if (answers_.empty() || answers_.front().kind != kind) {
        unexpected.append(QStringLiteral("%1: %2").arg(QLatin1String(kindName(kind)), text));
        return {};
    }
    // The answer is removed before its action runs or it throws, so a dialog opened from inside
    // the action is matched against the next answer.
    Answer next = std::move(answers_.front());
    answers_.pop_front();
    if (next.action) {
        next.action();
    }
    if (next.fails) {
        throw Failure(next.value.toString());
    }
    return next.value;
}

QStringList ScriptedDialogs::texts(Kind kind) const {
    QStringList result;
    for (const Shown& dialog : shown) {
        if (dialog.kind == kind) {
            result.append(dialog.text);
        }
    }
    return result;
}

QString ScriptedDialogs::report() const {
    QStringList lines;
    for (const Shown& dialog : shown) {
        lines.append(
            QStringLiteral("shown %1: %2").arg(QLatin1String(kindName(dialog.kind)), dialog.text));
    }
    for (const QString& line : unexpected) {
        lines.append(QStringLiteral("unexpected ") + line);
    }
    lines.append(QStringLiteral("%1 answers left").arg(answers_.size()));
    return lines.join(u'\n');
}

QStringList ScriptedDialogs::openFiles(const QString& title, const QString& filter) {
    // The title is passed as the dialog text too, so texts(Kind::OpenFiles) returns titles.
    return answer(Kind::OpenFiles, title, title, filter).toStringList();
}

QString ScriptedDialogs::pickFolder(const QString& prompt) {
    return answer(Kind::PickFolder, prompt, QString(), QString()).toString();
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) {
    return answer(Kind::InputBox, prompt, title, defaultText).toString();
}

void ScriptedDialogs::messageBox(const QString& text, const QString& title) {
    answer(Kind::MessageBox, text, title, QString());
}

bool ScriptedDialogs::askYesNo(const QString& text, const QString& title) {
    return answer(Kind::YesNo, text, title, QString()).toBool();
}

void ScriptedDialogs::warningBox(const QString& text, const QString& title) {
    answer(Kind::Warning, text, title, QString());
}

#include "scripted_dialogs.moc"
