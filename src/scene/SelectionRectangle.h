#pragma once
// The box-selection rectangle of a view: a screen-space rectangle (corners in device coordinates, -1 to 1,
// y up) tinted with the engine material "WhiteTrans33", never hit by scene queries and never culled.
// Made and owned by the scene controller, on a node "SelectionRectangle" under the root node.
#include <OgreRectangle2D.h>

class SelectionRectangle : public Ogre::Rectangle2D {
public:
    static const char* const MATERIAL;

    SelectionRectangle();
    ~SelectionRectangle() override;
};
