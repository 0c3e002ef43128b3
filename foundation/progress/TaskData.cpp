/*
 * Keeps a record for each daily task in the table, in memory and in the store. Add counts progress
 * and marks the task reached, Finish claims it, and Reset starts all of them again. Unlike an
 * achievement chain, a claimed task has no next tier and stays claimed until Reset.
 */
#include "foundation/progress/TaskData.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/config/Configs.h"
#include "foundation/progress/DotManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/StoredValues.h"

namespace {
const TTask* Row(int id) { return Configs::TTasks.Find(std::to_string(id)); }

std::vector<TTask> RowsById() {
    std::vector<TTask> rows;
    for (const auto& [key, row] : Configs::TTasks) rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [](const TTask& a, const TTask& b) { return a.ID < b.ID; });
    return rows;
}

// Type -1 marks the record as stored; with 0, Read would take it for missing and start the task
// over.
LocalData FreshRecord(int id) { return {-1, 0, id, TaskData::TASK_STATUS_FINISHING}; }

void RecheckDots() {
    if (DotManager* dots = DotManager::GetInstance()) dots->CheckTask();
}
}  // namespace

TaskData& TaskData::GetInstance() {
    if (!m_instance) m_instance = new TaskData();
    return *m_instance;
}

void TaskData::Initialize() { GetInstance().Read(); }

// References obtained from GetInstance are invalid after this, and the next instance stays empty
// until Read runs.
void TaskData::Discard() {
    delete m_instance;
    m_instance = nullptr;
}

std::string TaskData::GetLocalKey(int key) { return engine::Format("LocalData_Task_{0}", key); }

LocalData TaskData::GetLocalData(int id) const { return LocalDataStore::Read(GetLocalKey(id)); }

void TaskData::SetLocalData(int type, int value, int id, int status) {
    LocalDataStore::Write(GetLocalKey(id), {type, value, id, status});
}

// The id is passed separately because a task's type is -1 and cannot serve as the map key.
void TaskData::Store(int id, const LocalData& record) {
    tasks[std::to_string(id)] = record;
    LocalDataStore::Write(GetLocalKey(id), record);
}

LocalData TaskData::Get(int id) const {
    auto it = tasks.find(std::to_string(id));
    if (it == tasks.end()) {
        engine::Debug::LogError(engine::Format("no daily task {0}", id));
        return {};
    }
    return it->second;
}

void TaskData::Read() {
    for (const TTask& row : RowsById()) {
        LocalData record = GetLocalData(row.ID);
        // Only a missing or malformed record is replaced; a valid one keeps its count and status.
        if (record.type == 0) {
            Store(row.ID, FreshRecord(row.ID));
        } else {
            tasks[std::to_string(row.ID)] = record;
        }
    }
}

void TaskData::Add(int id, int value, bool isMerge) {
    auto it = tasks.find(std::to_string(id));
    if (it == tasks.end()) return;
    LocalData record = it->second;
    record.value = isMerge ? StoredValues::SaturatingAdd(record.value, value) : std::max(record.value, value);
    // Saved before the row lookup, so the progress is kept even when the row is missing or the
    // task is already reached.
    Store(id, record);
    GlobalEventHandle::EmitRefreshTaskHandle(id);
    if (record.status != TASK_STATUS_FINISHING) return;

    const TTask* row = Row(record.key);
    if (!row) {
        engine::Debug::LogError(engine::Format("task row {0} is not in the table", record.key));
        return;
    }
    if (record.value >= row->Value) record.status = TASK_STATUS_FINISHED;
    Store(id, record);
    RecheckDots();
    GlobalEventHandle::EmitRefreshTaskHandle(id);
}

bool TaskData::Finish(int id) {
    auto it = tasks.find(std::to_string(id));
    if (it == tasks.end() || it->second.status != TASK_STATUS_FINISHED) return false;
    const TTask* row = Row(it->second.key);
    // The count is compared with the table again: a task stored as reached at 3 is refused if its
    // target is now 5.
    if (!row || it->second.value < row->Value) return false;
    LocalData record = it->second;
    record.status = TASK_STATUS_RECEIVED;
    Store(id, record);
    RecheckDots();
    return true;
}

void TaskData::Reset() {
    tasks.clear();
    // Fresh records must be written before Read, which would otherwise load the old progress back
    // into the emptied map.
    for (const auto& [key, row] : Configs::TTasks) LocalDataStore::Write(GetLocalKey(row.ID), FreshRecord(row.ID));
    Read();
}
