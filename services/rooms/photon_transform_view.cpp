#include "services/rooms/photon_transform_view.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/world/transform3d.h"

namespace rooms {

REGISTER_COMPONENT(PhotonTransformView);

namespace {

constexpr size_t kMaxSamples = 32;

// Millimetres and a ten-thousandth of a turn: enough to look right, short on the wire, and an object
// that stands still sends the same numbers every time (so it sends nothing).
float Rounded(float v, float step) { return std::round(v / step) * step; }

bool ReadNumbers(const nlohmann::json& list, size_t n, float* out) {
    if (!list.is_array() || list.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!list[i].is_number()) return false;
        out[i] = list[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

}  // namespace

void PhotonTransformView::Bind(engine::Fields& f) { f.Field("interpolationDelay", interpolationDelay); }

void PhotonTransformView::Awake() { view_ = GetComponent<PhotonView>(); }

nlohmann::json PhotonTransformView::WriteState() {
    engine::world::Transform3D t(transform());
    glm::vec3 p = t.position();
    glm::quat r = t.rotation();
    nlohmann::json pose = {{"p", {Rounded(p.x, 1e-3f), Rounded(p.y, 1e-3f), Rounded(p.z, 1e-3f)}},
                           {"r", {Rounded(r.x, 1e-4f), Rounded(r.y, 1e-4f), Rounded(r.z, 1e-4f), Rounded(r.w, 1e-4f)}}};
    // The same pose keeps its old time stamp, so an object standing still writes an unchanged state.
    if (written_.is_object() && written_["p"] == pose["p"] && written_["r"] == pose["r"]) return written_;
    pose["s"] = Rounded(engine::Time::unscaledTime, 1e-3f);
    written_ = pose;
    return pose;
}

void PhotonTransformView::ReadState(const nlohmann::json& state) {
    float p[3], r[4];
    if (!state.is_object() || !state.contains("p") || !state.contains("r") || !ReadNumbers(state["p"], 3, p) ||
        !ReadNumbers(state["r"], 4, r))
        return;
    glm::quat q(r[3], r[0], r[1], r[2]);
    if (glm::length(q) < 1e-6f) return;
    // Samples are kept in the owner's clock; the offset maps this client's clock onto it.
    float now = engine::Time::unscaledTime, at = now - clockOffset_.value_or(0);
    if (auto sent = state.find("s"); sent != state.end() && sent->is_number() && std::isfinite(sent->get<float>())) {
        at = sent->get<float>();
        if (!clockOffset_ || now - at < *clockOffset_) clockOffset_ = now - at;
    }
    if (!samples_.empty() && at < samples_.back().time) return;  // out of order: older than what we have
    samples_.push_back({at, {p[0], p[1], p[2]}, glm::normalize(q)});
    if (samples_.size() > kMaxSamples) samples_.pop_front();
}

void PhotonTransformView::LateUpdate() {
    if (samples_.empty() || (view_ && view_->IsMine())) return;
    float at = engine::Time::unscaledTime - clockOffset_.value_or(0) - interpolationDelay;
    while (samples_.size() > 2 && samples_[1].time <= at) samples_.pop_front();
    const Sample& a = samples_.front();
    const Sample* b = samples_.size() > 1 ? &samples_[1] : nullptr;
    glm::vec3 position = a.position;
    glm::quat rotation = a.rotation;
    if (b && at > a.time) {
        float span = b->time - a.time;
        float k = span > 0 ? std::min(1.f, (at - a.time) / span) : 1.f;
        position = glm::mix(a.position, b->position, k);
        rotation = glm::slerp(a.rotation, b->rotation, k);
    }
    engine::world::Transform3D t(transform());
    t.SetPosition(position);
    t.SetRotation(rotation);
}

}  // namespace rooms
