#include "app/skin.h"

void ApplySkin(QWidget&, const QString&) {}
