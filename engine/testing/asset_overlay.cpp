#include "engine/testing/asset_overlay.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "engine/data/resources.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// `target` gets a link to every entry of `base`, except where `overlay` has an entry of the same
// name: a folder in both is merged the same way, anything else is the overlay's.
void Merge(const fs::path& base, const fs::path& overlay, const fs::path& target) {
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(base)) {
        const fs::path name = entry.path().filename();
        const fs::path over = overlay / name;
        if (fs::is_directory(entry.path()) && fs::is_directory(over)) Merge(entry.path(), over, target / name);
        else if (!fs::exists(over)) fs::create_symlink(entry.path(), target / name);
    }
    if (!fs::is_directory(overlay)) return;
    for (const auto& entry : fs::directory_iterator(overlay))
        if (!fs::exists(fs::symlink_status(target / entry.path().filename())))
            fs::create_symlink(fs::absolute(entry.path()), target / entry.path().filename());
}

}  // namespace

AssetOverlay::AssetOverlay(const fs::path& overlay) {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() / ("trio-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    Merge(TRIO_ASSETS_DIR, overlay, root_);
    Resources::SetRoot(root_);
}

AssetOverlay::~AssetOverlay() {
    Resources::SetRoot(TRIO_ASSETS_DIR);
    std::error_code error;
    fs::remove_all(root_, error);
}

fs::path AssetOverlay::Fixture(const std::string& name) {
    return fs::path(TRIO_ASSETS_DIR).parent_path() / "tests" / "fixtures" / name;
}

}  // namespace engine::testing
