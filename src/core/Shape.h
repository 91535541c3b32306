#pragma once
// Base of the collision shapes (box, sphere) kept with ship and station models, with their binary form
// in the model cache: a u32 name length, the kind name ("box" or "sphere", no terminator), then the
// shape's own little-endian data. The model that reads a shape owns it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class Shape {
public:
    static constexpr int32_t KIND_BOX = 0;
    static constexpr int32_t KIND_SPHERE = 1;

    // Kind names longer than this are refused (one shared read buffer of 2048 bytes).
    static constexpr uint32_t MAX_NAME_LENGTH = 2047;

    explicit Shape(int32_t kind) : kind(kind) {}
    virtual ~Shape() = default;

    // Writes the kind name, then the shape's own data; false when the file refuses a byte.
    virtual bool write(std::FILE* file) const;
    // Reads the shape's own data (the name was read by readShape); false on a short file.
    virtual bool read(std::FILE* file) = 0;

    int32_t kind;

    // Little-endian fields of the binary form.
    static bool writeFloat(std::FILE* file, float value);
    static bool readFloat(std::FILE* file, float& value);
    static bool writeUInt32(std::FILE* file, uint32_t value);
    static bool readUInt32(std::FILE* file, uint32_t& value);
};

// "box", "sphere", anything else "unknown".
std::string shapeKindName(int32_t kind);

// Reads one shape: "box" makes a Box, "sphere" a Sphere. Null for any other name, a name of 2048 bytes
// or more, or a short file. The data after an unknown name is not skipped, so after a null the caller
// cannot find the next record and must drop the rest of the cache.
std::unique_ptr<Shape> readShape(std::FILE* file);
