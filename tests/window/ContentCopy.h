#pragma once
// A temporary copy of the game's install root for a window test that changes a file of it (a fixed galaxy
// seed in the globals) or lets the game write into it: made in the temporary folder, removed with the object.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

class ContentCopy {
public:
    ContentCopy()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-content-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            root = pattern;
        std::filesystem::copy(VR_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    // Replaces the first occurrence of `from` in the copy's file (a path under the root); false when the
    // file cannot be read or written or does not hold the text.
    bool replace(const std::string& file, const std::string& from, const std::string& to) const
    {
        return edit(file, [&](std::string& text) {
            const size_t at = text.find(from);
            if (at == std::string::npos)
                return false;
            text.replace(at, from.size(), to);
            return true;
        });
    }

    // Removes the first `<tag>` ... `</tag>` element of the copy's file that holds the text (not nested in
    // another element of that tag), with the line break after it; false when there is none.
    bool removeElementHolding(const std::string& file, const std::string& tag, const std::string& text) const
    {
        return edit(file, [&](std::string& content) {
            const size_t at = content.find(text);
            const size_t begin = at == std::string::npos ? at : content.rfind("<" + tag + ">", at);
            const size_t close = at == std::string::npos ? at : content.find("</" + tag + ">", at);
            if (begin == std::string::npos || close == std::string::npos)
                return false;
            size_t end = close + tag.size() + 3;
            if (end < content.size() && content[end] == '\n')
                ++end;
            // Back to the start of the element's line, so its indentation goes too.
            const size_t lineStart = content.rfind('\n', begin);
            const size_t from = lineStart == std::string::npos ? begin : lineStart + 1;
            content.erase(from, end - from);
            return true;
        });
    }

    // One galaxy every run: the skirmish's galaxy generator starts from this seed (the shipped globals say 0,
    // a new seed each match), so where the home system, its neighbours and its fleet lie is the same each time.
    bool fixGalaxySeed(int seed) const
    {
        return replace("data/VardaneGlobals.xml", "<randomSeed value=\"0\"/>",
                       "<randomSeed value=\"" + std::to_string(seed) + "\"/>");
    }

    std::filesystem::path root;

private:
    // Reads the copy's file, lets the change work on its text and writes it back when the change took.
    bool edit(const std::string& file, const std::function<bool(std::string&)>& change) const
    {
        const std::filesystem::path path = root / file;
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                return false;
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (!change(text))
            return false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return static_cast<bool>(out);
    }
};
