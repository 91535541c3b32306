#pragma once
// The editor's galaxy map suns as a picture shows them: a white-hot core a few pixels across in a glow of the
// star's colour, inside its marker's yellow ring. The editor's window tests find suns by this look; background
// stars, labels and icons have no ring about them, the spiral is a dim blue.
#include <cstdlib>
#include <vector>

#include "GameWindowRig.h"

namespace editor_map {

inline const unsigned char* colourAt(const GameWindowRig::Picture& shot, int x, int y)
{
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
        return nullptr;
    return &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
}

// A point of the core: white hot (a yellow star's a little short of blue, a blue star's of red).
inline bool hotAt(const GameWindowRig::Picture& shot, int x, int y)
{
    const unsigned char* c = colourAt(shot, x, y);
    return c && c[0] >= 180 && c[1] >= 180 && c[2] >= 180 && c[0] + c[1] + c[2] >= 690;
}

// A point of the glow: lit (a white star's glow is as grey as a label's edge; the ring tells them apart).
inline bool glowAt(const GameWindowRig::Picture& shot, int x, int y)
{
    const unsigned char* c = colourAt(shot, x, y);
    return c && c[0] + c[1] + c[2] >= 280;
}

// A point of the marker's ring: red well above blue (the ring's yellow).
inline bool ringAt(const GameWindowRig::Picture& shot, int x, int y)
{
    const unsigned char* c = colourAt(shot, x, y);
    return c && c[0] >= 70 && c[0] >= c[2] + 30;
}

// A core point with the glow about it: most of the square two pixels out glows, and the ring shows four to
// six pixels out.
inline bool coreAt(const GameWindowRig::Picture& shot, int x, int y)
{
    if (!hotAt(shot, x, y))
        return false;
    int glow = 0;
    for (int d = -2; d <= 2; ++d)
        glow += (glowAt(shot, x + d, y - 2) ? 1 : 0) + (glowAt(shot, x + d, y + 2) ? 1 : 0) +
                (d > -2 && d < 2 ? (glowAt(shot, x - 2, y + d) ? 1 : 0) + (glowAt(shot, x + 2, y + d) ? 1 : 0) : 0);
    if (glow < 7)
        return false;
    // The ring is a few pixels wide and thins to nothing in places at this size: three sides of four.
    const int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int ringSides = 0;
    for (const auto& side : sides) {
        bool ring = false;
        for (int r = 4; r <= 6 && !ring; ++r)
            for (int across = -2; across <= 2 && !ring; ++across)
                ring = ringAt(shot, x + side[0] * r + side[1] * across, y + side[1] * r + side[0] * across);
        ringSides += ring ? 1 : 0;
    }
    return ringSides >= 3;
}

// The centres of the suns' cores below the menu bar, in the order their first core point is met.
inline std::vector<GameWindowRig::Point> sunsOf(const GameWindowRig::Picture& shot)
{
    struct Blob {
        long sx = 0, sy = 0, n = 0;
    };
    std::vector<Blob> blobs;
    for (int y = 60; y < 660; ++y)
        for (int x = 4; x < shot.width - 4; ++x) {
            if (!coreAt(shot, x, y))
                continue;
            Blob* home = nullptr;
            for (Blob& blob : blobs)
                if (std::abs(blob.sx / blob.n - x) < 12 && std::abs(blob.sy / blob.n - y) < 12)
                    home = &blob;
            if (!home) {
                blobs.push_back({});
                home = &blobs.back();
            }
            home->sx += x;
            home->sy += y;
            ++home->n;
        }
    std::vector<GameWindowRig::Point> suns;
    for (const Blob& blob : blobs)
        suns.push_back({static_cast<int>(blob.sx / blob.n), static_cast<int>(blob.sy / blob.n)});
    return suns;
}

} // namespace editor_map
