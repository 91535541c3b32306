/*
 * Table test of the change from game paths to POSIX paths: backslashes become slashes and a run of
 * either kind collapses into one, so a\/\b gives a/b, while a leading or trailing slash, spaces
 * and an empty path are kept.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

TEST(Paths, GamePathsBecomePosixPaths)
{
    const struct {
        const char* gamePath;
        const char* posixPath;
    } cases[] = {
        {"data\\x.xml", "data/x.xml"},
        {"data//x.xml", "data/x.xml"},
        {"media//audio//x", "media/audio/x"},
        {"techxml\\TechIndex.xml", "techxml/TechIndex.xml"},
        {"a\\/\\b", "a/b"},
        {"/home/ilsa/data//x.xml", "/home/ilsa/data/x.xml"},
        {"/tmp/u\\Documents\\My Games\\Halcyrex Studios\\", "/tmp/u/Documents/My Games/Halcyrex Studios/"},
        {"//srv", "/srv"},
        {"Ship Models.xml", "Ship Models.xml"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toPosixPath(c.gamePath), c.posixPath) << c.gamePath;
}
