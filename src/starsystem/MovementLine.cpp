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
    Ogre::BillboardChainFactory factory;
    chain = static_cast<Ogre::BillboardChain*>(factory.createInstance(name, sceneManager, nullptr));
    chain->setMaxChainElements(2);
    chain->setNumberOfChains(static_cast<size_t>(chainCount) + spareChains);
    chain->setQueryFlags(0);
    chain->setMaterialName(materialName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    node = parentNode->createChildSceneNode(name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(chain);
}

MovementLine::~MovementLine()
{
    if (!chain)
        return;
    node->detachAllObjects();
    Ogre::BillboardChainFactory factory;
    factory.destroyInstance(chain);
    parentNode->removeAndDestroyChild(name);
}

uint32_t MovementLine::getChainCount() const { return chain ? static_cast<uint32_t>(chain->getNumberOfChains()) : 0; }

uint32_t MovementLine::setPoints(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    if (!chain)
        return 0;
    const size_t n = chain->getNumberOfChains();
    size_t index = 0;
    while (index < n && chain->getNumChainElements(index) > 1)
        ++index;
    if (index == n)
        appendChain();
    chain->addChainElement(index, Ogre::BillboardChain::Element(from, width, 0.0f, colour, Ogre::Quaternion::IDENTITY));
    chain->addChainElement(index, Ogre::BillboardChain::Element(to, width, from.distance(to) * TEXTURE_PER_UNIT,
                                                                colour, Ogre::Quaternion::IDENTITY));
    return static_cast<uint32_t>(index);
}

void MovementLine::appendChain()
{
    const size_t n = chain->getNumberOfChains();
    // Oldest first per chain, as they were added.
    std::vector<std::vector<Ogre::BillboardChain::Element>> kept(n);
    for (size_t c = 0; c < n; ++c)
        for (size_t e = chain->getNumChainElements(c); e-- > 0;)
            kept[c].push_back(chain->getChainElement(c, e));
    chain->setNumberOfChains(n + 1);
    for (size_t c = 0; c < n; ++c)
        if (chain->getNumChainElements(c) != kept[c].size()) {
            chain->clearChain(c);
            for (const Ogre::BillboardChain::Element& element : kept[c])
                chain->addChainElement(c, element);
        }
}

void MovementLine::moveSegment(const Ogre::Vector3& to, uint32_t chainIndex, const Ogre::Vector3& from)
{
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
}
