// Every template and scene, shown in every display language, names only texts the language table has.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/data/resources.h"
#include "engine/scene/scene_manager.h"
#include "foundation/language/LanguageComponent.h"
#include "tests/home/PagesFixture.h"

namespace {

namespace fs = std::filesystem;

// Display language codes: each column the lookup reads, and the codes that share one.
constexpr int kCodes[] = {10, 6, 40, 41, 20, 28, 22, 30};

// Gives each template's path in the form TryInstantiate is called with: below the assets folder,
// with forward slashes and no extension. A file Prefabs/a/b.json becomes "Prefabs/a/b", and files
// that are not .json are passed over.
std::vector<std::string> TemplatePaths() {
    std::vector<std::string> out;
    const fs::path prefabs = fs::path(TRIO_ASSETS_DIR) / "Prefabs";
    for (const auto& entry : fs::recursive_directory_iterator(prefabs))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back((fs::path("Prefabs") / fs::relative(entry.path(), prefabs)).replace_extension().generic_string());
    // Directory iteration has no promised order, so sorting keeps the sequence of templates the
    // same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A build file that does not load or has no "scenes" list gives an empty result. The scene test
// refuses that, so it cannot pass with nothing visited.
std::vector<std::string> SceneNames() {
    std::vector<std::string> out;
    auto build = engine::Resources::LoadJson("Scenes/build");
    if (build && build->contains("scenes"))
        for (const auto& name : (*build)["scenes"]) out.push_back(name.get<std::string>());
    return out;
}

class TextKeysTest : public PagesTest {
protected:
    // Labels under `root` that show an unknown key, in "where: text" form.
    static void Collect(engine::GameObject* root, const std::string& where, std::set<std::string>& faults) {
        // Looks the key up again in the language set now, whatever the label shows at the moment,
        // so the caller has to set the language first.
        for (auto* label : root->GetComponentsInChildren<LanguageComponent>(true))
            if (Language::GetText(label->m_id).starts_with("ERROR NO"))
                faults.insert(where + " " + label->gameObject()->PathFromRoot() + ": key " + label->m_id);
        // This pass reads the text itself and so also covers texts without a LanguageComponent.
        // The markers may stand anywhere in it, because a failed lookup can be joined into a
        // longer line.
        for (auto* text : root->GetComponentsInChildren<engine::Text>(true))
            if (text->text.find("ERROR NO") != std::string::npos || text->text.find("TXT_NO_") != std::string::npos)
                faults.insert(where + " " + text->gameObject()->PathFromRoot() + ": shows " + text->text);
    }
    static std::string Report(const std::set<std::string>& faults) {
        std::string out;
        for (const auto& f : faults) out += "\n  " + f;
        return out;
    }
};

TEST_F(TextKeysTest, EveryTemplateInEveryLanguage) {
    std::vector<std::string> paths = TemplatePaths();
    // A floor on the count, so that a wrong or nearly empty folder fails here instead of letting
    // the loops below find no fault.
    ASSERT_GT(paths.size(), 10u);
    // A set keeps equal messages once. The load failure below leaves out the language code, so a
    // template that never loads is one entry and not eight.
    std::set<std::string> faults;
    engine::GameObject* holder = engine::GameObject::Create("templates", Find(""));
    for (int code : kCodes) {
        Language::GetInstance().Set(code);
        for (const std::string& path : paths) {
            engine::TemplateResult made = engine::Templates::TryInstantiate(path, holder);
            if (!made.object) {
                faults.insert(path + " does not load: " + made.error);
                continue;
            }
            harness.Step(2);
            Collect(made.object, path + " [" + std::to_string(code) + "]", faults);
            // Dialogs the template opened are not part of made.object, so they are closed one by
            // one; otherwise they would still be up for the next template.
            engine::Destroy(made.object);
            while (DialogManager::Instance()->IsShow()) DialogManager::Instance()->Close();
            harness.Step();
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts would not show:" << Report(faults);
}

TEST_F(TextKeysTest, EverySceneInEveryLanguage) {
    std::vector<std::string> scenes = SceneNames();
    ASSERT_FALSE(scenes.empty());
    std::set<std::string> faults;
    for (int code : kCodes) {
        // Set before the scenes load, so their labels come up in this language from the first
        // frame.
        Language::GetInstance().Set(code);
        for (const std::string& scene : scenes) {
            if (!engine::SceneManager::LoadScene(scene)) {
                faults.insert("scene " + scene + " does not load");
                continue;
            }
            harness.Step(3);
            // A scene has no single holder as the templates do, so every root is searched.
            for (engine::GameObject* root : engine::AllRootObjects())
                Collect(root, "scene " + scene + " [" + std::to_string(code) + "]", faults);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts would not show:" << Report(faults);
}

}  // namespace
