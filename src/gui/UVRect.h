#pragma once
// The whole-texture rectangle of GUI quads: (left u, top v, right u, bottom v) = (0, 0, 1, 1). Elements
// start from it and the renderer falls back to it.
void resetUVRect(float rect[4]);
