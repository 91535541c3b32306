#pragma once
// A batch's vertices in an engine vertex buffer (one source: position, diffuse colour, one texture
// coordinate set), with the vertex data the render system draws from. Made by the engine backend; owned
// by its render operation.
#include <OgreHardwareVertexBuffer.h>

#include "gui/GuiVertexStore.h"

namespace Ogre {
class VertexData;
}

class GuiHardwareVertexStore : public GuiVertexStore {
public:
    // dynamic: write-only discardable (refilled every draw); otherwise static write-only.
    GuiHardwareVertexStore(size_t vertices, bool dynamic);
    ~GuiHardwareVertexStore() override;

    size_t getNumVertices() const override { return vertices; }
    float* lock() override;
    void unlock() override;
    bool isLocked() const override { return locked; }

    Ogre::VertexData* getVertexData() const { return vertexData; }

private:
    size_t vertices;
    Ogre::VertexData* vertexData = nullptr;
    Ogre::HardwareVertexBufferSharedPtr buffer;
    bool locked = false;
};
