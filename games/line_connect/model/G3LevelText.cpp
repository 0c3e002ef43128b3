/*
 * Turns level text into colour and order pairs in one forward pass. Parse drives a Reader whose
 * cursor moves only past what it has accepted, and the Reader's first failure supplies the message
 * for syntax and colour faults. Pairs gather in a local list and reach the caller only once the
 * whole text and the pair count have passed.
 */
#include "games/line_connect/model/G3LevelText.h"

#include <cctype>
#include <charconv>

namespace G3LevelText {

namespace {

// Orders and colours are small; anything longer is a typing fault, not a level.
constexpr int kMaxValue = 1000000;

// Keeps a view, not a copy, so the text must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Expect(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return Fail(std::string("expected '") + c + "'");
    }
    bool Peek(char c) {
        SkipBlanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    bool Number(int& out) {
        SkipBlanks();
        const char* begin = text_.data() + pos_;
        const char* end = text_.data() + text_.size();
        // from_chars would take a minus sign, so the digit test is what refuses "-1". The cast is
        // needed because isdigit is undefined for negative char values.
        if (begin == end || !std::isdigit(static_cast<unsigned char>(*begin))) return Fail("expected a decimal number");
        auto [ptr, ec] = std::from_chars(begin, end, out);
        if (ec != std::errc() || out > kMaxValue) return Fail("number out of range");
        // Only the digits are consumed: "12.5" reads as 12, and the caller's next Expect fails at
        // the dot.
        pos_ += static_cast<size_t>(ptr - begin);
        return true;
    }
    bool AtEnd() {
        SkipBlanks();
        return pos_ == text_.size();
    }
    bool Fail(const std::string& what) {
        // Only the first fault is kept, with a position counted from 0.
        if (error_.empty()) error_ = what + " at character " + std::to_string(pos_);
        return false;
    }
    const std::string& error() const { return error_; }

private:
    void SkipBlanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

bool Parse(std::string_view text, int cellCount, int colorCount, std::vector<Pair>& pairs, std::string& error) {
    pairs.clear();
    Reader in(text);
    std::vector<Pair> out;
    bool ok = in.Expect('[');
    while (ok) {
        Pair p{};
        ok = in.Expect('[') && in.Number(p[0]) && in.Expect(',') && in.Number(p[1]) && in.Expect(']');
        if (!ok) break;
        if (p[0] < 1 || p[0] > colorCount) {
            ok = in.Fail("pair " + std::to_string(out.size()) + ": colour " + std::to_string(p[0]) + " outside 1.." +
                         std::to_string(colorCount));
            break;
        }
        out.push_back(p);
        // A pair is followed by the closing bracket or by a comma and another pair. "[[1,0],]"
        // therefore fails with "expected '['" at character 7, and "[]" fails too.
        if (in.Peek(']')) {
            ok = in.Expect(']') && (in.AtEnd() || in.Fail("text after the closing bracket"));
            break;
        }
        ok = in.Expect(',');
    }
    if (!ok) {
        error = in.error();
        return false;
    }
    if (static_cast<int>(out.size()) != cellCount) {
        error = std::to_string(out.size()) + " pairs for " + std::to_string(cellCount) + " cells";
        return false;
    }
    pairs = std::move(out);
    return true;
}

}  // namespace G3LevelText
