#pragma once
// One sentence of a mission dialog: who speaks, the text id, the signal it sends and how, the ship it
// points at, how long it stays and where its voice sits in the stereo field. The dialogs loader fills one
// per "sentence" element with fromElement; the mission screens read them. Held by value in lists.
#include <cstdint>
#include <string>

class TiXmlElement;

class DialogSentence {
public:
    // Panning comes before the two integers here and after them in the record.
    DialogSentence(const std::string& speakerId, const std::string& id, const std::string& signalID,
                   const std::string& signalType, float panning, int32_t spaceshipID, int32_t wait);

    // A sentence from its element, starting from the defaults every time: a missing "wait" (or 0) is 50,
    // a missing "spaceshipID" -1, a missing "signalType" "single".
    static DialogSentence fromElement(const TiXmlElement& sentence);

    std::string speakerId;
    std::string id;
    std::string signalID;
    std::string signalType;
    int32_t spaceshipID;
    int32_t wait;
    float panning;
};
