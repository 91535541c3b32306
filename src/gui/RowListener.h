#pragma once
// Told about a row the user chose in a list: the combo box and screens implement it. A list never owns
// its row listeners; the record borrows the row and the list for one call.
class List;
class Panel;

struct RowRecord {
    Panel* row = nullptr;  // a ListRow, or an element dropped onto the list
    List* list = nullptr;
};

class RowListener {
public:
    virtual ~RowListener() = default;
    virtual void rowChosen(RowRecord& record) = 0;
};
