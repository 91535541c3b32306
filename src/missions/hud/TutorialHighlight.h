#pragma once
// The tutorial's blinking of the one control the player is to use: an animator of its own, beside the GUI's
// general one, with the animation table of the animation file and the runs it started. The application
// loads its animations at initialisation and updates it every frame; it lives until the application goes.
#include "core/LazySingleton.h"
#include "core/SingletonBase.h"
#include "gui/GuiAnimator.h"

class GuiManager;
class Panel;

class TutorialHighlight : public GuiAnimator, public SingletonBase, public LazySingleton<TutorialHighlight> {
public:
    static constexpr const char* ANIMATION = "TutorialColorFading";

    using LazySingleton<TutorialHighlight>::getSingleton;
    using LazySingleton<TutorialHighlight>::getSingletonPtr;
    using LazySingleton<TutorialHighlight>::destroySingleton;
    using LazySingleton<TutorialHighlight>::replaceSingleton;
    using LazySingleton<TutorialHighlight>::singletonExists;

    // The element and the mouse cursor become the only receivers of the mouse, so the rest of the screen
    // ignores it until the highlight ends.
    static void add(Panel* element, GuiManager* gui);
};
