#pragma once
// Casts of an element as a container hands it out to the widget of its element kind: the element is asked
// for its kind, so a look-alike of another kind is never taken for the widget. Null for a null argument or
// another kind.
class Button;
class ComboBox;
class List;
class VardaneContainer;

Button* asButton(VardaneContainer* element);             // kind 3
List* asGuiElementKind6(VardaneContainer* element);      // kind 6
ComboBox* asGuiElementKind12(VardaneContainer* element); // kind 12
