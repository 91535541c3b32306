#pragma once
// A temporary copy of the game's install root for a window test that changes a file of it (a fixed galaxy
// seed in the globals) or lets the game write into it: made in the temporary folder, removed with the object.
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        const std::filesystem::path path = root / file;
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                return false;
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        text.replace(at, from.size(), to);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return static_cast<bool>(out);
    }

    // One galaxy every run: the skirmish's galaxy generator starts from this seed (the shipped globals say 0,
    // a new seed each match), so where the home system, its neighbours and its fleet lie is the same each time.
    bool fixGalaxySeed(int seed) const
    {
        return replace("data/VardaneGlobals.xml", "<randomSeed value=\"0\"/>",
                       "<randomSeed value=\"" + std::to_string(seed) + "\"/>");
    }

    std::filesystem::path root;
};
