#pragma once
// GL3Plus has no fixed function: the run-time shader generator makes a shader technique for every
// material that has none, on demand. Created once by the engine host after the window exists.
namespace Ogre {
class MaterialManager;
}

class ShaderSystemSetup {
public:
    // Initialises the shader generator and hooks it into material lookup; false when it cannot start.
    static bool initialise();
    static void shutdown();
};
