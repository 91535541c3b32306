#pragma once
// The dead flag of everything that can be put out of play; a base of every space unit.
class BitStream;
class TiXmlElement;

class Killable {
public:
    virtual ~Killable();
    virtual void setDead(bool value);
    bool isDead() const { return dead; }
    // The bool child "dead" (default false).
    // Savegames hold it as the child element; the network form is one bit.
    void serializeDead(TiXmlElement* element, bool write);
    void writeDead(BitStream& stream) const;
    // Past the end of the stream the flag stays as it was.
    void readDead(BitStream& stream);

    bool dead = false;
};
