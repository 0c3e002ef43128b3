// The six achievement chains, each advancing tier by tier through the achievement table.
#pragma once

#include <map>
#include <string>

#include "foundation/progress/LocalData.h"

class AchiveData {
public:
    static constexpr int ACHIVE_STATUS_FINISHING = -1;
    static constexpr int ACHIVE_STATUS_FINISHED = -2;
    static constexpr int ACHIVE_STATUS_RECEIVED = -3;

    static AchiveData& GetInstance();
    static void Initialize();
    // Forgets the instance so the next GetInstance reads the store anew (after the store was cleared).
    static void Discard();

    // The chain's record; a type without a record yields the empty record (type 0), logged.
    LocalData Get(int type) const;
    bool Has(int type) const { return achives.count(std::to_string(type)) != 0; }
    // isMerge adds to the value; otherwise the value is set, never below what is already counted.
    void Add(int type, int value, bool isMerge);
    bool Finish(int type);

    static std::string GetLocalKey(int key);
    void SetLocalData(int type, int value, int id, int status);
    LocalData GetLocalData(int type) const;
    static bool ConvertLocalData(const std::string& str, LocalData& out) { return LocalData::Parse(str, out); }

    void Read();

private:
    AchiveData() = default;
    void Store(const LocalData& record);
    static inline AchiveData* m_instance = nullptr;
    std::map<std::string, LocalData> achives;
};
