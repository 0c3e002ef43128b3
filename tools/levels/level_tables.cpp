#include "tools/levels/level_tables.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levels {
namespace {

using Json = nlohmann::ordered_json;

class RowReader {
  public:
    RowReader(const Json& object, std::size_t row) : object_(object), row_(row) {}

    void operator()(const char* key, int& field) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_number_integer()) return Fail(key, "a whole number");
        constexpr long long kMin = std::numeric_limits<int>::min();
        constexpr long long kMax = std::numeric_limits<int>::max();
        const bool fits = it->is_number_unsigned()
                              ? it->get<unsigned long long>() <= static_cast<unsigned long long>(kMax)
                              : it->get<long long>() >= kMin && it->get<long long>() <= kMax;
        if (!fits) return Fail(key, "a 32-bit number");
        field = static_cast<int>(it->get<long long>());
    }
    void operator()(const char* key, std::string& field) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_string()) return Fail(key, "a text");
        field = it->get<std::string>();
    }
    const std::string& error() const { return error_; }

  private:
    void Fail(const char* key, const char* expected) {
        if (error_.empty())
            error_ = "row " + std::to_string(row_) + ": field '" + key + "' is not " + expected;
    }
    const Json& object_;
    std::size_t row_;
    std::string error_;
};

class RowWriter {
  public:
    void operator()(const char* key, int field) { Add(key, Json(field)); }
    void operator()(const char* key, const std::string& field) { Add(key, Json(field)); }
    const std::string& text() const { return text_; }

  private:
    void Add(const char* key, const Json& value) {
        text_ += text_.empty() ? "{" : ", ";
        text_ += Json(key).dump() + ": " + value.dump();
    }
    std::string text_;
};

template <class Visitor>
void VisitFields(Visitor& v, CategoryRow& r) {
    v("ID", r.ID), v("Lv", r.Lv), v("Star", r.Star), v("Count", r.Count), v("Lang", r.Lang);
}
template <class Visitor>
void VisitFields(Visitor& v, LevelRow& r) {
    v("ID", r.ID), v("Next", r.Next), v("Level", r.Level), v("G003", r.G003), v("Row", r.Row),
        v("Col", r.Col);
    v("Target", r.Target), v("Maps", r.Maps), v("Award", r.Award);
}

template <class Row>
bool ParseTable(std::string_view json, std::vector<Row>& rows, std::string& error) {
    rows.clear();
    const Json table = Json::parse(json, nullptr, false);
    if (table.is_discarded()) {
        error = "table is not valid JSON";
        return false;
    }
    if (!table.is_array()) {
        error = "table is not a JSON array";
        return false;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].is_object()) {
            error = "row " + std::to_string(i) + " is not an object";
            return false;
        }
        RowReader reader(table[i], i);
        Row row;
        VisitFields(reader, row);
        if (!reader.error().empty()) {
            error = reader.error();
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

template <class Row>
std::string FormatTable(const std::vector<Row>& rows) {
    std::string text = "[\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RowWriter writer;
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
    text = buffer.str();
    return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace levels
