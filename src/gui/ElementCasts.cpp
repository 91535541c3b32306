/*
 * Gives a container as its widget type only when both its element kind and its real class match; a
 * mismatch in either gives null.
 */
#include "gui/ElementCasts.h"

#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/List.h"

namespace {

template <typename Widget>
Widget* asKind(VardaneContainer* element, int kind)
{
    if (!element || element->getElementType() != kind)
        return nullptr;
    return dynamic_cast<Widget*>(element);
}

} // namespace

Button* asButton(VardaneContainer* element) { return asKind<Button>(element, 3); }

List* asGuiElementKind6(VardaneContainer* element) { return asKind<List>(element, 6); }

ComboBox* asGuiElementKind12(VardaneContainer* element) { return asKind<ComboBox>(element, 12); }
