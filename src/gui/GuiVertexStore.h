#pragma once
// The vertex memory of one GUI batch: a fixed number of 36-byte vertices (position 3 floats in device
// coordinates, colour 4, texture coordinates 2), refilled by locking with discard. Owned by its render
// operation; made by the render backend (an engine buffer, or a plain array without an engine).
#include <cstddef>

class GuiVertexStore {
public:
    static const size_t FLOATS_PER_VERTEX = 9;

    virtual ~GuiVertexStore();
    // The capacity in vertices, fixed at creation.
    virtual size_t getNumVertices() const = 0;
    // Discards the contents; the memory holds getNumVertices() vertices until unlock.
    virtual float* lock() = 0;
    virtual void unlock() = 0;
    virtual bool isLocked() const = 0;
};
