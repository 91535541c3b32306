#pragma once
// The process's command line as UTF-8 arguments, program name first. The entry point hands argv over once
// with setCommandLine; everything else reads it back, as the game reads its own command line at start.
#include <string>
#include <vector>

void setCommandLine(int argc, char** argv);
// Empty until setCommandLine has run.
const std::vector<std::string>& getCommandLineArguments();
