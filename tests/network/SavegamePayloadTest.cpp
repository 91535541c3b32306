#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "network/SavegamePayloads.h"
#include "platform/TempFolder.h"
#include "transport/BitStream.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class SavegamePayloadTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path(const std::string& name) const { return folder.at(name); }
};

TEST_F(SavegamePayloadTest, UploadCarriesTheFileAsItIs) {
    const std::string save = "<savegame round=\"3\">" + std::string(5000, 'x') + "</savegame>";
    writeFile(path("up.xml"), save);
    BitStream stream;
    ASSERT_TRUE(SavegamePayloads::writeSavegameUpload(stream, path("up.xml")));
    BitStream received(stream.getData(), stream.getNumberOfBytesUsed());
    ASSERT_TRUE(SavegamePayloads::readSavegameUpload(received, path("down.xml")));
    EXPECT_EQ(readFile(path("down.xml")), save);
}

TEST_F(SavegamePayloadTest, UploadOfAMissingFileWritesNothing) {
    BitStream stream;
    stream.writeBit(true);
    EXPECT_FALSE(SavegamePayloads::writeSavegameUpload(stream, path("missing.xml")));
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 1u);
}

TEST_F(SavegamePayloadTest, AnswerSendsTheBlobOnlyOnSuccess) {
    writeFile(path("server.xml"), "<savegame/>");
    struct Case {
        bool success;
        std::string file;
        bool expectedSuccess;
    };
    // A savegame that cannot be read goes out as a failure, never as a success without data.
    for (const Case& c : {Case{true, "server.xml", true}, Case{false, "server.xml", false},
                          Case{true, "missing.xml", false}}) {
        BitStream stream;
        SavegamePayloads::writeSavegameAnswer(stream, c.success, path(c.file));
        if (!c.expectedSuccess) {
            EXPECT_EQ(stream.getNumberOfBitsUsed(), 9u);
        }
        std::filesystem::remove(path("client.xml"));
        BitStream received(stream.getData(), stream.getNumberOfBytesUsed());
        bool success = !c.expectedSuccess;
        ASSERT_TRUE(SavegamePayloads::readSavegameAnswer(received, success, path("client.xml")));
        EXPECT_EQ(success, c.expectedSuccess);
        EXPECT_EQ(std::filesystem::exists(path("client.xml")), c.expectedSuccess);
    }
    EXPECT_EQ(readFile(path("server.xml")), "<savegame/>");
}

TEST_F(SavegamePayloadTest, CutAnswerFailsWithoutWritingTheFile) {
    writeFile(path("server.xml"), std::string(3000, 'q'));
    BitStream stream;
    SavegamePayloads::writeSavegameAnswer(stream, true, path("server.xml"));
    BitStream cut(stream.getData(), stream.getNumberOfBytesUsed() - 1);
    bool success = false;
    EXPECT_FALSE(SavegamePayloads::readSavegameAnswer(cut, success, path("client.xml")));
    EXPECT_FALSE(std::filesystem::exists(path("client.xml")));
    EXPECT_EQ(cut.getReadOffset(), 0u);
}

}  // namespace
