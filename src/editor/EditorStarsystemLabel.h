#pragma once
// The editor's label beside a star system on the galaxy map: the system's name and, below it, its alias,
// as written (never as keys). A small stand-in for the galaxy map's info panel, which the map editor takes
// over once that panel lands. Made by the map editor's panel, owned by the element it is added to.
#include <string>

#include "gui/Panel.h"

class Starsystem;
class TextArea;

class EditorStarsystemLabel : public Panel {
public:
    static constexpr int WIDTH = 152;
    static constexpr int LINE_HEIGHT = 18;
    static const char* const NAME_PREFIX;  // "StarsystemInfoPanel"

    explicit EditorStarsystemLabel(Starsystem* starsystem);

    void setName(const std::wstring& name);
    void setAlias(const std::wstring& alias);
    Starsystem* getStarsystem() const { return starsystem; }
    TextArea* getNameLabel() const { return nameLabel; }
    TextArea* getAliasLabel() const { return aliasLabel; }

private:
    Starsystem* starsystem;
    TextArea* nameLabel = nullptr;
    TextArea* aliasLabel = nullptr;
};
