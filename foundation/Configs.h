// The game's tuning tables, read from "Config/..." resources once per start-up into maps keyed by each
// record's ID as text, in file order.
#pragma once

#include <string>
#include <vector>

#include "engine/data/resources.h"
#include "foundation/OrderedMap.h"

struct TPlayer {
    int ID = 0;
    int Lv = 0;
    int Exp = 0;
    int Item = 0;
};

struct TLife {
    int ID = 0;
    int Number = 0;
    int Percent = 0;
};

struct TAchive {
    int ID = 0;
    int Type = 0;
    int Next = 0;
    int Value = 0;
    int Item = 0;
    std::string Title;
    std::string Desc;
};

struct TTask {
    int ID = 0;
    int Value = 0;
    int Item = 0;
    std::string Desc;
};

struct TActivity {
    int ID = 0;
    int Item = 0;
    std::string Desc;
};

struct TSound {
    std::string ID;
    int Type = 0;
    std::string Path;
};

struct TLanguage {
    std::string ID;
    std::string L_ZH_CN;
    std::string L_ZH_TW;
    std::string L_EN;
    std::string L_ID;
    std::string L_HI;
    std::string L_PT;
    std::string L_JP;
    std::string L_RU;
};

struct G3CateroryModel {
    int ID = 0;
    int Lv = 0;
    int Star = 0;
    int Count = 0;
    std::string Lang;
};

struct LevelModel {
    int ID = 0;
    int Next = 0;
    int Level = 0;
    int G003 = 0;
    int Row = 0;
    int Col = 0;
    int Target = 0;
    std::string Maps;
    int Award = 0;
};

template <class T>
struct Wrapper {
    std::vector<T> Array;
};

class Configs {
public:
    static inline OrderedMap<TPlayer> TPlayers;
    static inline OrderedMap<TLife> TLifes;
    static inline OrderedMap<TLife> TLifes2;
    static inline OrderedMap<TAchive> TAchives;
    static inline OrderedMap<TTask> TTasks;
    static inline OrderedMap<TActivity> TActivitys;
    static inline OrderedMap<TSound> TSounds;
    static inline OrderedMap<TLanguage> TLanguages;
    static inline OrderedMap<G3CateroryModel> _G3CateroryModel;
    static inline OrderedMap<LevelModel> TG00301;

    // Runs the ten loaders in their fixed order; stops at the first table that is missing or does not
    // parse (logged) and returns false.
    static bool LoadConfig();

    static bool LoadPlayers();
    static bool LoadLifes();
    static bool LoadLifes2();
    static bool LoadAchives();
    static bool LoadTasks();
    static bool LoadActivity();
    static bool LoadSound();
    static bool LoadLanguage();
    static bool LoadG003();
    static bool LoadG00301();

    // Parses a table's text (a JSON array of flat records); false with `error` set when it does not.
    template <class T>
    static bool GetJsonArray(const std::string& json, std::vector<T>& out, std::string& error);
};
