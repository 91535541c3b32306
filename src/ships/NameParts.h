#pragma once
// Splits a bone name at one delimiter, keeping empty pieces ("a--b" gives three), as the bone scans of
// hulls and wrecks read names such as "turret-light_1_sym". A stateless inline helper.
#include <string>
#include <vector>

inline std::vector<std::string> splitNameParts(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(delimiter, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}
