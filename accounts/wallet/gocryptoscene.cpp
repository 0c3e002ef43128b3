/*
 * Switches the wallet screen's panels and keeps a second image in step with the QR code. Panels
 * opened by IsWalletConnected are also entered on the dialog stack, with a function that hides
 * them, so the button and the stack close them the same way. A stored currency key decides which
 * panel opens. Mirror runs separately, as a coroutine begun in Start.
 */
#include "accounts/wallet/gocryptoscene.h"

#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "foundation/dialogs/DialogManager.h"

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
        // Copies whatever sprite is set at that moment, so a replaced QR code shows up at the next
        // tick. Either image may be missing.
        if (img && QRcOde) QRcOde->sprite = img->sprite;
    }
}

namespace {

using Panel = engine::Ref<engine::GameObject>;

// A shown panel goes on the dialog stack where it is, so the back key closes it first.
void StackInPlace(const Panel& panel, std::function<void()> hide) {
    DialogManager* dialogs = DialogManager::Instance();
    if (dialogs && panel) dialogs->ShowInPlace(panel.get(), std::move(hide));
}

// Hides through the stack when the panel is on it, so no entry outlives the panel.
void Unstack(const Panel& panel, const std::function<void()>& hide) {
    DialogManager* dialogs = DialogManager::Instance();
    // A false result from CloseDialog means the stack did not close the panel, so it is hidden
    // directly.
    if (!dialogs || !panel || !dialogs->CloseDialog(panel.get())) hide();
}

}  // namespace

void gocryptoscene::IsWalletConnected() {
    // Captures copies of the references, not `this`, because the dialog stack may keep this
    // function after the call returns.
    auto hideConnect = [qr = qrCode, ap = connectap] {
        if (qr) qr->SetActive(false);
        if (ap) ap->SetActive(false);
    };
    // Checked before the currency key, so panels opened before a currency was stored can still be
    // closed. If only one of the two is active, this is not a close, and the code below goes on to
    // open.
    if (qrCode && connectap && qrCode->activeSelf() && connectap->activeSelf()) {
        Unstack(qrCode, hideConnect);
        return;
    }
    if (engine::PlayerPrefs::HasKey(kCryptoCurrencyKey)) {
        if (!action) return;
        auto hideAction = [panel = action] {
            if (panel) panel->SetActive(false);
        };
        if (action->activeSelf()) {
            Unstack(action, hideAction);
            return;
        }
        action->SetActive(true);
        StackInPlace(action, hideAction);
        return;
    }
    if (qrCode) qrCode->SetActive(true);
    if (connectap) connectap->SetActive(true);
    // Only the QR panel gets a stack entry; the connect-app button has none and is hidden by the
    // same function.
    StackInPlace(qrCode, hideConnect);
}

void gocryptoscene::IsWallet() {
    // Only ever shows the panel: without the key the call does nothing, and hiding is not done
    // here.
    if (engine::PlayerPrefs::HasKey(kCryptoCurrencyKey) && wallet) wallet->SetActive(true);
}
