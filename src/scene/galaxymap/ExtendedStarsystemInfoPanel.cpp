/*
 * Builds the panel's content from a GUI template and flips its planet list between open and
 * closed. The constructor registers the panel as action listener on the content's controls, their
 * actions arrive in handleAction, and the destructor unregisters it. If the template is missing,
 * content stays null and the panel is left without controls.
 */
#include "scene/galaxymap/ExtendedStarsystemInfoPanel.h"

#include "core/ResourceMananger.h"
#include "gui/ActionEvent.h"
#include "gui/ActionSubtree.h"

const char* const ExtendedStarsystemInfoPanel::TEMPLATE = "GalaxyMap/ESSIP";

ExtendedStarsystemInfoPanel::ExtendedStarsystemInfoPanel()
    : Panel("ExtendedStarsystemInfoPanel", "ExtendedStarsystemInfoPanel")
{
    setSize(SIZE, SIZE);
    setTexture("Blue");
    Panel* pattern = ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", TEMPLATE);
    if (pattern)
        content = pattern->instantiate("ID_EXTENDED_STARSYSTEM_INFOPANEL", "extended starsystem infopanel");
    if (content) {
        add(content);
        attachActionListenerToSubtree(content, this, true);
    }
}

ExtendedStarsystemInfoPanel::~ExtendedStarsystemInfoPanel()
{
    // The controls below content refer to this panel as their listener, so they must let go of it
    // before it is gone.
    if (content)
        attachActionListenerToSubtree(content, this, false);
}

void ExtendedStarsystemInfoPanel::handleAction(ActionEvent& event)
{
    // Both commands do the same: the stored flag decides the new state, not which of the two
    // arrived.
    if (event.mCommand != "openPlanetList" && event.mCommand != "closePlanetList")
        return;
    const bool wasOpen = planetListOpen;
    if (content) {
        if (VardaneContainer* opener = content->findChild("PanelListOpener", true))
            opener->setVisible(!wasOpen, false);
        if (VardaneContainer* closer = content->findChild("PanelListCloser", true))
            closer->setVisible(wasOpen, false);
    }
    planetListOpen = !wasOpen;
}
