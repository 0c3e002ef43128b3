/*
 * Runs the tile grid and the "+n" queue as two activities that share numberArry. Start fills the
 * grid with EMPTY tiles and launches FillAll, which calls Fill every step and turns to
 * ClearALLMatch only when a step changed nothing. Taps enter through AddNumber, which starts a
 * flight; Update copies the tweened movingValue onto the head of the queue, and OnComplete1 adds
 * the number on landing. The fill loop keeps running during a flight, so the tapped tile is
 * checked again before the "+n" is spent.
 */
#include "games/number_merge/numbermatch/Game.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/data/templates.h"
#include "engine/text/format.h"
#include "engine/tween/tweens.h"
#include "games/number_merge/numbermatch/NumberClear.h"
#include "games/number_merge/numbermatch/NumberControl.h"
#include "games/number_merge/numbermatch/NumberObj.h"

REGISTER_COMPONENT(Game);

namespace {
using Digit = NumberControl::NmberDigit;
// A fill cycle waits at least a frame between steps.
constexpr float kShortestStep = 0.02f;

// A result of 0 means there is no number to read; the digits that tiles are given here all count
// from 1.
int NumberOf(const NumberObj* tile) {
    return tile && tile->CanSetNumber() ? tile->NumberComponent()->GetNumber() : 0;
}

// The upper bound of Range is exclusive, so the offset is 0, 1 or 2 and the result runs from
// ADD_ONE to ADD_THREE. This relies on the three enumerators being consecutive.
Digit RandomAdd() {
    return static_cast<Digit>(static_cast<int>(Digit::ADD_ONE) + engine::Random::Range(0, 3));
}
}  // namespace

void Game::Bind(engine::Fields& f) {
    f.Field("filleTime", filleTime);
    f.Field("numberPrefabTypes", numberPrefabTypes);
    f.Field("numberPrefabs", numberPrefabs);
    f.Field("RandMaxNum", RandMaxNum);
}

void Game::Start() {
    for (size_t i = 0; i < numberPrefabTypes.size() && i < numberPrefabs.size(); ++i)
        numberPrefabDict.emplace(static_cast<NumType>(numberPrefabTypes[i]), numberPrefabs[i]);
    img_box = gameObject()->Find("img_box");
    img_nums = gameObject()->Find("img_nums");
    // CreateNewNumber and AnchorPos use these two objects without a check, so the component
    // switches itself off before either can run.
    if (!img_box || !img_nums) {
        engine::Debug::LogError("number match: the board needs its children img_box and img_nums");
        SetEnabled(false);
        return;
    }
    // Each cell starts with an EMPTY tile because Fill moves a tile down by swapping it with the
    // EMPTY one below; a null cell would block the fall.
    for (int x = 0; x < xColum; ++x)
        for (int y = 0; y < yRow; ++y) CreateNewNumber(x, y, NumType::EMPTY);
    for (int i = 0; i < MAX_LENGTH; ++i) {
        if (NumberObj* tile = CreateSybom()) sybomList.emplace_back(tile);
        const engine::Vector3 anchor = AnchorPos(i + 1);
        engine::Debug::Log(engine::Format("img_nums/item{0}: ({1}, {2})", i + 1, anchor.x, anchor.y));
    }
    LayoutQueue(false);
    StartCoroutine(FillAll());
}

void Game::Update() {
    // Only the head of the queue flies, and it is placed in the local space of img_nums, its
    // parent.
    if (!actionControl || sybomList.empty() || !sybomList.front()) return;
    sybomList.front()->transform()->SetLocalPosition({movingValue.x, movingValue.y, 0});
}

NumberObj* Game::MakeTile(NumType type, engine::GameObject* parent) {
    auto it = numberPrefabDict.find(type);
    if (it == numberPrefabDict.end()) {
        engine::Debug::LogError(engine::Format("number match: no tile template of type {0}", static_cast<int>(type)));
        return nullptr;
    }
    engine::GameObject* obj = engine::Templates::Instantiate(it->second, parent);
    NumberObj* tile = obj ? obj->GetComponent<NumberObj>() : nullptr;
    // An instance without the component is destroyed, so that a wrong template leaves no stray
    // object in the scene.
    if (obj && !tile) {
        engine::Debug::LogError("number match: the tile template has no NumberObj: " + it->second);
        engine::Destroy(obj);
    }
    return tile;
}

NumberObj* Game::CreateNewNumber(int x, int y, NumType type) {
    if (x < 0 || x >= xColum || y < 0 || y >= yRow) return nullptr;
    NumberObj* tile = MakeTile(type, img_box.get());
    if (!tile) return nullptr;
    tile->Init(x, y, this, type);
    tile->Place(x, y);
    // The former tile of the cell is only dropped from the array here, not destroyed; Fill and
    // ClearNumber deal with it before they call.
    numberArry[x][y] = tile;
    // With RandMaxNum at 5 the range is 1 to 5, the upper bound being exclusive.
    if (tile->CanSetNumber())
        tile->NumberComponent()->SetNumber(NumberControl::DigitOf(engine::Random::Range(1, RandMaxNum + 1)));
    return tile;
}

NumberObj* Game::CreateSybom() {
    NumberObj* tile = MakeTile(NumType::SYBOM, img_nums.get());
    if (!tile) return nullptr;
    // Cell (0, 0) is a mere placeholder for a queue tile; its SYBOM type is what keeps OnBoard
    // from accepting it.
    tile->Init(0, 0, this, NumType::SYBOM);
    if (tile->CanSetNumber()) tile->NumberComponent()->SetNumber(RandomAdd());
    return tile;
}

engine::Vector3 Game::AnchorPos(int position) const {
    engine::GameObject* anchor = img_nums->Find(engine::Format("item{0}", position));
    return anchor ? anchor->transform()->localPosition() : engine::Vector3{};
}

void Game::LayoutQueue(bool fromSecond) {
    for (size_t i = fromSecond ? 1 : 0; i < sybomList.size(); ++i) {
        NumberObj* tile = sybomList[i].get();
        if (!tile) continue;
        tile->transform()->SetLocalPosition(AnchorPos(static_cast<int>(i) + 1));
        const engine::Vector3 rest = tile->RestScale();
        // The doubling starts from the rest scale and not from the current one, so repeated
        // layouts do not make the head grow further.
        tile->transform()->localScale = i == 0 ? engine::Vector3{rest.x * 2, rest.y * 2, rest.z} : rest;
    }
}

// Performs one step: tiles above a gap go down one row, then gaps in the top row get new tiles.
// Rows are scanned from the bottom, so a whole column shifts together: once the tile at y 1 has
// dropped to 0, the one at y 2 finds the EMPTY tile at 1 and follows. No tile drops twice in a
// step, since its new row has already been scanned.
bool Game::Fill() {
    bool changed = false;
    for (int y = 1; y < yRow; ++y)
        for (int x = 0; x < xColum; ++x) {
            NumberObj* tile = numberArry[x][y].get();
            NumberObj* below = numberArry[x][y - 1].get();
            if (!tile || !below || !tile->CanMove() || below->CanMove()) continue;
            // Both tiles change their own cell together with the array swap. OnBoard and
            // ClearNumber depend on X and Y naming the slot that holds the tile.
            tile->Move(x, y - 1, filleTime);
            below->Place(x, y);
            std::swap(numberArry[x][y], numberArry[x][y - 1]);
            changed = true;
        }
    for (int x = 0; x < xColum; ++x) {
        NumberObj* top = numberArry[x][yRow - 1].get();
        if (top && top->CanMove()) continue;
        if (top) engine::Destroy(top->gameObject());
        // If no tile can be made, the cell stays null and the next step tries again.
        numberArry[x][yRow - 1] = nullptr;
        NumberObj* fresh = CreateNewNumber(x, yRow - 1, NumType::NORMAL);
        if (!fresh) continue;
        // It drops in from one row above the board; only its slide reaches row 4 of the array.
        fresh->Place(x, yRow);
        fresh->Move(x, yRow - 1, filleTime);
        changed = true;
    }
    return changed;
}

engine::Routine Game::FillAll() {
    while (true) {
        // The wait lasts at least as long as a slide, so tiles have had the time to arrive before
        // the next step, and the minimum keeps the endless loop yielding when filleTime is 0.
        const float step = std::max(filleTime, kShortestStep);
        co_await engine::WaitForSeconds{step};
        if (!Fill()) ClearALLMatch();
    }
}

// Walks outwards from the start, first towards lower and then towards higher coordinates, and
// stops at the first tile that differs. In a row 3 3 3 1 3, starting at x 1, it returns the tiles
// at x 1, 0 and 2; the 1 cuts off the last 3.
std::vector<NumberObj*> Game::Run(int x, int y, int dx, int dy, int v) const {
    std::vector<NumberObj*> run{numberArry[x][y].get()};
    for (int sign : {-1, 1}) {
        for (int step = 1; step < MAX_LENGTH; ++step) {
            const int nx = x + sign * dx * step, ny = y + sign * dy * step;
            if (nx < 0 || nx >= xColum || ny < 0 || ny >= yRow) break;
            NumberObj* next = numberArry[nx][ny].get();
            if (!next || !next->CanSetNumber() || NumberOf(next) != v) break;
            run.push_back(next);
        }
    }
    return run;
}

std::optional<std::vector<NumberObj*>> Game::MatchNumber(NumberObj* number, int posX, int posY) const {
    if (!number || number->Type() != NumType::NORMAL || !number->CanSetNumber()) return std::nullopt;
    const int v = NumberOf(number);
    std::vector<NumberObj*> group;
    // A line of three along one axis takes the first cross run of two through one of its tiles.
    auto take = [&](const std::vector<NumberObj*>& line, int crossDx, int crossDy) {
        if (line.size() >= 3) {
            for (NumberObj* tile : line) {
                std::vector<NumberObj*> cross = Run(tile->X(), tile->Y(), crossDx, crossDy, v);
                // The run begins with the tile of the line itself, which is added with the line
                // below; without it, the size counts cross neighbours only.
                cross.erase(cross.begin());
                if (cross.size() >= 2) {
                    group.insert(group.end(), cross.begin(), cross.end());
                    break;
                }
            }
        }
        group.insert(group.end(), line.begin(), line.end());
    };
    take(Run(posX, posY, 1, 0, v), 0, 1);
    take(Run(posX, posY, 0, 1, v), 1, 0);
    // The tile is counted once per axis, which makes 4 the threshold: a line of three gives 3 + 1,
    // a corner gives 2 + 2, but a mere pair gives 2 + 1 and is rejected.
    if (group.size() < 4) return std::nullopt;
    return group;
}

bool Game::ClearNumber(int x, int y) {
    NumberObj* tile = numberArry[x][y].get();
    if (!tile || !tile->CanClear() || tile->IsClearing()) return false;
    tile->ClearCompoent()->Clear();
    // The slot gets an EMPTY tile at once, although the old object stays in the scene until its
    // delay ends, so the next Fill already sees a gap.
    numberArry[x][y] = nullptr;
    CreateNewNumber(x, y, NumType::EMPTY);
    return true;
}

bool Game::ClearALLMatch() {
    bool cleared = false;
    for (int x = 0; x < xColum; ++x)
        for (int y = 0; y < yRow; ++y) {
            NumberObj* tile = numberArry[x][y].get();
            if (!tile || !tile->CanClear() || tile->IsClearing()) continue;
            auto group = MatchNumber(tile, x, y);
            if (!group) continue;
            // Some tiles are in the group twice. Their pointers stay readable because destruction
            // is delayed, and the repeat meets the EMPTY tile that took the slot.
            for (NumberObj* member : *group) ClearNumber(member->X(), member->Y());
            // Counts groups, not tiles, and starts again from 0 when a spent "+n" leaves others in
            // the queue.
            ++clearTimes;
            cleared = true;
            if (static_cast<int>(sybomList.size()) < MAX_LENGTH) {
                if (NumberObj* added = CreateSybom()) sybomList.emplace_back(added);
                LayoutQueue(true);
            }
        }
    return cleared;
}

bool Game::OnBoard(const NumberObj* tile) const {
    if (!tile || tile->IsClearing() || tile->Type() != NumType::NORMAL) return false;
    const int x = tile->X(), y = tile->Y();
    // A cleared tile keeps its old X and Y, so being in range proves nothing; the slot must hold
    // this very tile.
    return x >= 0 && x < xColum && y >= 0 && y < yRow && numberArry[x][y].get() == tile;
}

void Game::AddNumber(NumberObj* tapped) {
    if (sybomList.empty()) {
        engine::Debug::Log("");
        return;
    }
    // One "+n" at a time: a tap during a flight would spend a second one.
    if (actionControl || !OnBoard(tapped)) return;
    tapped->gameObject()->SetAsLastSibling();
    currentChooseObj = tapped;
    moveSybomNumber(tapped);
}

void Game::moveSybomNumber(NumberObj* tempObj) {
    actionControl = true;
    movingValue = kFlightStart;
    // The target is converted to the space of img_nums, where Update places the flying tile. It is
    // fixed at take-off: if the tapped tile slides on meanwhile, it still receives the number.
    const engine::Vector3 target = img_nums->transform()->InverseTransformPoint(tempObj->transform()->position());
    engine::Ref<Game> self(this);
    engine::Tweens::To<engine::Vector2>([this] { return movingValue; }, [this](engine::Vector2 v) { movingValue = v; },
                                        engine::Vector2{target.x, target.y}, kFlightSeconds)
        .SetTarget(this)
        .OnComplete([self] {
            if (self) self->OnComplete1();
        })
        .Play();
}

void Game::OnComplete1() {
    NumberObj* sybom = sybomList.empty() ? nullptr : sybomList.front().get();
    NumberObj* tapped = currentChooseObj.get();
    // The flight state is reset before the checks, so that each early return leaves the board open
    // to the next tap.
    actionControl = false;
    currentChooseObj = nullptr;
    if (!sybom) return;
    if (!OnBoard(tapped)) {
        // The tile cleared while the "+n" flew: it goes back to the head of the queue, unspent.
        LayoutQueue(false);
        return;
    }
    const int value = NumberOf(sybom) + NumberOf(tapped);
    engine::Debug::Log(engine::Format("{0}", value));
    // DigitOf caps the sum: 19 and "+3" give 22, which is stored as 20. A group formed by the new
    // number is left to the next fill step that changes nothing.
    tapped->NumberComponent()->SetNumber(NumberControl::DigitOf(value));
    engine::Destroy(sybom->gameObject());
    sybomList.erase(sybomList.begin());
    if (sybomList.empty()) return;
    clearTimes = 0;
    LayoutQueue(false);
}
