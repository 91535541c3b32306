/*
 * Fills the GUI registries from an index file and the files it names. loadIndex stores the scale,
 * then walks the index sections in a fixed order and hands each named file to the loader of its
 * kind. The record loaders open the file as a local document through openRoot and pass its entries
 * to a reader, which updates the record of a known id in place or creates a new one for the
 * registry. References between records are resolved to pointers while reading, so textures must be
 * loaded before the cursor infos and scrollbar models that name them. The readers share guiScale
 * and apply it while parsing.
 */
#include "gui/GuiLoader.h"

#include <algorithm>
#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gui/Clickshape.h"
#include "gui/CursorInfo.h"
#include "gui/GuiFont.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"
#include "gui/GuiValueReaders.h"
#include "gui/ScrollbarModel.h"
#include "gui/TextAreaModel.h"
#include "gui/TextureBank.h"

// Readers take the value at call time, so one called by itself after a load still works with that
// load's scale.
float GuiLoader::guiScale = 1.0f;

namespace {

// A null element gives null, so lookups can be nested and a loop over a missing section simply
// does not run. Only the first child of the name is returned; repeated keys need
// NextSiblingElement.
const TiXmlElement* key(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

// Callers test the result for empty, which treats a key left out and a key without text alike.
std::string keyText(const TiXmlElement* element, const char* name) { return getElementText(key(element, name)); }

// The document's root key, or null when the file cannot be read or lacks it.
const TiXmlElement* openRoot(TiXmlDocument& document, const std::string& file, const char* rootKey)
{
    // The name is checked before the loader sees it, so a refused one is never opened. The caller
    // gets the same null as for an unreadable file and cannot tell the two apart; only the log
    // line differs.
    if (!isSafeGuiFileName(file)) {
        logGui("GuiLoader: refused GUI file name '" + file + "'");
        return nullptr;
    }
    if (!XmlDocumentLoader::loadFile(document, file))
        return nullptr;
    // The element belongs to the document, so the caller has to keep the document alive for as
    // long as it reads from the result.
    return document.FirstChildElement(rootKey);
}

void reportSkipped(const std::string& what, const std::string& file)
{
    logGui("GuiLoader: " + what + " in '" + file + "' skipped");
}

// Four zeros count as "no rectangle given": the callers then take the whole image instead.
bool allZero(const int rect[4]) { return rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0; }

// Uses the size already stored in the record, which readTexture has scaled. It must therefore run
// after the size is set, and its result must not be scaled again.
void wholeImage(GuiTextureInfo& info)
{
    info.rectangle[0] = 0;
    info.rectangle[1] = 0;
    info.rectangle[2] = info.size[0];
    info.rectangle[3] = info.size[1];
}

// Without the key the result is null and the registry is not asked, so an optional texture that is
// left out causes no lookup.
GuiTextureInfo* lookUpTexture(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* idKey = key(element, name);
    return idKey ? findGuiResource<GuiTextureInfo>("Gui/Textures", getElementText(idKey)) : nullptr;
}

}  // namespace

bool GuiLoader::loadIndex(const std::string& indexFile, ElementRegistry& elements, OverlayRegistry& overlays,
                          ChangeListener* overlayListener, float scale)
{
    // Set before anything is read, because sizes are scaled during parsing and not afterwards. The
    // new scale stays in force even when the index then fails to load.
    guiScale = scale;
    TiXmlDocument document;
    const TiXmlElement* root = openRoot(document, indexFile, "gui");
    if (!root) {
        logGui("GuiLoader: '" + indexFile + "' konnte nicht geladen werden");
        return false;
    }
    // This is the load order, whatever order the index file uses. Textures come first since later
    // records look them up, and templates come before the overlays that can refer to them. The
    // position in the array is also the case number in the switch below, so the two must change
    // together.
    const char* sections[7] = {"textures",       "cursorInfos", "clickshapes", "scrollbarModels",
                               "textareaModels", "templates",   "overlays"};
    for (int i = 0; i < 7; ++i) {
        const TiXmlElement* section = key(root, sections[i]);
        // A section missing from the index gives a null entry here and is passed over without a
        // message.
        for (const TiXmlElement* entry = key(section, "file"); entry; entry = entry->NextSiblingElement("file")) {
            const std::string file = getElementText(entry);
            // The loaders return nothing, so a file that fails does not stop the ones after it and
            // does not change the result of loadIndex.
            switch (i) {
            case 0: loadTextureFile(file); break;
            case 1: loadCursorInfoFile(file); break;
            case 2: loadClickshapeFile(file); break;
            case 3: loadScrollbarModelFile(file); break;
            case 4: loadTextAreaModelFile(file); break;
            case 5: loadTemplateFile(file, elements); break;
            default: loadOverlays(file, elements, overlays, overlayListener); break;
            }
        }
    }
    // Has to wait for the last section: the like sources point into the parsed documents, and an
    // overlay may still need a description that came from an earlier file.
    releaseLoadDocuments();
    return true;
}

// Texture files

void GuiLoader::loadTextureFile(const std::string& file)
{
    // The document is freed on return, so records have to copy what they need from it; no pointer
    // to an element may be kept.
    TiXmlDocument document;
    const TiXmlElement* root = openRoot(document, file, "textures");
    if (!root) {
        logGui("## ERROR  - Guiloader ## Could not load '" + file + "'");
        return;
    }
    for (const TiXmlElement* bank = key(root, "textureBank"); bank; bank = bank->NextSiblingElement("textureBank"))
        readTextureBank(bank, file);
}

void GuiLoader::readTextureBank(const TiXmlElement* bankElement, const std::string& file)
{
    // The bank's id is an attribute, while textures and the other records here carry theirs as a
    // child element. Attribute gives null when it is absent, hence the two tests.
    const char* idText = bankElement->Attribute("id");
    if (!idText || !*idText) {
        reportSkipped("a texture bank without 'id'", file);
        return;
    }
    const std::string id = idText;
    logGui("guiloader: init texture bank: '" + id + "'");
    // A bank already known is extended, not replaced: several files can add to one id, and
    // textures that the current file does not mention stay in it.
    TextureBank* bank = findGuiResource<TextureBank>("Gui/TextureBank", id);
    if (!bank) {
        bank = new TextureBank(id);
        ResourceMananger::getSingleton()->addResource<TextureBank>("Gui/TextureBank", id, bank);
    }
    // An offset group is the first "textureOffset" and every sibling element after it.
    for (const TiXmlElement* group = key(bankElement, "textureOffset"); group; group = group->NextSiblingElement()) {
        const int x = readIntAttribute(group, "x");
        const int y = readIntAttribute(group, "y");
        // The group loop also visits a plain texture that follows an offset group. It yields
        // nothing here unless it has texture children of its own, and the second loop reads it as
        // a normal entry.
        for (const TiXmlElement* entry = key(group, "texture"); entry; entry = entry->NextSiblingElement("texture")) {
            bool isNew = false;
            GuiTextureInfo* info = readTexture(entry, &isNew);
            if (!info) {
                reportSkipped("a texture without 'id'", file);
                continue;
            }
            // The rectangle has already been scaled by readTexture, whereas x and y are still as
            // written in the file; that is why the scale is handed over with them.
            offsetRect(info->rectangle, x, y, guiScale);
            // A new record without a tile is built with four zeros. If they are still zero after
            // the offset, the texture covers its whole image.
            if (allZero(info->rectangle))
                wholeImage(*info);
            info->bank = bank;
            registerTexture(info, isNew);
            bank->textures[info->id] = info;
        }
    }
    // Textures directly under the bank get no offset. This pass runs second, so an id that occurs
    // both in a group and here ends with the values of this entry.
    for (const TiXmlElement* entry = key(bankElement, "texture"); entry; entry = entry->NextSiblingElement("texture")) {
        bool isNew = false;
        GuiTextureInfo* info = readTexture(entry, &isNew);
        if (!info) {
            reportSkipped("a texture without 'id'", file);
            continue;
        }
        registerTexture(info, isNew);
        info->bank = bank;
        bank->textures[info->id] = info;
    }
}

void GuiLoader::registerTexture(GuiTextureInfo* info, bool isNew)
{
    if (isNew && !ResourceMananger::getSingleton()->addResource<GuiTextureInfo>("Gui/Textures", info->id, info))
        delete info;  // cannot happen for a new id; never leak a refused record
}

// A new record is returned unregistered and belongs to the caller until it is added to the
// registry; isNew tells the two cases apart. isNew may be null, but then the caller cannot tell
// whether it has to register the result.
GuiTextureInfo* GuiLoader::readTexture(const TiXmlElement* element, bool* isNew)
{
    const std::string id = keyText(element, "id");
    if (id.empty())
        return nullptr;
    const std::string image = keyText(element, "image");
    int size[2] = {0, 0};
    readSizeAttributes(key(element, "size"), size);
    // Scaled before the size reaches the record, so that a rectangle derived from it is in scaled
    // pixels too. At scale 2 an image of 64 by 32 is stored as 128 by 64, and wholeImage gives 0,
    // 0, 128, 64.
    scaleIntPairInPlace(size, guiScale);

    GuiTextureInfo* info = findGuiResource<GuiTextureInfo>("Gui/Textures", id);
    if (isNew)
        *isNew = info == nullptr;
    // An update always replaces image, size and rectangle. Tiling, border and UV rectangle keep
    // their former values when the entry lacks the key, while padding falls back to the border.
    if (info) {
        info->image = image;
        info->size[0] = size[0];
        info->size[1] = size[1];
        // Drops the rectangle of the earlier reading; otherwise an entry without a tile would keep
        // a cut-out that belonged to the old image.
        wholeImage(*info);
    } else {
        info = new GuiTextureInfo(id, image, size[0], size[1], 0, 0, 0, 0, nullptr);
    }
    if (const TiXmlElement* tiling = key(element, "tiling"))
        info->tiling = isTrueText(tiling);
    if (const TiXmlElement* border = key(element, "border")) {
        int values[4] = {0, 0, 0, 0};
        parseBorder(border, values);
        scaleRect(values, guiScale);
        std::copy(values, values + 4, info->border);
    }
    // The test for zeros comes after scaling, so a tile given as four zeros means the whole image,
    // the same as on an update without the key.
    if (const TiXmlElement* tile = key(element, "tile")) {
        int rect[4] = {0, 0, 0, 0};
        readRectAttributes(tile, rect);
        scaleRect(rect, guiScale);
        if (allZero(rect))
            wholeImage(*info);
        else
            std::copy(rect, rect + 4, info->rectangle);
    }
    // These values are not multiplied by guiScale, unlike the pixel rectangle above.
    if (const TiXmlElement* tileUV = key(element, "tileUV")) {
        float uv[4];
        parseTileUV(tileUV, uv);
        info->setUVRect(uv[0], uv[1], uv[2], uv[3]);
    }
    // Without this key the border serves as padding. It is copied after its own scaling and must
    // not be scaled twice: a border of 8 on each side at scale 2 gives 16 for both.
    if (const TiXmlElement* padding = key(element, "padding")) {
        int values[4] = {0, 0, 0, 0};
        parseBorder(padding, values);
        scaleRect(values, guiScale);
        std::copy(values, values + 4, info->padding);
    } else {
        std::copy(info->border, info->border + 4, info->padding);
    }
    return info;
}

// Cursor infos

void GuiLoader::loadCursorInfoFile(const std::string& file)
{
    TiXmlDocument document;
    const TiXmlElement* root = openRoot(document, file, "cursorInfos");
    if (!root) {
        // This message goes to standard output, while entries skipped by readCursorInfo are
        // reported in the GUI log.
        std::cout << "\nFehler beim Laden der CursorInfos aus " << file << "\n";
        return;
    }
    for (const TiXmlElement* entry = key(root, "cursorInfo"); entry; entry = entry->NextSiblingElement("cursorInfo"))
        readCursorInfo(entry, file);
}

void GuiLoader::readCursorInfo(const TiXmlElement* element, const std::string& file)
{
    const std::string id = keyText(element, "id");
    // Only the presence of a texture id is required here. An id that the registry does not know
    // still produces a cursor info, with a null texture.
    if (id.empty() || keyText(element, "texture").empty()) {
        reportSkipped(id.empty() ? "a cursor info without 'id'" : "cursor info '" + id + "' without 'texture'", file);
        return;
    }
    GuiTextureInfo* texture = lookUpTexture(element, "texture");
    GuiTextureInfo* moving = lookUpTexture(element, "texture_moving");
    const TiXmlElement* offset = key(element, "offset");
    // The offset is stored without applying guiScale.
    const int x = readIntAttribute(offset, "x");
    const int y = readIntAttribute(offset, "y");
    // Every field is overwritten, so an entry that leaves out the moving texture clears the one
    // set by an earlier file.
    if (CursorInfo* info = findGuiResource<CursorInfo>("Gui/CursorInfos", id)) {
        info->texture = texture;
        info->movingTexture = moving;
        info->offset[0] = x;
        info->offset[1] = y;
        return;
    }
    ResourceMananger::getSingleton()->addResource<CursorInfo>("Gui/CursorInfos", id,
                                                              new CursorInfo(texture, moving, x, y));
}

// Click shapes

void GuiLoader::loadClickshapeFile(const std::string& file)
{
    TiXmlDocument document;
    const TiXmlElement* root = openRoot(document, file, "clickshapes");
    if (!root) {
        logGui("## ERROR - Fehler beim Laden der Clickshapes aus '" + file + "'");
        return;
    }
    for (const TiXmlElement* entry = key(root, "clickshape"); entry; entry = entry->NextSiblingElement("clickshape"))
        readClickshape(entry, file);
}

void GuiLoader::readClickshape(const TiXmlElement* element, const std::string& file)
{
    const std::string id = keyText(element, "id");
    if (id.empty()) {
        reportSkipped("a click shape without 'id'", file);
        return;
    }
    const std::string image = keyText(element, "image");
    // Checked before the registry is touched: a refused image name leaves a click shape already
    // loaded under this id as it was.
    if (!isSafeGuiFileName(image)) {
        logGui("GuiLoader: refused GUI file name '" + image + "' of click shape '" + id + "'");
        return;
    }
    int size[2] = {0, 0};
    readSizeAttributes(key(element, "size"), size);
    scaleIntPairInPlace(size, guiScale);
    // The record keeps its address, so pointers to the shape taken earlier remain valid.
    if (Clickshape* shape = findGuiResource<Clickshape>("Gui/Clickshapes", id)) {
        shape->image = image;
        shape->size[0] = size[0];
        shape->size[1] = size[1];
        return;
    }
    ResourceMananger::getSingleton()->addResource<Clickshape>("Gui/Clickshapes", id,
                                                              new Clickshape(id, image, size[0], size[1]));
}

// Scrollbar models

void GuiLoader::loadScrollbarModelFile(const std::string& file)
{
    TiXmlDocument document;
    const TiXmlElement* root = openRoot(document, file, "scrollbarModels");
    if (!root) {
        std::cout << "\nFehler beim Laden der Scrollbar-Models aus " << file << "\n";
        return;
    }
    for (const TiXmlElement* entry = key(root, "scrollbarModel"); entry;
         entry = entry->NextSiblingElement("scrollbarModel"))
        readScrollbarModel(entry, file);
}

void GuiLoader::readScrollbarModel(const TiXmlElement* element, const std::string& file)
{
    const std::string id = keyText(element, "id");
    // Both pushers are mandatory and are checked before a model is created or changed, so a
    // refused entry leaves an existing model untouched.
    const TiXmlElement* vPusher = key(element, "vPusher");
    const TiXmlElement* hPusher = key(element, "hPusher");
    if (id.empty() || !vPusher || !hPusher) {
        reportSkipped(id.empty() ? "a scrollbar model without 'id'" : "scrollbar model '" + id + "' without pusher",
                      file);
        return;
    }
    ScrollbarModel* model = findGuiResource<ScrollbarModel>("Gui/ScrollbarModels", id);
    const bool isNew = model == nullptr;
    if (isNew)
        model = new ScrollbarModel(id);
    // Thickness is taken as written; of the measures in this model only the pusher sizes are
    // scaled. The assignments from here on are unconditional, so on an update a texture key left
    // out resets that texture to null.
    model->thickness = getXmlElementInt(key(element, "thickness"));
    model->vScrollbarTexture = lookUpTexture(element, "vScrollbarTexture");
    model->vPusherTexture = lookUpTexture(vPusher, "texture");
    model->hScrollbarTexture = lookUpTexture(element, "hScrollbarTexture");
    model->hPusherTexture = lookUpTexture(hPusher, "texture");
    // Read into zeroed pairs first and copied once scaled, so the model never holds an unscaled
    // size.
    int vSize[2] = {0, 0};
    int hSize[2] = {0, 0};
    readSizeAttributes(key(vPusher, "size"), vSize);
    readSizeAttributes(key(hPusher, "size"), hSize);
    scaleIntPairInPlace(vSize, guiScale);
    scaleIntPairInPlace(hSize, guiScale);
    std::copy(vSize, vSize + 2, model->vPusherSize);
    std::copy(hSize, hSize + 2, model->hPusherSize);
    // A new model is registered only after it has been filled. An existing one is in the registry
    // already and must not be added again.
    if (isNew)
        ResourceMananger::getSingleton()->addResource<ScrollbarModel>("Gui/ScrollbarModels", id, model);
}

// Text-area models

void GuiLoader::loadTextAreaModelFile(const std::string& file)
{
    TiXmlDocument document;
    const TiXmlElement* root = openRoot(document, file, "textareaModels");
    if (!root) {
        logGui("Fehler beim Laden der TextareaModels aus '" + file + "'");
        return;
    }
    for (const TiXmlElement* entry = key(root, "model"); entry; entry = entry->NextSiblingElement("model")) {
        bool isNew = false;
        TextAreaModel* model = readTextAreaModel(entry, &isNew);
        if (!model)
            reportSkipped("a text-area model without 'id'", file);
        else if (isNew)
            ResourceMananger::getSingleton()->addResource<TextAreaModel>("Gui/TextareaModels", model->id, model);
    }
}

TextAreaModel* GuiLoader::readTextAreaModel(const TiXmlElement* element, bool* isNew)
{
    const std::string id = keyText(element, "id");
    if (id.empty())
        return nullptr;
    // Keys left out of an update mostly keep their former value, unlike in a scrollbar model. The
    // exception is the size, which readTextAreaSize sets each time.
    TextAreaModel* model = findGuiResource<TextAreaModel>("Gui/TextareaModels", id);
    if (isNew)
        *isNew = model == nullptr;
    if (!model) {
        model = new TextAreaModel();
        model->id = id;
    }
    // No section of the index loads fonts, so the "fonts" registry has to be filled before the
    // load for this lookup to succeed.
    if (const TiXmlElement* font = key(element, "font")) {
        model->fontName = getElementText(font);
        model->font = findGuiResource<GuiFont>("fonts", model->fontName);
    } else if (!model->font) {
        // Without a font its text would not show at all.
        model->font = findGuiResource<GuiFont>("fonts", model->fontName);
        logGui("GuiLoader: text-area model '" + id + "' names no font; '" + model->fontName + "' is used");
    }
    readTextAreaSize(element, *model);
    // Both directions go back to 0 first, so one that the key does not set does not keep the value
    // of an earlier reading.
    if (const TiXmlElement* alignment = key(element, "alignment")) {
        model->horizontalAlignment = 0;
        model->verticalAlignment = 0;
        readTextAlignment(alignment, model->horizontalAlignment, model->verticalAlignment);
    }
    if (const TiXmlElement* lineSpacing = key(element, "lineSpacing"))
        model->lineSpacing = getXmlElementInt(lineSpacing);
    if (const TiXmlElement* characterSpacing = key(element, "characterSpacing"))
        model->characterSpacing = getXmlElementInt(characterSpacing);
    if (key(element, "fontColor"))
        model->fontColour = readGuiColour(element, "fontColor");
    return model;
}

// "size" wins over "sizeRel", and with neither the size is 10. The scale is applied last, to
// defaults as well: "bigger" at scale 1.5 gives 12 * 1.5 = 18.
void GuiLoader::readTextAreaSize(const TiXmlElement* element, TextAreaModel& model)
{
    int size = 10;
    if (const TiXmlElement* given = key(element, "size")) {
        size = getXmlElementInt(given);
        // Zero and negative numbers are replaced before scaling, so the fallback of 10 is scaled
        // like a size that was given.
        if (size <= 0) {
            logGui("GuiLoader: text-area model '" + model.id + "' has no usable size '" + getElementText(given) +
                   "'; 10 is used");
            size = 10;
        }
    } else if (const TiXmlElement* relative = key(element, "sizeRel")) {
        const std::string word = getElementText(relative);
        // A word other than "bigger" or "smaller" counts as the normal size of 10 and is not
        // logged.
        size = word == "bigger" ? 12 : (word == "smaller" ? 8 : 10);
    }
    model.fontSize = roundToInt(static_cast<float>(size) * guiScale);
}
