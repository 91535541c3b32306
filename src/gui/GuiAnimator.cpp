/*
 * Keeps named animation templates read from XML and plays them on GUI elements. Loading turns each
 * usable entry into a template owned here; a start pairs a template with an element as a run, and
 * update advances the runs and tells the element when one ends. Runs point at their templates, so
 * a template's live runs are ended before it is replaced. While update walks the list, ended runs
 * are only marked done and are removed after the walk, because callbacks can call back into this
 * class.
 */
#include "gui/GuiAnimator.h"

#include "gui/Panel.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "gui/GuiColourFadeAnimation.h"
#include "gui/GuiFadeInAnimation.h"
#include "gui/GuiFadeOutAnimation.h"
#include "gui/GuiResizeAnimation.h"
#include "gui/GuiTranslationAnimation.h"
#include "gui/VardaneContainer.h"

namespace {

const char* const ANIMATIONS_FILE = "data//Animations.xml";

// A float attribute that is there and finite.
bool readFinite(const TiXmlElement& element, const char* attribute, float& out)
{
    const char* text = element.Attribute(attribute);
    if (!text)
        return false;
    // The output is written even when the number is not finite, so it counts only after a true
    // result.
    out = parseFloat(text);
    return std::isfinite(out);
}

template <class Keyed>
GuiAnimation* twoKeys(const std::string& name, bool relative, float duration, const Ogre::Vector2& end)
{
    // A duration of 0.5 and an end of (100, 0) give the keys (0, 0) at time 0 and (100, 0) at 0.5.
    auto* made = new Keyed(name, relative);
    made->addKey(GuiAnimationKeyframe(0.0f, Ogre::Vector2(0.0f, 0.0f), GuiAnimationKeyframe::LINEAR));
    made->addKey(GuiAnimationKeyframe(duration, end, GuiAnimationKeyframe::LINEAR));
    return made;
}

// Reads the pair of attributes of the named child; false when the child or a value is missing or not finite.
bool readPair(const TiXmlElement& entry, const char* child, const char* first, const char* second,
              Ogre::Vector2& out)
{
    const TiXmlElement* element = entry.FirstChildElement(child);
    return element && readFinite(*element, first, out.x) && readFinite(*element, second, out.y);
}

}  // namespace

GuiAnimator::GuiAnimator()
{
    templates.max_load_factor(1.0f);
    templates.rehash(8);
}

// Runs go before the templates they point at.
GuiAnimator::~GuiAnimator()
{
    running.clear();
    templates.clear();
}

void GuiAnimator::loadAnimations() { loadAnimations(ANIMATIONS_FILE); }

void GuiAnimator::loadAnimations(const std::string& path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path))
        return;
    // The entries stand at the top level of the document, without a common root. A repeated id
    // replaces the earlier template through addAnimation.
    for (const TiXmlElement* entry = document.FirstChildElement("animation"); entry;
         entry = entry->NextSiblingElement("animation")) {
        if (GuiAnimation* made = readAnimation(*entry, path))
            addAnimation(made);
    }
}

GuiAnimation* GuiAnimator::readAnimation(const TiXmlElement& entry, const std::string& path) const
{
    const char* id = entry.Attribute("id");
    const char* type = entry.Attribute("type");
    const std::string shownId = id ? id : "";
    auto skip = [&](const std::string& why) -> GuiAnimation* {
        logGui("GuiAnimator: animation '" + shownId + "' in " + path + " skipped: " + why);
        return nullptr;
    };
    float duration = 0.0f;
    if (!id || shownId.empty())
        return skip("no id");
    if (!type)
        return skip("no type");
    if (!entry.Attribute("duration"))
        return skip("no duration");
    // A value that is not finite fails in readFinite; a length of 0 or below is refused by the
    // comparison.
    if (!readFinite(entry, "duration", duration) || duration <= 0.0f)
        return skip("duration not a positive number");
    const std::pair<int, bool> kind = parseAnimationKind(type);
    Ogre::Vector2 value(0.0f, 0.0f);
    switch (kind.first) {
    case MOVE:
        if (!readPair(entry, "translation", "x", "y", value))
            return skip("no valid translation");
        return twoKeys<GuiTranslationAnimation>(shownId, kind.second, duration, value);
    case RESIZE:
        if (!readPair(entry, "size", "width", "height", value))
            return skip("no valid size");
        return twoKeys<GuiResizeAnimation>(shownId, kind.second, duration, value);
    case FADE_IN:
        return new GuiFadeInAnimation(shownId, duration);
    case FADE_OUT:
        return new GuiFadeOutAnimation(shownId, duration);
    case COLOUR_FADE: {
        const TiXmlElement* colour = entry.FirstChildElement("destcolor");
        // Alpha stays 1, as only the three colours are read from the entry.
        Ogre::ColourValue destination(0.0f, 0.0f, 0.0f, 1.0f);
        if (!colour || !readFinite(*colour, "r", destination.r) || !readFinite(*colour, "g", destination.g) ||
            !readFinite(*colour, "b", destination.b))
            return skip("no valid destcolor");
        return new GuiColourFadeAnimation(shownId, duration, destination);
    }
    default:
        // Orbit, spiral, rotate, pulse and unknown kinds have no template.
        return nullptr;
    }
}

bool GuiAnimator::addAnimation(GuiAnimation* animation)
{
    if (!animation)
        return false;
    // Ownership starts here, so a refused animation is deleted on return and the caller must not
    // use it after a false result.
    std::unique_ptr<GuiAnimation> owned(animation);
    if (!animation->isPlayable()) {
        logGui("GuiAnimator: animation '" + animation->name + "' has no keys; refused");
        return false;
    }
    auto existing = templates.find(animation->name);
    if (existing != templates.end()) {
        // Its runs must not outlive it: they end as if they had run out, then the old template goes.
        GuiAnimation* old = existing->second.get();
        // The size is read anew at each step, since a callback from finish may append runs.
        for (size_t i = 0; i < running.size(); ++i) {
            RunningGuiAnimation& run = *running[i];
            if (!run.done && run.animation == old) {
                run.applyEnd();
                finish(run);
            }
        }
        if (!walking)
            removeDone();
        // A callback may itself have replaced the template: look again before replacing.
        templates[animation->name] = std::move(owned);
        return true;
    }
    templates.emplace(animation->name, std::move(owned));
    return true;
}

GuiAnimation* GuiAnimator::findAnimation(const std::string& name) const
{
    auto found = templates.find(name);
    return found == templates.end() ? nullptr : found->second.get();
}

bool GuiAnimator::startAnimation(const std::string& name, VardaneContainer* element, bool reverse, bool pingPong)
{
    // A live run of the same name on the same element is not restarted: it keeps its time and only
    // takes the new direction and ping-pong setting.
    if (RunningGuiAnimation* run = findRunning(name, element)) {
        run->reverse = reverse;
        run->pingPong = pingPong;
        return true;
    }
    GuiAnimation* animation = findAnimation(name);
    if (!animation)
        return false;
    running.push_back(std::make_unique<RunningGuiAnimation>(animation, element, reverse, pingPong));
    // Only the start value: a start never finishes a run, even one of no length.
    RunningGuiAnimation& started = *running.back();
    animation->apply(started.time, element);
    return true;
}

bool GuiAnimator::stopAnimation(const std::string& name, VardaneContainer* element)
{
    RunningGuiAnimation* run = findRunning(name, element);
    if (!run)
        return false;
    // A stopped run gets no end value and no animationFinished call, unlike one that finishes.
    run->done = true;
    if (!walking)
        removeDone();
    return true;
}

void GuiAnimator::stopAnimations(VardaneContainer* element)
{
    // Marking leaves the list's order and length alone, so the walk in update keeps its place when
    // a callback calls this.
    for (auto& run : running) {
        if (run->element == element)
            run->done = true;
    }
    if (!walking)
        removeDone();
}

void GuiAnimator::stopAnimationsWithin(const std::unordered_set<const Panel*>& roots)
{
    if (roots.empty())
        return;
    for (auto& run : running) {
        if (run->element && isWithinElements(run->element, roots))
            run->done = true;
    }
    if (!walking)
        removeDone();
}

// Callbacks may start runs (they wait for the next update), stop runs (never applied again), replace
// templates or delete elements: the walk goes by index over the runs there at its start, and removal waits
// until the walk is over.
void GuiAnimator::update(float dt)
{
    // A nested call from a callback would advance the runs a second time in the same step.
    if (walking)
        return;
    walking = true;
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        // The run lives on the heap behind its unique_ptr, so the reference survives when a start
        // from a callback makes the vector grow.
        RunningGuiAnimation& run = *running[i];
        if (run.done)
            continue;
        if (run.advance(dt))
            finish(run);
    }
    walking = false;
    removeDone();
}

void GuiAnimator::finish(RunningGuiAnimation& run)
{
    // Marked before the callback, so a start of the same animation from within it makes a fresh
    // run instead of changing this one.
    run.done = true;
    // The name outlives the callback even when the callback replaces the template.
    const std::string name = run.animation ? run.animation->name : std::string();
    // The pointer leads to a local copy and is valid only during the call. The run is not touched
    // afterwards, as the callback may have caused its removal.
    if (run.element)
        run.element->animationFinished(const_cast<std::string*>(&name));
}

void GuiAnimator::removeDone()
{
    // Must not run during the walk in update, whose count and indexes would no longer fit the
    // list.
    running.erase(std::remove_if(running.begin(), running.end(), [](const auto& run) { return run->done; }),
                  running.end());
}

RunningGuiAnimation* GuiAnimator::findRunning(const std::string& name, VardaneContainer* element) const
{
    for (const auto& run : running) {
        // The done flag is tested first: during a walk a done run can still point at a template
        // that addAnimation has already replaced and deleted.
        if (!run->done && run->element == element && run->animation && run->animation->name == name)
            return run.get();
    }
    return nullptr;
}

size_t GuiAnimator::runningCount() const
{
    // Done runs can still be in the list during a walk, so its size would count too many.
    return static_cast<size_t>(
        std::count_if(running.begin(), running.end(), [](const auto& run) { return !run->done; }));
}

std::pair<int, bool> GuiAnimator::parseAnimationKind(const std::string& text)
{
    static const std::pair<const char*, std::pair<int, bool>> kinds[] = {
        {"moverel", {MOVE, true}},    {"resizerel", {RESIZE, true}},   {"move", {MOVE, false}},
        {"orbit", {ORBIT, false}},    {"spiral", {SPIRAL, false}},     {"resize", {RESIZE, false}},
        {"rotate", {ROTATE, false}},  {"fadein", {FADE_IN, false}},    {"fadeout", {FADE_OUT, false}},
        {"colorfade", {COLOUR_FADE, false}}, {"pulse", {PULSE, false}},
    };
    for (const auto& kind : kinds) {
        // Whole names are compared, case included: "moverel" gives MOVE with the relative flag,
        // "move" the same kind without it, and an unlisted name ends as OTHER.
        if (text == kind.first)
            return kind.second;
    }
    return {OTHER, false};
}
