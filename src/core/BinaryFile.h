#pragma once
// Little-endian reads and writes of the binary cache files (shapes, wide strings, hull and model records).
// Every read reports a short file by returning false and leaves its target unchanged.
#include <cstdint>
#include <cstdio>

bool writeUInt32LE(std::FILE* file, uint32_t value);
bool readUInt32LE(std::FILE* file, uint32_t& value);
bool writeFloatLE(std::FILE* file, float value);
bool readFloatLE(std::FILE* file, float& value);
