/*
 * Picks one recording at random, using an index the caller keeps between calls to avoid repeating
 * it.
 */
#include "audio/speech/FileChoice.h"

#include "core/Utilities.h"

int pickIndexAvoiding(int count, int& last)
{
    if (count <= 1)
        return 0;
    int index = randomInt(0, count - 1);
    // A repeat moves on to the next index: with count 3, drawing 2 twice gives 0.
    if (index == last)
        index = index + 1 >= count ? 0 : index + 1;
    last = index;
    return index;
}

bool FileChoice::pick(std::vector<std::string>& out, std::vector<std::string>& names)
{
    if (files.empty())
        return false;
    const int index = pickIndexAvoiding(static_cast<int>(files.size()), lastPick);
    out.push_back(files[static_cast<size_t>(index)]);
    names.push_back(name);
    return true;
}
