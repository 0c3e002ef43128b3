/*
 * Keeps one LinkSettings for the whole process, built on first use; SetCurrent overwrites it in
 * place.
 */
#include "services/walletconnect/link_settings.h"

namespace walletconnect {

namespace {
LinkSettings& Installed() {
    static LinkSettings settings;
    return settings;
}
}  // namespace

const LinkSettings& LinkSettings::Current() { return Installed(); }
void LinkSettings::SetCurrent(LinkSettings settings) { Installed() = std::move(settings); }

}  // namespace walletconnect
