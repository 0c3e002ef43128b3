// The wallet screen's panels: the connect button toggles the QR-code panel and the connect-app
// button (or, once the device has a wallet currency, the actions panel), and the QR code of the
// wallet link is mirrored into a second image every 0.03 s of real time.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class gocryptoscene : public engine::Component {
public:
    COMPONENT_TYPE(gocryptoscene)
    void Bind(engine::Fields& f) override;
    void Start() override;

    engine::Ref<engine::Image> img;
    engine::Ref<engine::GameObject> action;
    engine::Ref<engine::GameObject> qrCode;
    engine::Ref<engine::GameObject> connectap;
    engine::Ref<engine::Image> QRcOde;
    engine::Ref<engine::GameObject> wallet;

    void IsWalletConnected();
    void IsWallet();

    static constexpr const char* kCryptoCurrencyKey = "CryptoCurrency";
    static constexpr float kMirrorSeconds = 0.03f;

private:
    engine::Routine Mirror();
};
