/*
 * Creates an engine vertex buffer with a matching declaration and lends out its memory between
 * lock and unlock. The vertex count starts at 0, so whoever draws has to set it through
 * getVertexData.
 */
#include "gui/GuiHardwareVertexStore.h"

#include <OgreHardwareBufferManager.h>
#include <OgreVertexIndexData.h>

GuiHardwareVertexStore::GuiHardwareVertexStore(size_t vertices, bool dynamic) : vertices(vertices)
{
    vertexData = new Ogre::VertexData();
    Ogre::VertexDeclaration* declaration = vertexData->vertexDeclaration;
    // Offsets are bytes: position fills 0 to 11, colour 12 to 27, texture coordinates 28 to 35. A
    // vertex is thus 36 bytes, which FLOATS_PER_VERTEX must match with 9.
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT4, Ogre::VES_DIFFUSE);
    declaration->addElement(0, 28, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        FLOATS_PER_VERTEX * sizeof(float), vertices,
        dynamic ? Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE : Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vertexData->vertexBufferBinding->setBinding(0, buffer);
    vertexData->vertexStart = 0;
    vertexData->vertexCount = 0;
}

GuiHardwareVertexStore::~GuiHardwareVertexStore()
{
    if (locked)
        buffer->unlock();
    delete vertexData;
    buffer.reset();
}

float* GuiHardwareVertexStore::lock()
{
    locked = true;
    // Discarding drops the old contents, so each lock must rewrite every vertex to be drawn.
    return static_cast<float*>(buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
}

void GuiHardwareVertexStore::unlock()
{
    if (!locked)
        return;
    buffer->unlock();
    locked = false;
}
