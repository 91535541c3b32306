#pragma once
// What the planet management screen asks of the 3-D close-up of its planet: the camera placed on the planet
// or focused on another one, the placement of a structure in space with the planet's orbit rings, and the
// input and frame parts the screen registers while it is shown. The star-system view implements it; the screen gets one from ScreenHost and
// deletes it when hidden. Without one the screen works without the close-up.
class AppFrameListener;
class KeyEventListener;
class MouseEventListener;
class Producible;
class SpaceUnitVisual;

class PlanetManagementView {
public:
    virtual ~PlanetManagementView() = default;

    virtual void placeCamera(SpaceUnitVisual* planet) = 0;
    virtual void focusObject(SpaceUnitVisual* object) = 0;
    virtual void startPlacement(Producible* producible) = 0;
    // The planet's orbit-management rings, shown while a structure is placed; a view without them says no.
    virtual bool areOrbitRingsVisible() const { return false; }
    virtual void setOrbitRingsVisible(bool /*visible*/) {}
    virtual MouseEventListener* getMouseListener() = 0;
    virtual KeyEventListener* getKeyListener() = 0;
    virtual AppFrameListener* getFrameListener() = 0;
};
