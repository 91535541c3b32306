#pragma once
// A batch's vertices in a plain array, for renderers without an engine (tests, benchmarks): what was
// written stays readable after unlock.
#include <vector>

#include "gui/GuiVertexStore.h"

class GuiArrayVertexStore : public GuiVertexStore {
public:
    explicit GuiArrayVertexStore(size_t vertices);
    ~GuiArrayVertexStore() override;

    size_t getNumVertices() const override { return vertices; }
    float* lock() override;
    void unlock() override { locked = false; }
    bool isLocked() const override { return locked; }

    const std::vector<float>& getData() const { return data; }
    // Vertex i: x, y, z, r, g, b, a, u, v.
    const float* vertex(size_t i) const { return data.data() + i * FLOATS_PER_VERTEX; }

private:
    size_t vertices;
    std::vector<float> data;
    bool locked = false;
};
