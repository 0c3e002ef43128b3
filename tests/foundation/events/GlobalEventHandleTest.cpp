/*
 * Checks the rules of the global events: order, duplicates, removal and changes made during a
 * raise. Handlers are added to static events, an Emit call runs them, and each one writes to the
 * fixture's log, whose contents show who ran and in which order. As the events are shared by the
 * whole process, the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/GlobalEventHandle.h"

namespace {

// Writes its name to a log it does not own. The two methods match the two event signatures, one
// without arguments and one with a page and a value.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnGoHome() { log->push_back(name); }
    void OnPage(const std::string& page, int value) { log->push_back(name + ":" + page + ":" + std::to_string(value)); }
};

class GlobalEventHandleTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalEventHandle::ClearAll(); }
    // The listeners are locals of the test body and are gone by now, so the events must drop their
    // pointers before anything raises them again.
    void TearDown() override { GlobalEventHandle::ClearAll(); }
    std::vector<std::string> log;
};

TEST_F(GlobalEventHandleTest, ClearAllLeavesNoHandlerToRaise) {
    Listener a{&log, "a"};
    GlobalEventHandle::DoGoHome += {&a, &Listener::OnGoHome};
    GlobalEventHandle::OnClickPageButtonHandle += {&a, &Listener::OnPage};
    GlobalEventHandle::ClearAll();
    GlobalEventHandle::EmitDoGoHome();
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(GlobalEventHandleTest, HandlersRunInOrderAddedAndDuplicatesRunTwice) {
    Listener a{&log, "a"}, b{&log, "b"};
    GlobalEventHandle::DoGoHome += {&a, &Listener::OnGoHome};
    GlobalEventHandle::DoGoHome += {&b, &Listener::OnGoHome};
    GlobalEventHandle::DoGoHome += {&a, &Listener::OnGoHome};
    GlobalEventHandle::EmitDoGoHome();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

// Removal searches from the end: a, b, a becomes a, b, and taking out b leaves the first a.
TEST_F(GlobalEventHandleTest, RemovalTakesOutTheLastAddedCopyOnly) {
    Listener a{&log, "a"}, b{&log, "b"};
    GlobalEventHandle::DoGoHome += {&a, &Listener::OnGoHome};
    GlobalEventHandle::DoGoHome += {&b, &Listener::OnGoHome};
    GlobalEventHandle::DoGoHome += {&a, &Listener::OnGoHome};
    GlobalEventHandle::DoGoHome -= {&a, &Listener::OnGoHome};
    GlobalEventHandle::DoGoHome -= {&b, &Listener::OnGoHome};
    GlobalEventHandle::EmitDoGoHome();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(GlobalEventHandleTest, RemovingAHandlerNotHeldChangesNothing) {
    Listener a{&log, "a"}, stranger{&log, "x"};
    GlobalEventHandle::DoGoHome += {&a, &Listener::OnGoHome};
    // The method is the same but the object differs, so this does not match the handler held for
    // a.
    GlobalEventHandle::DoGoHome -= {&stranger, &Listener::OnGoHome};
    GlobalEventHandle::EmitDoGoHome();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(GlobalEventHandleTest, ARaiseWalksASnapshotWhileHandlersChangeTheList) {
    Listener late{&log, "late"}, b{&log, "b"};
    // A lambda cannot be compared, so the handler carries an owner and a key. Keeping it in a
    // variable lets the same handler be passed to -= later.
    GameEvent<>::Handler first(&log, "first", [&] {
        log.push_back("first");
        GlobalEventHandle::DoGoHome -= {&b, &Listener::OnGoHome};
        GlobalEventHandle::DoGoHome += {&late, &Listener::OnGoHome};
    });
    GlobalEventHandle::DoGoHome += first;
    GlobalEventHandle::DoGoHome += {&b, &Listener::OnGoHome};
    GlobalEventHandle::EmitDoGoHome();
    // The raise walks the list as it was at the start: b still runs although it was just removed,
    // and late, just added, has to wait for the next raise.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "b"}));
    log.clear();
    // Removed before the second raise, or it would add late once more. Only late is then left in
    // the list.
    GlobalEventHandle::DoGoHome -= first;
    GlobalEventHandle::EmitDoGoHome();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(GlobalEventHandleTest, PageRequestsCarryTheirValue) {
    Listener home{&log, "home"};
    GlobalEventHandle::OnClickPageButtonHandle += {&home, &Listener::OnPage};
    GlobalEventHandle::EmitClickPageButtonHandle("Game03", 30007);
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
    // One handler serves all pages, so it has to tell requests apart by the page name and value it
    // is given.
    EXPECT_EQ(log, (std::vector<std::string>{"home:Game03:30007", "home:main:0"}));
}

}  // namespace
