/*
 * Writes and reads the savegame messages: a frame with the message id, then a success bit, a
 * compressed file or both. Each reader notes its offset first and hands it to ProtocolFrame::fail
 * when a step fails. The writers that carry a file move the write offset back, so no half-written
 * file stays in the stream.
 */
#include "network/SavegamePayloads.h"

#include "network/CompressedPayload.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

bool SavegamePayloads::writeSavegameUpload(BitStream& stream, const std::string& fileName) {
    // Taken before the frame begins, so a file that fails takes the message id back with it.
    const size_t start = stream.getWriteOffset();
    ProtocolFrame::begin(stream, ID_SAVEGAME_DATA_MSG);
    if (!CompressedPayload::writeCompressedFile(fileName, stream)) {
        stream.setWriteOffset(start);
        return false;
    }
    return true;
}

bool SavegamePayloads::readSavegameUpload(BitStream& stream, const std::string& fileName) {
    const size_t start = stream.getReadOffset();
    if (!ProtocolFrame::open(stream, ID_SAVEGAME_DATA_MSG) || !CompressedPayload::readCompressedFile(fileName, stream)) {
        return ProtocolFrame::fail(stream, start);
    }
    return true;
}

void SavegamePayloads::writeSavegameAnswer(BitStream& stream, bool success, const std::string& fileName) {
    ProtocolFrame::begin(stream, ID_SAVEGAME_DATA_MSG);
    // Taken after the frame begins: a file that fails falls back to here, which keeps the id and
    // replaces the 1 bit with a 0.
    const size_t flagOffset = stream.getWriteOffset();
    stream.writeBit(success);
    if (success && !CompressedPayload::writeCompressedFile(fileName, stream)) {
        // Nothing to send after all: the answer becomes a plain failure.
        stream.setWriteOffset(flagOffset);
        stream.writeBit(false);
    }
}

bool SavegamePayloads::readSavegameAnswer(BitStream& stream, bool& success, const std::string& fileName) {
    const size_t start = stream.getReadOffset();
    // Read into a local first, so the caller's success stays unchanged if the file then fails.
    bool answer = false;
    if (!ProtocolFrame::open(stream, ID_SAVEGAME_DATA_MSG) || !stream.readBit(answer)) {
        return ProtocolFrame::fail(stream, start);
    }
    if (answer && !CompressedPayload::readCompressedFile(fileName, stream)) {
        return ProtocolFrame::fail(stream, start);
    }
    success = answer;
    return true;
}

void SavegamePayloads::writeSavegameLoadResult(BitStream& stream, bool success) {
    ProtocolFrame::begin(stream, ID_SAVEGAME_LOAD_RESULT_MSG);
    stream.writeBit(success);
}

bool SavegamePayloads::readSavegameLoadResult(BitStream& stream, bool& success) {
    const size_t start = stream.getReadOffset();
    bool read = false;
    if (!ProtocolFrame::open(stream, ID_SAVEGAME_LOAD_RESULT_MSG) || !stream.readBit(read)) {
        return ProtocolFrame::fail(stream, start);
    }
    success = read;
    return true;
}
