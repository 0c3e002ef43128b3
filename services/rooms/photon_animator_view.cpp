/*
 * Carries animator parameters from a view's owner to the other clients. WriteState packs floats
 * and bools under separate keys; ReadState only records what arrives, and LateUpdate writes it to
 * the animator each frame on copies this client does not own.
 */
#include "services/rooms/photon_animator_view.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/world/scalar_math.h"

namespace rooms {

REGISTER_COMPONENT(PhotonAnimatorView);

using engine::world::Animator;

void PhotonAnimatorView::Bind(engine::Fields& f) { f.Field("dampTime", dampTime); }

void PhotonAnimatorView::Awake() {
    view_ = GetComponent<PhotonView>();
    animator_ = GetComponent<Animator>();
}

nlohmann::json PhotonAnimatorView::WriteState() {
    nlohmann::json floats = nlohmann::json::object(), bools = nlohmann::json::object();
    if (Animator* a = animator_.get())
        for (const Animator::Parameter& p : a->parameters()) {
            // Rounding to three decimals, 0.12345 to 0.123, lets tiny changes compare equal, so
            // the sender can skip an unchanged state. Other parameter kinds are not sent.
            if (p.kind == Animator::Kind::Float) floats[std::to_string(p.id)] = std::round(p.value * 1000) / 1000;
            else if (p.kind == Animator::Kind::Bool) bools[std::to_string(p.id)] = p.value != 0;
        }
    return {{"f", floats}, {"b", bools}};
}

void PhotonAnimatorView::ReadState(const nlohmann::json& state) {
    if (!state.is_object()) return;
    auto read = [&](const char* key, auto check, auto store) {
        auto it = state.find(key);
        if (it == state.end() || !it->is_object()) return;
        for (const auto& [name, value] : it->items()) {
            char* end = nullptr;
            long id = std::strtol(name.c_str(), &end, 10);
            // The whole key must be a number: "12a" leaves text after the digits and is skipped,
            // as is a value of the wrong type.
            if (end == name.c_str() || *end || !check(value)) continue;
            store(static_cast<int>(id), value);
        }
    };
    read("f", [](const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<float>()); },
         [this](int id, const nlohmann::json& v) {
             Eased& e = floats_[id];
             e.target = v.get<float>();
             if (!e.started) e.value = e.target;  // the first value shows at once
             e.started = true;
         });
    read("b", [](const nlohmann::json& v) { return v.is_boolean(); },
         [this](int id, const nlohmann::json& v) { bools_[id] = v.get<bool>(); });
}

void PhotonAnimatorView::LateUpdate() {
    Animator* a = animator_.get();
    // On the owner's side the animator is the source of the values, so nothing is written back to
    // it.
    if (!a || (view_ && view_->IsMine())) return;
    for (auto& [id, e] : floats_) {
        // The velocity carries over from frame to frame, so each parameter keeps its own.
        e.value = engine::world::SmoothDamp(e.value, e.target, e.velocity, dampTime, engine::Time::deltaTime);
        a->SetFloat(id, e.value);
    }
    for (const auto& [id, value] : bools_) a->SetBool(id, value);
}

}  // namespace rooms
