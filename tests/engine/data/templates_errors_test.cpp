/*
 * Gives the loader broken templates and checks that each fails as a whole: no object, nothing left
 * in the scene, no component woken, and a message leading from the template's name along the JSON
 * path to the fault. A table of cases runs through one parameterised test. Separate tests cover
 * the logging entry point and the two depth limits, one for templates within templates and one for
 * objects within a template. The limits are tried from both sides with generated files, for which
 * the resource root is moved to a temporary folder.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/templates.h"
#include "templates_probe.h"

namespace engine::templates_test {
namespace {

// Each case sets either json or path and leaves the other null; the test picks the loading call by
// whether json is null.
struct ErrorCase {
    const char* label;
    const char* json;  // inline template, or nullptr to load `path`
    const char* path;
    const char* error;  // the whole message, or its start for parse errors
};

// A tree with a live-looking first child, so a late failure has something to clean up.
#define BEFORE R"({"name": "root", "children": [ {"name": "first", "components": [{"type": "FieldProbe"}]}, )"

// BEFORE leaves its object and child list open, so each case that uses it closes them with "]}" at
// the end. Its own child takes index 0, which puts the first child a case adds at children[1]; the
// unknown component sits in the second one added, hence children[2]. In nested templates the
// messages chain, outer name and path first, then the inner ones.
const ErrorCase kCases[] = {
    {"unknown component", BEFORE R"({"name": "b"}, {"components": [{"type": "Imagee"}]} ]})", nullptr,
     "Inline: children[2].components[0]: unknown component 'Imagee'"},
    {"unknown field", BEFORE R"({"components": [{"type": "FieldProbe", "cuont": 1}]} ]})", nullptr,
     "Inline: children[1].components[0]: unknown field 'cuont'"},
    {"wrong field type", R"({"components": [{"type": "FieldProbe", "count": "3"}]})", nullptr,
     "Inline: components[0].count: expected an integer"},
    {"bad colour", R"({"components": [{"type": "FieldProbe", "tint": "#GG0000"}]})", nullptr,
     "Inline: components[0].tint: expected a colour"},
    {"wrong list element", R"({"components": [{"type": "FieldProbe", "ids": [1, "2"]}]})", nullptr,
     "Inline: components[0].ids: expected a list of integers"},
    {"missing ref path", BEFORE R"({"components": [{"type": "FieldProbe", "target": "first/x"}]} ]})", nullptr,
     "Inline: children[1].components[0].target: no object 'first/x'"},
    {"ref without the component", R"({"children": [{"name": "plain"}],
        "components": [{"type": "FieldProbe", "other": "plain"}]})", nullptr,
     "Inline: components[0].other: no component of the field's type at 'plain'"},
    {"unknown method", R"({"components": [{"type": "FieldProbe",
        "onClick": [{"target": "", "method": "Receiver.Nope"}]}]})", nullptr,
     "Inline: components[0].onClick[0].method: unknown method 'Receiver.Nope'"},
    {"method on a component the target lacks", BEFORE R"({"components": [{"type": "FieldProbe",
        "onClick": [{"target": "first", "method": "Receiver.Hit"}]}]} ]})", nullptr,
     "Inline: children[1].components[0].onClick[0].target: 'first' has no Receiver for 'Receiver.Hit'"},
    {"unknown object key", R"({"childs": []})", nullptr, "Inline: (root): unknown key 'childs'"},
    {"missing template", BEFORE R"({"template": "Prefabs/absent"} ]})", nullptr,
     "Inline: children[1].template: Prefabs/absent: template not found"},
    {"error inside a nested template", BEFORE R"({"template": "Prefabs/bad_button"} ]})", nullptr,
     "Inline: children[1]: Prefabs/bad_button: components[0]: unknown component 'Imagee'"},
    {"malformed JSON", nullptr, "Prefabs/malformed", "Prefabs/malformed: parse error at line 4, column 1"},
    {"recursion", nullptr, "Prefabs/loop_a",
     "Prefabs/loop_a: children[0]: Prefabs/loop_b: children[0].template: 'Prefabs/loop_a' includes itself"},
};

#undef BEFORE

// GoogleTest finds this overload through the argument's namespace and shows the label for a
// failing case in place of raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

// TemplatesTest already derives from the test base class, so only the parameter interface is
// added. Deriving from TestWithParam would bring in that base a second time.
class TemplateErrors : public TemplatesTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TemplateErrors, FailsWholeNamingFileAndPath) {
    const ErrorCase& c = GetParam();
    // An existing parent makes leftovers visible: a half-built tree attached to it would show in
    // childCount, and one left at the top would raise the root count above the 1 that the holder
    // itself accounts for.
    GameObject* holder = GameObject::Create("holder");
    TemplateResult r = c.json ? Templates::TryInstantiateJson(Json::parse(c.json), "Inline", holder)
                              : Templates::TryInstantiate(c.path, holder);
    EXPECT_EQ(r.object, nullptr);
    // Only as much of the message as the case spells out is compared, which lets the parse error
    // go on with the parser's own words. A message shorter than expected still fails.
    EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << r.error;
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 1);
    EXPECT_TRUE(Journal().empty()) << "nothing of a failed load wakes";
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "missing ref path" becomes "missing_ref_path". Labels
                             // must still differ after this change, as duplicate names are
                             // rejected.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Instantiate returns a bare pointer with no room for a message, so the log is where the error has
// to appear. TryInstantiate returns it in the result.
TEST_F(TemplatesTest, InstantiateLogsTheErrorAndReturnsNull) {
    EXPECT_EQ(Templates::Instantiate("Prefabs/absent"), nullptr);
    EXPECT_TRUE(h.Logged("Prefabs/absent: template not found"));
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 0);
}

TEST_F(TemplatesTest, NestingDeeperThanTheLimitFails) {
    std::string dir = (std::filesystem::temp_directory_path() / "templates-depth-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::filesystem::create_directories(std::filesystem::path(dir) / "Deep");
    // Files 0 to 40 each include the next one, and 41 is an empty object that ends the chain.
    // Starting at 9 takes 41 - 9 = 32 includes, just allowed; starting at 0 takes 41.
    for (int i = 0; i <= 40; ++i) {
        std::ofstream out(std::filesystem::path(dir) / "Deep" / (std::to_string(i) + ".json"));
        out << R"({"children": [{"template": "Deep/)" << i + 1 << R"("}]})";
    }
    std::ofstream(std::filesystem::path(dir) / "Deep" / "41.json") << "{}";
    Resources::SetRoot(dir);

    TemplateResult r = Templates::TryInstantiate("Deep/9");  // 32 levels of nesting: the most allowed
    EXPECT_NE(r.object, nullptr) << r.error;
    r = Templates::TryInstantiate("Deep/0");
    EXPECT_EQ(r.object, nullptr);
    EXPECT_NE(r.error.find("templates nested more than 32 deep"), std::string::npos) << r.error;
    // The single root is the tree from "Deep/9"; the failed load added none.
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 1);
    std::filesystem::remove_all(dir);
}

// A template file of an object with `levels` of single children below it.
void WriteNested(const std::filesystem::path& file, int levels) {
    std::ofstream out(file);
    // Two levels give {"children": [{"children": [{}]}]}. Writing the brackets in loops keeps this
    // helper free of recursion even for 3000 levels.
    for (int i = 0; i < levels; ++i) out << R"({"children": [)";
    out << "{}";
    for (int i = 0; i < levels; ++i) out << "]}";
}

TEST_F(TemplatesTest, ObjectsNestedDeeperThanTheLimitFailWithoutExhaustingTheStack) {
    std::string dir = (std::filesystem::temp_directory_path() / "templates-objects-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::filesystem::create_directories(std::filesystem::path(dir) / "Deep");
    // The root counts as an object too, so 63 levels make a chain of 64, the deepest allowed, and
    // 64 levels are one too many. 3000 is far past the limit and has to be refused early, not
    // after descending to the bottom.
    for (int levels : {63, 64, 3000}) WriteNested(std::filesystem::path(dir) / "Deep" / (std::to_string(levels) + ".json"), levels);
    Resources::SetRoot(dir);

    TemplateResult r = Templates::TryInstantiate("Deep/63");
    EXPECT_NE(r.object, nullptr) << r.error;
    // The loop adds 63 parts to the first, so the path has 64 and names the 65th object in the
    // chain. Both files report this same path, which shows that loading stops at the first object
    // over the limit, however much lies below it.
    std::string path = "children[0]";
    for (int i = 1; i < 64; ++i) path += ".children[0]";
    for (const char* file : {"Deep/64", "Deep/3000"}) {
        r = Templates::TryInstantiate(file);
        EXPECT_EQ(r.object, nullptr);
        EXPECT_EQ(r.error, std::string(file) + ": " + path + ": objects nested more than 64 deep");
    }
    // The one root left is the tree from "Deep/63".
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::templates_test
