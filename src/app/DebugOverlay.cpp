/*
 * Builds a statistics panel from Ogre overlay elements and fills its lines from the frame
 * statistics of a render window. The first show creates the font, the overlay, the panel and the
 * lines and keeps the overlay pointer; later calls only make the overlay visible again. The same
 * pointer tells update whether there is anything to write to, and the lines themselves are found
 * again by name.
 */
#include "app/DebugOverlay.h"

#include <OgreRenderWindow.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace {

// The order is the vertical order of the lines. update spells the same names out, so a renamed
// entry has to be changed there too.
const char* const kElements[] = {"Core/CurrFps", "Core/BestFps", "Core/WorstFps", "Core/NumTris",
                                 "Core/NumBatches"};
Ogre::Overlay* overlay = nullptr;

void setCaption(const char* element, const Ogre::String& caption)
{
    Ogre::OverlayManager::getSingleton().getOverlayElement(element)->setCaption(caption);
}

} // namespace

void DebugOverlay::show()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Ogre refuses a second font or overlay of the same name, so the building runs once.
    if (!overlay) {
        Ogre::FontPtr font = Ogre::FontManager::getSingleton().create("Core/DebugFont", "Bootstrap");
        font->setType(Ogre::FT_TRUETYPE);
        font->setSource("DejaVuSans.ttf");
        font->setTrueTypeSize(14);
        font->setTrueTypeResolution(96);

        overlay = overlays.create("Core/DebugOverlay");
        auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "Core/StatPanel"));
        panel->setMetricsMode(Ogre::GMM_PIXELS);
        panel->setPosition(8, 8);
        panel->setDimensions(420, 110);
        float top = 0;
        for (const char* name : kElements) {
            auto* text = static_cast<Ogre::TextAreaOverlayElement*>(overlays.createOverlayElement("TextArea", name));
            text->setMetricsMode(Ogre::GMM_PIXELS);
            text->setPosition(0, top);
            text->setDimensions(420, 20);
            text->setFontName("Core/DebugFont");
            text->setCharHeight(18);
            text->setColour(Ogre::ColourValue(1.0f, 1.0f, 0.7f));
            panel->addChild(text);
            // The five lines start at 0, 20, 40, 60 and 80 pixels; the last ends at 100, inside
            // the panel's height of 110.
            top += 20;
        }
        overlay->add2D(panel);
    }
    overlay->show();
}

void DebugOverlay::update(Ogre::RenderWindow& window)
{
    if (!overlay)
        return;
    const Ogre::RenderTarget::FrameStats& stats = window.getStatistics();
    setCaption("Core/CurrFps", "Current FPS: " + Ogre::StringConverter::toString(stats.lastFPS));
    setCaption("Core/BestFps", "Best FPS: " + Ogre::StringConverter::toString(stats.bestFPS) + " " +
                                   Ogre::StringConverter::toString(static_cast<int>(stats.bestFrameTime)) + " ms");
    setCaption("Core/WorstFps", "Worst FPS: " + Ogre::StringConverter::toString(stats.worstFPS) + " " +
                                    Ogre::StringConverter::toString(static_cast<int>(stats.worstFrameTime)) +
                                    " ms");
    setCaption("Core/NumTris",
               "Triangle Count: " + Ogre::StringConverter::toString(static_cast<int>(stats.triangleCount)));
    setCaption("Core/NumBatches",
               "Batch Count: " + Ogre::StringConverter::toString(static_cast<int>(stats.batchCount)));
}
