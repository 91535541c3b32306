#pragma once
// The sun's lens flare in the star-system view: a row of textured quads in screen space on the line from the
// sun's screen position through the screen centre, one section of the manual object "LensFlareMain" per
// flare, read from a set of "data\LensFlares.xml". Made by the star-system scene; node and object belong to
// the scene manager, which the scene destroys.
#include <array>
#include <string>
#include <vector>

namespace Ogre {
class ManualObject;
class SceneManager;
class SceneNode;
}

class LensFlare {
public:
    static constexpr const char* FILE = "data\\LensFlares.xml";
    static constexpr const char* DEFAULT_SET = "LensFlare01";
    // More flares than this in one set are skipped with a line.
    static constexpr size_t MAX_FLARES = 64;
    static constexpr unsigned char RENDER_QUEUE = 95;

    // Node "FlareNode", object "LensFlareMain", then the set "LensFlare01" of the data file.
    explicit LensFlare(Ogre::SceneManager* sceneManager);
    ~LensFlare();
    LensFlare(const LensFlare&) = delete;
    LensFlare& operator=(const LensFlare&) = delete;

    // Appends the set's flares from the file (a game path); a missing file, set or material adds nothing, a
    // broken flare is skipped, each with a line in "log.txt". Returns the number of flares added.
    size_t load(const std::string& setName, const std::string& file = FILE);
    // Rectangle: left, top, right, bottom.
    void addFlare(float distance, float radius, const std::array<float, 4>& uvs);
    // Hidden at once: the quads shrink to nothing in the frame that is being drawn. Starts hidden.
    void setVisible(bool value);
    // The sun's screen position in pixels of the screen size (ScreenSize).
    void updatePositions(float x, float y);

    bool isVisible() const { return visible; }
    size_t getFlareCount() const { return radii.size(); }
    const std::string& getMaterial() const { return material; }
    Ogre::SceneNode* getNode() const { return node; }
    Ogre::ManualObject* getObject() const { return object; }
    float getDistance(size_t index) const { return distances[index]; }
    float getRadius(size_t index) const { return radii[index]; }

private:
    void writeQuad(float cx, float cy, float rx, float ry, const std::array<float, 4>& uv);

    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* node = nullptr;
    Ogre::ManualObject* object = nullptr;
    std::vector<float> radii;
    std::vector<float> distances;
    std::vector<std::array<float, 4>> uvs;
    std::string material;
    bool visible = true;
};
