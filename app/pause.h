#pragma once

// Returns once the given number of seconds has passed, handling window events meanwhile; a
// wait of 0 or less returns at once. Returns early when the program is told to end.
void Pause(double seconds);
