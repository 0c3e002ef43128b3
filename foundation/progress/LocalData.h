// Progress room: achievement chains (AchiveData), daily tasks (TaskData), their stored records
// (LocalData) and the home screen's red dots (DotManager).
//
// The progress record of an achievement chain or a daily task, stored as "type,value,key,status".
#pragma once

#include <string>

struct LocalData {
    int type = 0;    // achievement chain 1..6, -1 for a task, 0 for "not stored"
    int value = 0;   // progress so far
    int key = 0;     // ID of the current target row
    int status = 0;  // -1 in progress, -2 claimable, -3 claimed

    std::string ToStored() const;
    // Parses the stored form; false unless it is exactly four comma-separated numbers.
    static bool Parse(const std::string& text, LocalData& out);
};

// Shared by the achievement and task managers: reading and writing records under "<prefix><id>".
namespace LocalDataStore {
// The stored record, or the empty record when absent ("nil") or malformed (logged).
LocalData Read(const std::string& storeKey);
void Write(const std::string& storeKey, const LocalData& record);
}  // namespace LocalDataStore
