/*
 * Steps through a video's subtitle segments by comparing a stopwatch with each segment's end time.
 * The panel has to exist and a set has to be given before start, which otherwise does nothing;
 * after that, update must be called regularly. Each call moves on by one segment at most, until
 * the last one ends or stop drops the set. The set is only pointed to, so it must outlive its use
 * here.
 */
#include "audio/video/SubTitles.h"

#include "audio/video/SubtitleSet.h"
#include "core/ResourceMananger.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"

const char* const SubTitles::kTemplate = "SubTitles/SubTitlesArea";
const char* const SubTitles::kPanelId = "subtitlePanel_01";

SubTitles::SubTitles() = default;

void SubTitles::createPanel()
{
    if (panel)
        return;
    Panel* pattern = ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", kTemplate);
    GuiManager* gui = GuiManager::getSingletonPtr();
    ContentPane* glass = gui ? gui->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    if (!pattern || !glass)
        return;
    Panel* clone = pattern->instantiate(kPanelId, kPanelId);
    glass->getContentPanel()->add(clone, clone->layoutConstraint, true);
    // The pane draws after the engine's overlays, so the band lies over the video's panel.
    glass->late = true;
    clone->setVisible(false, false);
    VardaneContainer* area = clone->findChild(std::string(kTemplate) + "/TextArea", true);
    usePanel(clone, dynamic_cast<TextArea*>(area));
}

void SubTitles::usePanel(Panel* shown, TextArea* area)
{
    panel = shown;
    textArea = area;
    // A new text wraps inside the area's size instead of resizing it.
    if (textArea)
        textArea->mAutoSize = false;
}

void SubTitles::destroyPanel()
{
    set = nullptr;
    if (panel) {
        GuiManager* gui = GuiManager::getSingletonPtr();
        if (ContentPane* glass = gui ? gui->getOverlay(GuiManager::GLASS_PANE) : nullptr)
            glass->getContentPanel()->removeChild(panel, true);
    }
    panel = nullptr;
    textArea = nullptr;
}

void SubTitles::setSubtitles(SubtitleSet* given)
{
    // Without an option function the panel stays hidden, though the segments are still stepped
    // through.
    show = showOption ? showOption() : false;
    set = given;
    if (set)
        started = false;
}

void SubTitles::showText(const std::string& key)
{
    // The key goes in square brackets: intro_1 becomes [intro_1].
    if (textArea)
        textArea->setTextUtf8("[" + key + "]");
}

void SubTitles::setPanelVisible(bool visible)
{
    if (panel)
        panel->setVisible(visible, false);
}

void SubTitles::start()
{
    if (!set)
        return;
    // A repeated start leaves stopwatch and index alone, so the display does not jump back to the
    // first segment.
    if (started) {
        running = true;
        return;
    }
    if (!panel)
        return;
    stopwatch.start();
    index = 0;
    running = true;
    started = true;
    // An empty first segment is a pause: the panel stays hidden, but running is already set and
    // update goes on from there.
    if (set->segments.empty() || set->segments[0].text.empty())
        return;
    showText(set->segments[0].text);
    setPanelVisible(show);
}

void SubTitles::update()
{
    if (!set || !running || !panel)
        return;
    // Microseconds become milliseconds, the unit of endTime. A segment ending at 1000 is still
    // shown at exactly 1000 and gives way just after.
    const double elapsed = stopwatch.getElapsedMicroseconds() * 0.001;
    if (index < 0 || index >= static_cast<int>(set->segments.size()) ||
        !(elapsed > set->segments[static_cast<size_t>(index)].endTime))
        return;
    ++index;
    if (index < static_cast<int>(set->segments.size())) {
        // Hiding first means that an empty text, which returns below, leaves nothing on screen for
        // its duration.
        if (show)
            setPanelVisible(false);
        const std::string& text = set->segments[static_cast<size_t>(index)].text;
        if (text.empty())
            return;
        showText(text);
        if (show)
            setPanelVisible(true);
    } else {
        running = false;
        stopwatch.stop();
        if (show)
            setPanelVisible(false);
    }
}

void SubTitles::stop()
{
    if (set) {
        stopwatch.stop();
        setPanelVisible(false);
        set = nullptr;
        index = -1;
        running = false;
    }
    show = false;
}
