/*
 * Defines the virtual destructor through which the renderer destroys its concrete backend.
 */
#include "gui/GuiRenderBackend.h"

GuiRenderBackend::~GuiRenderBackend() = default;
