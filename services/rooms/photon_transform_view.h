// Sends its object's position and rotation with its view's state, and on the other clients moves the
// object smoothly between the states received: it shows where the owner was `interpolationDelay`
// seconds ago, so there is always a later state to move toward (states come about 15 times a second).
// States carry the owner's clock, so states that arrive bunched together still play at their pace.
#pragma once

#include <deque>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "services/rooms/photon_view.h"

namespace rooms {

class PhotonTransformView : public engine::Component, public IPunObservable {
public:
    COMPONENT_TYPE(PhotonTransformView)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    const char* StateKey() const override { return "t"; }
    nlohmann::json WriteState() override;
    void ReadState(const nlohmann::json& state) override;

    float interpolationDelay = 0.15f;

private:
    struct Sample {
        float time;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::deque<Sample> samples_;
    std::optional<float> clockOffset_;
    nlohmann::json written_;  // the last state written, kept while the object stands still  // this client's time minus the owner's, at the quickest arrival
    engine::Ref<PhotonView> view_;
};

}  // namespace rooms
