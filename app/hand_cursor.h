#pragma once

#include <QCursor>
#include <QString>
#include <optional>

// The hand pointer shown over the buttons, from HAND-M.CUR beside the program; none when the
// file is missing or no cursor.
std::optional<QCursor> LoadHandCursor(const QString& programDirectory);
