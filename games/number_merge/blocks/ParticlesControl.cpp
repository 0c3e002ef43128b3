/*
 * Makes a burst from its template, tints it, starts its emitters and destroys it after a fixed
 * time. The static reference follows enabling and disabling, so callers reach the control enabled
 * last and must expect null when there is none.
 */
#include "games/number_merge/blocks/ParticlesControl.h"

#include "engine/data/templates.h"
#include "engine/tween/tween.h"
#include "games/number_merge/blocks/ParticleBurst.h"

REGISTER_COMPONENT(ParticlesControl);

namespace {
constexpr const char* kBurstTemplate = "Prefabs/effect/eff_comp";
// Must outlast the emitters' lifetime, 0.6 s by default, or the images vanish before they have
// faded.
constexpr float kBurstSeconds = 2.0f;
}  // namespace

void ParticlesControl::OnEnable() {
    psControl = this;
}

void ParticlesControl::OnDisable() {
    // If another screen's control was enabled before this one is disabled, the reference is
    // already the other's and must stay.
    if (psControl.get() == this) psControl = nullptr;
}

engine::GameObject* ParticlesControl::PlayExplodeEffic(engine::Vector3 pos, engine::Color color) {
    engine::GameObject* burst = engine::Templates::Instantiate(kBurstTemplate);
    if (!burst) return nullptr;
    burst->SetParent(gameObject()->parent(), true);
    // The tint has to come before Play, which copies startColor into each image it makes.
    if (engine::GameObject* child = burst->Find("child"))
        if (auto* tinted = child->GetComponent<ParticleBurst>()) tinted->startColor = color;
    burst->SetActive(true);
    burst->transform()->SetPosition(pos);
    for (auto* emitter : burst->GetComponentsInChildren<ParticleBurst>()) emitter->Play();

    engine::Ref<engine::GameObject> self(burst);
    engine::Sequence end;
    end.AppendInterval(kBurstSeconds)
        .AppendCallback([self] {
            if (self) engine::Destroy(self.get());
        })
        .SetTarget(burst);
    end.Play();
    return burst;
}

void ParticlesControl::PlayExplodeEffic(const std::vector<engine::Vector3>& poses,
                                        const std::vector<engine::Color>& colors) {
    for (size_t i = 0; i < poses.size(); ++i)
        PlayExplodeEffic(poses[i], i < colors.size() ? colors[i] : engine::Color::white());
}
