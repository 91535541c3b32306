#pragma once
// Fills and draws the GUI's batches of quads. One instance, created on first use. For now it fills an
// element's operation with one quad and draws nothing; the engine-backed renderer replaces it.
#include "core/LazySingleton.h"

class GuiRenderOperation;
class Panel;

class GuiRenderer : public LazySingleton<GuiRenderer> {
public:
    virtual ~GuiRenderer();
    // A new operation for the element's texture; the caller owns it.
    virtual GuiRenderOperation* createRenderOperation(const Panel& element);
    // Rewrites the element's quads into its operation.
    virtual void fillRenderOperation(const Panel& element, GuiRenderOperation& operation);
};
