/*
 * Reads a sphere from the binary cache or from XML, writes the binary form and tests points
 * against it. The binary read and write must keep the same field order.
 */
#include "core/Sphere.h"

#include "core/Utilities.h"
#include "core/XmlExchange.h"

bool Sphere::write(std::FILE* file) const {
    // The base call puts the kind name first, and the chain stops at the first failed write.
    return Shape::write(file) && writeFloat(file, center.x) && writeFloat(file, center.y) &&
           writeFloat(file, center.z) && writeFloat(file, radius);
}

bool Sphere::read(std::FILE* file) {
    // Collected here first, so a failure at the third float has not yet touched the members.
    float values[4];
    for (float& value : values) {
        if (!readFloat(file, value)) {
            return false;
        }
    }
    center = Ogre::Vector3(values[0], values[1], values[2]);
    radius = values[3];
    return true;
}

void Sphere::read(const TiXmlElement* element) {
    // The exchange helpers take non-const nodes for both directions; a read does not change them.
    TiXmlElement* source = const_cast<TiXmlElement*>(element);
    xmlExchangeVector3Child(source, "center", center, false, Ogre::Vector3::ZERO, false);
    // Reset first, so a sphere that is read again does not keep its old radius.
    radius = 0.0f;
    const TiXmlElement* radiusElement = element ? element->FirstChildElement("radius") : nullptr;
    const char* text = radiusElement ? radiusElement->Attribute("r") : nullptr;
    if (text != nullptr) {
        radius = parseFloat(text);
    }
}

bool Sphere::contains(const Ogre::Vector3& point) const {
    // With radius 0 not even the centre is inside, as 0 < 0 is false.
    return point.distance(center) < radius;
}
