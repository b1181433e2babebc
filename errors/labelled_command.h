#pragma once

#include <QString>
#include <exception>
#include <utility>

class Dialogs;

// Runs the labelled statements of one numbered command of the main window. A statement that
// fails shows the error report with its label, and the command goes on at the failing
// statement's resume point:
//   run     an ordinary statement: the next statement follows either way;
//   branch  the test of an if whose then-side is a block: a failing test counts as held;
//   guard   a test on one line with its action: a failing test counts as not held.
// Loops and the ends of branches are plain C++ around these calls. What a failing statement
// was computing is not stored, so statements compute into locals and assign last.
class LabelledCommand {
public:
    LabelledCommand(Dialogs& dialogs, const QString& procedure);

    const QString& location() const { return location_; }

    // Returns whether the statement completed.
    template <typename Statement>
    bool run(int label, Statement&& statement) {
        try {
            std::forward<Statement>(statement)();
            return true;
        } catch (const std::exception& failure) {
            report(failure, label);
            return false;
        }
    }

    template <typename Test>
    bool branch(int label, Test&& test) {
        bool held = true;
        run(label, [&] { held = std::forward<Test>(test)(); });
        return held;
    }

    template <typename Test>
    bool guard(int label, Test&& test) {
        bool held = false;
        run(label, [&] { held = std::forward<Test>(test)(); });
        return held;
    }

private:
    void report(const std::exception& failure, int label);

    Dialogs& dialogs_;
    QString location_;
};
