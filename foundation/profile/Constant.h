// Names of the stored keys and the game-wide limits.
#pragma once

#include <array>

// Holds the string keys under which values are kept in the player store, and the numeric limits
// and amounts used with them. The key strings are part of the saved data: changing one cuts
// players off from what was stored under it, so odd spellings have to stay.
struct Constant {
    static constexpr const char* LOCAL_DATA_INITTIME = "LocalData_InitTime";
    static constexpr const char* LOCAL_DATA_DIAMOND = "LocalData_Diamond";
    static constexpr const char* LOCAL_DATA_LEVEL = "LocalData_Lv";
    static constexpr const char* LOCAL_DATA_EXP = "LocalData_Exp";
    static constexpr const char* LOCAL_GAMEID = "LocalData_GameId";
    static constexpr const char* LOCAL_OLDGAME = "LocalData_OldGame";
    // A comma-joined list with one slot per game id, starting as "0,0,0"; LOCAL_RECORD_SCORE has
    // the same form.
    static constexpr const char* LOCAL_OLDSCORE = "LocalData_OldScore";
    static constexpr const char* LOCAL_OLDLIFE = "LocalData_OldLife";
    static constexpr const char* LOCAL_OLDPOSX = "LocalData_OldPosX";
    static constexpr const char* LOCAL_OLDPOSY = "LocalData_OldPosY";
    static constexpr const char* LOCAL_RECORD_SCORE = "LocalData_Record_Score";
    // Only a prefix: GM appends the level id, so level 7 is stored under
    // "LocalData_G003_Record_Score_7".
    static constexpr const char* LOCAL_G003_RECORD_SCORE = "LocalData_G003_Record_Score_";
    static constexpr const char* LOCAL_TIMER = "LocalData_Timer";
    static constexpr const char* LOCALDATA_FIRSTSHARE = "LocalData_FirstShare";
    static constexpr const char* LOCALDATA_PRE_INSERTTIME = "LocalData_PreInsertTime";
    static constexpr const char* LOCAL_SERIALLOGIN = "LocalData_SerialLogin";
    static constexpr const char* LOCAL_SIGNINDATA = "LocalData_SignData";
    static constexpr const char* LOCAL_LASTLOGIN = "LocalData_LastLogin";
    static constexpr const char* LOCAL_SWITCH_MUSIC = "LocalData_Music";
    static constexpr const char* LOCAL_SWITCH_EFFECT = "LocalData_Effect";
    // Holds a code from Language, such as 30 for Russian. While the key is absent, Language
    // derives the code from the device.
    static constexpr const char* LOCAL_LANUAGE_ID = "LocalData_LanguageId";
    static constexpr const char* LOCAL_FIRSTGAME = "LocalData_FirstGame";
    // Despite its name this is a counter, which GM raises up to 10.
    static constexpr const char* LOCAL_ISFRISTFINISH = "LocalData_IsFirstFinish";
    static constexpr const char* LOCALDATA_GUIDEKEY_01 = "LocalData_guide_game01";
    static constexpr const char* LOCALDATA_GUIDEKEY_0102 = "LocalData_guide_game0102";
    static constexpr const char* LOCALDATA_GUIDEKEY_02 = "LocalData_guide_game02";
    static constexpr const char* LOCALDATA_PRE_VEDIOTIME = "LocalData_PreVedioTime";
    static constexpr const char* LOCALDATA_SKIN_ID = "LocalData_SkinID";
    // One status per skin, comma-joined, with skin id 1 first.
    static constexpr const char* LOCALDATA_SKIN_DATA = "LocalData_SkinData";
    // One date per skin in the same order, with "-1" where none is set.
    static constexpr const char* LOCALDATA_SKIN_FREE_TIME = "LocalData_SkinFreeTime";

    static constexpr int SWITCH_CLOSE = 0;
    static constexpr int SWITCH_OPEN = 1;
    // GM::AddExp stops levelling here and looks up the row of this number in the level table, so
    // raising it needs a matching row.
    static constexpr int CONSTANT_MAXLV = 120;
    static constexpr int CONSTANT_MAX_BLOOD = 5;
    // GM::AddExp adds one to this type for every level gained.
    static constexpr int CONSATNT_ACHIVE_TYPE_1 = 1;
    static constexpr int CONSATNT_ACHIVE_TYPE_2 = 2;
    static constexpr int CONSATNT_ACHIVE_TYPE_3 = 3;
    static constexpr int CONSATNT_ACHIVE_TYPE_4 = 4;
    static constexpr int CONSATNT_ACHIVE_TYPE_5 = 5;
    static constexpr int CONSATNT_ACHIVE_TYPE_6 = 6;
    static constexpr int CONSATNT_CONSUME_BASE = 100;
    static constexpr float CONSATNT_ADS_MAXTIME = 600.0f;
    static constexpr int CONSATNT_VEDIO_AWARDS = 5;
    static constexpr int CONSATNT_SHARE_AWARDS = 5;
    static constexpr int CONSATNT_RELIFE = 100;
    // Unlike the constants above, this array can be written at run time, and a change is seen by
    // the whole program.
    static inline std::array<int, 3> COMMON_CONFIG_PROP = {0, 200, 300};
};
