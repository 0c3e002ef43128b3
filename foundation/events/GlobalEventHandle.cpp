/*
 * Empties the event bus one delegate at a time; an event added to the class needs its own line
 * here, or its handlers survive.
 */
#include "foundation/events/GlobalEventHandle.h"

void GlobalEventHandle::ClearAll() {
    OnRefreshTaskHandle.Clear();
    OnRefreshAchiveHandle.Clear();
    OnRefreshMaxScoreHandle.Clear();
    DoTransiformSkin.Clear();
    GetDiamondHandle.Clear();
    ConsumeDiamondHandle.Clear();
    AddExpHandle.Clear();
    DoClickBottom.Clear();
    DoGoHome.Clear();
    DoUseProps.Clear();
    AdsHandle.Clear();
    OnClickPageButtonHandle.Clear();
    DoRefreshCheckPoint.Clear();
}
