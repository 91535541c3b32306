/*
 * Draws straight segments through one billboard chain object whose numbered chains hold a segment
 * each. setPoints hands out a chain index, which callers keep for moveSegment and clearSegment,
 * while freeChains tracks the indices that can be handed out again. If the constructor gives up,
 * chain stays null and the chain count reads 0, so later calls are turned away.
 */
#include "starsystem/MovementLine.h"

#include <vector>

#include <OgreBillboardChain.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"

MovementLine::MovementLine(Ogre::SceneNode* parentNode, Ogre::SceneManager* sceneManager,
                           const std::string& materialName, uint32_t chainCount, float width,
                           const std::string& name, uint32_t spareChains, const Ogre::ColourValue& colour)
    : name(name), sceneManager(sceneManager), parentNode(parentNode), materialName(materialName), width(width),
      colour(colour)
{
    if (!parentNode || !sceneManager || sceneManager->hasSceneNode(name)) {
        writeLog("MovementLine: the name '" + name + "' is taken in its scene (or the line has no scene): " +
                     "the line draws nothing",
                 "log.txt");
        return;
    }
    // Made by a factory directly, the chain is not registered with the scene manager, so the
    // destructor has to destroy it through a factory of the same kind.
    Ogre::BillboardChainFactory factory;
    chain = static_cast<Ogre::BillboardChain*>(factory.createInstance(name, sceneManager, nullptr));
    chain->setMaxChainElements(2);
    // Spare chains put off the moment when setPoints has to append one, which copies every segment
    // out and back.
    chain->setNumberOfChains(static_cast<size_t>(chainCount) + spareChains);
    chain->setQueryFlags(0);
    chain->setMaterialName(materialName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    node = parentNode->createChildSceneNode(name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(chain);
    // The indices come in ascending order, so the end hint keeps each insertion cheap.
    for (uint32_t i = 0; i < getChainCount(); ++i)
        freeChains.insert(freeChains.end(), i);
}

MovementLine::~MovementLine()
{
    if (!chain)
        return;
    // Detached first, so that the node holds no pointer to a destroyed chain. The parent node is
    // used last and has to outlive this line.
    node->detachAllObjects();
    Ogre::BillboardChainFactory factory;
    factory.destroyInstance(chain);
    parentNode->removeAndDestroyChild(name);
}

uint32_t MovementLine::getChainCount() const { return chain ? static_cast<uint32_t>(chain->getNumberOfChains()) : 0; }

uint32_t MovementLine::setPoints(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    // 0 is also the index of the first chain, so callers tell the two cases apart with isValid.
    if (!chain)
        return 0;
    // The lowest free chain. The set is exact while the chains change only through this object; a chain
    // found filled all the same is passed over rather than overwritten.
    while (!freeChains.empty() && chain->getNumChainElements(*freeChains.begin()) > 1)
        freeChains.erase(freeChains.begin());
    // Read before appending, because the old count is the new chain's index: with 3 full chains
    // the segment goes into chain 3. That chain is filled at once and so does not enter
    // freeChains.
    size_t index = chain->getNumberOfChains();
    if (freeChains.empty()) {
        appendChain();
    } else {
        index = *freeChains.begin();
        freeChains.erase(freeChains.begin());
    }
    // Each added element goes to the front, so afterwards "to" is element 0 and "from" element 1.
    // A segment 25 units long ends at texture coordinate 2.5.
    chain->addChainElement(index, Ogre::BillboardChain::Element(from, width, 0.0f, colour, Ogre::Quaternion::IDENTITY));
    chain->addChainElement(index, Ogre::BillboardChain::Element(to, width, from.distance(to) * TEXTURE_PER_UNIT,
                                                                colour, Ogre::Quaternion::IDENTITY));
    return static_cast<uint32_t>(index);
}

void MovementLine::appendChain()
{
    // The engine empties every chain when their number changes: what they held goes back in, oldest first.
    const size_t n = chain->getNumberOfChains();
    std::vector<std::pair<size_t, Ogre::BillboardChain::Element>> kept;
    kept.reserve(n * 2);
    // Elements are taken from the last to the first because adding puts each one at the front;
    // this way they get their old element indices back.
    for (size_t c = 0; c < n; ++c)
        for (size_t e = chain->getNumChainElements(c); e-- > 0;)
            kept.emplace_back(c, chain->getChainElement(c, e));
    chain->setNumberOfChains(n + 1);
    for (const auto& element : kept)
        chain->addChainElement(element.first, element.second);
}

void MovementLine::moveSegment(const Ogre::Vector3& to, uint32_t chainIndex, const Ogre::Vector3& from)
{
    // Updating replaces elements and adds none, so a cleared chain has to be filled through
    // setPoints first.
    if (chainIndex >= getChainCount() || chain->getNumChainElements(chainIndex) < 2) {
        writeLog("MovementLine: '" + name + "' has no segment in chain " + std::to_string(chainIndex) +
                     " to move, refused",
                 "log.txt");
        return;
    }
    chain->updateChainElement(chainIndex, 0,
                              Ogre::BillboardChain::Element(from, width, 0.0f, colour, Ogre::Quaternion::IDENTITY));
    chain->updateChainElement(chainIndex, 1, Ogre::BillboardChain::Element(to, width, from.distance(to) * TEXTURE_PER_UNIT,
                                                                           colour, Ogre::Quaternion::IDENTITY));
}

void MovementLine::clearSegment(uint32_t chainIndex)
{
    if (chainIndex >= getChainCount()) {
        writeLog("MovementLine: '" + name + "' has no chain " + std::to_string(chainIndex) + " to clear, refused",
                 "log.txt");
        return;
    }
    chain->clearChain(chainIndex);
    // Being a set, it holds the index once even if the chain is cleared twice.
    freeChains.insert(chainIndex);
}
