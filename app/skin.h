#pragma once

#include <QString>

class QWidget;

// Restyles the window before it is first shown when a skin file lies beside the program.
void ApplySkin(QWidget& window, const QString& programDirectory);
