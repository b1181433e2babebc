#pragma once

#include <QString>
#include <stdexcept>

// What a failing operation raises: a description for the user, shown by the error report.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}

    const QString& description() const { return description_; }

private:
    QString description_;
};

// Raised when the main window closes while a command waits in the event loop: the command
// unwinds at once. It is no failure and is never reported, so it does not derive from
// std::exception.
struct CommandAbandoned {};
