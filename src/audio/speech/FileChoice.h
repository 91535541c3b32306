#pragma once
// Alternative recordings of one thing (a phrase variant, the intonation of a spelled character), with the
// name the piece is reported by. Owned by its phrase or character.
#include <string>
#include <vector>

class FileChoice {
public:
    // Appends one of the files to files and the name to names; never the same file twice in a row when
    // there are several. False when the choice holds no file.
    bool pick(std::vector<std::string>& files, std::vector<std::string>& names);

    std::vector<std::string> files;
    std::string name;
    int lastPick = 0;
};

// A random index below count that differs from last when count is 2 or more (0 for one); stored in last.
int pickIndexAvoiding(int count, int& last);
