/*
 * Checks saving a match to a file and loading it again. writeSaveGame takes a name relative to the
 * savegame folder, refuses names that do not stay plainly inside it and puts the match behind a
 * head; loadSaveGameFile takes a path and gives null when it cannot get a match from it. The tests
 * work in the fixture's temporary profile, and the last ones load fixture files. Both functions
 * report failures in the log, which the tests read as well.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "gamedata/FleetSpawnObject.h"
#include "gamedata/SaveGameFile.h"
#include "persistence/PersistenceWorld.h"
#include "platform/Paths.h"
#include "ships/SpaceshipLayout.h"

namespace fs = std::filesystem;

namespace {
class SaveGameFileTest : public PersistenceTest {
protected:
    // The folder as the file system sees it. saveFolderGamePath gives the same folder with
    // backslashes, the way the game writes it in the head and in the log.
    std::string folder() const { return profile.path() + "/Documents/My Games/Halcyrex Studios/Vardane Reach/savegames"; }
    std::string headName(const std::string& file) const
    {
        TiXmlDocument document;
        // Gives a text that matches no real name, so a file that cannot be read fails the
        // comparison instead of ending in a null pointer.
        if (!document.LoadFile(file.c_str()))
            return "<unreadable>";
        return getElementText(document.FirstChildElement("savegame")->FirstChildElement("head")->FirstChildElement("name"));
    }
    std::string saveFolderGamePath() const
    {
        return profile.path() + "\\Documents\\My Games\\Halcyrex Studios\\Vardane Reach\\savegames\\";
    }
};
} // namespace

TEST_F(SaveGameFileTest, NameRuleFolderAndHead)
{
    std::unique_ptr<GameData> match = smallMatch();
    ASSERT_TRUE(writeSaveGame(match.get(), "skirmish\\autosave.xml"));
    const std::string autosave = folder() + "/skirmish/autosave.xml";
    ASSERT_TRUE(fs::exists(autosave));
    // The subfolder did not exist before, so saving has to create it. The name already ends in
    // ".xml" and gets no second ending.
    EXPECT_EQ(headName(autosave), saveFolderGamePath() + "skirmish\\autosave.xml");

    ASSERT_TRUE(writeSaveGame(match.get(), "x"));
    EXPECT_TRUE(fs::exists(folder() + "/x.xml"));
    // The head keeps the name as it was passed, without the ending that the file on disk got.
    EXPECT_EQ(headName(folder() + "/x.xml"), saveFolderGamePath() + "x");
    EXPECT_FALSE(fs::exists(folder() + "/x.xml.tmp"));

    EXPECT_EQ(saveGameFileName("a.xml"), "a.xml");
    // A name that is nothing but the ending still gets one, and the ending is matched by case:
    // "a.XML" becomes "a.XML.xml".
    EXPECT_EQ(saveGameFileName(".xml"), ".xml.xml");
    EXPECT_EQ(saveGameFileName("a.XML"), "a.XML.xml");
}

TEST_F(SaveGameFileTest, NamesLeavingTheFolderAreRefusedAndNothingIsWritten)
{
    std::unique_ptr<GameData> match = smallMatch();
    // Parent steps, a drive, a leading separator of either kind, an empty part in the middle or at
    // the end, and the empty name. A parent step is refused even where the path would end inside
    // the folder, as in "a/../b".
    for (const char* name : {"..\\x", "C:\\x", "\\x", "/x", "a\\..\\b", "a/../b", "a\\\\b", "skirmish\\", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(writeSaveGame(match.get(), name));
    }
    // Not even the folder may appear, so the name has to be checked before any directory is made.
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_FALSE(fs::exists(profile.path() + "/x.xml"));
    EXPECT_TRUE(logHas("writeSaveGame: refused name ..\\x"));
}

TEST_F(SaveGameFileTest, FailedWriteReportsAndKeepsTheOldSave)
{
    std::unique_ptr<GameData> match = smallMatch();
    ASSERT_TRUE(writeSaveGame(match.get(), "keep"));
    const std::string file = folder() + "/keep.xml";
    const std::string old = TempProfile::readFile(file);
    // A folder where the temporary file must go makes the write fail.
    fs::create_directories(file + ".tmp");
    // Changes the match, so that a save replaced in spite of the failure would differ from the old
    // text.
    match->round = 99;
    EXPECT_FALSE(writeSaveGame(match.get(), "keep"));
    // The new text goes to the temporary file first, so a failure there leaves the old save as it
    // was.
    EXPECT_EQ(TempProfile::readFile(file), old);
    EXPECT_TRUE(logHas("writeSaveGame: could not write " + saveFolderGamePath() + "keep.xml"));
}

TEST_F(SaveGameFileTest, WrittenSaveLoadsBackWithTheFleetSpawnState)
{
    std::unique_ptr<GameData> match = smallMatch();
    Starsystem* system = match->getGalaxy()->getStarsystem(101);
    auto* spawn = new FleetSpawnObject(77, 1);
    system->addFleetSpawnObject(spawn);
    // The object is put both into its system and into the manager's table, since the test looks at
    // both after loading.
    FleetSpawnManager::getSingleton()->registerSpawnObject(spawn);
    ASSERT_TRUE(writeSaveGame(match.get(), "missions\\C\\S\\autosave.xml"));
    // The manager is a singleton shared by both matches. Emptied here, it can hold the entry below
    // only if loading put it there.
    FleetSpawnManager::getSingleton()->clear();

    // The path has no ending here; loading adds ".xml" as saving does.
    std::unique_ptr<GameData> read(loadSaveGameFile(saveGamePath("missions\\C\\S\\autosave"), true));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getFactions().size(), 2u);
    EXPECT_EQ(read->getSpaceUnits().size(), match->getSpaceUnits().size());
    const auto& active = FleetSpawnManager::getSingleton()->getActiveTable();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.begin()->first, 77);
    // The entry must point to the object of the match just read, not to the one in the old match,
    // which still exists and has the same id.
    EXPECT_EQ(active.begin()->second.spawnObject, read->findFleetSpawnObjectById(77));
}

TEST_F(SaveGameFileTest, UnreadableFilesGiveNoMatch)
{
    EXPECT_EQ(loadSaveGameFile("", true), nullptr);
    // A text that is not well-formed, a match under the wrong root element, and a savegame without
    // match data.
    const std::map<std::string, std::string> files = {
        {"broken.xml", "<savegame><gamedata>"},
        {"other.xml", "<?xml version=\"1.0\"?><match><gamedata/></match>"},
        {"nomatch.xml", "<?xml version=\"1.0\"?><savegame><head/></savegame>"}};
    for (const auto& entry : files) {
        SCOPED_TRACE(entry.first);
        const std::string path = profile.writeFile(entry.first, entry.second);
        EXPECT_EQ(loadSaveGameFile(path, true), nullptr);
        EXPECT_TRUE(logHas("loadSaveGameFile: could not read " + path));
    }
    // The ending is added before the file is looked for, so the log names "missing.xml".
    EXPECT_EQ(loadSaveGameFile(profile.path() + "/missing", false), nullptr);
    EXPECT_TRUE(logHas("loadSaveGameFile: could not read " + profile.path() + "/missing.xml"));
}

TEST_F(SaveGameFileTest, OversizedFileIsRefusedBeforeParsing)
{
    const std::string path = profile.path() + "/huge.xml";
    {
        // The block closes the stream, so the file has its full size on disk before it is loaded.
        std::ofstream out(path, std::ios::binary);
        out << "<savegame><gamedata/>";
        // Moves the write position to 64 MiB without writing what lies between. With the 11
        // characters of the closing tag the file has 67108875 bytes.
        out.seekp(static_cast<std::streamoff>(64u * 1024u * 1024u));
        out << "</savegame>";
    }
    EXPECT_EQ(loadSaveGameFile(path, true), nullptr);
    EXPECT_TRUE(logHas("loadSaveGameFile: could not read " + path));
}

TEST_F(SaveGameFileTest, ShippedSmallMatchLoads)
{
    std::unique_ptr<GameData> read(loadSaveGameFile(std::string(VR_FIXTURES_DIR) + "/savegames/small-match.xml", false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getFactions().size(), 2u);
    EXPECT_EQ(read->getGalaxy()->getStarsystemMap().size(), 3u);
    EXPECT_EQ(read->getGalaxy()->getStarlanes().size(), 2u);
    // The same ids as in smallMatch. The planet is listed too, because it can be found among the
    // units although the file keeps it with the galaxy.
    const std::map<int32_t, int> kinds = {{20000, SPACEUNIT_PLANET},
                                          {10005, SPACEUNIT_SHIPWRECK},
                                          {10020, SPACEUNIT_SPACESHIP},
                                          {10030, SPACEUNIT_NEBULAR},
                                          {10040, SPACEUNIT_DEEPSPACESTRUCTURE},
                                          {10050, SPACEUNIT_STRUCTURE}};
    for (const auto& entry : kinds) {
        SCOPED_TRACE(entry.first);
        const SpaceUnit* unit = read->getSpaceUnit(entry.first);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->unitType, entry.second);
    }
    EXPECT_EQ(read->round, 1);
    EXPECT_FALSE(read->fixposition);
}

TEST_F(SaveGameFileTest, HandEditedSavegameKeepsToWhatTheGameCanRead)
{
    std::unique_ptr<GameData> read(loadSaveGameFile(std::string(VR_FIXTURES_DIR) + "/savegames/hand-edited.xml", false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->round, 0);
    EXPECT_TRUE(read->fixposition);
    // The planet listed among the units is not made twice; asteroids and unknown kinds are not made at all.
    EXPECT_EQ(read->getGalaxy()->getStarsystem(100)->planets.size(), 1u);
    // The faction is the one from the galaxy's planet, not anything from the entry in the unit
    // list.
    EXPECT_EQ(read->getSpaceUnit(20000)->factionID, 0);
    EXPECT_EQ(read->getSpaceUnit(30000), nullptr);
    EXPECT_EQ(read->getSpaceUnit(30001), nullptr);
    // The two directions hold different values, so a reader that mirrored one of them would fail
    // here.
    EXPECT_EQ(read->getDiplomacyStatus(1, 0), 3);
    EXPECT_EQ(read->getDiplomacyStatus(0, 1), 2);
    // Asking for an id outside the table gives 0.
    EXPECT_EQ(read->getDiplomacyStatus(-1, 0), 0);
    EXPECT_TRUE(logHas("2 entries of \"diplomacyStatus\" skipped"));
}

TEST_F(SaveGameFileTest, ShippedSmallMatchIsWrittenBackByteForByte)
{
    // The shipped file read and written again, as the game writes it (small-match-written.xml); everything
    // behind the head, which names the file and the time of writing, is the match itself.
    const auto behindHead = [](const std::string& text) {
        // Without a closing head tag the result is empty. The test makes sure that the written
        // part is not, so two empty texts cannot pass as equal.
        const size_t end = text.find("</head>");
        return end == std::string::npos ? std::string() : text.substr(end);
    };
    const std::string expected =
        TempProfile::readFile(std::string(VR_FIXTURES_DIR) + "/savegames/small-match-written.xml");
    // The layouts read get ids from the process's counter, as in a game just started; the tests before this
    // one in the same process moved it on.
    resetSpaceshipLayoutIds();
    std::unique_ptr<GameData> read(loadSaveGameFile(std::string(VR_FIXTURES_DIR) + "/savegames/small-match.xml", false));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(writeSaveGame(read.get(), "again"));
    const std::string written = TempProfile::readFile(folder() + "/again.xml");
    ASSERT_FALSE(behindHead(written).empty());
    // Compared with == inside EXPECT_TRUE, so a failure prints one short message and not both
    // complete files.
    EXPECT_TRUE(behindHead(written) == behindHead(expected)) << "the written match differs from the fixture";
}
