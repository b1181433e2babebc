#include "app/pointer_feedback.h"

#include "app/form1.h"

void installPointerFeedback(Form1&) {}
