/*
 * Checks how a display language is chosen and reaches the labels, and how the audio switches act
 * on effects and music. Language is built on first use from the stored code or else the device
 * language, so tests discard it whenever it has to choose again. Labels take their text, font and
 * spacing on their first frame and again whenever the language is set. The audio tests put a
 * recording backend in place of real sound and read its calls and current music.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/foundation/FoundationTest.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/component.h"
#include "engine/device/application.h"
#include "engine/ui/graphic.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/profile/Constant.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageComponent.h"

using engine::PlayerPrefs;
using engine::SystemLanguage;

namespace {

class LanguageTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        Language::Discard();
    }
    void TearDown() override {
        Language::Discard();
        // The device language is process-wide, so a changed value would leak into later tests.
        engine::Application::SetSystemLanguage(SystemLanguage::English);
        FoundationTest::TearDown();
    }
    // The key must exist in the table, because the lookup result is dereferenced unchecked.
    const TLanguage& Row(const char* key) { return *Configs::TLanguages.Find(key); }
    // The fields are set after the component is added but before any frame, and the label first
    // reads them in the next Step. The spacing of 1.25 differs from the values passed in, so a
    // label that keeps its own spacing can be recognized.
    LanguageComponent* MakeLabel(const char* key, const char* suffix = "", float ru = 0, float other = 0.5f) {
        auto* go = engine::GameObject::Create(key);
        auto* text = go->AddComponent<engine::Text>();
        text->lineSpacing = 1.25f;
        auto* label = go->AddComponent<LanguageComponent>();
        label->m_id = key;
        label->m_suffix = suffix;
        label->m_linespace_ru = ru;
        label->m_linespace_default = other;
        return label;
    }
};

// No code is stored here, so the device language decides. Traditional Chinese, Indonesian and
// Portuguese all fall back to 10, although codes 20 and 28 have columns of their own. Only Russian
// gets a different font.
TEST_F(LanguageTest, TheDeviceLanguageMapsToADisplayLanguage) {
    struct Case {
        SystemLanguage device;
        int code;
        const char* font;
    } cases[] = {
        {SystemLanguage::Japanese, 22, "font/font_common"},  {SystemLanguage::French, 10, "font/font_common"},
        {SystemLanguage::Chinese, 40, "font/font_common"},   {SystemLanguage::ChineseSimplified, 40, "font/font_common"},
        {SystemLanguage::ChineseTraditional, 10, "font/font_common"}, {SystemLanguage::Russian, 30, "font/font_ru"},
        {SystemLanguage::Indonesian, 10, "font/font_common"}, {SystemLanguage::Portuguese, 10, "font/font_common"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Language::Discard();
        engine::Application::SetSystemLanguage(c.device);
        EXPECT_EQ(Language::GetInstance().Id(), c.code);
        EXPECT_EQ(Language::GetFont(), c.font);
    }
}

// The stored code is returned unchanged even when it has no column of its own: 15 stays 15 but
// reads the English texts. Codes 6 and 41 both read the simplified Chinese column. Each case names
// its column by a pointer to member.
TEST_F(LanguageTest, TheStoredCodeIsUsedAsItIsAndPicksItsColumn) {
    struct Case {
        int code;
        std::string TLanguage::*column;
    } cases[] = {{6, &TLanguage::L_ZH_CN}, {41, &TLanguage::L_ZH_CN}, {20, &TLanguage::L_ID}, {28, &TLanguage::L_PT},
                 {22, &TLanguage::L_JP},  {30, &TLanguage::L_RU},    {10, &TLanguage::L_EN}, {15, &TLanguage::L_EN}};
    for (const Case& c : cases) {
        Language::Discard();
        PlayerPrefs::SetInt(Constant::LOCAL_LANUAGE_ID, c.code);
        EXPECT_EQ(Language::GetInstance().Id(), c.code);
        EXPECT_EQ(Language::GetText("TXT_NO_50014"), Row("TXT_NO_50014").*c.column) << c.code;
    }
    EXPECT_EQ(Language::GetText("TXT_NO_99999"), "ERROR NO TXT_NO_99999");
}

TEST_F(LanguageTest, LabelsFollowALanguageChangeWithSuffixFontAndSpacing) {
    LanguageComponent* plain = MakeLabel("TXT_NO_50014", "!");
    LanguageComponent* spaced = MakeLabel("TXT_NO_50013", "", 1.6f, 0);
    harness.Step();
    EXPECT_EQ(plain->m_text->text, Row("TXT_NO_50014").L_EN + "!");
    EXPECT_FLOAT_EQ(plain->m_text->lineSpacing, 0.5f);
    EXPECT_FLOAT_EQ(spaced->m_text->lineSpacing, 1.25f);  // 0 keeps the label's own spacing

    // Set stores the code and updates the labels before it returns; no frame is stepped before the
    // checks. The second label has 1.6 for Russian, so its spacing changes only now.
    Language::GetInstance().Set(30);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCAL_LANUAGE_ID), 30);
    EXPECT_EQ(plain->m_text->text, Row("TXT_NO_50014").L_RU + "!");
    EXPECT_EQ(plain->m_text->font, "font/font_ru");
    EXPECT_FLOAT_EQ(spaced->m_text->lineSpacing, 1.6f);

    engine::DestroyImmediate(plain->gameObject());
    Language::GetInstance().Set(20);  // a destroyed label is no longer called
    EXPECT_EQ(spaced->m_text->text, Row("TXT_NO_50013").L_ID);
    // Gives the label another id at run time; the text follows at once in the current language.
    spaced->SetText("TXT_NO_50014");
    EXPECT_EQ(spaced->m_text->text, Row("TXT_NO_50014").L_ID);
}

TEST_F(LanguageTest, AMissingFontLeavesLabelsTheirFont) {
    TempAssets assets;  // a copy without fonts.json
    Language::Discard();
    LanguageComponent* label = MakeLabel("TXT_NO_50014");
    // Set before the first frame, since that is when the label would take over the language's
    // font.
    label->gameObject()->GetComponent<engine::Text>()->font = "font/own";
    harness.Step();
    EXPECT_EQ(label->m_text->font, "font/own");
    EXPECT_FALSE(label->m_text->text.empty());
}

TEST_F(LanguageTest, AMalformedFontTableEntryReadsAsNoFont) {
    // The three tables are an array instead of an object, a plain string instead of a list, and a
    // list in which no entry has a text under "file".
    for (const char* table : {R"(["font/font_common"])", R"({"font/font_common": "DejaVuSans.ttf"})",
                              R"({"font/font_common": [3, {"file": 4}, {"name": "x"}]})"}) {
        TempAssets assets;
        // The temporary stream closes at the end of this statement, so the table is fully written
        // before the next Language is built.
        std::ofstream(engine::Resources::Root() / "fonts.json") << table;
        Language::Discard();
        LanguageComponent* label = MakeLabel("TXT_NO_50014");
        label->gameObject()->GetComponent<engine::Text>()->font = "font/own";
        harness.Step();
        EXPECT_EQ(Language::GetFont(), "") << table;
        EXPECT_EQ(label->m_text->font, "font/own") << table;
        engine::Destroy(label->gameObject());
    }
}

class AudioManagerTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // Ownership moves to engine::Audio below; this pointer only reads the records and is valid
        // until TearDown takes the backend out.
        audio = backend.get();
        engine::Audio::SetBackend(std::move(backend));
    }
    void TearDown() override {
        engine::Audio::SetBackend(nullptr);
        FoundationTest::TearDown();
    }
    // The frame lets the new component start, which is when it reads the stored switches and
    // begins the music if that is on.
    AudioManager* Make() {
        auto* manager = engine::GameObject::Create("audio")->AddComponent<AudioManager>();
        harness.Step();
        return manager;
    }
    int Effects() {
        int n = 0;
        for (const auto& c : audio->calls) n += c.what == "effect";
        return n;
    }
    engine::NullAudioBackend* audio = nullptr;
};

TEST_F(AudioManagerTest, SwitchesAreStoredAndGateEffectsOnly) {
    AudioManager* manager = Make();
    EXPECT_EQ(audio->music, "Sounds/bg_music");
    manager->PlayEffect("sound_eff_button");
    EXPECT_EQ(Effects(), 1);
    // With the effect switch at 0, the next PlayEffect never reaches the backend and the count
    // stays at 1.
    manager->SetEffectSwitch(0);
    manager->SetMusicSwitch(0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCAL_SWITCH_EFFECT), 0);
    manager->PlayEffect("sound_eff_button");
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(audio->music, "Sounds/bg_music");  // storing the switch does not stop the music
    manager->StopBgMusic();
    EXPECT_EQ(audio->music, "");
    // Destroying this manager and making another stands for a restart: the new one has only the
    // stored switches to go by.
    engine::DestroyImmediate(manager->gameObject());
    AudioManager* again = Make();
    EXPECT_EQ(again->Switch_eff(), 0);
    EXPECT_EQ(audio->music, "");  // music off is read back and kept off
}

TEST_F(AudioManagerTest, UnknownKeysAndAMissingManagerPlayNothing) {
    // No manager exists yet, so the static call does nothing, even for a known key.
    AudioManager::Effect("sound_eff_button");
    AudioManager::Effect("sound_eff_button");
    EXPECT_EQ(Effects(), 0);
    Make()->PlayEffect("sound_eff_nothing");
    AudioManager::Effect("sound_eff_nothing");
    EXPECT_EQ(Effects(), 0);
    int logged = 0;
    for (const auto& line : harness.logs()) logged += line.find("sound_eff_nothing") != std::string::npos;
    // The unknown key is asked for twice, once on the manager and once through the static call,
    // but is logged only the first time.
    EXPECT_EQ(logged, 1);
}

}  // namespace
