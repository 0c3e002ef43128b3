#include "games/line_connect/menu/G3LevelItem.h"

#include "engine/data/fields.h"
#include "foundation/config/Configs.h"
#include "games/line_connect/menu/G3MapData.h"

REGISTER_COMPONENT(G3LevelItem);

void G3LevelItem::Bind(engine::Fields& f) {
    f.Field("m_text", m_text);
    f.Field("m_image", m_image);
    f.Field("m_colors", m_colors);
}

void G3LevelItem::Start() {
    if (!onetime) return;
    GoLevel(1);
    onetime = false;
}

void G3LevelItem::OnEnable() {
    // Acted on at the next frame, not inside whatever showed the page.
    if (!onetime) m_shownAgain = true;
}

void G3LevelItem::Update() {
    if (!m_shownAgain) return;
    m_shownAgain = false;
    GoLevel(1);
}

void G3LevelItem::Init(int num, int idx, const std::string& k) {
    number = num;
    index = idx;
    key = k;
    UpdateUI();
}

void G3LevelItem::SetNumber(int num) {
    number = num;
    UpdateUI();
}

void G3LevelItem::SetCheckpointStatus(bool active) {
    activity = active;
    UpdateUI();
}

void G3LevelItem::UpdateUI() {
    // The entry stands for the level its category goes on with, so it shows that level's number.
    const LevelModel* level = Configs::TG00301.Find(key);
    if (m_text) m_text->text = std::to_string(level ? level->Level : number);
    const size_t shade = activity ? 0 : 1;
    if (m_image && shade < m_colors.size()) m_image->color = m_colors[shade];
}

void G3LevelItem::GoLevel(int level) {
    if (number != level || !activity) return;
    if (G3MapData* data = G3MapData::GetInstance(); data && data->DoClickCheckPointHandler) data->DoClickCheckPointHandler(this);
}
