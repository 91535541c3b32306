#pragma once
// The tooltip an element shows while the mouse rests on it. Owned by its element. For now it holds
// nothing; the tooltip widget replaces it.

class Tooltip {
public:
    virtual ~Tooltip();
};
