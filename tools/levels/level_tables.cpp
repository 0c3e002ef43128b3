/*
 * Converts table rows to and from JSON text and moves whole files in and out of strings. The
 * public functions for both row types share two templates: parsing goes through
 * Configs::GetJsonArray, formatting passes a RowWriter to VisitFields for each row. Failures are
 * reported as false plus a message.
 */
#include "tools/levels/level_tables.h"

#include "foundation/config/Configs.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levels {
namespace {

using Json = nlohmann::ordered_json;

// Builds one object without its closing brace, which FormatTable adds. Fields appear in the order
// VisitFields passes them.
class RowWriter {
  public:
    void operator()(const char* key, int field) { Add(key, Json(field)); }
    void operator()(const char* key, const std::string& field) { Add(key, Json(field)); }
    const std::string& text() const { return text_; }

  private:
    void Add(const char* key, const Json& value) {
        text_ += text_.empty() ? "{" : ", ";
        // dump() quotes and escapes strings, and throws on text that is not valid UTF-8.
        text_ += Json(key).dump() + ": " + value.dump();
    }
    std::string text_;
};

// Earlier contents of `rows` are dropped even if parsing then fails.
template <class Row>
bool ParseTable(std::string_view json, std::vector<Row>& rows, std::string& error) {
    rows.clear();
    return Configs::GetJsonArray(std::string(json), rows, error);
}

// No rows give "[" and "]" on two lines.
template <class Row>
std::string FormatTable(const std::vector<Row>& rows) {
    std::string text = "[\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RowWriter writer;
        // The copy gives VisitFields a row that is not const.
        Row row = rows[i];
        VisitFields(writer, row);
        text += "  " + writer.text() + "}" + (i + 1 < rows.size() ? ",\n" : "\n");
    }
    return text + "]\n";
}

}  // namespace

bool ParseCategoryTable(std::string_view json, std::vector<CategoryRow>& rows, std::string& error) {
    return ParseTable(json, rows, error);
}
bool ParseLevelTable(std::string_view json, std::vector<LevelRow>& rows, std::string& error) {
    return ParseTable(json, rows, error);
}
std::string FormatCategoryTable(const std::vector<CategoryRow>& rows) {
    return FormatTable(rows);
}
std::string FormatLevelTable(const std::vector<LevelRow>& rows) {
    return FormatTable(rows);
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file is no error and yields an empty text.
    text = buffer.str();
    return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails late, besides
    // a failed open.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace levels
