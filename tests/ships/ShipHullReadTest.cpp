// Reading one "shiphull" element: keys, flags, numbers, sounds, explosions, wreck parts and offsets.
#include "ShipTestSupport.h"

#include <tinyxml.h>

#include "ships/ExplosionTemplates.h"
#include "ships/ShipHullDataLoader.h"

namespace {

class ShipHullReadTest : public ShipDataTest {
protected:
    // Wraps the given child elements in a "shiphull" element and reads that. The body has to be
    // well-formed, because the root is dereferenced without a check. The caller owns the hull,
    // which is in no registry.
    std::unique_ptr<ShipHull> read(const std::string& body)
    {
        // Parsing adds to what the document already holds and RootElement gives the first element,
        // so without clearing a second call would read the previous hull again.
        document.Clear();
        document.Parse(("<shiphull>" + body + "</shiphull>").c_str(), nullptr, TIXML_ENCODING_UTF8);
        return std::unique_ptr<ShipHull>(ShipHull::readHull(*document.RootElement()));
    }
    TiXmlDocument document;
};

} // namespace

TEST_F(ShipHullReadTest, SpecialPartsAreComparedUntrimmed)
{
    // The text is split at ";" and the parts keep their blanks, so " mainmodule" with a leading
    // space is not recognised. Unknown parts such as "bogus" change nothing. The xor type is 0 for
    // the a form, 1 for the b form and 2 when neither is named.
    const struct {
        const char* special;
        bool internal, mainmodule;
        int32_t xorType;
    } cases[] = {{"internal;mainmodule", true, true, 2},
                 {"internal; mainmodule", true, false, 2},
                 {"xormoduletype_b;bogus", false, false, 1},
                 {"xormoduletype_a", false, false, 0},
                 {"", false, false, 2}};
    for (const auto& c : cases) {
        auto hull = read(std::string("<id>h</id><special>") + c.special + "</special>");
        EXPECT_EQ(c.internal, hull->internal) << c.special;
        EXPECT_EQ(c.mainmodule, hull->mainmodule) << c.special;
        EXPECT_EQ(c.xorType, hull->getXorModuleType()) << c.special;
    }
}

TEST_F(ShipHullReadTest, ClassificationAndNumbers)
{
    auto hull = read("<id>Ships/Human/Frigate</id><groupid>g</groupid><shipclass>human_structure</shipclass>"
                     "<hulltype>xor_module</hulltype><modulesize>heavy</modulesize><moduletype>m</moduletype>"
                     "<targettype>missles</targettype><race>robots</race><mass>1.5</mass><hitpoints>700</hitpoints>"
                     "<tier>3</tier><generation>2</generation><name>Fr\xC3\xA9gate</name>"
                     "<buildCosts><ore>100</ore><production>40</production><gold>5</gold></buildCosts>"
                     "<bonesets><front>a;b</front></bonesets><extrashiphulls><hull_solo>solo</hull_solo>"
                     "</extrashiphulls>");
    EXPECT_EQ("Ships/Human/Frigate", hull->id);
    // The factor depends on the id, with case: "Ships/Human/Frigate" gives 0.55, while the
    // lower-case path at the end of this test gives 1.
    EXPECT_EQ(0.55f, hull->getVisualFactor());
    EXPECT_EQ(38, hull->shipclass);
    EXPECT_EQ(4, hull->hulltype);
    EXPECT_EQ(2, hull->modulesize);
    EXPECT_EQ(2, hull->moduletype);
    EXPECT_EQ(0, hull->targettype);
    EXPECT_EQ(1, hull->race);
    // The mass in the file is multiplied by 1000, so 1.5 becomes 1500.
    EXPECT_EQ(1500.0f, hull->mass);
    EXPECT_EQ(700, hull->hitpoints);
    EXPECT_EQ(3, hull->tier);
    EXPECT_EQ(2, hull->generation);
    // The two UTF-8 bytes C3 A9 become one wide character. This needs the encoding argument in
    // read and a conversion of the name.
    EXPECT_EQ(L"Fr\u00E9gate", hull->name);
    EXPECT_EQ(100.0f, hull->getCost(0));
    EXPECT_EQ(40.0f, hull->getCost(6));
    // The list of bones is stored as one text and is not split at the semicolon here.
    EXPECT_EQ("a;b", hull->bonesets.at("front"));
    EXPECT_EQ("solo", hull->extrashiphulls.at("hull_solo"));
    EXPECT_TRUE(logged("ShipHullDataLoader: unknown resource 'gold' in buildCosts of 'Ships/Human/Frigate' skipped"));

    // An unknown ship class gives -1, and the hull is still returned.
    EXPECT_EQ(-1, read("<shipclass>human_flagship</shipclass>")->shipclass);
    EXPECT_EQ(10, read("<hulltype>station</hulltype>")->hulltype);
    EXPECT_EQ(1.0f, read("<id>ships/human/Frigate</id>")->getVisualFactor());
}

TEST_F(ShipHullReadTest, AMissingModelIsLoggedWithTheIdReadSoFar)
{
    registerFakeModel("known", 1.0f, {});
    // Keys take effect in document order. The model comes before the id here, so the id is still
    // empty when the message is written.
    auto early = read("<model>absent</model><id>late</id>");
    EXPECT_EQ(nullptr, early->model);
    EXPECT_TRUE(logged("ShipHullDataLoader: model '' not found'"));
    auto found = read("<id>h</id><model>known</model><collisionModel>absent</collisionModel>");
    ASSERT_NE(nullptr, found->model);
    EXPECT_EQ("known", found->model->getName());
    // The two models are looked up independently, and a missing collision model leaves the visible
    // one in place.
    EXPECT_EQ(nullptr, found->collisionModel);
}

TEST_F(ShipHullReadTest, SoundsOnlyWithBothEngineKeys)
{
    const std::string impacts = "<impactSoundbank>Hits</impactSoundbank><soundImpactLight>tick</soundImpactLight>"
                                "<soundImpactHeavy>thud</soundImpactHeavy><soundCategory>hull_impact_small</soundCategory>";
    // The engine bank is given without a cue. That also discards the impact sounds, although their
    // own keys are complete.
    auto silent = read("<id>h</id><enginesoundbank>Engines</enginesoundbank>" + impacts);
    EXPECT_TRUE(silent->getSounds().empty());

    auto loud = read("<id>h</id><enginesoundbank>Engines</enginesoundbank><enginesoundcue>hum</enginesoundcue>" + impacts);
    const SoundSet& sounds = loud->getSounds();
    EXPECT_EQ(SoundSet::Sound("Engines", "hum"), *sounds.getActiveSound("engine"));
    EXPECT_EQ(SoundSet::Sound("Hits", "tick"), *sounds.getActiveSound("soundImpactLight"));
    // No medium sound was named, so the result is null and must be checked before use.
    EXPECT_EQ(nullptr, sounds.getActiveSound("soundImpactMedium"));
    // This is the number of the category "hull_impact_small".
    EXPECT_EQ(33, sounds.getCategory("default"));
}

TEST_F(ShipHullReadTest, ExplosionKeysWreckPartsAndRasterOffsets)
{
    // The templates must be loaded first, because the hull looks them up while it is being read.
    ASSERT_TRUE(loadExplosionTemplates(writeFile(
        "explosions.xml", "<explosiontemplates><explosiontemplate><id>warp</id></explosiontemplate>"
                          "</explosiontemplates>")));
    registerFakeModel("part", 1.0f, {});
    auto hull = read("<id>h</id><explosionLight>nothing</explosionLight><explosionDestruction></explosionDestruction>"
                     "<warpTemplate>warp</warpTemplate>"
                     "<wreckModels><wreckModel><id>1</id><type>exp</type><model>part</model></wreckModel>"
                     "<wreckModel><id>2</id><type>stay</type><model>absent</model></wreckModel></wreckModels>"
                     "<rasterOffsets><rasterOffset><size>medium</size><mountId>1</mountId>"
                     "<offset x=\"3\" y=\"4\"/></rasterOffset><rasterOffset><size>medium</size><mountId>2</mountId>"
                     "</rasterOffset></rasterOffsets>");
    EXPECT_TRUE(logged("Explosion template type 'unknown' not found for shiphull 'h'"));
    // Neither the unknown template nor the empty key takes a place in the map, so just the warp
    // template is counted.
    EXPECT_EQ(1u, hull->getExplosionTemplates().size());
    ASSERT_NE(nullptr, hull->getExplosionTemplate(13));
    EXPECT_EQ("warp", hull->getExplosionTemplate(13)->id);
    // The second wreck part names a model that is not registered and is left out, so the parts in
    // the list are fewer than those in the file.
    ASSERT_EQ(1u, hull->wreckInfo.parts.size());
    EXPECT_EQ(1, hull->wreckInfo.parts[0].behaviour);
    // An offset is found by size and mount id together; "medium" is size 1.
    EXPECT_EQ(std::make_pair(3, 4), hull->getRasterOffset(1, 1));
    // The second entry has no offset element. Its answer is the same 0, 0 as for an offset that
    // was never given.
    EXPECT_EQ(std::make_pair(0, 0), hull->getRasterOffset(1, 2));
    hull->addRasterOffset(RasterOffset{5, -1, 7, 7});
    // A mount id of -1 does not work as a key, so the added 7, 7 does not come back.
    EXPECT_EQ(std::make_pair(0, 0), hull->getRasterOffset(5, -1));
}

TEST_F(ShipHullReadTest, ExtraHullsAreLookedUpOnlyForKnownKeys)
{
    auto hull = read("<id>main</id><extrashiphulls><hull_a>Xor/Module/A</hull_a></extrashiphulls>");
    // The hull keeps the id of its extra hull, not a pointer. The module can be registered after
    // the hull was read and is still found.
    ShipHull* module = new ShipHull("Xor/Module/A");
    ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", module->id, module);
    EXPECT_EQ(module, getShipHullByName(*hull, "hull_a"));
    EXPECT_EQ(nullptr, getShipHullByName(*hull, "hull_b"));
    // An unknown key is answered before the registry is asked, so the registry has no failed
    // look-up to log.
    EXPECT_TRUE(resourceLogLines().empty());
}

TEST_F(ShipHullReadTest, GroupsKeepTheLaterHullAndNeverAnInternalOrRefusedOne)
{
    // The data covers three cases: two hulls share generation 1, an internal hull has generation
    // 2, and a repeated id comes with generation 3. The element "other" is no hull and is passed
    // over.
    const std::string path = writeFile("hulls.xml", R"(<shiphulls>
  <shiphull><id>a1</id><groupid>A</groupid><generation>1</generation></shiphull>
  <shiphull><id>a1b</id><groupid>A</groupid><generation>1</generation></shiphull>
  <shiphull><id>inner</id><groupid>A</groupid><generation>2</generation><special>internal</special></shiphull>
  <shiphull><id>a1</id><groupid>A</groupid><generation>3</generation><hitpoints>1</hitpoints></shiphull>
  <other><id>ignored</id></other>
</shiphulls>)");
    ASSERT_TRUE(ShipHullDataLoader::load(path));
    ResourceMananger* registry = ResourceMananger::getSingleton();
    auto* group = registry->getResource<DefinitionGroup<ShipHull>>("ShipHullGroups", "A");
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(registry->getResource<ShipHull>("ShipHulls", "a1b"), group->getItem(1));
    EXPECT_NE(nullptr, registry->getResource<ShipHull>("ShipHulls", "inner"));
    // The internal hull was just found by id, but generation 2 of its group stays empty.
    EXPECT_EQ(nullptr, group->getItem(2));
    // The second "a1" is refused by the registry: dropped, and its generation 3 is in no group.
    EXPECT_EQ(nullptr, group->getItem(3));
    // The first "a1" has no hitpoints key and shows the default of 500. The refused one carried 1,
    // so nothing of it was merged in.
    EXPECT_EQ(500, registry->getResource<ShipHull>("ShipHulls", "a1")->hitpoints);
    EXPECT_TRUE(logged("ShipHullDataLoader: hull 'a1' described twice, the later one dropped"));
    // Four hulls name group A, but a single place is filled.
    EXPECT_EQ(1u, group->size());
}

TEST_F(ShipHullReadTest, AnUnloadableHullFileSaysSoOnTheStandardOutput)
{
    testing::internal::CaptureStdout();
    // Both elements are left open, which makes the parse fail.
    EXPECT_FALSE(ShipHullDataLoader::load(writeFile("broken.xml", "<shiphulls><shiphull>")));
    // The message carries a fixed file name and not the path that was passed in, here
    // "broken.xml".
    EXPECT_EQ("\n\nCould not load XML-File 'shiphulldata.xml'\n", testing::internal::GetCapturedStdout());
    // A failed load does not even create an empty table, so code that asks for it has to expect
    // null.
    EXPECT_EQ(nullptr, ResourceMananger::getSingleton()->getTable<ShipHull>("ShipHulls"));
}
