/*
 * Cuts label text into key and value pairs and trims blanks off label text.
 */
#include "missions/LabelParameters.h"

LabelParameters parseLabelParameters(const std::string& text)
{
    LabelParameters out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos) {
            const std::string token = text.substr(pos, end - pos);
            // "a:1:2" becomes key "a" with value "1:2"; a token without a colon becomes a key with
            // an empty value.
            const size_t colon = token.find(':');
            if (colon == std::string::npos)
                out.push_back({token, std::string()});
            else
                out.push_back({token.substr(0, colon), token.substr(colon + 1)});
        }
        // After the last token this is past the end, which stops the loop.
        pos = end + 1;
    }
    return out;
}

std::string trimLabelText(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Leaving here also keeps npos out of substr.
    if (first == std::string::npos)
        return text;
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
