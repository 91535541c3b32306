/*
 * Gives a point its log text and its distance from the origin.
 */
#include "core/Point.h"

#include <cmath>

#include "core/Utilities.h"

std::string Point::toString() const {
    // The casts cut toward zero: (2.9, -1.5) prints as "Point: (2,-1)".
    return "Point: (" + intToString(static_cast<int>(x)) + "," + intToString(static_cast<int>(y)) + ")";
}

float Point::length() const {
    return std::sqrt(x * x + y * y);
}
