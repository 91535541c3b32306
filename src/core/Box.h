#pragma once
// A collision box of a model: size, position and a turn given either by an orientation vector or by
// a quaternion, read from the model XML or the binary cache. Owned by the model that read it.
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <tinyxml.h>

#include "core/Shape.h"

class Box : public Shape {
public:
    Box() : Shape(KIND_BOX) {}

    bool write(std::FILE* file) const override;
    // 9 floats (size, position, orientation), the quaternion w, x, y, z, one flag byte; the box is
    // unchanged on a short file.
    bool read(std::FILE* file) override;

    float length = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 orientation = Ogre::Vector3::ZERO;
    Ogre::Quaternion quaternionOrientation = Ogre::Quaternion::IDENTITY;
    // The box is turned by the quaternion when set, by the orientation vector otherwise.
    bool usesQuaternion = false;
};

// Reads the box placement of a model element: "size" (length, height, width), "position" (x, y, z), then
// "quaternionOrientation" (w, x, y, z) when present, else "orientation" (x, y, z); every missing value 0.
void exchangePlacement(const TiXmlElement* element, Box& box);
