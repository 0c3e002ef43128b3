/*
 * Checks the text table Config/Language.json from two sides: its rows are complete, sorted and
 * unique, and text keys named elsewhere in the repository have a row in it. Both tests parse the
 * table afresh through ReadTable. The second also walks the asset JSON and four source folders,
 * collects key-shaped strings by regex and looks them up in the set of IDs. Everything is read
 * from disk below and beside TRIO_ASSETS_DIR, so no game code runs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kColumns[] = {"ID", "L_ZH_CN", "L_ZH_TW", "L_EN", "L_ID", "L_HI", "L_PT", "L_JP", "L_RU"};

fs::path AssetsDir() { return fs::path(TRIO_ASSETS_DIR); }
fs::path TablePath() { return AssetsDir() / "Config" / "Language.json"; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Exceptions are turned off in the parser, so broken JSON comes back as a discarded value and
// fails an expectation. The caller then gets an empty array and can loop over it without a check
// of its own.
nlohmann::json ReadTable() {
    nlohmann::json table = nlohmann::json::parse(ReadFile(TablePath()), nullptr, false);
    EXPECT_FALSE(table.is_discarded()) << TablePath() << " is not valid JSON";
    EXPECT_TRUE(table.is_array()) << TablePath() << " is not an array";
    return table.is_array() ? table : nlohmann::json::array();
}

// Every key a file uses, mapped to the first file that uses it.
void CollectKeys(const fs::path& file, std::map<std::string, fs::path>& used) {
    // The lookahead refuses a sixth digit, so TXT_NO_123456 is not taken for the key TXT_NO_12345.
    static const std::regex key("TXT_NO_[0-9]{5}(?![0-9])");
    const std::string text = ReadFile(file);
    // The regex iterators point into text, so it must be a named string that outlives the loop.
    for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) used.emplace(it->str(), file);
}

// A folder that does not exist adds nothing and raises no error. The skipped file is compared with
// fs::equivalent, so another spelling of the same path still matches.
void CollectUnder(const fs::path& folder, bool jsonOnly, const fs::path& skip, std::map<std::string, fs::path>& used) {
    if (!fs::is_directory(folder)) return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        if (jsonOnly && entry.path().extension() != ".json") continue;
        if (fs::equivalent(entry.path(), skip)) continue;
        CollectKeys(entry.path(), used);
    }
}

TEST(LanguageTableTest, EveryRowHasAllColumnsFilledAndAUniqueKey) {
    const nlohmann::json table = ReadTable();
    ASSERT_FALSE(table.empty());
    static const std::regex idPattern("TXT_NO_[0-9]{5}");
    std::set<std::string> ids;
    std::string previous;
    for (size_t i = 0; i < table.size(); ++i) {
        const nlohmann::json& row = table[i];
        ASSERT_TRUE(row.is_object()) << "row " << i;
        // With nine names in kColumns and a size of nine, the contains checks below leave no room
        // for an extra column.
        EXPECT_EQ(row.size(), std::size(kColumns)) << "row " << i << " has extra or missing keys";
        for (const char* column : kColumns) {
            // This has to be a fatal check: indexing a const JSON object with a missing key is
            // undefined.
            ASSERT_TRUE(row.contains(column)) << "row " << i << " lacks " << column;
            const nlohmann::json& cell = row[column];
            ASSERT_TRUE(cell.is_string()) << "row " << i << " " << column << " is not a string";
            EXPECT_FALSE(cell.get<std::string>().empty()) << "row " << i << " " << column << " is empty";
        }
        const std::string id = row["ID"].get<std::string>();
        EXPECT_TRUE(std::regex_match(id, idPattern)) << "row " << i << " has the malformed key " << id;
        EXPECT_TRUE(ids.insert(id).second) << id << " appears twice";
        // The digits have a fixed width, so text order equals number order. Before the first row
        // previous is empty and sorts below any ID.
        EXPECT_LT(previous, id) << "rows are not sorted by ID at " << id;
        previous = id;
    }
}

// Screens, templates and tables only name keys; a key without a row shows "ERROR NO ..." to the player.
TEST(LanguageTableTest, EveryKeyInUseHasARow) {
    std::set<std::string> ids;
    for (const nlohmann::json& row : ReadTable())
        if (row.is_object() && row.contains("ID") && row["ID"].is_string()) ids.insert(row["ID"].get<std::string>());

    std::map<std::string, fs::path> used;
    CollectUnder(AssetsDir(), true, TablePath(), used);
    const fs::path repo = (AssetsDir() / "..").lexically_normal();
    for (const char* folder : {"foundation", "games", "home", "accounts"})
        CollectUnder(repo / folder, false, TablePath(), used);
    ASSERT_FALSE(used.empty()) << "no text key found under " << repo;

    std::vector<std::string> missing;
    for (const auto& [key, file] : used)
        if (!ids.count(key)) missing.push_back(key + " (used in " + fs::relative(file, repo).string() + ")");
    // Missing keys are gathered into one report, so a single run names them all with a file to
    // look in.
    std::string report;
    for (const std::string& line : missing) report += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << missing.size() << " text keys have no row in " << TablePath() << ":" << report;
}

}  // namespace
