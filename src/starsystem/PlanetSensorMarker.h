#pragma once
// What the star-system scene's distance rule asks of a planet visual: its sensor-range marker shown,
// hidden and turned. The planet visual implements it; the scene finds it on the planet visuals it holds.
class PlanetSensorMarker {
public:
    virtual ~PlanetSensorMarker() = default;
    virtual bool isSensorMarkerShown() const = 0;
    virtual void showSensorMarker() = 0;
    virtual void hideSensorMarker() = 0;
    virtual void rotateSensorMarker(float degrees) = 0;
};
