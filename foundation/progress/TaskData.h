// The five daily tasks, reset on every day change.
#pragma once

#include <map>
#include <string>

#include "foundation/progress/LocalData.h"

// Holds the daily task records, keyed by the task id as text. A new instance is empty, so
// Initialize must run before Get, Add or Finish can find a task. Add moves a task from FINISHING
// to FINISHED and Finish to RECEIVED; SetLocalData and GetLocalData bypass the map and touch only
// the store.
class TaskData {
public:
    static constexpr int TASK_STATUS_FINISHING = -1;
    static constexpr int TASK_STATUS_FINISHED = -2;
    static constexpr int TASK_STATUS_RECEIVED = -3;

    static TaskData& GetInstance();
    static void Initialize();
    static void Discard();

    LocalData Get(int id) const;
    bool Has(int id) const { return tasks.count(std::to_string(id)) != 0; }
    void Add(int id, int value, bool isMerge);
    bool Finish(int id);
    void Reset();

    static std::string GetLocalKey(int key);
    void SetLocalData(int type, int value, int id, int status);
    LocalData GetLocalData(int id) const;
    static bool ConvertLocalData(const std::string& str, LocalData& out) { return LocalData::Parse(str, out); }

    void Read();

private:
    TaskData() = default;
    void Store(int id, const LocalData& record);
    static inline TaskData* m_instance = nullptr;
    std::map<std::string, LocalData> tasks;
};
