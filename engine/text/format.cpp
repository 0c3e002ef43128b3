/*
 * Expands composite format strings in a single left-to-right scan. FormatArgs hands an opening
 * brace to ParseItem, gets the argument's text from text::FormatNumber and lets Append pad it into
 * the output. When one of these steps refuses, control drops to the plain character copy, so the
 * scan cannot fail. The float and double conversions skip the scan and differ only in the digit
 * count they pass on.
 */
#include "engine/text/format.h"

#include <optional>

#include "engine/text/number_format.h"

namespace engine {
namespace {

// Wider alignments than this are taken for a typo rather than a request for megabytes of blanks.
constexpr int kMaxAlignment = 100000;
// Six digits end at 999999, so an index or width fits an int before any range check.
constexpr int kMaxIndexDigits = 6;

struct Item {
    size_t index = 0;
    int alignment = 0;  // > 0 pads on the left, < 0 on the right
    std::string_view spec;
    size_t end = 0;  // one past the closing brace
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a decimal number of at most `maxDigits` digits at `pos`.
std::optional<long long> ReadNumber(std::string_view text, size_t& pos, int maxDigits) {
    long long value = 0;
    size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        // Checked before the digit is consumed, so a seventh digit rejects the number instead of
        // being left for the caller.
        if (pos - start == static_cast<size_t>(maxDigits)) return std::nullopt;
        value = value * 10 + (text[pos++] - '0');
    }
    if (pos == start) return std::nullopt;
    return value;
}

// Parses "{index[,alignment][:spec]}" starting at the opening brace.
std::optional<Item> ParseItem(std::string_view format, size_t open) {
    Item item;
    size_t pos = open + 1;
    std::optional<long long> index = ReadNumber(format, pos, kMaxIndexDigits);
    if (!index) return std::nullopt;
    item.index = static_cast<size_t>(*index);
    if (pos < format.size() && format[pos] == ',') {
        ++pos;
        bool left = pos < format.size() && format[pos] == '-';
        if (left) ++pos;
        std::optional<long long> width = ReadNumber(format, pos, kMaxIndexDigits);
        if (!width || *width > kMaxAlignment) return std::nullopt;
        item.alignment = static_cast<int>(left ? -*width : *width);
    }
    if (pos < format.size() && format[pos] == ':') {
        // A spec ends at the first brace of either kind; an opening one rejects the item. "{0:}"
        // yields an empty spec, the same as "{0}".
        size_t close = format.find_first_of("{}", pos + 1);
        if (close == std::string_view::npos || format[close] != '}') return std::nullopt;
        item.spec = format.substr(pos + 1, close - pos - 1);
        pos = close;
    }
    if (pos >= format.size() || format[pos] != '}') return std::nullopt;
    item.end = pos + 1;
    return item;
}

// Alignment counts characters, not bytes, so names in any script line up alike.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

void Append(std::string& out, const std::string& text, int alignment) {
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    size_t length = CharacterCount(text);
    // Text longer than the width is never cut. The number 42 under "{0,5}" gets three blanks in
    // front.
    size_t pad = width > length ? width - length : 0;
    if (alignment > 0) out.append(pad, ' ');
    out += text;
    if (alignment < 0) out.append(pad, ' ');
}

}  // namespace

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // True for any repeated character, but it only counts for braces: "{{0}}" comes out as
        // "{0}".
        bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if (c == '{' && !doubled) {
            std::optional<Item> item = ParseItem(format, i);
            // On failure only the brace is copied and scanning resumes right behind it, so "{x{0}"
            // with 7 still gives "{x7".
            if (item && item->index < args.size()) {
                if (std::optional<std::string> text = text::FormatNumber(args[item->index], item->spec)) {
                    Append(out, *text, item->alignment);
                    i = item->end;
                    continue;
                }
            }
        }
        out += c;
        i += (c == '{' || c == '}') && doubled ? 2 : 1;
    }
    return out;
}

std::string FloatToString(float value) {
    return text::GeneralText(value, 7);
}

std::string DoubleToString(double value) {
    return text::GeneralText(value, 15);
}

}  // namespace engine
