#pragma once

class Form1;

// Makes the pointer follow the mouse: custom over the buttons, default over the window's own
// area, its frames and the list, and never in place of the hourglass.
void installPointerFeedback(Form1& form);
