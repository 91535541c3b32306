/*
 * Puts one line of text at the bottom of the screen through the engine's overlay system. The first
 * setText builds the font, a panel and the text area inside it; later calls only replace the
 * caption. While the element pointer is null, setText changes nothing on screen.
 */
#include "app/LoadingText.h"

#include <OgreException.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include "core/Logging.h"

const char* const LoadingText::ELEMENT_NAME = "InitOverlay/InitTextTA";

namespace {
const char* const kOverlayName = "InitOverlay/Text";
const char* const kPanelName = "InitOverlay/InitTextPanel";
const char* const kFontName = "InitOverlay/Font";
} // namespace

LoadingText::LoadingText() = default;

LoadingText::~LoadingText()
{
    // At shutdown the overlay manager may be gone already, and the overlay pointer would then be
    // stale, so the singleton is checked before anything is destroyed.
    if (!overlay || !Ogre::OverlayManager::getSingletonPtr())
        return;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    overlays.destroy(overlay);
    overlays.destroyOverlayElement(ELEMENT_NAME);
    overlays.destroyOverlayElement(kPanelName);
}

void LoadingText::create()
{
    // Set before the checks: it records the attempt, not its success, so setText does not try
    // again on each call.
    created = true;
    if (!Ogre::OverlaySystem::getSingletonPtr() || !Ogre::OverlayManager::getSingletonPtr())
        return;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    try {
        // The engine throws when a name is created twice in a group, so an existing font is
        // reused.
        if (!Ogre::FontManager::getSingleton().resourceExists(kFontName, "Bootstrap")) {
            Ogre::FontPtr font = Ogre::FontManager::getSingleton().create(kFontName, "Bootstrap");
            font->setType(Ogre::FT_TRUETYPE);
            font->setSource("DejaVuSans.ttf");
            font->setTrueTypeSize(16);
            font->setTrueTypeResolution(96);
        }
        overlay = overlays.create(kOverlayName);
        auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", kPanelName));
        panel->setMetricsMode(Ogre::GMM_RELATIVE);
        // Relative metrics are fractions of the screen: the panel covers the full width of the
        // lowest tenth. The text inside it is placed in pixels.
        panel->setPosition(0.0f, 0.9f);
        panel->setDimensions(1.0f, 0.1f);
        auto* text = static_cast<Ogre::TextAreaOverlayElement*>(overlays.createOverlayElement("TextArea", ELEMENT_NAME));
        text->setMetricsMode(Ogre::GMM_PIXELS);
        text->setPosition(24, 0);
        text->setDimensions(800, 24);
        text->setFontName(kFontName);
        text->setCharHeight(20);
        text->setColour(Ogre::ColourValue(0.85f, 0.9f, 1.0f));
        panel->addChild(text);
        overlay->add2D(panel);
        overlay->setZOrder(640);
        overlay->show();
        // Assigned last, so setText only reaches a text area that was set up completely.
        element = text;
    } catch (const Ogre::Exception& error) {
        // Without the text the loading still runs; the log says why nothing is shown.
        writeLog("Loader: the loading text cannot be shown: " + error.getDescription(), "log.txt");
        element = nullptr;
    }
}

void LoadingText::setText(const std::wstring& text)
{
    if (!created)
        create();
    if (element)
        element->setCaption(Ogre::UTFString(text));
}

void LoadingText::hide()
{
    if (overlay)
        overlay->hide();
}
