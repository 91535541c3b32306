#include "e2e/support/ViewDigest.h"

std::string viewDigest(const GameData&, int32_t)
{
    return {};
}

std::string describeDigestDifference(const std::string& expected, const std::string& actual)
{
    return expected == actual ? std::string() : std::string("digests differ");
}
