#include "accounts/wallet/gocryptoscene.h"

#include "engine/data/fields.h"
#include "engine/data/store.h"

REGISTER_COMPONENT(gocryptoscene);
REGISTER_METHOD(gocryptoscene, IsWalletConnected);
REGISTER_METHOD(gocryptoscene, IsWallet);

void gocryptoscene::Bind(engine::Fields& f) {
    f.Field("img", img);
    f.Field("action", action);
    f.Field("qrCode", qrCode);
    f.Field("connectap", connectap);
    f.Field("QRcOde", QRcOde);
    f.Field("wallet", wallet);
}

void gocryptoscene::Start() { StartCoroutine(Mirror()); }

engine::Routine gocryptoscene::Mirror() {
    while (true) {
        co_await engine::WaitForSecondsRealtime(kMirrorSeconds);
        if (img && QRcOde) QRcOde->sprite = img->sprite;
    }
}

void gocryptoscene::IsWalletConnected() {
    if (qrCode && connectap && qrCode->activeSelf() && connectap->activeSelf()) {
        qrCode->SetActive(false);
        connectap->SetActive(false);
        return;
    }
    if (engine::PlayerPrefs::HasKey(kCryptoCurrencyKey)) {
        if (action) action->SetActive(!action->activeSelf());
        return;
    }
    if (qrCode) qrCode->SetActive(true);
    if (connectap) connectap->SetActive(true);
}

void gocryptoscene::IsWallet() {
    if (engine::PlayerPrefs::HasKey(kCryptoCurrencyKey) && wallet) wallet->SetActive(true);
}
