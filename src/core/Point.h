#pragma once
// A 2D point on the ground plane: (x, y) stands for the world point (x, 0, y), y being up in the world.
// A plain value used by the routing helpers around circles; owned by whoever holds it.
#include <string>

class Point {
public:
    float x = 0.0f;
    float y = 0.0f;

    Point() = default;
    Point(float x, float y) : x(x), y(y) {}

    // "Point: (x,y)" with the coordinates as decimal integers, for log lines.
    std::string toString() const;

    float length() const;

    Point operator+(const Point& other) const { return Point(x + other.x, y + other.y); }
    Point operator-(const Point& other) const { return Point(x - other.x, y - other.y); }
    Point operator*(float factor) const { return Point(x * factor, y * factor); }
};
