#pragma once
// The reader of the credits file ("data\Employees.xml"): "person" elements of "CreditsList", each with its
// kind in "ID", its first "name" and the "ID" elements after it as lines. Stateless.
#include <string>
#include <vector>

#include "frontend/CreditsEntry.h"

class CreditsList {
public:
    // More lines than this are not read (logged once).
    static const size_t MAX_ENTRIES = 2000;

    // Appends the file's lines; a file that does not load writes one line to standard output and adds none.
    static void read(const std::string& path, std::vector<CreditsEntry>& entries);
};
