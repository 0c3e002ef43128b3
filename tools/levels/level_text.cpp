/*
 * Reads and writes the bracketed pair list and derives the end points from it. Parsing moves a
 * TextReader through the text; its checks return false after recording a message, so they chain
 * with && and stop at the first fault.
 */
#include "tools/levels/level_text.h"

namespace levels {
namespace {

// Numbers above this are faults, not colours or orders; the cap also keeps parsing overflow-free.
constexpr int kMaxNumber = 1000000;

// Holds a view, so the text must outlive the reader. pos_ stays within the text, which keeps
// substr from throwing.
class TextReader {
  public:
    explicit TextReader(std::string_view text) : text_(text) {}

    bool Expect(std::string_view token) {
        // substr shortens at the end of the text, so a cut-off token simply compares unequal.
        if (text_.substr(pos_, token.size()) != token) return Fail("expected \"" + std::string(token) + "\"");
        pos_ += token.size();
        return true;
    }
    bool Peek(std::string_view token) const { return text_.substr(pos_, token.size()) == token; }

    bool Number(int& value) {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9')
            return Fail("expected a decimal number");
        value = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            // Tested after each digit, so `value` is at most 1000000 before the next
            // multiplication by ten.
            if (value > kMaxNumber) return Fail("number too large");
            ++pos_;
        }
        SkipBlanks();
        return true;
    }
    bool AtEnd() const { return pos_ == text_.size(); }
    bool Fail(const std::string& what) {
        error_ = what + " at character " + std::to_string(pos_);
        return false;
    }
    const std::string& error() const { return error_; }

  private:
    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// At least one pair is required. On failure `cells` keeps the pairs read before the fault.
bool ParseLevelText(std::string_view text, std::vector<CellPair>& cells, std::string& error) {
    cells.clear();
    TextReader reader(text);
    bool ok = reader.Expect("[[");
    while (ok) {
        CellPair pair;
        ok = reader.Number(pair.color) && reader.Expect(",") && reader.Number(pair.order);
        if (!ok) break;
        cells.push_back(pair);
        // Peek records no error, so the choice between another pair and the end leaves no false
        // message.
        if (reader.Peek("],[")) {
            reader.Expect("],[");
            continue;
        }
        ok = reader.Expect("]]") && (reader.AtEnd() || reader.Fail("unexpected text after \"]]\""));
        if (ok) return true;
    }
    error = "level text: " + reader.error();
    return false;
}

// Pairs (1,0) and (1,1) give "[[1,0],[1,1]]". An empty list gives "[]", which ParseLevelText
// refuses.
std::string FormatLevelText(const std::vector<CellPair>& cells) {
    std::string text = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) text += ',';
        text += '[' + std::to_string(cells[i].color) + ',' + std::to_string(cells[i].order) + ']';
    }
    return text + "]";
}

// Pairs (2,0), (2,1), (2,0) give 2, 0, 2.
std::vector<int> EndPointColors(const std::vector<CellPair>& cells) {
    std::vector<int> ends(cells.size(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) ends[i] = cells[i].order == 0 ? cells[i].color : 0;
    return ends;
}

}  // namespace levels
