/*
 * Anchors the virtual destructor, so stores can be deleted through this base.
 */
#include "gui/GuiVertexStore.h"

GuiVertexStore::~GuiVertexStore() = default;
