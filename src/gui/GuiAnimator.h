#pragma once
// The one GUI animator: holds the animation templates by name (read from "data//Animations.xml", or added at
// run time by layouts and sliding panels) and the animations running on elements, advanced once a frame.
// Reached through getSingleton; owns its templates and running animations.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/LazySingleton.h"
#include "gui/GuiAnimation.h"
#include "gui/RunningGuiAnimation.h"

class Panel;
class TiXmlElement;
class VardaneContainer;

class GuiAnimator : public LazySingleton<GuiAnimator> {
public:
    enum Kind { OTHER = 0, MOVE = 1, ORBIT = 2, SPIRAL = 3, RESIZE = 4, ROTATE = 5, FADE_IN = 6, FADE_OUT = 7,
                COLOUR_FADE = 8, PULSE = 9 };

    GuiAnimator();
    virtual ~GuiAnimator();

    // Reads "data//Animations.xml".
    virtual void loadAnimations();
    // Reads the templates of one file (path as the game writes it); an unreadable file adds none.
    void loadAnimations(const std::string& path);
    // Takes the template over and stores it under its name. A template already of that name first ends its
    // runs (end value applied, animationFinished called) and is then deleted. A template that cannot run is
    // refused (deleted, false).
    bool addAnimation(GuiAnimation* animation);
    GuiAnimation* findAnimation(const std::string& name) const;

    // Turns a running one round (new flags, same time); false when no template has that name.
    virtual bool startAnimation(const std::string& name, VardaneContainer* element, bool reverse, bool pingPong);
    // Ends that run without applying anything more; false when none runs.
    bool stopAnimation(const std::string& name, VardaneContainer* element);
    // Drops every run of an element that goes away, applying nothing more.
    virtual void stopAnimations(VardaneContainer* element);
    // The same for every element of the roots' subtrees, in one pass over the runs.
    void stopAnimationsWithin(const std::unordered_set<const Panel*>& roots);
    virtual void update(float dt);
    RunningGuiAnimation* findRunning(const std::string& name, VardaneContainer* element) const;
    size_t runningCount() const;

    // Kind code and relative flag of a "type" text; exact and case-sensitive.
    static std::pair<int, bool> parseAnimationKind(const std::string& text);

    std::unordered_map<std::string, std::unique_ptr<GuiAnimation>> templates;
    // In start order; entries marked done are removed after the walk of update.
    std::vector<std::unique_ptr<RunningGuiAnimation>> running;

private:
    GuiAnimation* readAnimation(const TiXmlElement& entry, const std::string& path) const;
    void finish(RunningGuiAnimation& run);
    void removeDone();

    bool walking = false;
};
