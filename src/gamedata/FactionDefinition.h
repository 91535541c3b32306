#pragma once
// One faction's set-up before the match: id, team, name, race and ancestry, colours, who plays it,
// technology trees and level window, camera start and emblem. The game-creation parameters hold one per
// slot (shared, so the lobby's screens may keep one after the table is cleared).
#include <set>
#include <string>
#include <vector>

#include <OgreColourValue.h>
#include <OgreVector.h>

#include "core/Ancestry.h"

class BitStream;
class TiXmlElement;

class FactionDefinition {
public:
    FactionDefinition();
    FactionDefinition(int id, int teamID, const std::wstring& name, int race, int primary, int secondary,
                      int cameraStarsystemID, const Ogre::Vector3& position, const Ogre::Vector3& pivot);
    FactionDefinition(const FactionDefinition&) = default;
    FactionDefinition& operator=(const FactionDefinition&) = default;
    // A default definition read from the stream.
    explicit FactionDefinition(BitStream& stream);
    virtual ~FactionDefinition() = default;

    // Stores the race and resets the trees to its own.
    void setRace(int race);
    // Drops trees 2, 1 and 0 and adds the race's own (humans 2, xor 0, arthrox 1; none for other races).
    void resetTechTrees(int race);
    // Ids outside 0..11 and ids already held are ignored.
    void addTechTree(int tree);
    void removeTechTree(int tree);
    void clearTechTrees();

    // The colour of the index from the globals ("primaryTeamColors" / "secondaryTeamColors"); white there
    // (also a missing entry) gives the fixed colour of the index.
    Ogre::ColourValue getPrimaryTeamColor() const;
    Ogre::ColourValue getSecondaryTeamColor() const;
    // Whether the primary colour of the index, as shown, stands out against the black of space (its
    // brightest channel at least 0.25); indices outside the colour table never do.
    static bool isReadablePrimary(int index);
    // A primary colour for a new faction: the preferred index when readable and not taken, else the first
    // readable index not taken; with every readable one taken, the preferred if readable, else white (0).
    static int chooseReadablePrimary(int preferred, const std::set<int>& taken);

    // Writing leaves the definition as it is; reading resets the trees to the race's own.
    virtual void exchange(TiXmlElement* element, bool write);
    void writeToBitStream(BitStream& stream) const;
    // Stops at the first failed field; the fields before it keep what was read. Tree lists over
    // MAX_STREAM_TREES or with ids outside 0..11 are refused.
    bool readFromBitStream(BitStream& stream);

    static const int MAX_TECH_TREE_ID = 11;
    static const int MAX_STREAM_TREES = 15;

    int id = -1;
    int teamID = -1;
    std::wstring name;
    int race = 99;
    int primary = -1;
    int secondary = -1;
    int playerType = 0;
    int slotStatus = 1;
    std::vector<int> techTrees;
    int teamColorPatternId = -1;
    Ancestry ancestry;
    int minTechlevel = 0;
    int maxTechlevel = 0;
    int cameraStarsystemID = -1;
    Ogre::Vector3 position{0.0f, 2000.0f, 2000.0f};
    Ogre::Vector3 pivot{0.0f, 0.0f, 0.0f};
    bool InvisibleForDiplomacy = false;
    std::string emblemId = "Icon/FactionEmblem/1";

private:
    static int globalMaxTechlevel();
    static Ogre::ColourValue teamColour(const std::string& group, int index);
    void exchangeColours(TiXmlElement* element, bool write);
    bool readTechTrees(BitStream& stream);
    bool readCameraStart(BitStream& stream);
};
