// Config room: the configuration tables (Configs), their record types (ConfigRecords) and the
// insertion-ordered map they are kept in.
//
// The game's tuning tables, read from "Config/..." resources once per start-up into maps keyed by each
// record's ID as text, in file order.
#pragma once

#include <string>
#include <vector>

#include "engine/data/resources.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/OrderedMap.h"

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
    // Why the last LoadConfig failed: the table and what is wrong with it.
    static const std::string& LoadError();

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

    // Parses a table's text (a JSON array of flat records); false with `error` set when it does not,
    // or when a field holds the wrong kind of value (a number field takes whole 32-bit numbers only).
    template <class T>
    static bool GetJsonArray(const std::string& json, std::vector<T>& out, std::string& error);
};
