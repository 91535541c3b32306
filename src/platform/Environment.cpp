/*
 * Looks up each value under two names, copying the first that is not empty.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace {
std::string firstSet(const char* preferred, const char* fallback)
{
    for (const char* name : {preferred, fallback}) {
        const char* value = std::getenv(name);
        // An empty USERPROFILE with HOME=/home/player gives /home/player.
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return std::string();
}
}

std::string getUserProfileDir()
{
    return firstSet("USERPROFILE", "HOME");
}

std::string getUserName()
{
    return firstSet("USERNAME", "USER");
}
