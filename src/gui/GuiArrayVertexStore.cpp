/*
 * Serves vertices from one zero-filled float array, sized at construction and not reallocated by
 * locking.
 */
#include "gui/GuiArrayVertexStore.h"

GuiArrayVertexStore::GuiArrayVertexStore(size_t vertices)
    : vertices(vertices), data(vertices * FLOATS_PER_VERTEX, 0.0f)
{
}

GuiArrayVertexStore::~GuiArrayVertexStore() = default;

float* GuiArrayVertexStore::lock()
{
    locked = true;
    return data.data();
}
