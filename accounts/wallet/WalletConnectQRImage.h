// Shows the WalletConnect session's connection address as a QR code (error correction Q, 20 pixels
// a module, with the standard quiet zone), so that a wallet app on another device can scan it. The
// address carries the session key and is never logged.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class WalletConnect;

class WalletConnectQRImage : public engine::Component {
public:
    COMPONENT_TYPE(WalletConnectQRImage)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Ref<WalletConnect> walletConnect;
    engine::Ref<engine::Image> _image;

    void UpdateQRCode(const std::string& uri);

    static constexpr int kPixelsPerModule = 20;
    static constexpr int kQuietModules = 4;

private:
    engine::Event<const std::string&>::ListenerId listener_ = 0;
    std::string sprite_;
};
