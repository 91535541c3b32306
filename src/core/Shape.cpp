/*
 * Handles the part of the binary form that the shapes share: the name in front, and the choice of
 * class when reading. Shape::write emits the name that readShape compares, so the spellings in
 * both places must stay equal.
 */
#include "core/Shape.h"

#include "core/BinaryFile.h"

#include <cstring>
#include <vector>

#include "core/Box.h"
#include "core/Sphere.h"

std::string shapeKindName(int32_t kind) {
    switch (kind) {
    case Shape::KIND_BOX:
        return "box";
    case Shape::KIND_SPHERE:
        return "sphere";
    default:
        return "unknown";
    }
}

bool Shape::write(std::FILE* file) const {
    const std::string name = shapeKindName(kind);
    return writeUInt32(file, static_cast<uint32_t>(name.size())) &&
           std::fwrite(name.data(), 1, name.size(), file) == name.size();
}

bool Shape::writeUInt32(std::FILE* file, uint32_t value) {
    return writeUInt32LE(file, value);
}

bool Shape::readUInt32(std::FILE* file, uint32_t& value) {
    return readUInt32LE(file, value);
}

bool Shape::writeFloat(std::FILE* file, float value) {
    return writeFloatLE(file, value);
}

bool Shape::readFloat(std::FILE* file, float& value) {
    return readFloatLE(file, value);
}

std::unique_ptr<Shape> readShape(std::FILE* file) {
    uint32_t length = 0;
    // The length is checked before the buffer is allocated, so a corrupt count cannot request
    // gigabytes.
    if (file == nullptr || !Shape::readUInt32(file, length) || length > Shape::MAX_NAME_LENGTH) {
        return nullptr;
    }
    std::vector<char> name(length);
    // A zero length skips the read and still ends in null below, because the empty name matches no
    // kind.
    if (length > 0 && std::fread(name.data(), 1, length, file) != length) {
        return nullptr;
    }
    const std::string kindName(name.begin(), name.end());
    std::unique_ptr<Shape> shape;
    if (kindName == "box") {
        shape = std::make_unique<Box>();
    } else if (kindName == "sphere") {
        shape = std::make_unique<Sphere>();
    } else {
        return nullptr;
    }
    // On failure the unique_ptr deletes the half-read shape, so the caller never receives one.
    if (!shape->read(file)) {
        return nullptr;
    }
    return shape;
}
