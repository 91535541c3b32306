#include "ships/WreckInfo.h"

#include <cstdlib>

#include <OgreBone.h>
#include <OgreException.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include "core/Logging.h"
#include "ships/NameParts.h"

namespace {

Ogre::SkeletonPtr loadWreckSkeleton(const std::string& name)
{
    Ogre::SkeletonManager* manager = Ogre::SkeletonManager::getSingletonPtr();
    if (!manager)
        return Ogre::SkeletonPtr();
    try {
        Ogre::SkeletonPtr skeleton =
            Ogre::static_pointer_cast<Ogre::Skeleton>(manager->createOrRetrieve(name, "MODELS_HUMANS").first);
        if (skeleton)
            skeleton->load();
        return skeleton && skeleton->isLoaded() ? skeleton : Ogre::SkeletonPtr();
    } catch (const Ogre::Exception&) {
        return Ogre::SkeletonPtr();
    }
}


} // namespace

void WreckInfo::load()
{
    if (skeletonName.empty())
        return;
    Ogre::SkeletonPtr skeleton = loadWreckSkeleton(skeletonName);
    if (!skeleton) {
        writeLog("Skeleton '" + skeletonName + "' not found for WreckInfo", "log.txt");
        return;
    }
    for (unsigned short i = 0; i < skeleton->getNumBones(); ++i) {
        const Ogre::Bone* bone = skeleton->getBone(i);
        placePart(bone->getName(), bone->getPosition());
    }
}

void WreckInfo::placePart(const std::string& boneName, const Ogre::Vector3& position)
{
    const std::string skipped = "Bone skipped '" + boneName + "' for WreckInfo '" + skeletonName + "'";
    if (boneName.empty()) {
        writeLog(skipped, "log.txt");
        return;
    }
    const std::vector<std::string> pieces = splitNameParts(boneName, '-');
    if (pieces[0] != "sfx")
        return;
    if (pieces.size() != 2) {
        writeLog(skipped, "log.txt");
        return;
    }
    const std::vector<std::string> args = splitNameParts(pieces[1], '_');
    if (args[0] != "damage")
        return;
    if (args.size() != 3) {
        writeLog(skipped, "log.txt");
        return;
    }
    const int32_t behaviour = wreckPartBehaviourFromString(args[1]);
    const int32_t id = std::atoi(args[2].c_str());
    for (WreckPart& part : parts) {
        if (part.id == id && part.behaviour == behaviour)
            part.position = position;
    }
}

int32_t wreckPartBehaviourFromString(const std::string& text)
{
    if (text == "stay")
        return 0;
    if (text == "exp" || text == "explode")
        return 1;
    return 2;
}
