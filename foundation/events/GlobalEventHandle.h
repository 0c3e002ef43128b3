// Events room: the static event bus that screens and games signal each other through.
//
// The game's event bus: gems gained and spent, page requests, going home, props in use, record and
// progress refreshes, the skin change and the free-gem video countdown. Screens add their handlers
// when they start and remove them when they are destroyed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"

template <class... A>
using GameEvent = engine::MulticastDelegate<A...>;

class GlobalEventHandle {
public:
    // Fields that subscribers combine into directly.
    static inline GameEvent<int> OnRefreshTaskHandle;
    static inline GameEvent<int> OnRefreshAchiveHandle;
    static inline GameEvent<const std::vector<std::string>&> OnRefreshMaxScoreHandle;
    static inline GameEvent<> DoTransiformSkin;

    // Events.
    static inline GameEvent<int, bool> GetDiamondHandle;
    static inline GameEvent<int> ConsumeDiamondHandle;
    static inline GameEvent<bool> AddExpHandle;
    static inline GameEvent<> DoClickBottom;
    static inline GameEvent<> DoGoHome;
    static inline GameEvent<bool, const std::vector<engine::GameObject*>&> DoUseProps;
    static inline GameEvent<const std::string&, bool> AdsHandle;
    static inline GameEvent<const std::string&, int> OnClickPageButtonHandle;
    static inline GameEvent<int> DoRefreshCheckPoint;

    static void EmitRefreshTaskHandle(int id) { OnRefreshTaskHandle.Invoke(id); }
    static void EmitRefreshAchiveHandle(int id) { OnRefreshAchiveHandle.Invoke(id); }
    static void EmitRefreshMaxScoreHandle(const std::vector<std::string>& array) { OnRefreshMaxScoreHandle.Invoke(array); }
    static void EmitGetDiamondHandle(int number, bool isPlayAni) { GetDiamondHandle.Invoke(number, isPlayAni); }
    static void EmitConsumeDiamondHandle(int number) { ConsumeDiamondHandle.Invoke(number); }
    static void EmitAddExpHandle(bool isLevelUp) { AddExpHandle.Invoke(isLevelUp); }
    static void EmitDoClickBottom() { DoClickBottom.Invoke(); }
    static void EmitDoGoHome() { DoGoHome.Invoke(); }
    static void EmitDoUseProps(bool isDel, const std::vector<engine::GameObject*>& objs) { DoUseProps.Invoke(isDel, objs); }
    static void EmitAdsHandle(const std::string& timer, bool isEnd) { AdsHandle.Invoke(timer, isEnd); }
    static void EmitClickPageButtonHandle(const std::string& name, int value) { OnClickPageButtonHandle.Invoke(name, value); }
    static void EmitDoRefreshCheckPoint(int lv) { DoRefreshCheckPoint.Invoke(lv); }

    // Drops every handler (tests start from an empty bus).
    static void ClearAll();
};
