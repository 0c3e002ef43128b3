/*
 * Keeps stored values in a map inside the backend object, so they last only as long as that
 * object.
 */
#include "engine/data/store.h"

namespace engine {
namespace {

class MemoryBackend final : public StoreBackend {
  public:
    std::map<std::string, StoreValue> LoadAll() override { return values_; }

    bool Commit(const std::map<std::string, std::optional<StoreValue>>& changes, bool clearFirst,
                Durability) override {
        // Clearing comes before the changes, so with clearFirst the map ends up holding only the
        // values set in this commit.
        if (clearFirst) values_.clear();
        for (const auto& [key, value] : changes) {
            if (value) {
                values_.insert_or_assign(key, *value);
            } else {
                values_.erase(key);
            }
        }
        return true;
    }

  private:
    std::map<std::string, StoreValue> values_;
};

}  // namespace

std::unique_ptr<StoreBackend> MakeMemoryBackend() {
    return std::make_unique<MemoryBackend>();
}

}  // namespace engine
