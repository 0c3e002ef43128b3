/*
 * Implements the probe that the template tests bind. Bind offers each field under its own name,
 * while Awake and Start append to one journal, from which a test reads what ran and in what order.
 */
#include "templates_probe.h"

namespace engine::templates_test {

void FieldProbe::Bind(Fields& f) {
    f.Field("count", count);
    f.Field("speed", speed);
    f.Field("flag", flag);
    f.Field("label", label);
    f.Field("offset", offset);
    f.Field("point", point);
    f.Field("tint", tint);
    f.Field("mode", mode);
    f.Field("ids", ids);
    f.Field("weights", weights);
    f.Field("words", words);
    f.Field("palette", palette);
    f.Field("points", points);
    f.Field("target", target);
    f.Field("other", other);
    f.Field("others", others);
    f.Field("onClick", onClick);
    f.Field("onValue", onValue);
}

void FieldProbe::Awake() {
    // An unset target reads as null, so the entry also shows whether references were bound before
    // Awake.
    Journal().push_back("Awake:" + name() + ":target=" + (target ? target->name : std::string("null")));
}

void FieldProbe::Start() { Journal().push_back("Start:" + name()); }

std::vector<std::string>& Journal() {
    // One list for the whole process, so entries stay until a test clears them.
    static std::vector<std::string> journal;
    return journal;
}

REGISTER_COMPONENT(FieldProbe);
REGISTER_COMPONENT(Receiver);
REGISTER_METHOD(Receiver, Hit);
REGISTER_METHOD_ARG(Receiver, Take, int);
REGISTER_METHOD_ARG(Receiver, Named, std::string);

}  // namespace engine::templates_test
