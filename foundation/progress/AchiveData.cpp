/*
 * Keeps one progress record per achievement type in memory and writes it to the store whenever it
 * changes. Read fills the map from the table and the store and has to run first, because Add and
 * Finish ignore a type that has no record. Add raises the count and marks the current tier as
 * reached; Finish claims that tier and moves the record to the next one, keeping the count. Both
 * then have the dots checked again.
 */
#include "foundation/progress/AchiveData.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/config/Configs.h"
#include "foundation/progress/DotManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/StoredValues.h"

namespace {
const TAchive* Row(int id) { return Configs::TAchives.Find(std::to_string(id)); }

// The status a chain has on `row` with `value` counted.
int StatusOn(const TAchive& row, int value) {
    return value < row.Value ? AchiveData::ACHIVE_STATUS_FINISHING : AchiveData::ACHIVE_STATUS_FINISHED;
}

void RecheckDots() {
    if (DotManager* dots = DotManager::GetInstance()) dots->CheckAchiev();
}
}  // namespace

AchiveData& AchiveData::GetInstance() {
    if (!m_instance) m_instance = new AchiveData();
    return *m_instance;
}

void AchiveData::Initialize() { GetInstance().Read(); }

// Deletes the instance, so a reference kept from GetInstance dangles afterwards. The next
// GetInstance makes an empty manager, which Initialize has to fill.
void AchiveData::Discard() {
    delete m_instance;
    m_instance = nullptr;
}

std::string AchiveData::GetLocalKey(int key) { return engine::Format("LocalData_Achive_{0}", key); }

LocalData AchiveData::GetLocalData(int type) const { return LocalDataStore::Read(GetLocalKey(type)); }

// Writes the store only; the record in memory stays as it was until Read runs.
void AchiveData::SetLocalData(int type, int value, int id, int status) {
    LocalDataStore::Write(GetLocalKey(type), {type, value, id, status});
}

void AchiveData::Store(const LocalData& record) {
    achives[std::to_string(record.type)] = record;
    SetLocalData(record.type, record.value, record.key, record.status);
}

LocalData AchiveData::Get(int type) const {
    auto it = achives.find(std::to_string(type));
    if (it == achives.end()) {
        engine::Debug::LogError(engine::Format("no achievement chain of type {0}", type));
        return {};
    }
    return it->second;
}

void AchiveData::Read() {
    std::vector<TAchive> firstRows;
    for (const auto& entry : Configs::TAchives) {
        const TAchive& row = entry.second;
        // The first row met for each type is taken as the start of its chain, so the table's
        // iteration order decides the opening tier.
        if (std::none_of(firstRows.begin(), firstRows.end(), [&](const TAchive& r) { return r.Type == row.Type; }))
            firstRows.push_back(row);
    }
    std::stable_sort(firstRows.begin(), firstRows.end(), [](const TAchive& a, const TAchive& b) { return a.Type < b.Type; });

    for (const TAchive& first : firstRows) {
        LocalData record = GetLocalData(first.Type);
        if (record.type == 0) {
            // A new chain of type 1 starts with 1 already counted, the others with 0.
            Store({first.Type, first.Type == 1 ? 1 : 0, first.ID, ACHIVE_STATUS_FINISHING});
            continue;
        }
        achives[std::to_string(record.type)] = record;
        // Finish leaves a chain claimed only when its row has no Next. Going on from here
        // therefore covers cases such as a tier added to the table later: the chain resumes on it
        // with its old count.
        if (record.status != ACHIVE_STATUS_RECEIVED) continue;
        const TAchive* current = Row(record.key);
        if (!current) {
            engine::Debug::LogError(engine::Format("achievement row {0} is not in the table", record.key));
            continue;
        }
        if (current->Next == 0) continue;
        const TAchive* next = Row(current->Next);
        if (!next) {
            engine::Debug::LogError(engine::Format("achievement row {0} is not in the table", current->Next));
            continue;
        }
        record.key = next->ID;
        record.status = StatusOn(*next, record.value);
        Store(record);
    }
}

void AchiveData::Add(int type, int value, bool isMerge) {
    auto it = achives.find(std::to_string(type));
    if (it == achives.end()) return;
    LocalData record = it->second;
    // With 5 counted, a value of 3 gives 8 when merging and leaves 5 otherwise.
    record.value = isMerge ? StoredValues::SaturatingAdd(record.value, value) : std::max(record.value, value);
    // Stored before the status is looked at, so the count keeps growing on a reached or claimed
    // tier and later tiers benefit from it.
    Store(record);
    GlobalEventHandle::EmitRefreshAchiveHandle(type);
    if (record.status != ACHIVE_STATUS_FINISHING) return;

    const TAchive* row = Row(record.key);
    if (!row) {
        engine::Debug::LogError(engine::Format("achievement row {0} is not in the table", record.key));
        return;
    }
    if (record.value >= row->Value) record.status = ACHIVE_STATUS_FINISHED;
    Store(record);
    RecheckDots();
    GlobalEventHandle::EmitRefreshAchiveHandle(type);
}

bool AchiveData::Finish(int type) {
    auto it = achives.find(std::to_string(type));
    // Only a reached tier can be claimed, and each call claims one.
    if (it == achives.end() || it->second.status != ACHIVE_STATUS_FINISHED) return false;
    LocalData record = it->second;
    const TAchive* row = Row(record.key);
    if (!row) {
        engine::Debug::LogError(engine::Format("achievement row {0} is not in the table", record.key));
        return false;
    }
    if (row->Next == 0) {
        record.status = ACHIVE_STATUS_RECEIVED;
    } else {
        const TAchive* next = Row(row->Next);
        if (!next) {
            engine::Debug::LogError(engine::Format("achievement row {0} is not in the table", row->Next));
            // Returning before Store leaves the tier claimable, as nothing has been changed yet.
            return false;
        }
        record.key = next->ID;
        // The count carries over, so with 12 counted and a next target of 10 the new tier is
        // claimable at once.
        record.status = StatusOn(*next, record.value);
    }
    Store(record);
    RecheckDots();
    return true;
}
