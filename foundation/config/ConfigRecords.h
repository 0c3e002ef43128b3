// The records of the tuning tables: plain data, fields in declaration order; numbers are 0 and texts
// empty until a row sets them.
#pragma once

#include <string>

// Defines one plain record per kind of table row, plus a VisitFields overload for each that hands
// its fields to a visitor as name and reference pairs. The loader makes a default record, passes
// it through VisitFields with a JSON reader as the visitor, and files the result under the
// record's ID. The names given to the visitor are the keys looked up in the JSON, so they must
// match the table files letter for letter. A field added to a struct but not to its VisitFields
// keeps its default without an error.
struct TPlayer {
    int ID = 0;
    int Lv = 0;
    int Exp = 0;
    int Item = 0;
};

// Serves two tables, "Config/Life" and "Config/Life2", which are kept in separate maps.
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

// The ID is text here and becomes the map key unchanged. L_ID is an ordinary text column and has
// nothing to do with that key.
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

// The fields of each record in declaration order, for whatever reads or writes them.
template <class V>
void VisitFields(V& v, TPlayer& r) { v("ID", r.ID), v("Lv", r.Lv), v("Exp", r.Exp), v("Item", r.Item); }
template <class V>
void VisitFields(V& v, TLife& r) { v("ID", r.ID), v("Number", r.Number), v("Percent", r.Percent); }
// The visitor needs a call operator for int& and one for std::string&; the type of the field picks
// between them. The comma operator keeps the calls in the written order, so the first error
// reported is the first in this order.
template <class V>
void VisitFields(V& v, TAchive& r) {
    v("ID", r.ID), v("Type", r.Type), v("Next", r.Next), v("Value", r.Value), v("Item", r.Item);
    v("Title", r.Title), v("Desc", r.Desc);
}
template <class V>
void VisitFields(V& v, TTask& r) { v("ID", r.ID), v("Value", r.Value), v("Item", r.Item), v("Desc", r.Desc); }
template <class V>
void VisitFields(V& v, TActivity& r) { v("ID", r.ID), v("Item", r.Item), v("Desc", r.Desc); }
template <class V>
void VisitFields(V& v, TSound& r) { v("ID", r.ID), v("Type", r.Type), v("Path", r.Path); }
template <class V>
void VisitFields(V& v, TLanguage& r) {
    v("ID", r.ID), v("L_ZH_CN", r.L_ZH_CN), v("L_ZH_TW", r.L_ZH_TW), v("L_EN", r.L_EN), v("L_ID", r.L_ID);
    v("L_HI", r.L_HI), v("L_PT", r.L_PT), v("L_JP", r.L_JP), v("L_RU", r.L_RU);
}
template <class V>
void VisitFields(V& v, G3CateroryModel& r) {
    v("ID", r.ID), v("Lv", r.Lv), v("Star", r.Star), v("Count", r.Count), v("Lang", r.Lang);
}
template <class V>
void VisitFields(V& v, LevelModel& r) {
    v("ID", r.ID), v("Next", r.Next), v("Level", r.Level), v("G003", r.G003), v("Row", r.Row), v("Col", r.Col);
    v("Target", r.Target), v("Maps", r.Maps), v("Award", r.Award);
}
