#pragma once

class QWidget;

// Centres a window on its screen by its outer size.
void CenterForm(QWidget& window);
