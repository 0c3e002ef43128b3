// Profile room: the player profile (GM), the stored keys and limits (Constant) and the checked
// reading of stored lists and dates (StoredValues).
//
// The player profile: gems, level and experience, the worn skin and the running game's id in memory;
// everything else read and written straight in the store.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"

class GM {
public:
    static GM& GetInstance();

    bool Init();
    void LoadLocalData();

    int Diamond() const { return diamond; }
    int Lv() const { return lv; }
    int Exp() const { return exp; }
    int ConsumeCount() const { return m_consumeCount; }
    int GameId() const { return m_gameId; }
    void SetGameId(int id) { m_gameId = id; }
    int SkinID() const { return m_skinID; }
    bool IsPlayVedioAds() const { return m_isPlayVedioAds; }
    void SetIsPlayVedioAds(bool playing) { m_isPlayVedioAds = playing; }

    void SaveInstallTime();
    engine::DateTime GetInstallTime() const;
    bool IsNewUser() const;

    int AddDiamond(int value, bool isPlayAni);
    // Spends gems; with fewer than `value` it changes nothing and returns false.
    bool ConsumeGEM(int value);
    bool isFullGEM(int value) const { return diamond >= value; }

    bool AddExp(int value);
    void AddConsumeCount() { ++m_consumeCount; }
    void ResetConsumeCount() { m_consumeCount = 0; }
    void ResetToNewGame() {}

    void SetSavedGameID(int id);
    int GetSavedGameID() const;
    bool isSavedGame() const { return GetSavedGameID() != 0; }
    std::string GetSavedGameMap() const;
    std::string GetSavedLife() const;
    std::pair<float, float> GetSavedPos() const;
    static constexpr float kSkipPosition = -9999999.0f;
    void SaveGame(const std::string& value, const std::string& life, float x, float y);

    void SaveScore(int gameID, int score);
    int GetScore(int gameID) const;
    void SaveScoreRecord(int gameID, int score);
    int GetScoreRecord(int gameID) const;
    void SaveG003ScoreRecord(int LvID, int CheckPoint);
    int GetG003ScoreRecord(int LvID) const;

    bool isFirstGame() const;
    void SetFristGame();
    bool IsFirstFinishGame() const;
    void SetFirstFinishGame();
    bool isFirstShare() const;
    void ResetFirstShare(int value);

    int GetLocalSkinID() const;
    void SetLocalSkinID(int id);
    std::vector<int> GetSkinData() const;
    // False (nothing stored) for a skin id outside the stored list.
    bool SetSkinData(int skinID, int status);
    engine::DateTime GetSkinFreeTime(int skinID) const;
    void ResetSkinFreeTime();

    bool IsRandomStatus(int value);

private:
    GM() = default;
    static inline GM* g_intance = nullptr;

    int diamond = 0;
    int lv = 1;
    int exp = 0;
    int m_consumeCount = 0;
    int m_gameId = 0;
    int m_skinID = 1;
    bool m_isPlayVedioAds = false;
};
