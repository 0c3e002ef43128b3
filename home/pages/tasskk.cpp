/*
 * Replays the row entrance on each enable, while the subscription to the day clock is made in
 * Start and lasts until OnDestroy, so a hidden page is still redrawn.
 */
#include "home/pages/tasskk.h"

#include "engine/data/fields.h"
#include "foundation/clock/GlobalTimer.h"

REGISTER_COMPONENT(tasskk);
REGISTER_METHOD(tasskk, OnClickReturn);

void tasskk::Bind(engine::Fields& f) {
    HomePage::Bind(f);
    f.Field("items", items);
}

void tasskk::OnEnable() { EntranceAni(); }

void tasskk::Start() {
    GlobalTimer::GetInstance().RefreshHandle += {this, &tasskk::Refresh};
    subscribed_ = true;
}

void tasskk::OnDestroy() {
    // The flag keeps a page destroyed before Start from removing a handler it never added.
    if (subscribed_) GlobalTimer::GetInstance().RefreshHandle -= {this, &tasskk::Refresh};
    subscribed_ = false;
}

void tasskk::Refresh() {
    for (const auto& item : items)
        if (item) item->BindDataToUI();
}

void tasskk::EntranceAni() {
    ShowVideoIfReady();
    entrance_.Play(items);
}
