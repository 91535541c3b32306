#pragma once
// The one conversion of the planet rules from a computed number to a stored integer: towards zero, with NaN
// giving 0 and values beyond the target type clamped to its range, so no unchecked slider value (a negative
// tax rate, a NaN budget) can wrap an unsigned field. Stateless.
#include <cmath>
#include <limits>
#include <type_traits>

template <typename Integer>
Integer truncateTo(double value)
{
    static_assert(std::is_integral<Integer>::value, "truncateTo converts to an integer type");
    if (std::isnan(value))
        return 0;
    const double low = static_cast<double>(std::numeric_limits<Integer>::min());
    const double high = static_cast<double>(std::numeric_limits<Integer>::max());
    if (value <= low)
        return std::numeric_limits<Integer>::min();
    if (value >= high)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(std::trunc(value));
}
