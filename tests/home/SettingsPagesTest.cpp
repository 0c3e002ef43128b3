// The settings (as a dialog and as a page), the language dialog and the panel switcher.
#include <gtest/gtest.h>

#include "engine/data/store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "home/pages/SettingLanguage.h"
#include "tests/home/PagesFixture.h"

namespace {

using engine::PlayerPrefs;

// Covers the settings both as a dialog, opened by OpenSettings, and as a page, opened by
// OpenPage("setting"). Both hand back a root object, and the helpers below take that root, so they
// work on either form.
class SettingsTest : public PagesTest {
protected:
    // The home screen's settings button.
    engine::GameObject* OpenSettings() {
        // The 0.4 seconds let the dialog open before it is looked up and its controls are tapped.
        Tap("home/status/settings", 0.4f);
        return TopDialog();
    }
    engine::GameObject* OpenLanguages(engine::GameObject* settings) {
        TapObject(settings->Find("language/control"));
        harness.StepSeconds(0.4f);
        return TopDialog();
    }
    void TapIn(engine::GameObject* root, const std::string& path) { TapObject(root->Find(path)); }
    // Reads a row's state from the sprite its control shows, to be compared with kOn and kOff. It
    // therefore checks what the player sees, not the stored setting.
    static std::string Switch(engine::GameObject* settings, const char* row) {
        return settings->Find(std::string(row) + "/control")->GetComponent<engine::Image>()->sprite;
    }
    // Lists the toggles in the order of m_toggles. The tests rely on that order matching the rows
    // lang0 to lang6.
    std::vector<bool> TogglesOn(engine::GameObject* languages) {
        std::vector<bool> on;
        for (const auto& t : languages->GetComponent<SettingLanguage>()->m_toggles) on.push_back(t->isOn());
        return on;
    }
    // Quits and starts the app again on the same store.
    void Restart() {
        // Must come before the load. Otherwise the instance already in memory could answer the
        // language checks, and they would no longer prove that the id was read from the store.
        Language::Discard();
        LoadHome();
    }
    // The fake audio's music name is empty while nothing plays.
    bool MusicPlaying() const { return !audio->music.empty(); }
    static constexpr const char* kOn = "Sprites/switch_on";
    static constexpr const char* kOff = "Sprites/switch_off";
};

TEST_F(SettingsTest, TheMusicSwitchStopsAndStartsTheMusicAndBothSwitchesOutliveARestart) {
    engine::GameObject* settings = OpenSettings();
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Switch(settings, "music"), kOn);
    TapIn(settings, "music/control");
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(Switch(settings, "music"), kOff);
    TapIn(settings, "music/control");
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Switch(settings, "music"), kOn);

    // Leaves both switches off before the restart, so that neither state can be mistaken for the
    // one a fresh profile starts with.
    TapIn(settings, "music/control");
    TapIn(settings, "effect/control");
    EXPECT_EQ(Switch(settings, "effect"), kOff);
    // Counted after the taps, so the comparison below measures only the direct Effect call, which
    // must stay silent while the effects are off.
    int clicks = Played("Sounds/button");
    AudioManager::Effect("sound_eff_button");
    EXPECT_EQ(Played("Sounds/button"), clicks);

    Restart();
    EXPECT_FALSE(MusicPlaying());
    settings = OpenSettings();
    EXPECT_EQ(Switch(settings, "music"), kOff);
    EXPECT_EQ(Switch(settings, "effect"), kOff);
    TapIn(settings, "music/control");
    TapIn(settings, "effect/control");
    Restart();
    EXPECT_TRUE(MusicPlaying());
    AudioManager::Effect("sound_eff_button");
    // Exactly one more than the earlier count: the effect is heard again, and neither the restarts
    // nor the taps in between may have added a click.
    EXPECT_EQ(Played("Sounds/button"), clicks + 1);
}

TEST_F(SettingsTest, TheLanguageDialogMarksTheCurrentLanguageWithoutStoringOne) {
    engine::GameObject* languages = OpenLanguages(OpenSettings());
    ASSERT_NE(languages->GetComponent<SettingLanguage>(), nullptr);
    // With no id stored, row 0 is marked as the current language. Marking it must not write the
    // key, which the next check confirms.
    EXPECT_EQ(TogglesOn(languages), (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_FALSE(PlayerPrefs::HasKey(Constant::LOCAL_LANUAGE_ID));
    // Two dialogs are stacked, so it takes two calls: the first closes the languages, the second
    // the settings.
    DialogManager::Instance()->Close();
    DialogManager::Instance()->Close();

    PlayerPrefs::SetInt(Constant::LOCAL_LANUAGE_ID, Language::kChineseSimplified);  // set from the device
    Restart();
    int rewrites = 0;
    // Registered after the restart because Restart discards the Language instance, and a listener
    // added earlier would have gone with it.
    Language::GetInstance().AddEvent({&rewrites, "test", [&rewrites] { ++rewrites; }});
    languages = OpenLanguages(OpenSettings());
    EXPECT_EQ(TogglesOn(languages), (std::vector<bool>{false, true, false, false, false, false, false}));
    // Tapping row 1 stores kChinese. The id staying at kChineseSimplified, with no rewrite
    // counted, shows that marking a row on opening doesn't act like a tap on it.
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCAL_LANUAGE_ID), Language::kChineseSimplified);
    EXPECT_EQ(rewrites, 0);
}

// Walks through the seven rows. Row 0 comes last because it is the one marked on a fresh profile,
// so every tap in the table is a real change. Rows 1 and 2 expect the same text column and font,
// and only the stored code and the marked toggle tell them apart.
TEST_F(SettingsTest, EachLanguageChangesTextsAndFontAtOnceAndOutlivesARestart) {
    struct Case {
        int position;
        int code;
        // A pointer to member: title.*c.column picks the text of the case's language from the one
        // config row.
        std::string TLanguage::*column;
        const char* font;
    } cases[] = {
        {6, Language::kRussian, &TLanguage::L_RU, "font/font_ru"},      {1, Language::kChinese, &TLanguage::L_ZH_CN, "font/font_common"},
        {2, 41, &TLanguage::L_ZH_CN, "font/font_common"},              {3, Language::kIndonesian, &TLanguage::L_ID, "font/font_common"},
        {4, Language::kPortuguese, &TLanguage::L_PT, "font/font_common"}, {5, Language::kJapanese, &TLanguage::L_JP, "font/font_common"},
        {0, Language::kEnglish, &TLanguage::L_EN, "font/font_common"},
    };
    const TLanguage& title = *Configs::TLanguages.Find("TXT_NO_54005");
    for (const Case& c : cases) {
        // Adds the language code to a failure's message, since the same checks run for each case.
        SCOPED_TRACE(c.code);
        engine::GameObject* settings = OpenSettings();
        engine::GameObject* languages = OpenLanguages(settings);
        TapIn(languages, "list/lang" + std::to_string(c.position));
        // Taken from the settings that are still open under the language dialog, so the text must
        // have changed in place and not on a later opening.
        auto* label = settings->Find("panel/ribbon/title")->GetComponent<engine::Text>();
        EXPECT_EQ(label->text, title.*c.column);
        EXPECT_EQ(label->font, c.font);
        EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCAL_LANUAGE_ID), c.code);
        // Exactly one toggle may be on. For position 6 that means six times false and then true,
        // so the toggle of the previous language has to go off.
        std::vector<bool> want(7, false);
        want[c.position] = true;
        EXPECT_EQ(TogglesOn(languages), want);

        // Also clears the two open dialogs, so the next round starts from a plain home screen.
        Restart();
        EXPECT_EQ(Language::GetInstance().Id(), c.code);
        EXPECT_EQ(Language::GetText("TXT_NO_54005"), title.*c.column);
    }
}

TEST_F(SettingsTest, TheBackKeyClosesTheLanguageDialogThenTheSettingsThenThePage) {
    OpenPage("shop");  // the page under the dialogs listens for the key
    engine::GameObject* settings = OpenSettings();
    OpenLanguages(settings);
    BackKey();
    EXPECT_EQ(TopDialog(), settings);
    BackKey();
    EXPECT_EQ(TopDialog(), nullptr);
    // The page listens for the same key, so an empty list shows that the two presses so far
    // stopped at the dialogs.
    EXPECT_TRUE(requests.empty());
    BackKey();
    EXPECT_EQ(requests, std::vector<std::string>{"main:0"});
}

TEST_F(SettingsTest, AsADialogTheCloseButtonClosesItAndClicks) {
    engine::GameObject* settings = OpenSettings();
    // Counted after the settings have opened, so that the sound of opening them is left out.
    int clicks = Played("Sounds/button");
    TapIn(settings, "panel/close");
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(Played("Sounds/button"), clicks + 1);
    EXPECT_TRUE(requests.empty());
}

TEST_F(SettingsTest, AsAPageTheCloseButtonAndTheBackKeyLeadToTheMainPage) {
    engine::GameObject* page = OpenPage("setting");
    EXPECT_EQ(TopDialog(), nullptr);
    TapIn(page, "panel/close");
    EXPECT_EQ(requests, std::vector<std::string>{"main:0"});
    EXPECT_EQ(home()->CurBtnType(), "main");
    page = OpenPage("setting");
    OpenLanguages(page);
    BackKey();  // the language dialog closes first
    EXPECT_EQ(TopDialog(), nullptr);
    // Still the one request from the close button: the press that closed the language dialog must
    // not leave the page as well.
    EXPECT_EQ(requests.size(), 1u);
    BackKey();
    // The list grows over the whole test, so the second entry belongs to this last press.
    EXPECT_EQ(requests, (std::vector<std::string>{"main:0", "main:0"}));
    EXPECT_EQ(home()->CurBtnType(), "main");
}

// Builds a small menu from JSON and wires its buttons to settingsPanel by method name, with the
// child "panel" as the argument. This checks the named methods through real taps, not through
// direct calls.
TEST_F(PagesTest, ThePanelSwitcherShowsAndHidesPanelsFromButtons) {
    // The buttons are 100 wide and 160 apart, so no tap can reach a neighbour. The panel sits 400
    // higher, so showing it doesn't cover them.
    const char* kPanel = R"({
      "name": "menu", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "components": [{"type": "settingsPanel"}],
      "children": [
        {"name": "panel", "rect": {"pos": [0, 400], "size": [200, 100]}, "components": [{"type": "Image"}]},
        {"name": "toggle", "rect": {"pos": [-240, 0], "size": [100, 100]}, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": ".", "method": "settingsPanel.ShowIt", "arg": "panel"}]}]},
        {"name": "show", "rect": {"pos": [-80, 0], "size": [100, 100]}, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": ".", "method": "settingsPanel.TRUE", "arg": "panel"}]}]},
        {"name": "false", "rect": {"pos": [80, 0], "size": [100, 100]}, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": ".", "method": "settingsPanel.FALSE", "arg": "panel"}]}]},
        {"name": "hide", "rect": {"pos": [240, 0], "size": [100, 100]}, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": ".", "method": "settingsPanel.HideIt", "arg": "panel"}]}]}
      ]})";
    engine::TemplateResult made = engine::Templates::TryInstantiateJson(nlohmann::json::parse(kPanel), "test menu", Pages());
    harness.Step();
    ASSERT_NE(made.object, nullptr) << made.error;
    engine::GameObject* panel = made.object->Find("panel");
    // The panel starts out shown, so the first toggle hides it. ShowIt flips the state, while
    // TRUE, FALSE and HideIt set it: each of these is tapped twice in a row, and the second tap
    // must change nothing. The last toggle, after two hides, must show the panel again.
    struct Step {
        const char* button;
        bool shown;
    } steps[] = {{"toggle", false}, {"toggle", true}, {"false", false}, {"false", false}, {"show", true},
                 {"show", true},    {"hide", false},  {"hide", false},  {"toggle", true}};
    for (const Step& s : steps) {
        input.Tap("Canvas/home/panel_content/menu/" + std::string(s.button));
        harness.Step(3);
        EXPECT_EQ(panel->activeSelf(), s.shown) << s.button;
    }
}

}  // namespace
