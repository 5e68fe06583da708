/*
 * Checks what happens when an object's transform is swapped for a subclass: the new one takes over
 * pose, parent, sibling slot and children, and references to the old one go null. The swap is
 * reached through UseTransform or through AddComponent with a transform type, and both must leave
 * the object with a single transform. The last test also steps frames, since a transform can be
 * retired while it is still waiting for its first one.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// A transform subclass in the way the UI's RectTransform is one.
class PanelTransform : public Transform {
public:
    // Counts OnAdopted calls, so that one adoption can be told from a repeated one.
    int adopted = 0;
    float widthFromContent = 0.0f;

protected:
    void OnAdopted() override { ++adopted; }
};

class Counter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

using TransformReplacement = testing_support::EngineTest;

TEST_F(TransformReplacement, KeepsPoseParentSiblingPlaceAndChildren) {
    GameObject* root = GameObject::Create("Root");
    GameObject* before = GameObject::Create("Before");
    GameObject* panel = GameObject::Create("Panel");
    GameObject* after = GameObject::Create("After");
    GameObject* child = GameObject::Create("Child");
    // The order of this list fixes the sibling indices, Before 0, Panel 1, After 2, so a
    // replacement appended at the end would show up as 2.
    for (GameObject* o : {before, panel, after}) o->transform()->SetParent(root->transform(), false);
    child->transform()->SetParent(panel->transform(), false);
    root->transform()->SetPosition({10, 0, 0});
    panel->transform()->SetLocalPosition({1, 2, 3});
    panel->transform()->SetLocalScale({2, 2, 1});
    child->transform()->SetLocalPosition({1, 0, 0});
    Ref<Transform> oldRef(panel->transform());

    PanelTransform* rt = panel->UseTransform<PanelTransform>();

    EXPECT_EQ(panel->transform(), rt);
    EXPECT_EQ(rt->adopted, 1);
    EXPECT_FALSE(oldRef) << "Refs to the replaced transform read as null";
    EXPECT_EQ(rt->parent(), root->transform());
    EXPECT_EQ(rt->GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform()->GetChild(1), rt);
    ASSERT_EQ(rt->childCount(), 1);
    EXPECT_EQ(child->transform()->parent(), rt);
    // The root's 10 plus the panel's local 1 gives x = 11. The child then adds its local 1 times
    // the panel's scale 2, giving 13, so the scale must survive too.
    EXPECT_EQ(rt->position(), Vector3(11, 2, 3));
    EXPECT_EQ(child->transform()->position(), Vector3(13, 2, 3)) << "the child's world pose goes through the new parent";
    EXPECT_EQ(rt->typeName(), ComponentTypeOf<PanelTransform>().name);
    EXPECT_EQ(panel->UseTransform<PanelTransform>(), rt) << "a second call returns the one already there";
    EXPECT_EQ(rt->adopted, 1);
}

TEST_F(TransformReplacement, AddingATransformSubclassReplacesInsteadOfAddingASecondOne) {
    GameObject* go = GameObject::Create("Live");
    go->AddComponent<Counter>();
    const size_t count = go->components().size();
    auto* rt = go->AddComponent<PanelTransform>();
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(go->components().size(), count);
    EXPECT_EQ(go->GetComponents<Transform>().size(), 1u);
}

TEST_F(TransformReplacement, AReplacedTransformWaitingForItsFirstFrameIsSkippedSafely) {
    // A transform made this frame is still queued for Start when it is replaced; the frame
    // must skip the retired one and carry on with the object's other components.
    GameObject* go = GameObject::Create("Fresh");
    auto* counter = go->AddComponent<Counter>();
    go->UseTransform<PanelTransform>();
    Step(3);
    EXPECT_EQ(counter->updates, 3);
    // No frame is stepped between off and on, so the counter gains just one update, 3 + 1 = 4.
    go->SetActive(false);
    go->SetActive(true);
    Step();
    EXPECT_EQ(counter->updates, 4);
    EXPECT_TRUE(go->transform()->isActiveAndEnabled());
}

}  // namespace
