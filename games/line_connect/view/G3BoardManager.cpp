// The board view's cell views: built when a level loads, following the model's events, recoloured
// on release, and torn down with the board.
#include "games/line_connect/view/G3BoardManager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/templates.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/language/LanguageComponent.h"

REGISTER_COMPONENT(G3BoardManager);
// The board screen's hint control calls the model directly.
REGISTER_METHOD(G3BoardGenerator, GetPrompted);

namespace {

using Node_type = G3BoardGenerator::Node_type;

// Entry 0 is the empty cell and does not count: a palette of 9 entries draws 8 line colours. A
// missing template or component gives 0.
template <class T>
int PaletteColors(const engine::Ref<engine::GameObject>& prototype, std::vector<engine::Color> T::*palette) {
    const T* view = prototype ? prototype->GetComponent<T>() : nullptr;
    return view ? static_cast<int>((view->*palette).size()) - 1 : 0;
}

// An entry may refer to a view that is already gone, so each is tested before its object is
// destroyed.
void DestroyAll(auto& views, const char* line) {
    for (auto& view : views) {
        engine::Debug::Log(line);
        if (view) engine::Destroy(view->gameObject());
    }
    views.clear();
}

}  // namespace

void G3BoardManager::Bind(engine::Fields& f) {
    f.Field("guide_finger", guide_finger);
    f.Field("gameBox", gameBox);
    f.Field("m_txt_level", m_txt_level);
}

// The model is taken first because both later steps serve it: the copies must exist before a
// reload event can ask for cell views. Without a model the reference stays null, which Update,
// OnDestroy and OnClickReturn test for.
void G3BoardManager::Awake() {
    m_model = G3BoardGenerator::GetInstance();
    if (!m_model) {
        engine::Debug::LogError("game 3 board view has no board model; the model must wake first");
        return;
    }
    LoadPrototypes();
    InitEvent();
}

// Until this runs, a press on the board picks no cell.
void G3BoardManager::Start() { m_isCanClick = true; }

// Undoes InitEvent entry by entry, so that a model still alive does not call into a destroyed
// view. Handlers added there must be removed here.
void G3BoardManager::OnDestroy() {
    if (!m_model) return;
    m_model->DoReloadMapsHandle -= {this, &G3BoardManager::ReloadMaps};
    m_model->DoRefreshHandle -= {this, &G3BoardManager::RefreshMaps};
    m_model->DoAddBlockHandle -= {this, &G3BoardManager::AddBlock};
    m_model->DoRemoveBlockHandle -= {this, &G3BoardManager::RemoveBlock};
    m_model->OnClickReturnHandle = nullptr;
}

void G3BoardManager::InitEvent() {
    m_model->DoReloadMapsHandle += {this, &G3BoardManager::ReloadMaps};
    m_model->DoRefreshHandle += {this, &G3BoardManager::RefreshMaps};
    m_model->DoAddBlockHandle += {this, &G3BoardManager::AddBlock};
    m_model->DoRemoveBlockHandle += {this, &G3BoardManager::RemoveBlock};
    engine::Ref<G3BoardManager> self = this;
    // This is a single callback, not a list, so assigning it replaces whatever was set before.
    m_model->OnClickReturnHandle = [self](GameHost* host) {
        if (self) self->OnClickReturn(host);
    };
}

void G3BoardManager::LoadPrototypes() {
    // Kept asleep under a hidden holder; every cell view is a copy, so a level loads without reading
    // the templates again.
    engine::GameObject* holder = engine::GameObject::Create("prototypes", gameObject());
    holder->SetActive(false);
    m_linePrototype = engine::Templates::Instantiate(LINE_TEMPLATE, holder);
    m_blockPrototype = engine::Templates::Instantiate(BLOCK_TEMPLATE, holder);
}

// The smallest of the three palettes decides, so an accepted level can be drawn with either skin.
// With 8, 8 and 6 line colours the answer is 6.
int G3BoardManager::ColorCount() const {
    return std::min({PaletteColors(m_linePrototype, &G3Line::colors), PaletteColors(m_blockPrototype, &G3Block::colors),
                     PaletteColors(m_blockPrototype, &G3Block::colors2)});
}

engine::GameObject* G3BoardManager::Layer(const char* name) const {
    engine::GameObject* layer = gameBox ? gameBox->Find(name) : nullptr;
    if (!layer) engine::Debug::LogError(std::string("game 3 board has no layer ") + name);
    return layer;
}

engine::GameObject* G3BoardManager::Spawn(const engine::Ref<engine::GameObject>& prototype,
                                          engine::GameObject* parent) const {
    if (!prototype || !parent) return nullptr;
    return engine::Templates::Clone(prototype.get(), parent);
}

// Builds the backgrounds, then the dots, then the title. Views are appended in the order of
// Maps(), and RefreshBoard and GetBlockPosition later use the position in the list as the cell
// index. Nothing here empties the lists, so DestroyMap must have run since the previous board.
void G3BoardManager::ReloadMaps() {
    m_victoryShown = false;
    LoadBoard();
    engine::GameObject* layer = Layer("game_block");
    const float w = m_model->Cell_width(), h = m_model->Cell_height();
    for (const auto& row : m_model->Maps())
        for (const Color_Node& cell : row) {
            engine::GameObject* object = Spawn(m_linePrototype, layer);
            G3Line* dot = object ? object->GetComponent<G3Line>() : nullptr;
            if (!dot) return;
            dot->SetContentSize(w, h);
            dot->Init(cell.index, cell.color, cell.type);
            m_maps.push_back(dot);
        }
    ShowLevelTitle();
}

void G3BoardManager::LoadBoard() {
    engine::GameObject* layer = Layer("game_board");
    const float w = m_model->Cell_width(), h = m_model->Cell_height();
    for (const auto& row : m_model->Maps())
        for (const Color_Node& cell : row) {
            engine::GameObject* object = Spawn(m_blockPrototype, layer);
            G3Block* block = object ? object->GetComponent<G3Block>() : nullptr;
            if (!block) return;
            block->SetContentSize(w, h);
            // Every background starts as an empty cell, dots included; RefreshBoard brings in the
            // line colours.
            block->Init(cell.index, 0);
            m_boards.push_back(block);
        }
}

void G3BoardManager::ShowLevelTitle() {
    if (!m_txt_level) return;
    if (auto* label = m_txt_level->GetComponent<LanguageComponent>()) {
        label->m_suffix = " " + std::to_string(m_model->Map_config().Level);
        label->Set();
    }
}

// Brings the pieces in line with their nodes. A cell that passes to another line can keep its
// piece, so its colour and direction have to be read again here.
void G3BoardManager::RefreshMaps() {
    for (auto& block : m_blocks) {
        const Color_Node* node = block ? m_model->GetNode(block->Index()) : nullptr;
        if (!node) continue;
        ResetDirection(block.get(), *node);
        block->SetColor(node->color);
    }
}

void G3BoardManager::AddBlock(int index) {
    // A cell has at most one piece. A repeated event is dropped here, before the click sound.
    if (ExistInBlocks(index) != -1) return;
    const Color_Node* node = m_model->GetNode(index);
    G3Line* block = node ? CreateBlock() : nullptr;
    if (!block) return;
    block->SetContentSize(m_model->Cell_width(), m_model->Cell_height());
    // The type is fixed, not read from the node: the partner dot that closes a line also gets a
    // piece, and that piece is drawn as a segment.
    block->Init(index, node->color, Node_type::SEGMENT);
    m_blocks.push_back(block);
    AudioManager::Effect("sound_eff_click_2");
}

// Moves the piece from the active list to the pool, so it is never in both and DestroyMap destroys
// it once.
void G3BoardManager::RemoveBlock(int index) {
    const int at = ExistInBlocks(index);
    if (at == -1) return;
    G3Line* block = m_blocks[at].get();
    m_blocks.erase(m_blocks.begin() + at);
    RecoveryBlock(block);
}

G3Line* G3BoardManager::CreateBlock() {
    engine::GameObject* layer = Layer("game_line");
    G3Line* block = nullptr;
    // Pooled references can have died, so empty ones are discarded until a live piece turns up or
    // the pool runs out.
    while (!block && !m_recovery.empty()) {
        block = m_recovery.front().get();
        m_recovery.pop_front();
    }
    if (!block) {
        engine::GameObject* object = Spawn(m_linePrototype, layer);
        block = object ? object->GetComponent<G3Line>() : nullptr;
        if (!block) return nullptr;
    }
    block->gameObject()->SetParent(layer, false);
    block->gameObject()->SetActive(true);
    return block;
}

void G3BoardManager::RecoveryBlock(G3Line* block) {
    if (!block) return;
    block->gameObject()->SetActive(false);
    // A tween left running would go on animating the piece after it is reused for another cell.
    engine::Tweens::Kill(block->gameObject());
    m_recovery.push_back(block);
}

// Returns a position in `m_blocks`, not a cell index; the two are unrelated, as pieces are listed
// in the order they were added.
int G3BoardManager::ExistInBlocks(int index) const {
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i] && m_blocks[i]->Index() == index) return static_cast<int>(i);
    return -1;
}

void G3BoardManager::ResetDirection(G3Line* block, const Color_Node& node) {
    using Direction = G3BoardGenerator::Direction;
    const int C = m_model->Map_col(), p = node.per, i = node.index;
    Direction direction = Direction::NONE;
    // The direction is the one the line travelled to enter this cell. With 5 columns and cell 7,
    // coming from 2 is DOWN, from 8 LEFT, from 12 UP and from 6 RIGHT. A cell without a
    // predecessor has its own index in `per` and stays NONE.
    if (p == i - C) direction = Direction::DOWN;
    else if (p == i + 1) direction = Direction::LEFT;
    else if (p == i + C) direction = Direction::UP;
    else if (p == i - 1) direction = Direction::RIGHT;
    block->SetDirection(direction);
    block->ReloadBlock();
}

void G3BoardManager::RefreshBoard() {
    for (size_t i = 0; i < m_boards.size(); ++i) {
        const Color_Node* node = m_model->GetNode(static_cast<int>(i));
        if (!node || !m_boards[i]) continue;
        // A dot's node has a colour even before a line reaches it, so an unlinked dot is shown on
        // an empty background.
        const bool loneEnd = node->type == Node_type::TARGET && node->IsUnlinked();
        m_boards[i]->SetColor(loneEnd ? 0 : node->color);
    }
    for (size_t i = 0; i < m_maps.size(); ++i) {
        Color_Node* node = m_model->GetNode(static_cast<int>(i));
        if (!node || !m_maps[i] || node->type != Node_type::TARGET) continue;
        // Tested on every release in both directions, because a line that was connected may since
        // have been cut.
        if (m_model->CheckIsConnected(*node))
            m_maps[i]->ShowStar();
        else
            m_maps[i]->HideStar();
    }
}

// The position comes from the cell's dot view; an index without one gives a default vector.
engine::Vector3 G3BoardManager::GetBlockPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(m_maps.size()) || !m_maps[index]) return {};
    return m_maps[index]->GetPosition();
}

void G3BoardManager::DestroyMap() {
    // A tear-down during the win pulse must never open the win dialog afterwards.
    m_victory.Kill();
    StopHandAnimation();
    DestroyAll(m_recovery, "Clear the recovery");
    DestroyAll(m_blocks, "Clear the block");
    DestroyAll(m_maps, "Clear the maps");
    DestroyAll(m_boards, "Clear the board");
    // The win pulse, which may just have been killed, blocks moves, so they are allowed again for
    // the next board.
    m_isCanClick = true;
    // Together with the drag cell this ends any gesture in progress: a pointer still held down
    // does nothing on the next board until it is pressed again.
    m_pressOnBoard = false;
    isDragTarget = -1;
}
