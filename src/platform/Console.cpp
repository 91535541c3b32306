#include "platform/Console.h"

void openConsoleWindow()
{
    // Nothing to do: standard input, output and error are the terminal's already.
}
