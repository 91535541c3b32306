#pragma once
// Little-endian fields of the ship data caches that the kernel's binary helpers do not cover: signed
// integers, length-prefixed strings and the bytes left in a file, so counts can be checked before use.
// Stateless free functions; the caller owns the file.
#include <cstdint>
#include <cstdio>
#include <string>

// Texts in the caches go through a 2048-byte buffer: at most 2047 bytes.
const uint32_t kMaxCacheStringBytes = 2047;

bool writeInt32LE(std::FILE* file, int32_t value);
bool readInt32LE(std::FILE* file, int32_t& value);
// u32 byte count, then the bytes without terminator; false for a text above kMaxCacheStringBytes.
bool writeCacheString(std::FILE* file, const std::string& text);
// False (out unchanged) on a short file or a count above kMaxCacheStringBytes.
bool readCacheString(std::FILE* file, std::string& out);
// Bytes from the current position to the end; 0 when the file cannot tell.
uint64_t bytesLeftInFile(std::FILE* file);
