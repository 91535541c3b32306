#pragma once
// Hears the edits of a text box: called after every change that typing or an editing key made to its
// text. Screens and the editor implement it; a text box never owns its listeners.
class TextBox;

// What a text box hands its listeners: the box whose text changed.
struct TextBoxEvent {
    TextBox* textBox;
};

class TextBoxListener {
public:
    virtual ~TextBoxListener() = default;
    virtual void textChanged(TextBoxEvent& event) = 0;
};
