// The idle tip of game 1 ("Prefabs/G00106"): its two buttons run the screen's handler, then close the
// top dialog.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class G1Dialog : public engine::Component {
  public:
    COMPONENT_TYPE(G1Dialog)

    void OnClickADS();
    void OnClickClose();

    std::function<void()> OnClickAdsHandle;
    std::function<void()> OnClickCloseHandle;

  private:
    void RunAndClose(const std::function<void()>& handler);
};
