#pragma once
// Savegame messages that carry more than their id: the savegame file in both directions (184) and the
// outcome of loading it (185). The requests and notices 183 and 186 are bare frames (ProtocolFrame).
// Stateless; readers fill their outputs only when the whole message could be read.
#include <string>

class BitStream;

class SavegamePayloads {
public:
    // Client to server: a file blob of the savegame. False, nothing written, when the file cannot be read.
    static bool writeSavegameUpload(BitStream& stream, const std::string& fileName);
    // Writes the uploaded savegame to fileName; false on a cut or bad blob or a failed write.
    static bool readSavegameUpload(BitStream& stream, const std::string& fileName);

    // Server to client: a success bit, then the file blob only when it is 1. A file that cannot be read
    // is sent as a failure, never as a success without data.
    static void writeSavegameAnswer(BitStream& stream, bool success, const std::string& fileName);
    // success is the server's answer; the file is written only for a success. False on a cut or bad
    // message or a failed write.
    static bool readSavegameAnswer(BitStream& stream, bool& success, const std::string& fileName);

    static void writeSavegameLoadResult(BitStream& stream, bool success);
    static bool readSavegameLoadResult(BitStream& stream, bool& success);
};
