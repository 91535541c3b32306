#pragma once
// The physical description every planet carries: size, temperature, rotation and atmosphere tint; the solid
// and gas models add their surface composition or their rings. Owned by its planet.
#include <cstdint>

#include <OgreColourValue.h>

class BitStream;
class TiXmlElement;

class PlanetModel {
public:
    PlanetModel() = default;
    virtual ~PlanetModel() = default;

    // Draws the model's values for a temperature base (0 far from the star, 1 at it); the base draws nothing.
    virtual void generate(float temperatureBase);
    // Inside the planet's "model" element: one child named after the kind, holding the fields.
    virtual void exchange(TiXmlElement* element, bool writing);
    virtual void writeToBitStream(BitStream& stream) const;
    // Nothing changes unless the whole form reads.
    virtual bool readFromBitStream(BitStream& stream);
    // The planet consistency the model belongs to (-1 for the base).
    virtual int32_t getConsistency() const { return -1; }

    int32_t size = 0;
    float temperature = 0.0f;
    int32_t rotationSpeed = 0;
    Ogre::ColourValue atmosphereColor = Ogre::ColourValue::White;

protected:
    // The fields of the base inside the kind's child element.
    void exchangeBase(TiXmlElement* child, bool writing);
    // The draws every kind shares.
    void drawTemperature(float temperatureBase);
    void drawRotationSpeed();
    // Reads the base part into the given copy.
    static bool readBase(BitStream& stream, PlanetModel& into);
    void assignBase(const PlanetModel& from);
};
