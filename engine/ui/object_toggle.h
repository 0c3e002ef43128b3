// Shows or hides an object from a button: the close and cancel buttons of panels.
//
//   {"type": "ObjectToggle", "target": "panel"}   onClick -> "ObjectToggle.Hide"
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine {

class ObjectToggle : public Component {
public:
    COMPONENT_TYPE(ObjectToggle)
    void Bind(Fields& f) override;

    Ref<GameObject> target;  // its own object when unset

    void Show();
    void Hide();

private:
    GameObject* Target() const { return target ? target.get() : gameObject(); }
};

}  // namespace engine
