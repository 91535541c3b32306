/*
 * Keeps one process-wide copy of the arguments, created on first use.
 */
#include "platform/CommandLine.h"

namespace {
std::vector<std::string>& arguments()
{
    static std::vector<std::string> args;
    return args;
}
}

void setCommandLine(int argc, char** argv)
{
    std::vector<std::string>& args = arguments();
    // A second call replaces the list; references handed out earlier see the new content.
    args.clear();
    if (argv == nullptr || argc <= 0)
        return;
    for (int i = 0; i < argc && argv[i] != nullptr; ++i)
        args.emplace_back(argv[i]);
}

const std::vector<std::string>& getCommandLineArguments()
{
    return arguments();
}
