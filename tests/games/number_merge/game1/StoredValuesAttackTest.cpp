// A save file filled with wrong values, one key at a time: start-up, a frame and a game-1 move must
// run (the sanitizer build reports any undefined behaviour), read the bad key as its default and keep
// the rest of the save.
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/game_object.h"
#include "foundation/progress/LocalData.h"
#include "foundation/startup/Main.h"
#include "tests/games/number_merge/game1/Game1Fixture.h"

namespace {

using engine::PlayerPrefs;
using engine::StoreValue;

// Every key the game reads (the progress records by their first and last ids).
std::vector<std::string> StoredKeys() {
    // Keys that are plain constants are listed here; the ones built from an id or a suffix are
    // added below through the same GetLocalKey calls the records offer, so a change of key format
    // needs no change here.
    std::vector<std::string> keys = {
        Constant::LOCAL_DATA_INITTIME,   Constant::LOCAL_DATA_DIAMOND,      Constant::LOCAL_DATA_LEVEL,
        Constant::LOCAL_DATA_EXP,        Constant::LOCAL_GAMEID,            Constant::LOCAL_OLDGAME,
        Constant::LOCAL_OLDSCORE,        Constant::LOCAL_OLDLIFE,           Constant::LOCAL_OLDPOSX,
        Constant::LOCAL_OLDPOSY,         Constant::LOCAL_RECORD_SCORE,      Constant::LOCAL_TIMER,
        Constant::LOCALDATA_FIRSTSHARE,  Constant::LOCALDATA_PRE_INSERTTIME, Constant::LOCAL_SERIALLOGIN,
        Constant::LOCAL_SIGNINDATA,      Constant::LOCAL_LASTLOGIN,         Constant::LOCAL_SWITCH_MUSIC,
        Constant::LOCAL_SWITCH_EFFECT,   Constant::LOCAL_LANUAGE_ID,        Constant::LOCAL_FIRSTGAME,
        Constant::LOCAL_ISFRISTFINISH,   Constant::LOCALDATA_GUIDEKEY_01,   Constant::LOCALDATA_GUIDEKEY_0102,
        Constant::LOCALDATA_GUIDEKEY_02, Constant::LOCALDATA_PRE_VEDIOTIME, Constant::LOCALDATA_SKIN_ID,
        Constant::LOCALDATA_SKIN_DATA,   Constant::LOCALDATA_SKIN_FREE_TIME,
    };
    for (int type = 1; type <= 6; ++type) keys.push_back(AchiveData::GetLocalKey(type));
    for (int id = 100101; id <= 100105; ++id) keys.push_back(TaskData::GetLocalKey(id));
    keys.push_back(std::string(Constant::LOCAL_G003_RECORD_SCORE) + "301");
    return keys;
}

// The values cross types as well as ranges, since a value goes under a key whatever type the game
// expects there. "2147483648" is one past INT_MAX, so it overflows a 32-bit parse that
// "2147483647" passes, and the last entry is a text of 1,048,576 digits. Texts are built as
// std::string so that they pick the text alternative of StoreValue.
std::vector<StoreValue> WrongValues() {
    const float inf = std::numeric_limits<float>::infinity();
    return {
        INT_MAX,
        INT_MIN,
        -5,
        std::numeric_limits<float>::quiet_NaN(),
        inf,
        -1e30f,
        std::string(""),
        std::string("abc"),
        std::string("-1"),
        std::string("2147483647"),
        std::string("2147483648"),
        std::string("-9.2e18"),
        std::string("1e300"),
        std::string("9,9,9,9,9,9,9,9"),
        std::string("2147483647,2147483647,2147483647,-3"),
        std::string("1,2147483647,100101,-1"),
        std::string("0001-01-01"),
        std::string("9999-12-31"),
        std::string("\xff\xfe\x80"),
        std::string(1 << 20, '7'),
    };
}

// Cuts a text to its first 40 characters, or the megabyte value would fill the trace of a failure.
std::string Describe(const StoreValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    const std::string& s = std::get<std::string>(v);
    return "text '" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "'";
}

// The setter follows the type of the value and not that of the key, which is how text ends up
// under a key read as a number.
void Put(const std::string& key, const StoreValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) PlayerPrefs::SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&v)) PlayerPrefs::SetFloat(key, *f);
    else PlayerPrefs::SetString(key, std::get<std::string>(v));
}

class StoredValuesAttackTest : public Game1Test {};
// One key per test, so that ctest runs them side by side.
class StoredKeyAttack : public Game1Test, public ::testing::WithParamInterface<std::string> {};

// The row that stores skin 2 and expects 2 is the control: an accepted value must come through
// unchanged, so a getter that returned its default for everything would fail here.
TEST_F(StoredValuesAttackTest, OutOfRangeNumbersReadAsDefaultsAndAreLoggedOnce) {
    struct Case {
        const char* key;
        int stored;
        int expected;
        // The readers capture nothing, so they convert to plain function pointers and the rows can
        // stay a simple table.
        int (*read)();
    } cases[] = {
        {Constant::LOCAL_DATA_DIAMOND, -40, 0, [] { return GM::GetInstance().Diamond(); }},
        {Constant::LOCAL_DATA_LEVEL, 121, 1, [] { return GM::GetInstance().Lv(); }},
        {Constant::LOCAL_DATA_LEVEL, 0, 1, [] { return GM::GetInstance().Lv(); }},
        {Constant::LOCAL_DATA_EXP, -1, 0, [] { return GM::GetInstance().Exp(); }},
        {Constant::LOCAL_GAMEID, 7, 0, [] { return GM::GetInstance().GetSavedGameID(); }},
        {Constant::LOCALDATA_SKIN_ID, 3, 1, [] { return GM::GetInstance().GetLocalSkinID(); }},
        {Constant::LOCALDATA_SKIN_ID, 2, 2, [] { return GM::GetInstance().GetLocalSkinID(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        PlayerPrefs::SetInt(c.key, c.stored);
        // Init runs after the write, so the bad value is in the store both for a getter that reads
        // it directly and for one that returns what Init loaded.
        GM::GetInstance().Init();
        EXPECT_EQ(c.read(), c.expected);
        // Leaves the next row with this one value under test, not with a leftover from the row
        // before.
        PlayerPrefs::DeleteKey(c.key);
    }
    // Reported once a process: a key read every frame must not flood the log.
    PlayerPrefs::SetInt(Constant::LOCAL_GAMEID, 9);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    size_t reports = 0;
    for (const std::string& line : harness.logs())
        reports += line == std::string("stored number out of range, read as default: ") + Constant::LOCAL_GAMEID;
    // At most one and not exactly one: the report comes once a process, so an earlier test in the
    // same process may already have used it up.
    EXPECT_LE(reports, 1u);
}

// The test parameter is the key, and the values are looped inside, so one test covers 20
// start-ups. Each pass builds a new save, damages one entry, starts the game, plays a move and
// then checks both the damaged key and its neighbours.
TEST_P(StoredKeyAttack, EveryWrongValueStartsAndPlays) {
    const std::string& key = GetParam();
    // An entry only this test writes. If it is gone after start-up, one bad value has cost the
    // player the rest of the save.
    const std::string canaryKey = "LocalData_Canary";
    for (const StoreValue& value : WrongValues()) {
        SCOPED_TRACE(key + " = " + Describe(value));
        // A sound save of a player some way in, which every case starts from.
        PlayerPrefs::Open(engine::MakeMemoryBackend());
        // All passes share one process, so what the previous start-up left behind has to go before
        // the next save is written and read.
        Main::ResetProcessState();
        PlayerPrefs::SetInt(Constant::LOCAL_DATA_DIAMOND, 250);
        PlayerPrefs::SetInt(Constant::LOCAL_DATA_LEVEL, 3);
        StoreRun(kFirstBoardLine, "1,2,3,1,2", 40);
        PlayerPrefs::SetString(canaryKey, "kept");
        // Comes after the sound entries so that it overwrites the one under the same key; put
        // earlier, the bad diamond, level or board value would be replaced by a good one.
        Put(key, value);

        engine::GameObject* start = engine::GameObject::Create("Main");
        start->AddComponent<Main>();
        harness.Step(2);
        Game1DataLoader* model = OpenModel();
        ChainDriver chain(model);
        chain.Move(12);
        harness.Step(2);

        GM& gm = GM::GetInstance();
        // These are ranges and not exact values because they must hold whichever key was damaged,
        // including the one that feeds the getter.
        EXPECT_GE(gm.Diamond(), 0);
        EXPECT_GE(gm.Lv(), 1);
        EXPECT_LE(gm.Lv(), Constant::CONSTANT_MAXLV);
        EXPECT_GE(gm.Exp(), 0);
        EXPECT_GE(gm.GetSavedGameID(), 0);
        EXPECT_LE(gm.GetSavedGameID(), 3);
        EXPECT_GE(gm.GetLocalSkinID(), 1);
        EXPECT_LE(gm.GetLocalSkinID(), 2);
        for (int type = 1; type <= 6; ++type) EXPECT_GE(AchiveData::GetInstance().Get(type).value, 0);
        EXPECT_EQ(PlayerPrefs::GetString(canaryKey), "kept");
        // With another key damaged, the 250 must come through start-up and the move untouched;
        // with this key damaged only the range above applies.
        if (key != Constant::LOCAL_DATA_DIAMOND) {
            EXPECT_EQ(gm.Diamond(), 250);
        }
        if (key != Constant::LOCAL_DATA_LEVEL) {
            // A floor and not an equality: a rise in level is accepted, but a fall from 3 to the
            // default of 1 is not.
            EXPECT_GE(gm.Lv(), 3);
        }

        // Destroyed at once, so that no object of this pass is still stepped or found during the
        // next one.
        engine::DestroyImmediate(model->gameObject());
        engine::DestroyImmediate(start);
    }
}

// ValuesIn calls StoredKeys while the tests are being registered, before any SetUp, so that
// function must not depend on loaded tables or an open store. The generated names have to be
// unique: two keys that differ only in punctuation would clash after the replacement.
INSTANTIATE_TEST_SUITE_P(Keys, StoredKeyAttack, ::testing::ValuesIn(StoredKeys()), [](const auto& info) {
    std::string name = info.param;
    // GoogleTest takes only letters, digits and underscores in a parameter name. The cast matters
    // because isalnum is undefined for a negative char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// INT_MAX plus 5 is signed overflow, which is undefined in C++, so the additions have to stop at
// the limit instead of wrapping.
TEST_F(StoredValuesAttackTest, CountersAtTheirLimitSaturate) {
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_DIAMOND, INT_MAX);
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_EXP, INT_MAX);
    AchiveData::GetInstance().SetLocalData(Constant::CONSATNT_ACHIVE_TYPE_2, INT_MAX, 20001, -1);
    // The limits are written first and the managers set up again afterwards, so the additions
    // below start from the stored maximum.
    GM::GetInstance().Init();
    AchiveData::Initialize();
    GM::GetInstance().AddDiamond(5, false);
    GM::GetInstance().AddExp(10);
    AchiveData::GetInstance().Add(Constant::CONSATNT_ACHIVE_TYPE_2, 3, true);
    EXPECT_EQ(GM::GetInstance().Diamond(), INT_MAX);
    // A wrapped sum would come out negative; beyond that the exact value is left open, unlike the
    // two counters that must stay at INT_MAX.
    EXPECT_GE(GM::GetInstance().Exp(), 0);
    EXPECT_EQ(AchiveData::GetInstance().Get(Constant::CONSATNT_ACHIVE_TYPE_2).value, INT_MAX);
}

}  // namespace
