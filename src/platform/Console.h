#pragma once
// The "console" switch opens a console window on Windows for the standard streams. On Linux those
// streams already belong to the terminal the game was started from, so there is nothing to open.

void openConsoleWindow();
