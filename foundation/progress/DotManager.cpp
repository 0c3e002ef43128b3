/*
 * Shows each dot while at least one record behind it is reached but not yet claimed. Start checks
 * both; later AchiveData and TaskData call their own half through GetInstance after a change.
 */
#include "foundation/progress/DotManager.h"

#include <array>

#include "foundation/progress/AchiveData.h"
#include "foundation/progress/TaskData.h"

REGISTER_COMPONENT(DotManager);

namespace {
constexpr std::array<int, 5> kTaskIds = {100101, 100102, 100103, 100104, 100105};

void Show(const engine::Ref<engine::GameObject>& dot, bool visible) {
    if (dot) dot->SetActive(visible);
}
}  // namespace

void DotManager::Bind(engine::Fields& f) {
    f.Field("m_achievDot", m_achievDot);
    f.Field("m_taskDot", m_taskDot);
}

void DotManager::Awake() { m_instance = this; }

void DotManager::Start() { Check(); }

void DotManager::OnDestroy() {
    // Another manager may have woken before this one is destroyed; the test keeps that newer one
    // registered.
    if (m_instance.get() == this) m_instance = nullptr;
}

void DotManager::Check() {
    CheckAchiev();
    CheckTask();
}

void DotManager::CheckAchiev() {
    bool claimable = false;
    const AchiveData& achives = AchiveData::GetInstance();
    // Stops at the first claimable chain. Has comes before Get because Get logs an error for a
    // type without a record.
    for (int type = 1; type <= 6 && !claimable; ++type)
        claimable = achives.Has(type) && achives.Get(type).status == AchiveData::ACHIVE_STATUS_FINISHED;
    Show(m_achievDot, claimable);
}

void DotManager::CheckTask() {
    bool claimable = false;
    const TaskData& tasks = TaskData::GetInstance();
    for (int id : kTaskIds) {
        if (tasks.Has(id) && tasks.Get(id).status == TaskData::TASK_STATUS_FINISHED) {
            claimable = true;
            break;
        }
    }
    Show(m_taskDot, claimable);
}
