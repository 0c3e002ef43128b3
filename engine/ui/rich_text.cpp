/*
 * Turns tagged text into styled runs in three steps: it collects every tag it can read, pairs
 * closes with opens, then walks the tags and emits the text between them. Pairing comes before any
 * output because an open tag changes the style only if its close turns up later. Tags hold byte
 * ranges into the source, so text that is not a matched tag is copied through unchanged.
 */
#include "engine/ui/rich_text.h"

#include <optional>

namespace engine {
namespace {

enum class TagKind { Color, Size, Bold };

struct Tag {
    size_t begin = 0, end = 0;  // byte range of the tag in the source, end exclusive
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Color color;
    int size = 0;
    bool matched = false;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // Quotes go only as an equal pair; the length test keeps a lone quote character from counting
    // as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

std::optional<int> ParseSize(std::string_view v) {
    v = Unquote(v);
    // At most four digits are taken, so n stays at or below 9999 and cannot overflow. Leading
    // zeros count towards the four: "0012" gives 12, "00012" is refused.
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n <= 0) return std::nullopt;
    return n;
}

// Reads the tag whose '<' is at `at`, if it is one we understand.
std::optional<Tag> ReadTag(std::string_view text, size_t at) {
    // The nearest '>' ends the tag even if another '<' comes first. In "a < b <b>x</b>" the first
    // '<' yields the body " b <b", which is refused, and the caller's search then finds the real
    // "<b>" from the next character on.
    size_t close = text.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(at + 1, close - at - 1);
    Tag tag;
    tag.begin = at;
    tag.end = close + 1;
    if (body == "b" || body == "/b") {
        tag.closing = body[0] == '/';
        return tag;
    }
    if (body == "/color" || body == "/size") {
        tag.closing = true;
        tag.kind = body == "/color" ? TagKind::Color : TagKind::Size;
        return tag;
    }
    if (body.starts_with("color=")) {
        tag.kind = TagKind::Color;
        if (!ParseHexColor(Unquote(body.substr(6)), tag.color)) return std::nullopt;
        return tag;
    }
    if (body.starts_with("size=")) {
        tag.kind = TagKind::Size;
        auto n = ParseSize(body.substr(5));
        if (!n) return std::nullopt;
        tag.size = *n;
        return tag;
    }
    return std::nullopt;
}

}  // namespace

bool ParseHexColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
    // 255. `out` is written only after all digits have passed.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize) {
    std::vector<Tag> tags;
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1))
        if (auto tag = ReadTag(text, i)) {
            tags.push_back(*tag);
            // The loop searches from i + 1, so this resumes right after the '>'.
            i = tag->end - 1;
        }

    // Pair each close tag with the innermost open tag; a close that does not match it stays literal.
    std::vector<size_t> open;
    // Only the innermost open tag may be closed, so crossed tags do not pair. In
    // "<b><size=20>x</b></size>" the "</b>" meets the open size and stays literal, "</size>"
    // matches, and "<b>" is left unmatched: the runs are "<b>" in the base style and "x</b>" at
    // size 20.
    for (size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].closing) {
            open.push_back(i);
        } else if (!open.empty() && tags[open.back()].kind == tags[i].kind) {
            tags[open.back()].matched = tags[i].matched = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    TextRun style{"", baseColor, baseSize, false};
    std::vector<TextRun> stack;
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        // Comparing with the last run joins text split by tags that changed nothing: "a<b></b>b"
        // gives one run "ab".
        if (!runs.empty() && runs.back().color == style.color && runs.back().size == style.size &&
            runs.back().bold == style.bold)
            runs.back().text.append(piece);
        else
            runs.push_back({std::string(piece), style.color, style.size, style.bold});
    };
    size_t pos = 0;
    for (const Tag& tag : tags) {
        // Skipping without moving pos leaves the unmatched tag inside the next emitted piece.
        if (!tag.matched) continue;
        emit(text.substr(pos, tag.begin - pos));
        pos = tag.end;
        if (tag.closing) {
            // Matched pairs nest, so the top of the stack is the style saved by this tag's own
            // opener.
            style = stack.back();
            stack.pop_back();
            continue;
        }
        stack.push_back(style);
        if (tag.kind == TagKind::Color) style.color = tag.color;
        else if (tag.kind == TagKind::Size) style.size = tag.size;
        else style.bold = true;
    }
    emit(text.substr(pos));
    return runs;
}

}  // namespace engine
