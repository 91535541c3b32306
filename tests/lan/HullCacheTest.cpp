// The hull cache: a fully populated hull and the shipped hulls written, read into a fresh registry and
// written again byte for byte; the golden field sizes; damaged caches refused whole with one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "ships/ExplosionTemplate.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/ShipHullRecord.h"
#include "ships/ShipModelView.h"
#include "support/TestFiles.h"

namespace {

// Hulls refer to models by name in the cache, so a model that knows only its name is enough here.
// The other answers are neutral: no shapes, scale 1 and zero size.
class NamedModel : public ShipModelView {
public:
    explicit NamedModel(const std::string& name) : name(name) {}
    const std::string& getName() const override { return name; }
    float getScaling() const override { return 1.0f; }
    size_t getCollisionShapeCount() const override { return 0; }
    const Shape* getCollisionShape(size_t) const override { return nullptr; }
    Ogre::Vector3 getMeshHalfSize() const override { return Ogre::Vector3::ZERO; }
    std::string getSkeletonName() const override { return std::string(); }

private:
    std::string name;
};

// The categories are emptied before the registry is destroyed, and the next getSingleton() starts
// with a new one. Besides framing each test, this is called halfway through the shipped-hulls test
// to make the second half depend on the file alone.
void releaseRegistries()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"ShipHulls", "ShipHullGroups", "ShipModels", "ExplosionTemplates"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
}

// The file position after writing is the record's length, since the temporary file starts empty
// and the record is written from its beginning. The rewind is needed before the same handle can
// read the bytes back.
std::vector<uint8_t> bytesOf(const ShipHull& hull)
{
    std::FILE* file = std::tmpfile();
    EXPECT_TRUE(ShipHullRecord::write(file, hull));
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// Gives null when the record is refused, and the partly filled hull is then destroyed here. The
// names in the record are looked up in the current registry, so what is registered at the time of
// the call affects the result.
std::unique_ptr<ShipHull> hullFrom(const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    auto hull = std::make_unique<ShipHull>();
    const bool ok = ShipHullRecord::read(file, *hull);
    std::fclose(file);
    return ok ? std::move(hull) : nullptr;
}

// The record with an exhaust set (the hull keeps it private) in place of the 0 byte after the engine mesh:
// set "glow" with point 2 at (1, 0, -4), size 3.
std::vector<uint8_t> withExhaust(std::vector<uint8_t> bytes)
{
    const std::string mesh = "engine.mesh";
    // Points just past the mesh name, at the byte that says whether an exhaust set follows. The
    // search relies on the hull having "engine.mesh" as its engine mesh, as fullHull() sets it.
    auto at = std::search(bytes.begin(), bytes.end(), mesh.begin(), mesh.end()) + static_cast<long>(mesh.size());
    EXPECT_EQ(*at, 0);
    // In order: 1 for a set that is present, name length 4 and "glow", one point, its id 2, three
    // floats and the size. 1.0 is 00 00 80 3F and -4.0 is 00 00 80 C0 in little-endian order, so
    // 33 bytes replace the single 0.
    const std::vector<uint8_t> exhaust = {1, 4, 0, 0, 0, 'g', 'l', 'o', 'w', 1, 0, 0, 0, 2, 0, 0, 0,
                                          0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x80, 0xC0, 3, 0, 0, 0};
    // Erasing invalidates the old iterator, so the one it returns has to be used for the
    // insertion.
    at = bytes.erase(at);
    bytes.insert(at, exhaust.begin(), exhaust.end());
    return bytes;
}

// The low byte comes first in the cache: 88 13 00 00 gives 0x1388, which is 5000.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
}

}  // namespace

class HullCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry and the globals are singletons that outlive a test, so they are dropped
        // here as well as in TearDown. Whatever ran earlier in the same process then has no
        // influence.
        releaseRegistries();
        Globals::destroySingleton();
        Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml");
    }
    void TearDown() override
    {
        releaseRegistries();
        Globals::destroySingleton();
    }

    // A hull with something in every field: mounts with a symmetry copy, one bound to two cells, module
    // mounts, exhausts, a wreck part, an explosion, a dock, sounds and costs.
    ShipHull* fullHull()
    {
        // The models and the explosion must be registered because reading a record finds them
        // again by name. The hull itself is never registered, so the caller owns it and has to
        // delete it.
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<ShipModelView>("ShipModels", "hullModel", new NamedModel("hullModel"));
        registry->addResource<ShipModelView>("ShipModels", "debris", new NamedModel("debris"));
        auto* boom = new ExplosionTemplate();
        boom->id = "boom";
        registry->addResource<ExplosionTemplate>("ExplosionTemplates", "boom", boom);

        auto* hull = new ShipHull("Ships/Test/Frigate");
        hull->groupid = "frigates";
        // The rocket lies beyond U+FFFF while the name is stored in 16-bit units, so it takes two
        // units and checks that such characters survive.
        hull->name = L"Fr\u00e9gate \U0001F680";
        hull->description = L"A test hull";
        hull->hulltype = 3;
        hull->modulesize = 1;
        hull->moduletype = 2;
        hull->targettype = 3;
        hull->icon = "icon.png";
        hull->race = 1;
        hull->model = registry->getResource<ShipModelView>("ShipModels", "hullModel");
        // The board needs its size first, because the cells set next and the mount bindings
        // further down must lie on it.
        hull->layoutBoard.resize(3, 2);
        hull->layoutBoard.setCell(0, 0, 1);
        hull->layoutBoard.setCell(2, 1, 2);
        auto* mount = new WeaponMount(7, WEAPON_MOUNT_TURRET_MEDIUM);
        mount->position = Ogre::Vector3(1.0f, 2.0f, 3.0f);
        mount->orientation = Ogre::Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
        // Creating the copy also notes its id in the mount's symmetryCopies. Both mounts must be
        // added to the hull, or that id would lead to no mount.
        WeaponMount* copy = mount->createSymmetryMount(0);
        hull->addWeaponMount(mount);
        hull->addWeaponMount(copy);
        // The same mount 7 goes on the cells (0, 0) and (1, 0). The record must therefore keep
        // mounts and bindings apart, or reading would turn one mount into two.
        hull->bindMountToCell(WEAPON_MOUNT_TURRET_MEDIUM, 7, 0, 0);
        hull->bindMountToCell(WEAPON_MOUNT_TURRET_MEDIUM, 7, 1, 0);
        auto* module = new ModuleMount(0, 1, 2);
        module->positions[2] = Ogre::Vector3(4.0f, 5.0f, 6.0f);
        module->orientations[3] = Ogre::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
        hull->addModuleMount(module);
        hull->reservedVector[1] = 9.5f;
        hull->enginemesh = "engine.mesh";
        hull->mass = 12000.0f;
        hull->hitpoints = 800;
        hull->personaRace = "xor";
        hull->mainmodule = true;
        hull->tier = 2;
        hull->generation = 3;
        hull->wreckInfo.skeletonName = "wreck.skeleton";
        WreckPart part;
        part.id = 4;
        part.behaviour = 1;
        part.position = Ogre::Vector3(0.0f, 1.0f, 0.0f);
        part.model = registry->getResource<ShipModelView>("ShipModels", "debris");
        hull->wreckInfo.parts.push_back(part);
        hull->setExplosionTemplate(5, boom);
        hull->cascadeDuration = 1.5f;
        hull->modelExchangeDelay = 0.25f;
        hull->addRasterOffset(RasterOffset{1, 0, 2, 1});
        // "b" is added before "a", and below cost 6 before cost 0. Since the bytes are compared
        // after a round trip, the order in which entries are written has to come out the same for
        // the hull that was read.
        hull->addBoneSet("b", "bones2");
        hull->addBoneSet("a", "bones1");
        hull->addExtraHull("hull_solo", "Ships/Test/Solo");
        hull->addDockPosition("dockpos", DockPosition{Ogre::Vector3(0.0f, 0.0f, 10.0f), Ogre::Quaternion(0.0f, 0.0f, 1.0f, 0.0f)});
        hull->shipclass = 38;
        hull->setCost(6, 120.0f);
        hull->setCost(0, 40.0f);
        return hull;
    }

    std::string cachePath() const { return profile.path() + "/SpaceshipHulls.bin"; }
    std::vector<uint8_t> cacheBytes() const
    {
        const std::string text = readTextFile(cachePath());
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    void writeCacheBytes(const std::vector<uint8_t>& bytes) const
    {
        std::FILE* file = std::fopen(cachePath().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // prefix test. Whatever follows the given text in the log line is ignored.
    bool logged(const std::string& start) const
    {
        for (const std::string& line : TempProfile::logLines("log.txt"))
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }

    TempProfile profile{true};
};

TEST_F(HullCacheTest, AWreckPartWhoseModelIsNoLongerRegisteredIsKeptWithAnEmptyModel)
{
    std::unique_ptr<ShipHull> hull(fullHull());
    const std::vector<uint8_t> bytes = withExhaust(bytesOf(*hull));
    // The record already holds the name "debris" at this point, so reading will look for a model
    // that is gone. Removing hands the model back to the caller, which is why it is deleted here,
    // and the hull's pointer to it has to be cleared next.
    delete ResourceMananger::getSingleton()->removeResource<ShipModelView>("ShipModels", "debris");
    hull->wreckInfo.parts.at(0).model = nullptr;
    std::unique_ptr<ShipHull> read = hullFrom(bytes);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(1u, read->wreckInfo.parts.size());
    // A missing model is no reason to refuse the hull or drop the part: the part's other fields
    // are kept and only the pointer is null.
    EXPECT_EQ(nullptr, read->wreckInfo.parts[0].model);
    EXPECT_EQ(4, read->wreckInfo.parts[0].id);
    EXPECT_EQ(Ogre::Vector3(0.0f, 1.0f, 0.0f), read->wreckInfo.parts[0].position);
}

TEST_F(HullCacheTest, AFullHullReadsBackEqualAndWritesTheSameBytes)
{
    std::unique_ptr<ShipHull> hull(fullHull());
    // The exhaust set exists only in these patched bytes and not in the hull. For that reason the
    // exhaust checks at the end compare with fixed values, while the other fields are compared
    // with the hull.
    const std::vector<uint8_t> first = withExhaust(bytesOf(*hull));
    std::unique_ptr<ShipHull> read = hullFrom(first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(bytesOf(*read), first);

    EXPECT_EQ(read->id, hull->id);
    EXPECT_EQ(read->name, hull->name);
    // Compares pointers: the hull that was read refers to the registered model itself, not to a
    // copy of it. The explosion and the wreck part's model are checked the same way.
    EXPECT_EQ(read->model, hull->model);
    EXPECT_EQ(read->collisionModel, nullptr);
    EXPECT_EQ(read->layoutBoard, hull->layoutBoard);
    EXPECT_EQ(read->getVisualFactor(), hull->getVisualFactor());
    EXPECT_EQ(read->getExplosionTemplate(5), hull->getExplosionTemplate(5));
    EXPECT_EQ(read->wreckInfo.parts.at(0).model, hull->wreckInfo.parts.at(0).model);
    EXPECT_EQ(read->getCosts(), hull->getCosts());
    // This is the cost stored under 6 alone, not the 160 that both costs would add up to.
    EXPECT_EQ(read->getRemainingProductionPoints(), 120.0f);
    // The symmetry copy survives, so a layout on the cached hull gets as many weapons as on the XML one.
    const WeaponMount* mount = read->getWeaponMount(WEAPON_MOUNT_TURRET_MEDIUM, 7);
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->symmetryCopies, hull->getWeaponMount(WEAPON_MOUNT_TURRET_MEDIUM, 7)->symmetryCopies);
    ASSERT_EQ(mount->symmetryCopies.size(), 1u);
    EXPECT_NE(read->getWeaponMount(WEAPON_MOUNT_TURRET_MEDIUM, *mount->symmetryCopies.begin()), nullptr);
    // One mount on two cells is one object after reading.
    EXPECT_EQ(read->getBoardMounts().at(WEAPON_MOUNT_TURRET_MEDIUM).size(), 2u);
    // Both cells must lead to the very object that getWeaponMount() returns, so a change to the
    // mount is seen from either cell.
    for (const auto& cell : read->getBoardMounts().at(WEAPON_MOUNT_TURRET_MEDIUM))
        EXPECT_EQ(cell.second, mount);
    EXPECT_EQ(read->getDockPositions().at("dockpos").orientation, hull->getDockPositions().at("dockpos").orientation);
    ASSERT_NE(read->getExhaustSet(), nullptr);
    EXPECT_EQ(read->getExhaustSet()->getName(), "glow");
    ASSERT_NE(read->getExhaustSet()->getItem(2), nullptr);
    EXPECT_EQ(read->getExhaustSet()->getItem(2)->z, -4.0f);
    EXPECT_EQ(read->getExhaustSet()->getItem(2)->size, 3);
}

TEST_F(HullCacheTest, GoldenFieldSizes)
{
    // Apart from the id, the name and the board the hull keeps its defaults, so each empty text
    // takes just the four bytes of its length. The offsets build on one another, and a field added
    // to the record shifts all that come after it.
    ShipHull hull("h");
    hull.name = L"abcde";
    hull.layoutBoard.resize(3, 2);
    const std::vector<uint8_t> bytes = bytesOf(hull);
    // id (4 + 1), groupid (4), then the name: the count 5 and 10 bytes.
    EXPECT_EQ(u32At(bytes, 9), 5u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 13, bytes.begin() + 23),
              (std::vector<uint8_t>{'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0}));
    // description, four enums, icon, icontactical, race, then two empty model names.
    const size_t models = 23 + 4 + 16 + 4 + 4 + 4;
    // The offset works out as 23 + 4 + 16 + 12 = 55. An empty name stands for a hull without that
    // model and is read back as null.
    EXPECT_EQ(u32At(bytes, models), 0u);
    EXPECT_EQ(u32At(bytes, models + 4), 0u);
    // The 3 x 2 board: 8 + 24 bytes.
    const size_t board = models + 8;
    // The board starts at 63 with its width and height, followed by six cells of four bytes each.
    EXPECT_EQ(u32At(bytes, board), 3u);
    EXPECT_EQ(u32At(bytes, board + 4), 2u);
    // No mounts: three zero counts after the board; then 12 bytes of vector, the empty engine mesh and a
    // single 0 byte for the missing exhaust set, followed by the mass.
    const size_t mounts = board + 8 + 24;
    // 63 + 32 = 95 is where the mounts begin, and adding the 28 bytes named above puts the exhaust
    // byte at 123.
    EXPECT_EQ(u32At(bytes, mounts), 0u);
    const size_t exhaust = mounts + 12 + 12 + 4;
    EXPECT_EQ(bytes[exhaust], 0);
    std::unique_ptr<ShipHull> read = hullFrom(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getExhaustSet(), nullptr);
    EXPECT_EQ(read->model, nullptr);
}

TEST_F(HullCacheTest, AMountOnTwoCellsIsWrittenOnceAndBoundTwice)
{
    std::unique_ptr<ShipHull> hull(fullHull());
    const std::vector<uint8_t> bytes = bytesOf(*hull);
    std::unique_ptr<ShipHull> read = hullFrom(bytes);
    ASSERT_NE(read, nullptr);
    // Field 12 holds the mount and its symmetry copy (two records), field 13 two cells.
    EXPECT_EQ(read->getWeaponMounts().at(WEAPON_MOUNT_TURRET_MEDIUM).size(), 2u);
    EXPECT_EQ(read->getBoardMounts().at(WEAPON_MOUNT_TURRET_MEDIUM).size(), 2u);
}

TEST_F(HullCacheTest, TheShippedHullsSurviveTheCacheByteForByte)
{
    ASSERT_TRUE(ShipHullDataLoader::load(std::string(VR_CONTENT_DIR) + "/data/shiphulldata.xml"));
    // The loader does its work in the constructor, so the object is needed for no longer than its
    // own line.
    for (const char* graph : {"shiphullsXor", "shiphullsArthrox", "shiphullsHumans", "shiphullsGeneral"})
        ShipHullLoaderYed loader(std::string(VR_CONTENT_DIR) + "/data/" + graph + ".graphml");
    ResourceTable<ShipHull>* table = ResourceMananger::getSingleton()->getTable<ShipHull>("ShipHulls");
    ASSERT_NE(table, nullptr);
    // The number is kept in a variable because the table goes away with the registry before the
    // comparison.
    const size_t hulls = table->size();
    ASSERT_GT(hulls, 0u);
    ASSERT_TRUE(ShipHullRecord::writeCache(cachePath()));
    const std::vector<uint8_t> first = cacheBytes();

    releaseRegistries();
    std::vector<std::unique_ptr<ShipHull>> read;
    ASSERT_TRUE(ShipHullRecord::readCache(cachePath(), read));
    ASSERT_EQ(read.size(), hulls);
    // Strictly ascending ids mean that no hull is in the file twice. The fixed order is also what
    // makes comparing two cache files byte for byte meaningful.
    for (size_t i = 1; i < read.size(); ++i)
        EXPECT_LT(read[i - 1]->id, read[i]->id);
    for (std::unique_ptr<ShipHull>& hull : read) {
        // The vector keeps ownership until the registration has succeeded, so a failed assertion
        // leaks nothing. After that the registry holds the pointer, and release() stops the vector
        // from deleting the hull a second time.
        ASSERT_TRUE(ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", hull->id, hull.get()));
        ShipHullDataLoader::readHullGroups(hull.release());
    }
    ASSERT_TRUE(ShipHullRecord::writeCache(cachePath()));
    EXPECT_EQ(cacheBytes(), first);
}

TEST_F(HullCacheTest, ADamagedCacheRegistersNothingAndSaysWhy)
{
    std::unique_ptr<ShipHull> hull(fullHull());
    std::vector<uint8_t> record = withExhaust(bytesOf(*hull));
    // A cache file is a 32-bit hull count followed by that many records. Each case that tampers
    // with a record puts this count of one in front.
    const std::vector<uint8_t> countOne = {1, 0, 0, 0};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF};
    huge.insert(huge.end(), record.begin(), record.end());
    cases.push_back({"count 2^32-1", huge});
    std::vector<uint8_t> longText = countOne;
    longText.insert(longText.end(), {0x88, 0x13, 0, 0});  // an id of 5000 bytes
    longText.insert(longText.end(), 5000, 'x');
    cases.push_back({"5000-byte string", longText});
    // The board binding's cell index sits right after the first board record; find it by its mount id.
    ShipHull small("s");
    // Two by one cells make 0 and 1 the valid indices, so the 2 written below is the first one
    // outside.
    small.layoutBoard.resize(2, 1);
    small.addWeaponMount(new WeaponMount(3, WEAPON_MOUNT_TURRET_LIGHT));
    small.bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 3, 0, 0);
    const std::vector<uint8_t> smallRecord = bytesOf(small);
    // The tail of fields 12 and 13: ... type 2, 1 cell, cell 0, mount 3.
    const std::vector<uint8_t> binding = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    const auto at = std::search(smallRecord.begin(), smallRecord.end(), binding.begin(), binding.end());
    ASSERT_NE(at, smallRecord.end());
    // Skips the mount type and the cell count, four bytes each, to reach the cell index. The mount
    // id sits four bytes further on.
    const size_t cell = static_cast<size_t>(at - smallRecord.begin()) + 8;
    for (auto change : std::vector<std::pair<const char*, std::pair<size_t, uint8_t>>>{
             {"a cell outside the board", {cell, 2}}, {"an unknown mount", {cell + 4, 4}}}) {
        std::vector<uint8_t> bytes = countOne;
        bytes.insert(bytes.end(), smallRecord.begin(), smallRecord.end());
        // The extra 4 makes up for the hull count in front of the record. Changing the lowest byte
        // is enough, as the other three bytes of these small numbers are 0.
        bytes[4 + change.second.first] = change.second.second;
        cases.push_back({change.first, bytes});
    }
    // modulesize 99: after id (5), groupid (5: "s" has none, 4), name and description (4 each), hulltype.
    std::vector<uint8_t> badEnum = countOne;
    badEnum.insert(badEnum.end(), smallRecord.begin(), smallRecord.end());
    badEnum[4 + 5 + 4 + 4 + 4 + 4] = 99;
    cases.push_back({"modulesize 99", badEnum});
    // Cut at every byte of a record.
    for (size_t length = 0; length < record.size(); ++length) {
        std::vector<uint8_t> cut = countOne;
        cut.insert(cut.end(), record.begin(), record.begin() + static_cast<long>(length));
        cases.push_back({"cut", cut});
    }

    for (const Case& c : cases) {
        writeCacheBytes(c.bytes);
        std::vector<std::unique_ptr<ShipHull>> read;
        EXPECT_FALSE(ShipHullRecord::readCache(cachePath(), read)) << c.name << " " << c.bytes.size();
        EXPECT_TRUE(read.empty()) << c.name;
    }
    // The log is searched once after all cases, so the order of the messages does not matter. In
    // the message about the id the hull's name is empty, because the id is the very field that
    // could not be read.
    EXPECT_TRUE(logged("ShipHull::readBinary: refused hull count 4294967295"));
    EXPECT_TRUE(logged("ShipHull::readBinary: hull '': cut or overlong text in id"));
    EXPECT_TRUE(logged("ShipHull::readBinary: hull 's': board cell 2 outside the board"));
    EXPECT_TRUE(logged("ShipHull::readBinary: hull 's': board cell bound to the unknown mount 2/4"));
    EXPECT_TRUE(logged("ShipHull::readBinary: hull 's': unknown value 99 in modulesize"));
    // And the intact file reads.
    std::vector<uint8_t> intact = countOne;
    intact.insert(intact.end(), record.begin(), record.end());
    writeCacheBytes(intact);
    std::vector<std::unique_ptr<ShipHull>> read;
    // The same record with the same count in front is accepted, which shows that the refusals
    // above come from the damage and not from the way the files are built.
    EXPECT_TRUE(ShipHullRecord::readCache(cachePath(), read));
    EXPECT_EQ(read.size(), 1u);
}

TEST_F(HullCacheTest, AMissingCacheReadsNoHulls)
{
    // A missing file gives the same result as a damaged one: false and an untouched, empty list.
    std::vector<std::unique_ptr<ShipHull>> read;
    EXPECT_FALSE(ShipHullRecord::readCache(cachePath(), read));
    EXPECT_TRUE(read.empty());
}
