/*
 * Refreshes the free video offer each time the page is enabled; a purchase tap ignores its product
 * id.
 */
#include "home/pages/Shop.h"

#include "foundation/audio/AudioManager.h"

REGISTER_COMPONENT(Shop);
REGISTER_METHOD(Shop, OnClickReturn);
REGISTER_METHOD_ARG(Shop, OnClickPurchase, std::string);

void Shop::OnEnable() { InitUI(); }

void Shop::InitUI() { ShowVideoIfReady(); }

void Shop::OnClickPurchase(const std::string&) { AudioManager::Effect("sound_eff_button"); }
