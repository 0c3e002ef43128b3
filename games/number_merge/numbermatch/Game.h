// The number-match board: 5 x 5 tiles (cell (x, y) at (x - 2, y - 1) in the board's own units, y 0
// the bottom row) and a queue of five "+n" tiles. Tapping a board tile flies the first "+n" onto it
// and adds n to its number (at most 20); an endless fill cycle slides tiles down, drops new ones in
// from the top and, when nothing moves, clears every group: a line of three, or a corner of a tile
// with one row and one column neighbour of its number. Each clear adds a "+n" tile while the queue
// holds fewer than five. It keeps no score and stores nothing.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"

class NumberObj;

class Game : public engine::Component {
  public:
    COMPONENT_TYPE(Game)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    enum class NumType { EMPTY = 0, NORMAL = 1, SYBOM = 2, ROW_CLEAR = 3, COLUM_CLEAR = 4, COUNT = 5 };

    static constexpr int xColum = 5;
    static constexpr int yRow = 5;
    static constexpr int MAX_LENGTH = 5;
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr engine::Vector2 kFlightStart{1.1f, -2.2f};

    static engine::Vector3 GetNumPos(int x, int y) { return {x - 2.0f, y - 1.0f, 0}; }

    NumberObj* CreateNewNumber(int x, int y, NumType type);
    bool Fill();
    engine::Routine FillAll();
    // The group that clears through the tile at (posX, posY), with the tile in it twice, or none.
    std::optional<std::vector<NumberObj*>> MatchNumber(NumberObj* number, int posX, int posY) const;
    bool ClearNumber(int x, int y);
    bool ClearALLMatch();
    // A tap on a board tile (handed over by the tile itself).
    void AddNumber(NumberObj* tapped);
    void moveSybomNumber(NumberObj* tempObj);
    void OnComplete1();

    NumberObj* At(int x, int y) const { return numberArry[x][y].get(); }
    const std::vector<engine::Ref<NumberObj>>& Queue() const { return sybomList; }
    bool IsFlying() const { return actionControl; }
    int ClearTimes() const { return clearTimes; }

    // Template fields: seconds per fill step and slide, the tile templates by type (first of a type
    // wins), and the largest number a new tile takes.
    float filleTime = 0.2f;
    std::vector<int> numberPrefabTypes;
    std::vector<std::string> numberPrefabs;
    int RandMaxNum = 5;

  private:
    NumberObj* MakeTile(NumType type, engine::GameObject* parent);
    NumberObj* CreateSybom();
    // Puts the queued tiles on their anchors, the first at twice its scale; `fromSecond` leaves the
    // first (which may be flying) where it is.
    void LayoutQueue(bool fromSecond);
    engine::Vector3 AnchorPos(int position) const;
    // A tapped tile still on the board: not cleared, and in its cell.
    bool OnBoard(const NumberObj* tile) const;
    // The run of tiles of the number `v` through (x, y) along one axis, the tile itself first.
    std::vector<NumberObj*> Run(int x, int y, int dx, int dy, int v) const;

    std::map<NumType, std::string> numberPrefabDict;
    std::array<std::array<engine::Ref<NumberObj>, yRow>, xColum> numberArry;
    std::vector<engine::Ref<NumberObj>> sybomList;
    engine::Ref<engine::GameObject> img_box;
    engine::Ref<engine::GameObject> img_nums;
    engine::Vector2 movingValue = kFlightStart;
    engine::Ref<NumberObj> currentChooseObj;
    bool actionControl = false;
    int clearTimes = 0;
};
