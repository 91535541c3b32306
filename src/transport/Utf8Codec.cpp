/*
 * Converts between UTF-8 byte strings and code points, and checks and shortens UTF-8 text. Strict
 * decoding rests on one routine that reads a sequence and advances a position; the whole-string
 * loops call it until the end or the first bad sequence. Encoding goes the other way and cannot
 * reject anything: it substitutes a replacement character instead.
 */
#include "transport/Utf8Codec.h"

namespace {

const char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isCodePoint(char32_t value) {
    return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

}  // namespace

// The caller must pass pos below text.size(), since the lead byte is read unchecked. On failure
// neither pos nor codePoint changes.
bool Utf8Codec::decodeOne(const std::string& text, size_t& pos, char32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    }
    size_t extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above ends up here.
        return false;
    }
    // pos + extra is the index of the last byte needed, so a sequence cut off by the end of the
    // text fails before any read past it.
    if (pos + extra >= text.size()) {
        return false;
    }
    for (size_t i = 1; i <= extra; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte)) {
            return false;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (value < minimum || !isCodePoint(value)) {
        return false;
    }
    codePoint = value;
    pos += extra + 1;
    return true;
}

void Utf8Codec::appendOne(std::string& out, char32_t codePoint) {
    if (!isCodePoint(codePoint)) {
        codePoint = kReplacement;
    }
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // For example, 0xE9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool Utf8Codec::toWide(const std::string& text, std::wstring& out) {
    std::wstring result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint = 0;
        if (!decodeOne(text, pos, codePoint)) {
            return false;
        }
        result += static_cast<wchar_t>(codePoint);
    }
    // Swapped in only after full success, so out keeps its old content when decoding fails.
    out.swap(result);
    return true;
}

std::string Utf8Codec::fromWide(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t unit : text) {
        appendOne(out, static_cast<char32_t>(unit));
    }
    return out;
}

bool Utf8Codec::isValid(const std::string& text) {
    size_t pos = 0;
    char32_t codePoint = 0;
    while (pos < text.size()) {
        if (!decodeOne(text, pos, codePoint)) {
            return false;
        }
    }
    return true;
}

size_t Utf8Codec::cutLength(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text.size();
    }
    // text[length] is in range because the text is longer than maxBytes. With 61 C3 A9 and a limit
    // of 2, index 2 is a continuation byte, so the result is 1.
    size_t length = maxBytes;
    // Step back over continuation bytes so the cut falls before the lead byte of a split sequence.
    while (length > 0 && isContinuation(static_cast<unsigned char>(text[length]))) {
        --length;
    }
    return length;
}
