// The settings store (PlayerPrefs-style): text, integer and float values by key. Reads of a missing
// key, or of a key holding another type, return the caller's default. Writes stay in memory until
// Save, which commits them as one transaction. The app saves at the end of every frame; such a commit
// survives a crash or kill of the process but not a power cut, so it costs no disk flush. On pause,
// quit and scene load the app's save is flushed to the disk.
//
// Game code that changes what a player paid for or was granted (gems, skins, a withdraw request)
// calls RequestDurableSave right after the change; the frame's own save then flushes, so the change
// and the rest of its frame reach the disk together (a Save of its own in mid-frame could store a
// debit without the item it paid for):
//
//   PlayerPrefs::SetString("LocalData_SkinData", owned);
//   PlayerPrefs::RequestDurableSave();
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using StoreValue = std::variant<int32_t, float, std::string>;

// What a successful commit survives.
enum class Durability {
    // A crash or kill of the process; a power cut may undo it (never damage the file).
    ProcessCrash,
    // Also a power cut: this commit and every earlier one are on the disk when Commit returns.
    PowerCut,
};

// Where saved values live. The whole map is loaded at open; Commit writes the changed keys.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    virtual std::map<std::string, StoreValue> LoadAll() = 0;
    // Applies the changes (nullopt = delete) atomically; returns false (and logs) on failure, in which
    // case nothing of this commit is kept. With no changes and PowerCut it only flushes earlier commits.
    virtual bool Commit(const std::map<std::string, std::optional<StoreValue>>& changes, bool clearFirst,
                        Durability durability) = 0;
};

// Keeps values for the life of the object; for tests.
std::unique_ptr<StoreBackend> MakeMemoryBackend();
// One SQLite file (WAL mode); created when missing. nullptr (logged) when the file cannot be opened.
std::unique_ptr<StoreBackend> MakeSqliteBackend(const std::string& path);

class PlayerPrefs {
public:
    // Installs the backend and loads its values; the previous backend is dropped without saving.
    static void Open(std::unique_ptr<StoreBackend> backend);
    // Saves and releases the backend (falls back to an in-memory one).
    static void Close();

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Commits pending changes; returns false when the backend refused them (they stay pending).
    static bool Save();
    // The next successful Save is flushed to the disk (with every earlier one), even if nothing is
    // pending by then.
    static void RequestDurableSave();
    // How many times DeleteAll has run in this process (managers use it to notice a cleared store).
    static uint64_t ClearGeneration();
};

}  // namespace engine
