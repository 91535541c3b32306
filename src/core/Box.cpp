/*
 * Carries a collision box through its two stored forms. Box::write and Box::read handle the binary
 * cache and must agree on the order of the thirteen floats and the closing flag; exchangePlacement
 * fills the same fields from a model's XML element. In both forms usesQuaternion records which of
 * the two turns counts.
 */
#include "core/Box.h"

#include "core/XmlExchange.h"

bool Box::write(std::FILE* file) const {
    const float values[13] = {length,        height,        width,         position.x,
                              position.y,    position.z,    orientation.x, orientation.y,
                              orientation.z, quaternionOrientation.w,      quaternionOrientation.x,
                              quaternionOrientation.y,      quaternionOrientation.z};
    // The base part goes first. Box::read does not read it back, so whatever Shape::write puts in
    // the file has to be consumed before read is called.
    if (!Shape::write(file)) {
        return false;
    }
    for (float value : values) {
        if (!writeFloat(file, value)) {
            return false;
        }
    }
    const unsigned char flag = usesQuaternion ? 1 : 0;
    return std::fwrite(&flag, 1, 1, file) == 1;
}

bool Box::read(std::FILE* file) {
    // Values are collected here and assigned after the flag has been read too, which keeps the box
    // whole when the file ends early.
    float values[13];
    for (float& value : values) {
        if (!readFloat(file, value)) {
            return false;
        }
    }
    unsigned char flag = 0;
    if (std::fread(&flag, 1, 1, file) != 1) {
        return false;
    }
    length = values[0];
    height = values[1];
    width = values[2];
    position = Ogre::Vector3(values[3], values[4], values[5]);
    orientation = Ogre::Vector3(values[6], values[7], values[8]);
    quaternionOrientation = Ogre::Quaternion(values[9], values[10], values[11], values[12]);
    usesQuaternion = flag != 0;
    return true;
}

void exchangePlacement(const TiXmlElement* element, Box& box) {
    // The exchange helpers take non-const nodes for both directions; a read does not change them.
    TiXmlElement* source = const_cast<TiXmlElement*>(element);
    Ogre::Vector3 size = Ogre::Vector3::ZERO;
    xmlExchangeVector3Child(source, "size", size, false, Ogre::Vector3::ZERO, true);
    // The size vector maps x to length, y to height and z to width: a size of (4, 2, 3) gives
    // length 4, height 2, width 3.
    box.length = size.x;
    box.height = size.y;
    box.width = size.z;
    xmlExchangeVector3Child(source, "position", box.position, false, Ogre::Vector3::ZERO, false);
    // The presence of the element decides, not its values. The turn that is not chosen keeps what
    // the box held before.
    TiXmlElement* quaternion = xmlExchangeChild(source, "quaternionOrientation", false);
    if (quaternion != nullptr) {
        Ogre::Quaternion& q = box.quaternionOrientation;
        xmlExchangeFloatAttribute(quaternion, "w", q.w, false, 0.0f);
        xmlExchangeFloatAttribute(quaternion, "x", q.x, false, 0.0f);
        xmlExchangeFloatAttribute(quaternion, "y", q.y, false, 0.0f);
        xmlExchangeFloatAttribute(quaternion, "z", q.z, false, 0.0f);
        box.usesQuaternion = true;
    } else {
        xmlExchangeVector3Child(source, "orientation", box.orientation, false, Ogre::Vector3::ZERO, false);
        box.usesQuaternion = false;
    }
}
