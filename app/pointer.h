#pragma once

// The main window's one pointer setting, with the codes the window shows it by.
enum class Pointer { Default = 0, Hourglass = 11, Custom = 99 };
