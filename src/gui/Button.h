#pragma once
// The clickable GUI element: seven visual states drawn from slices of one texture (or tinted by colour),
// a caption text area and an optional icon, element sounds and music impacts on the mouse events, toggle
// behaviour, and an action fired to its listeners when clicked. Owned by its parent like any element;
// it owns its caption, icon, spacers and state render operations, never its texture or its groups.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <OgreColourValue.h>

#include "gui/ActionSource.h"
#include "gui/Panel.h"

class TextArea;
class ToggleButtonGroup;

class Button : public Panel, public ActionSource {
public:
    enum State { PRESSED = 0, NORMAL = 1, DISABLED = 2, HOVER = 3, TOGGLED = 4, TOGGLED_DISABLED = 5,
                 TOGGLED_HOVER = 6 };
    enum ActionType { ON_CLICK = 0, ON_RIGHT_CLICK = 1, ON_MOUSE_OVER = 2 };
    static constexpr int SOUND_CLICKED = 0, SOUND_ENTERED = 1, SOUND_LEFT = 2, SOUND_TOGGLE_ON = 13,
                     SOUND_TOGGLE_OFF = 14;
    static constexpr int GUI_SOUND_CATEGORY = 44;
    static constexpr int NO_MUSIC_IMPACT = 11;
    using Region = std::array<float, 4>;  // left, top, right, bottom in 0..1

    // The constructor argument record.
    struct Arguments {
        std::string id;
        std::string name;
        std::wstring caption;
        GuiTextureInfo* texture = nullptr;
        bool toggleable = false;
    };

    Button();
    Button(const std::string& id, const std::string& name);
    Button(const std::string& id, const std::string& name, GuiTextureInfo* texture, bool toggleable);
    Button(const std::string& id, const GuiRect& rect, const std::string& name, GuiTextureInfo* texture,
           bool toggleable);
    Button(const std::string& id, const std::string& captionUtf8, const std::string& name, GuiTextureInfo* texture,
           bool toggleable);
    explicit Button(const Arguments& arguments);
    // The colour look: the texture id is looked up in "Gui/Textures" ("NotFound" when missing).
    Button(const std::string& id, const std::wstring& caption, const std::string& name, const std::string& textureId,
           const GuiRect& rect);
    ~Button() override;

    void setState(int value);
    int getState() const { return state; }
    void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    void setText(const std::string& utf8);
    // Null does nothing.
    void setIcon(GuiTextureInfo* texture);
    void setIconById(const std::string& id);
    void setNormalLook(const Ogre::ColourValue& value);
    void setCaptionInsets(int left, int top, int right, int bottom);
    void setStateColours(const Ogre::ColourValue& first, const Ogre::ColourValue& second);
    // Fires the action whatever the enabled flag (screens click buttons from code).
    void click();
    // Flips the toggle without an action.
    void toggle(bool hover);
    void initToggleSounds();
    // The file's "toggle" key: the two-column layout and the toggle sounds whatever the flag.
    void useToggleLayout(bool isToggleable);
    void buildStateRegions(bool twoColumn);
    static int parseActionType(const std::string& word);
    // The sound of an element event: played on command 0, stopped on 3; nothing without a cue.
    void playSound(int soundEvent);
    void stopSound(int soundEvent);

    // Element interface.
    void setSize(int w, int h, VardaneContainer* caller = nullptr) override;
    void invalidateLayout() override;
    // After a bulk load the caption is placed here, as no layout ran while the file was read.
    void validateTree() override;
    bool containsPoint(GameMessage& event) override;
    void updateClipRect() override;
    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    bool mouseMoved(GameMessage& event) override;
    GuiRenderOperation* getRenderOperation() const override;
    void createRenderOperation() override;
    void render() override;
    bool handleMouseEvent(GameMessage& event) override;

    // Container interface.
    int getElementType() const override { return 3; }
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    TextArea* getCaption() const { return captionArea; }
    Panel* getIcon() const { return icon; }
    bool isToggled() const { return toggled; }
    bool isToggleable() const { return toggleable; }
    bool hasTwoColumns() const { return twoColumnToggleTexture; }
    int getLookMode() const { return lookMode; }
    const std::map<int, Region>& getStateRegions() const { return stateRegions; }
    const std::map<int, GuiRenderOperation*>& getStateRenderOperations() const { return stateRenderOperations; }
    Ogre::ColourValue getStateColour(int value) const;

    int captionInsets[4] = {0, 0, 0, 0};  // left, top, right, bottom
    Ogre::ColourValue twoColours[2];
    int iconSize[2] = {0, 0};
    int iconPosition = 3;
    int actionType = ON_CLICK;
    std::string hoverAnimation;

protected:
    friend class ToggleButtonGroup;
    friend class CheckBox;

    void init(const std::string& id, int look, const std::wstring& captionText, const GuiRect& rect,
              GuiTextureInfo* texture, bool isToggleable, bool twoColumn);
    // Sets the toggled flag and the state of the non-hover toggle: 4 / 5 when on, 1 / 2 when off.
    void setToggledPlain(bool value);
    // Places the caption (and icon spacer) by their border positions, then applies the caption insets.
    void layoutCaption();
    // A hidden button shows its plain look again when it is shown, whatever look it wore as it hid.
    void hoverCleared() override;

private:
    void applyStateColour();
    void fillStateColours();
    void retireStateOperations();
    void broadcastMusic(int command, float amount);
    void broadcastImpact(int kind);
    void removeIconSpacers();
    void leaveGroups();

    std::map<int, Region> stateRegions;
    int state = NORMAL;
    TextArea* captionArea = nullptr;
    int lookMode = 0;
    bool toggled = false;
    bool toggleable = false;
    bool enabled = true;
    bool twoColumnToggleTexture = false;
    std::array<Panel*, 5> iconSpacers{};
    Panel* icon = nullptr;
    GuiTextureInfo* iconTexture = nullptr;
    std::map<int, GuiRenderOperation*> stateRenderOperations;
    std::map<int, Ogre::ColourValue> stateColours;
    // The groups that list this button (kept by the groups), so it can leave them when it goes away.
    std::vector<ToggleButtonGroup*> groups;
};
