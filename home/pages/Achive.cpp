/*
 * Replays the rows' entrance and refreshes the video button whenever the page is enabled.
 */
#include "home/pages/Achive.h"

#include "engine/data/fields.h"

REGISTER_COMPONENT(Achive);
REGISTER_METHOD(Achive, OnClickReturn);

void Achive::Bind(engine::Fields& f) {
    // Without the base call m_video would stay unbound.
    HomePage::Bind(f);
    f.Field("m_items", m_items);
}

void Achive::OnEnable() { EntranceAni(); }

void Achive::EntranceAni() {
    ShowVideoIfReady();
    entrance_.Play(m_items);
}
