#pragma once
// Turns a path as the game writes it ("data\x.xml", "data//x.xml") into a POSIX path for the file system.
// Callers keep the original text for what they show or log; only the file-system call gets the result.
#include <string>

// Every run of "\" and "/" becomes one "/"; a leading "/" stays, so an absolute path stays absolute.
std::string toPosixPath(const std::string& gamePath);
