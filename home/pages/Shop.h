// The shop page: the free-gem video and the gem offers. The offers sell nothing: their buttons only
// click.
#pragma once

#include <string>

#include "home/pages/HomePage.h"

class Shop : public HomePage {
public:
    COMPONENT_TYPE(Shop)
    void OnEnable() override;

    void InitUI();
    void OnClickPurchase(const std::string& productId);
};
