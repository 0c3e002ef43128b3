/*
 * Shows an ad through a replaceable presenter or, by default, the ADSimulator dialog; both helper
 * singletons share one availability switch and one presenter, so they differ only in name.
 */
#include "foundation/ads/AdNetwork.h"

#include "engine/core/log.h"
#include "foundation/ads/ADSimulator.h"

int AdNetwork::Show(Kind kind, int requestId) {
    if (!available()) return 0;
    bool shown = presenter_ ? presenter_(kind, requestId) : ADSimulator::Present(kind == Kind::Rewarded, requestId);
    if (!shown) engine::Debug::LogWarning("ad could not be shown by " + name_);
    return shown ? 1 : 0;
}

AdNetwork& FacebookHelper::getInstance() {
    static AdNetwork network("FacebookHelper");
    return network;
}

AdNetwork& IronsourceHelper::getInstance() {
    static AdNetwork network("IronsourceHelper");
    return network;
}
