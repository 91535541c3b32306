/*
 * Copies the path character by character, writing a separator only where the output does not
 * already end in one.
 */
#include "platform/Paths.h"

namespace {
bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}
}

std::string toPosixPath(const std::string& gamePath)
{
    std::string out;
    out.reserve(gamePath.size());
    for (char c : gamePath) {
        if (!isSeparator(c)) {
            // "\a\/b" becomes "/a/b"; a trailing separator is kept.
            out.push_back(c);
        } else if (out.empty() || out.back() != '/') {
            out.push_back('/');
        }
    }
    return out;
}
