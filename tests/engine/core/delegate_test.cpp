/*
 * Checks what a MulticastDelegate does with handlers whose subscriber was freed without
 * unsubscribing. Subscribers are components or game objects, whose lifetime the delegate can
 * follow, or plain addresses, which stay subscribed. Handlers append to a list of calls, so the
 * tests see both who ran and in what order, while the fixture's log shows what was reported.
 */
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "engine/core/delegate.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// A subscriber that forgets to remove its handlers when it is destroyed.
class Forgetful : public Component {
public:
    explicit Forgetful(std::vector<std::string>* calls) : calls_(calls) {}
    void OnEvent(int value) { calls_->push_back("member " + std::to_string(value)); }
    const char* TypeName() const override { return "Forgetful"; }

private:
    std::vector<std::string>* calls_;
};

int CountContaining(const std::vector<std::string>& lines, const std::string& fragment) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

TEST_F(CoreTest, HandlersOfAFreedSubscriberAreSkippedDroppedAndReportedOnce) {
    std::vector<std::string> calls;
    MulticastDelegate<int> bus;
    GameObject* object = GameObject::Create("page");
    auto* page = object->AddComponent<Forgetful>(&calls);
    bus += {page, &Forgetful::OnEvent};
    bus += {object, "tag", [&calls](int v) { calls.push_back("tagged " + std::to_string(v)); }};
    // The owner here is only an address used as a key, not an engine object, so this handler
    // survives the destruction of the page.
    bus += {&calls, "plain", [&calls](int v) { calls.push_back("plain " + std::to_string(v)); }};

    bus.Invoke(1);
    Destroy(object);
    bus.Invoke(2);  // destroyed this frame but not yet freed: still called, as with Ref
    // The end of this frame frees the object, and from here on its two handlers count as dead.
    Step();
    bus.Invoke(3);
    bus.Invoke(4);

    EXPECT_THAT(calls, ElementsAre("member 1", "tagged 1", "plain 1", "member 2", "tagged 2", "plain 2", "plain 3",
                                   "plain 4"));
    // Three handlers were added and two dropped, the component's and the tagged one, so the plain
    // one remains.
    EXPECT_EQ(bus.size(), 1u);
    // The fourth Invoke adds no report because the dead handlers were already removed during the
    // third.
    EXPECT_EQ(CountContaining(logs, "never unsubscribed"), 2);  // once per dropped handler
    EXPECT_EQ(CountContaining(logs, "destroyed engine::test::(anonymous namespace)::Forgetful"), 1);
}

TEST_F(CoreTest, HandlerRemovedWhileRaisingOfAFreedOneKeepsOrder) {
    std::vector<std::string> calls;
    MulticastDelegate<int> bus;
    GameObject* gone = GameObject::Create("gone");
    bus += {&calls, "first", [&calls](int) { calls.push_back("first"); }};
    bus += {gone, "gone", [&calls](int) { calls.push_back("gone"); }};
    bus += {&calls, "last", [&calls](int) { calls.push_back("last"); }};
    // Frees the owner at once while its handler still sits between the other two.
    DestroyImmediate(gone);

    bus.Invoke(0);
    bus += {&calls, "added", [&calls](int) { calls.push_back("added"); }};
    bus.Invoke(0);
    // Dropping the middle handler during the first call neither skips "last" nor disturbs the
    // order, and a later subscriber still goes to the end.
    EXPECT_THAT(calls, ElementsAre("first", "last", "first", "last", "added"));
}

}  // namespace
}  // namespace engine::test
