#pragma once
// The two environment values the per-user paths are built from. The game names USERPROFILE and USERNAME;
// where they are unset (or empty) the POSIX HOME and USER stand in. Read at each call, never cached.
#include <string>

// USERPROFILE, else HOME, else empty.
std::string getUserProfileDir();
// USERNAME, else USER, else empty.
std::string getUserName();
