// The scene's merge-effect service: the burst played where a block is removed by a prop or a video
// refresh. Each burst is made from "Prefabs/effect/eff_comp" and is gone 2 s after it started. Each
// game screen carries one; the instance is the one of the screen shown, since the game list keeps
// the screens it hides.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

class ParticlesControl : public engine::Component {
  public:
    COMPONENT_TYPE(ParticlesControl)
    void OnEnable() override;
    void OnDisable() override;

    static ParticlesControl* GetInstance() { return psControl.get(); }

    // Returns the burst object, or nullptr (logged) when the template does not load.
    engine::GameObject* PlayExplodeEffic(engine::Vector3 pos, engine::Color color);
    // One burst per position, in the colour of the same index (white where colours run short).
    void PlayExplodeEffic(const std::vector<engine::Vector3>& poses,
                          const std::vector<engine::Color>& colors);
    // Ends a highlight pulse over a group of blocks; nothing starts one, so there is nothing to end.
    void StopChooseAllEffic() {}

  private:
    static inline engine::Ref<ParticlesControl> psControl;
};
