/*
 * Turns a session's connection address into a QR sprite and puts it on an image. While enabled,
 * the component listens for new sessions; enabling also catches up with one already open. Each
 * update renders pixels, registers them as a sprite and releases the one before, so at most one
 * sprite is owned at a time.
 */
#include "accounts/wallet/WalletConnectQRImage.h"

#include <qrencode.h>

#include <memory>

#include "accounts/wallet/WalletConnect.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/render/runtime_sprites.h"

REGISTER_COMPONENT(WalletConnectQRImage);

namespace {

// The code's modules as black squares on white, quiet zone included.
std::optional<engine::RuntimeSprites::Pixels> Render(const std::string& text) {
    // Version 0 lets the library pick the smallest symbol that holds the text, and the final 1
    // keeps letter case. Null, for instance when the text is too long, becomes nullopt.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_Q, QR_MODE_8, 1),
                                                         &QRcode_free);
    if (!code) return std::nullopt;
    constexpr int scale = WalletConnectQRImage::kPixelsPerModule, quiet = WalletConnectQRImage::kQuietModules;
    int modules = code->width + 2 * quiet, side = modules * scale;
    // Starts all white and opaque, so only dark modules need painting. A 21-module code gets 4
    // quiet modules on each side: 29 modules, or 580 pixels a side.
    engine::RuntimeSprites::Pixels pixels{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4, 255)};
    for (int my = 0; my < code->width; ++my)
        for (int mx = 0; mx < code->width; ++mx) {
            // Only the lowest bit of a module's byte tells dark from light; the other bits are the
            // encoder's own marks.
            if (!(code->data[my * code->width + mx] & 1)) continue;
            // Module (0, 0) covers pixels 80 to 99 in both directions, just inside the quiet zone.
            // Alpha is left at 255.
            for (int y = (my + quiet) * scale; y < (my + quiet + 1) * scale; ++y)
                for (int x = (mx + quiet) * scale; x < (mx + quiet + 1) * scale; ++x) {
                    uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * side + x) * 4];
                    p[0] = p[1] = p[2] = 0;
                }
        }
    return pixels;
}

}  // namespace

void WalletConnectQRImage::Bind(engine::Fields& f) {
    f.Field("walletConnect", walletConnect);
    f.Field("_image", _image);
}

void WalletConnectQRImage::OnEnable() {
    if (!walletConnect) {
        engine::Debug::LogError("WalletConnectQRImage: No WalletConnect object given, QRImage will be disabled");
        SetEnabled(false);
        return;
    }
    listener_ = walletConnect->client().ConnectionStarted.AddListener([this](const std::string& uri) { UpdateQRCode(uri); });
    // A session that started while this image was hidden is shown at once.
    if (!walletConnect->client().ConnectionUri().empty()) UpdateQRCode(walletConnect->client().ConnectionUri());
}

void WalletConnectQRImage::OnDisable() {
    // The session's client may already be gone with its component; then there is no list left to
    // leave. Zero marks that nothing is registered.
    if (walletConnect && listener_) walletConnect->client().ConnectionStarted.RemoveListener(listener_);
    listener_ = 0;
}

void WalletConnectQRImage::OnDestroy() {
    if (!sprite_.empty()) engine::RuntimeSprites::Release(sprite_);
}

void WalletConnectQRImage::UpdateQRCode(const std::string& uri) {
    if (!_image) return;
    std::optional<engine::RuntimeSprites::Pixels> pixels = Render(uri);
    std::optional<std::string> sprite = pixels ? engine::RuntimeSprites::Add(std::move(*pixels)) : std::nullopt;
    if (!sprite) return engine::Debug::LogWarning("WalletConnectQRImage: the connection address does not fit a QR code");
    // The old sprite is released only after the new one exists, so a failed update leaves the
    // previous code on display.
    if (!sprite_.empty()) engine::RuntimeSprites::Release(sprite_);
    sprite_ = *sprite;
    _image->sprite = sprite_;
}
