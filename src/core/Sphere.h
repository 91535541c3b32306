#pragma once
// A collision sphere of a model: centre and radius, read from the model XML or the binary cache.
// Owned by the model that read it.
#include <OgreVector.h>
#include <tinyxml.h>

#include "core/Shape.h"

class Sphere : public Shape {
public:
    Sphere() : Shape(KIND_SPHERE) {}
    Sphere(const Ogre::Vector3& center, float radius) : Shape(KIND_SPHERE), center(center), radius(radius) {}

    bool write(std::FILE* file) const override;
    // Centre x, y, z and radius as little-endian floats; the sphere is unchanged on a short file.
    bool read(std::FILE* file) override;
    // "center" with "x", "y", "z" and the first "radius" with "r"; every missing value reads 0.
    void read(const TiXmlElement* element);

    // Strictly inside: a point on the surface is outside.
    bool contains(const Ogre::Vector3& point) const;

    Ogre::Vector3 center = Ogre::Vector3::ZERO;
    float radius = 0.0f;
};
