/*
 * Covers the object tree: lookup by path, order among siblings, moving between parents and the
 * effect of inactive ancestors. Parents own their children, so SetParent transfers ownership, and
 * an object without a parent belongs to the scene as a root. Results are read back through child
 * names, counts and searches.
 */
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "engine/core/scene.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> ChildNames(const GameObject* o) {
    std::vector<std::string> names;
    for (auto& c : o->children()) names.push_back(c->name);
    return names;
}

TEST_F(CoreTest, FindFollowsRelativePaths) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", a);
    EXPECT_EQ(root->Find("a/b"), b);
    // An empty path and "." both name the object itself.
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(root->Find("."), root);
    EXPECT_EQ(a->Find("b"), b);
    // The first part of a path must be a direct child. Since b lies under a, only "a/b" finds it
    // from the root.
    EXPECT_EQ(root->Find("b"), nullptr);
    EXPECT_EQ(root->Find("a/x"), nullptr);
    EXPECT_EQ(b->PathFromRoot(), "root/a/b");
}

TEST_F(CoreTest, SiblingIndexOperationsReorderChildren) {
    GameObject* root = GameObject::Create("root");
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, root);
    // The index counts positions after the object has been taken out: without a the list is b, c,
    // d, and inserting at 2 gives b, c, a, d.
    root->Find("a")->SetSiblingIndex(2);
    EXPECT_THAT(ChildNames(root), ElementsAre("b", "c", "a", "d"));
    root->Find("d")->SetAsFirstSibling();
    EXPECT_THAT(ChildNames(root), ElementsAre("d", "b", "c", "a"));
    root->Find("b")->SetAsLastSibling();
    EXPECT_THAT(ChildNames(root), ElementsAre("d", "c", "a", "b"));
    // An index past the end is treated as the last place.
    root->Find("c")->SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(root), ElementsAre("d", "a", "b", "c"));
    EXPECT_EQ(root->Find("b")->GetSiblingIndex(), 2);
}

TEST_F(CoreTest, SetParentMovesOwnershipAndRefusesCycles) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* child = GameObject::Create("child", a);
    child->SetParent(b);
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(b->GetChild(0), child);
    child->SetParent(nullptr);
    // Without a parent the child becomes a root itself, next to a and b, which makes three.
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 3);

    b->SetParent(a);
    // b is already under a, so the call is refused, logged, and a keeps its place as a root.
    a->SetParent(b);  // would make a loop
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(Logged("cannot go under its own descendant"));
}

TEST_F(CoreTest, ActiveInHierarchyNeedsEveryAncestor) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    mid->SetActive(false);
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    // The leaf is active itself but its parent is not. Searches skip it by default and find it
    // only when inactive objects are asked for with true.
    AddProbe(leaf, "p");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

}  // namespace
}  // namespace engine::test
