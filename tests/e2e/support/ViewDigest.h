#pragma once
// What one faction sees of a match, as text with one line per item, so that equal views are equal bytes and a
// difference names the unit and field: the units of kinds 2, 4 and 12 the faction owns or knows (on the server
// its known-unit marks, on a client its copy's own table) with id, kind, owner, location, position, hit points
// and shield energy (floats as their bit patterns); the planets' owners; the faction's resources and research.
#include <cstdint>
#include <string>

class GameData;

// The view of `factionId` in `data`: the server's match or a client's copy alike.
std::string viewDigest(const GameData& data, int32_t factionId);
// The first line where two digests differ, with the lines on both sides; empty when they are equal.
std::string describeDigestDifference(const std::string& expected, const std::string& actual);
