// The network stream form of SpaceshipLayout. Layouts arrive from clients, the server and savegame
// transfers: every count is bounded, nesting is capped, and a reader stops at the first failed field.
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

namespace {
// Where a refusal line goes while a caller has given a place (one read at a time, on the thread reading).
thread_local const std::function<void(const std::string&)>* refusalSink = nullptr;

// Returns false in each case, so a reader can report and fail in one statement.
bool refuse(const std::string& why)
{
    const std::string line = "SpaceshipLayout: stream refused: " + why;
    // Both tests are needed: no sink may be set, or the caller may have passed an empty function,
    // and calling an empty std::function throws.
    if (refusalSink && *refusalSink)
        (*refusalSink)(line);
    else
        logNetworkRefusal(line);
    return false;
}

// A negative count reads no entries; above the cap the whole layout is refused.
bool readBoundedCount(BitStream& stream, int32_t cap, const char* what, int32_t& count)
{
    if (!stream.readInt32(count))
        return refuse(std::string("stream ended before the ") + what + " count");
    // Runs before the cap test. A count of -5 reads as none, 1024 components are accepted and 1025
    // are refused before the first entry is read.
    if (count < 0)
        count = 0;
    if (count > cap)
        return refuse(std::to_string(count) + " " + what + " (at most " + std::to_string(cap) + ")");
    return true;
}
// A registry record by an id from the stream, without the registry's "not found" line: the ids come from
// peers, and the layout rule answers for an unknown one.
template <class T>
T* lookUp(const char* category, const std::string& id)
{
    // A missing table and an unknown id both give null, so callers have one case to handle.
    ResourceTable<T>* table = ResourceMananger::getSingleton()->getTable<T>(category);
    return table ? table->get(id) : nullptr;
}
} // namespace

SpaceshipLayout* SpaceshipLayout::SpaceshipLayoutFromStream(BitStream& stream) { return fromStreamAtDepth(stream, 0); }

SpaceshipLayout* SpaceshipLayout::SpaceshipLayoutFromStream(BitStream& stream,
                                                            const std::function<void(const std::string&)>& refusal)
{
    // The previous sink is kept and put back, so a read started inside another does not take away
    // the outer one's sink. The pointer refers to the caller's function and must not outlive this
    // call.
    const std::function<void(const std::string&)>* outer = refusalSink;
    refusalSink = &refusal;
    SpaceshipLayout* layout = fromStreamAtDepth(stream, 0);
    refusalSink = outer;
    return layout;
}

SpaceshipLayout* SpaceshipLayout::fromStreamAtDepth(BitStream& stream, int depth)
{
    // The outermost layout has depth 0, so depths 0 to 8 are read and 9 is refused. The test
    // stands before the first read and so bounds the recursion whatever the stream holds.
    if (depth > MAX_DEPTH) {
        refuse("layouts nested deeper than " + std::to_string(MAX_DEPTH));
        return nullptr;
    }
    // Held by a unique_ptr so that a failed read destroys the partly filled layout with whatever
    // it has already taken in.
    auto layout = std::make_unique<SpaceshipLayout>();
    if (!layout->readStream(stream, depth))
        return nullptr;
    return layout.release();
}

// The stream carries no field names or lengths, so this order is the format: costs, id, name, hull
// id, internal, components, modules, version. A change here needs the same change in readStream
// and its helpers.
void SpaceshipLayout::writeToBitStream(BitStream& stream) const
{
    Producible::writeToBitStream(stream);
    stream.writeInt32(id);
    stream.writeCompressedWideString(name);
    stream.writeCompressedString(getHullId());
    stream.writeBit(internal);
    stream.writeInt32(static_cast<int32_t>(components.size()));
    for (const auto& placement : components) {
        stream.writeCompressedString(placement->component->id);
        stream.writeInt32(placement->x);
        stream.writeInt32(placement->y);
        stream.writeInt32(placement->orientation);
        const auto* structure = dynamic_cast<const DeepSpaceStructureComponent*>(placement->component);
        // Tells the reader whether extra data follows. The reader goes by this bit and not by the
        // component's type, so it can step correctly even over an id it does not know.
        stream.writeBit(structure != nullptr);
        if (structure)
            structure->writeExtraToBitStream(stream);
    }
    stream.writeInt32(static_cast<int32_t>(modules.size()));
    for (const auto& binding : modules) {
        // A binding without a sub-layout still writes an empty one, because the count before the
        // loop included it and the reader expects a whole layout per entry. It is read back as a
        // layout without a hull.
        if (binding->subLayout)
            binding->subLayout->writeToBitStream(stream);
        else
            SpaceshipLayout().writeToBitStream(stream);
        stream.writeInt32(binding->getMountId());
    }
    stream.writeInt32(version);
}

bool SpaceshipLayout::readFromBitStream(BitStream& stream) { return readStream(stream, 0); }

bool SpaceshipLayout::readStream(BitStream& stream, int depth)
{
    if (!Producible::readFromBitStream(stream))
        return refuse("stream ended inside the costs");
    std::string hullId;
    if (!stream.readInt32(id) || !stream.readCompressedWideString(name) || !stream.readCompressedString(hullId) ||
        !stream.readBit(internal))
        return refuse("stream ended inside the layout header");
    adoptReadId();
    // The hull is set before components and modules, since the board and the mount look-up depend
    // on it. An empty or unknown hull id leaves it null and reading goes on, which keeps the
    // stream aligned.
    setHull(hullId.empty() ? nullptr : lookUp<ShipHull>("ShipHulls", hullId));
    int32_t count = 0;
    if (!readBoundedCount(stream, MAX_COMPONENTS, "components", count))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!readStreamComponent(stream, depth))
            return false;
    if (!readBoundedCount(stream, MAX_MODULES, "modules", count))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!readStreamModule(stream, depth))
            return false;
    if (!stream.readInt32(version))
        return refuse("stream ended before the version");
    // Stands after both loops, so that placements and modules are all in when the costs are worked
    // out.
    recomputeCosts();
    return true;
}

bool SpaceshipLayout::readStreamComponent(BitStream& stream, int depth)
{
    std::string componentId;
    int32_t x = 0;
    int32_t y = 0;
    int32_t orientation = 0;
    bool ownData = false;
    // The whole fixed part of the entry is read before the id is looked up; stopping earlier for
    // an unknown component would shift the fields that follow.
    if (!stream.readCompressedString(componentId) || !stream.readInt32(x) || !stream.readInt32(y) ||
        !stream.readInt32(orientation) || !stream.readBit(ownData))
        return refuse("stream ended inside a component");
    if (ownData) {
        // The generic id is never looked up; it counts as unregistered and gets a bare component.
        const ShipComponent* registered =
            componentId == "DeepSpaceStructureComponent" ? nullptr : lookUp<ShipComponent>("ShipComponents", componentId);
        std::shared_ptr<ShipComponent> own = makeOwnStructureComponent(componentId, registered);
        // The static_cast is unchecked and relies on makeOwnStructureComponent returning a
        // DeepSpaceStructureComponent.
        auto* structure = static_cast<DeepSpaceStructureComponent*>(own.get());
        // Without a registered definition the id itself serves as the structure's layout name. It
        // is set before the extra data is read.
        if (!registered)
            structure->structureLayoutName = utf8ToWide(componentId);
        // The depth is handed on so that layouts nested in the structure's data still count
        // towards MAX_DEPTH.
        if (!structure->readExtraFromBitStream(stream, depth))
            return refuse("stream ended inside a deep-space structure component");
        addComponent(x, y, own, orientation);
        return true;
    }
    // An unknown id is skipped and counted: every field of the entry has been read, so the stream stays aligned.
    if (ShipComponent* component = lookUp<ShipComponent>("ShipComponents", componentId))
        addComponent(x, y, component, orientation);
    else
        ++unknownComponentsRead;
    return true;
}

bool SpaceshipLayout::readStreamModule(BitStream& stream, int depth)
{
    // The unique_ptr frees the sub-layout if the mount id after it cannot be read; ownership
    // passes on only at release.
    std::unique_ptr<SpaceshipLayout> subLayout(fromStreamAtDepth(stream, depth + 1));
    if (!subLayout)
        return false;
    int32_t mountId = -1;
    if (!stream.readInt32(mountId))
        return refuse("stream ended before a module's mount");
    // The look-up needs the sub-layout's module size, so the sub-layout has to be read first. If
    // either hull is missing the mount is null; the module is still recorded, and the instance and
    // pose walks pass it over.
    ModuleMount* mount = hull && subLayout->hull ? hull->getModuleMount(subLayout->hull->modulesize, mountId) : nullptr;
    addModuleRecord(new LayoutHullBinding(subLayout.release(), mount, this));
    return true;
}
