#pragma once
// The binary technology cache "techxml\Techs.bin": every technology of "Technologies" with its unlocks by id,
// then its requirements by id, so later starts skip the XML and graph files. The unlocked components, hulls
// and passive bonuses must be registered before the cache is read. Free functions; the registries own what
// the reader creates.
#include <cstddef>
#include <string>

constexpr const char* TECHNOLOGY_CACHE_PATH = "techxml\\Techs.bin";
// A larger file is no cache this game wrote.
constexpr size_t MAX_TECHNOLOGY_CACHE_BYTES = 64u * 1024u * 1024u;

// Writes every technology in number id order. False when the file cannot be written, or when a text is
// too long for the reader (logged; the old file then stays as it was).
bool writeTechnologyCache(const std::string& path = TECHNOLOGY_CACHE_PATH);
// Reads and checks the whole file before it registers or links anything: a missing, short or malformed file
// returns false (logged) with the registries and every unlock link untouched.
bool readTechnologyCache(const std::string& path = TECHNOLOGY_CACHE_PATH);
