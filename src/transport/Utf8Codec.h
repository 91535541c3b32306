#pragma once
// UTF-8 <-> wide text (wchar_t holds code points here) and cutting UTF-8 at a code-point boundary.
// Stateless; shared by the bit stream's strings and the kernel's text helpers.
#include <cstddef>
#include <string>

class Utf8Codec {
public:
    // False, leaving out unchanged, for text that is not valid UTF-8 (broken or overlong sequences,
    // surrogates, code points beyond U+10FFFF).
    static bool toWide(const std::string& text, std::wstring& out);
    // Code points that UTF-8 cannot carry (surrogates, beyond U+10FFFF) become U+FFFD.
    static std::string fromWide(const std::wstring& text);
    static bool isValid(const std::string& text);
    // The longest prefix length of at most maxBytes that does not split a multi-byte sequence.
    static size_t cutLength(const std::string& text, size_t maxBytes);

private:
    static bool decodeOne(const std::string& text, size_t& pos, char32_t& codePoint);
    static void appendOne(std::string& out, char32_t codePoint);
};
