#pragma once
// The dead flag of everything that can be put out of play; a base of every space unit.
class TiXmlElement;

class Killable {
public:
    virtual ~Killable();
    virtual void setDead(bool value);
    bool isDead() const { return dead; }
    // The bool child "dead" (default false).
    void serializeDead(TiXmlElement* element, bool write);

    bool dead = false;
};
