#pragma once
// A set of straight, textured, coloured segments drawn as one billboard chain on its own child node: the
// galaxy map's starlanes, editor lanes and movement routes, one object per kind of line. Each chain holds
// one segment (two elements); a chain with fewer is free for the next segment. The texture coordinate
// grows with a segment's length, so a patterned material keeps its pattern size. Owns the chain and node.
#include <cstdint>
#include <set>
#include <string>

#include <OgreColourValue.h>
#include <OgreVector.h>

namespace Ogre {
class BillboardChain;
class SceneManager;
class SceneNode;
}

class MovementLine {
public:
    // Texture coordinate per unit of segment length: the texture repeats every 10 units.
    static constexpr float TEXTURE_PER_UNIT = 0.1f;

    // chainCount + spareChains chains to begin with. The name names the chain and the node; a name the scene
    // manager already has for a node leaves a line that draws nothing (logged).
    MovementLine(Ogre::SceneNode* parentNode, Ogre::SceneManager* sceneManager, const std::string& materialName,
                 uint32_t chainCount, float width, const std::string& name, uint32_t spareChains,
                 const Ogre::ColourValue& colour);
    ~MovementLine();
    MovementLine(const MovementLine&) = delete;
    MovementLine& operator=(const MovementLine&) = delete;

    // A new segment in the lowest free chain, or in a chain appended when none is free (the others keep
    // their segments and indices); returns the chain's index.
    uint32_t setPoints(const Ogre::Vector3& from, const Ogre::Vector3& to);
    // Lays the segment of a chain again: from as element 0, to as element 1. Refused (logged) for an index
    // past the chains or a chain that holds no segment.
    void moveSegment(const Ogre::Vector3& to, uint32_t chainIndex, const Ogre::Vector3& from);
    // Empties the chain, which frees it; refused (logged) for an index past the chains.
    void clearSegment(uint32_t chainIndex);

    // False for a line that could not be made: it draws nothing and lays nothing.
    bool isValid() const { return chain != nullptr; }
    const std::string& getName() const { return name; }
    Ogre::BillboardChain* getChain() const { return chain; }
    Ogre::SceneNode* getNode() const { return node; }
    uint32_t getChainCount() const;
    // The width of the segments laid or moved from now on; those laid keep theirs until moved.
    float getWidth() const { return width; }
    void setWidth(float value) { width = value; }

private:
    // Appends one chain; the engine empties every chain when the count changes, so their elements go back.
    void appendChain();

    std::string name;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* parentNode;
    Ogre::BillboardChain* chain = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::string materialName;
    float width;
    Ogre::ColourValue colour;
    // The chains that hold fewer than two elements, lowest first.
    std::set<uint32_t> freeChains;
};
