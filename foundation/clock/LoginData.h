// The seven-day sign-in record: consecutive start days and which day's reward is claimable.
#pragma once

#include <array>

#include "engine/core/time.h"

class LoginData {
public:
    static LoginData& GetInstance();
    static void Initialize();

    void RunSerialDay();
    // 1: first count or last sign-in exactly one whole day ago; 0: same day; -1: otherwise.
    int GetSerialStatus() const;

    std::array<int, 7> GetSignInData() const;
    void SetSignInData(int id, int value);
    void ResetSignData();
    int GetSerialLoginCount() const;
    void SetSerialLoginCount(int value);
    engine::DateTime GetLastLoginTime() const;
    void SaveLastLoginTime();

private:
    LoginData() = default;
    void StoreSignInData(const std::array<int, 7>& data);
    static inline LoginData* m_instance = nullptr;
};
