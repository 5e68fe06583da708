/*
 * Checks how a rectangle's anchors, pivot, size delta and anchored position turn into a place and
 * size, and how changes travel between a parent and its children. The tests build small
 * hierarchies, change a value on the parent or the child, and compare corners, sizes or positions
 * with figures worked out by hand. Corners are compared either in world space, with the parent
 * moved to the origin, or after conversion into the parent's space. The last tests leave the
 * canvas out: one uses a plain world object, two build their objects from JSON and activate them
 * before looking.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/serial/object_builder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

using RectTransformTest = ui_test::UiTest;

// Compares x and y only, so a difference in z goes unnoticed. A caller who cares about depth has
// to check it separately.
void ExpectNear(Vector3 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Counts size notifications on its object.
class SizeWatcher : public Behaviour, public IRectTransformDimensionsHandler {
public:
    int calls = 0;
    Vector2 lastSize;
    // Reads the rectangle inside the callback, so lastSize proves the new size is already in force
    // when handlers run. The cast is not checked: the watcher has to sit on an object whose
    // transform is a RectTransform.
    void OnRectTransformDimensionsChange() override {
        ++calls;
        lastSize = dynamic_cast<RectTransform*>(transform())->rect().size();
    }
};

// The expected corners follow from the anchors. For the top-left case the anchor is (-200, 100),
// the pivot lands at (-190, 80) after moving by (10, -20), and a 100 x 50 rectangle hanging from
// its top-left pivot spans (-190, 30) to (-90, 80). Where the anchors are apart, the size delta is
// added to the distance between them: 400 - 20 = 380 wide for the stretched case with a margin.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    // A 400 x 200 parent centred on the origin: its corners are (-200, -100) and (200, 100).
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector2 bottomLeft, topRight;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25}, {50, 25}},
        {"top-left corner, moved in", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {-190, 30}, {-90, 80}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -80}, {190, 80}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 5}, {-200, -95}, {200, -65}},
        {"pivot at its top-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {100, 50}, {0, 0}, {-100, -50}, {0, 0}},
        {"stretched, pivot bottom-left, shifted", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {10, 10}, {-190, -90}, {210, 110}},
        {"anchored to the right third", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, -100}, {200, 100}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0}, {400, 200});
    // The canvas puts its centre in the middle of the screen. Moving the parent to the world
    // origin lets the world corners below be compared with the table directly.
    parent->SetPosition({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = MakeRect(c.what, parent, {0, 0}, {0, 0});
        rt->SetPivot(c.pivot);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        // Size and position come after pivot and anchors, so the case's own values are the last
        // ones written.
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corner 0 is the bottom-left and corner 2 the diagonally opposite top-right, so these two
        // fix the whole unrotated rectangle.
        ExpectNear(corners[0], c.bottomLeft, "bottom-left");
        ExpectNear(corners[2], c.topRight, "top-right");
        EXPECT_NEAR(rt->rect().width, c.topRight.x - c.bottomLeft.x, 1e-3f);
        EXPECT_NEAR(rt->rect().height, c.topRight.y - c.bottomLeft.y, 1e-3f);
    }
}

// Two children show both outcomes. The stretched one is always 20 less than its parent, so 400 x
// 200 becoming 600 x 300 makes it 580 x 280. The other has both anchors on the top-right corner,
// so it keeps its 50 x 50 and only moves, to half the parent's new size: (300, 150).
TEST_F(RectTransformTest, AParentThatChangesSizeReplacesItsChildrenAndTellsTheOnesThatResized) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0}, {400, 200});
    RectTransform* stretched = MakeRect("Stretched", parent, {0, 0}, {-20, -20}, {0, 0}, {1, 1});
    RectTransform* corner = MakeRect("Corner", parent, {0, 0}, {50, 50}, {1, 1}, {1, 1});
    // Added once the rectangles have their first size, so the counts below cover just the parent's
    // changes.
    auto* stretchedWatcher = stretched->gameObject()->AddComponent<SizeWatcher>();
    auto* cornerWatcher = corner->gameObject()->AddComponent<SizeWatcher>();
    int events = 0;
    stretched->dimensionsChanged.AddListener([&] { ++events; });

    parent->SetSizeDelta({600, 300});

    // Width and height both changed, yet one assignment gives one notification, through the
    // handler and the event alike.
    EXPECT_EQ(stretchedWatcher->calls, 1);
    EXPECT_EQ(events, 1);
    EXPECT_NEAR(stretchedWatcher->lastSize.x, 580, 1e-3f);
    EXPECT_NEAR(stretchedWatcher->lastSize.y, 280, 1e-3f);
    EXPECT_EQ(cornerWatcher->calls, 0) << "a fixed-size child keeps its size";
    EXPECT_NEAR(corner->localPosition().x, 300, 1e-3f) << "but follows the corner it is anchored to";
    EXPECT_NEAR(corner->localPosition().y, 150, 1e-3f);
    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(stretchedWatcher->calls, 1) << "setting the same size again is no change";
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPositionAndReparentingKeepsTheLayoutOrTheWorldPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = MakeRect("A", canvas->transform(), {-100, 0}, {200, 200});
    RectTransform* b = MakeRect("B", canvas->transform(), {150, 300}, {100, 100});
    RectTransform* item = MakeRect("Item", a, {0, 0}, {20, 20}, {0, 0}, {0, 0});  // at A's bottom-left
    // A is 200 x 200 around a centred pivot, so its bottom-left corner is (-100, -100) in its own
    // space. B's is (-50, -50) for the same reason.
    const Vector3 aCorner = a->TransformPoint({-100, -100, 0});
    ExpectNear(item->position(), {aCorner.x, aCorner.y}, "anchored at A's corner");

    // One UI unit is one pixel on this canvas, so a world move of (5, 7) shows up unchanged in the
    // anchored position, which started at zero.
    item->SetPosition(item->position() + Vector3(5, 7, 0));
    EXPECT_NEAR(item->anchoredPosition().x, 5, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, 7, 1e-3f);

    // Without keeping the world position, the layout values travel with it.
    item->SetParent(b, false);
    EXPECT_NEAR(item->anchoredPosition().x, 5, 1e-3f);
    const Vector3 bCorner = b->TransformPoint({-50, -50, 0});
    ExpectNear(item->position(), {bCorner.x + 5, bCorner.y + 7}, "placed at B's corner");

    // Keeping it, the anchored position is what it takes to stay put.
    const Vector3 before = item->position();
    item->SetParent(a, true);
    ExpectNear(item->position(), {before.x, before.y}, "world position kept");
    // Measured from the canvas centre, B's corner is at x = 100 and A's at -200. The item stood at
    // 105, so under A its anchored x becomes 105 + 200 = 305.
    EXPECT_NEAR(item->anchoredPosition().x, before.x - aCorner.x, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndParentEdgeInsetsAgreeWithTheRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0}, {400, 200});
    // With anchors on opposite corners and no size delta the child starts out filling the parent,
    // so the offsets set next are its whole margin.
    RectTransform* rt = MakeRect("Child", parent, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Offsets are measured from the anchors, with the maximum negative when it points inwards: 400
    // - 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high.
    EXPECT_NEAR(rt->rect().width, 360, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 140, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-3f);
    Vector3 corners[4];
    rt->GetLocalCorners(corners);
    // The local corners are relative to the child's own pivot, so they go out to world space and
    // back into the parent's before being compared.
    const Vector3 bottomLeft = parent->InverseTransformPoint(rt->TransformPoint(corners[0]));
    ExpectNear(bottomLeft, {-190, -80}, "10 in from the left, 20 up from the bottom");

    // The vertical axis was stretched until now. This call gives it a fixed height of 50 with its
    // top 15 below the parent's top edge, at 100 - 15 = 85.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    rt->GetWorldCorners(corners);
    // Corner 1 is the top-left.
    const Vector3 top = parent->InverseTransformPoint(corners[1]);
    EXPECT_NEAR(top.y, 100 - 15, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 50, 1e-3f);
}

TEST_F(RectTransformTest, AnObjectMadeToFillItsParentSitsWhereItsOffsetsSay) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0}, {400, 200});
    struct Case {
        const char* what;
        Vector2 offsetMin, offsetMax;
        Vector2 bottomLeft, topRight;
    };
    const Case cases[] = {
        {"the whole parent", {0, 0}, {0, 0}, {-200, -100}, {200, 100}},
        {"inset by different amounts", {10, 20}, {-30, -40}, {-190, -80}, {170, 60}},
        {"reaching out past the parent", {-5, 0}, {5, 10}, {-205, -100}, {205, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The offsets are inserted at creation, with no setter called afterwards. For the second
        // case the corners are (-200 + 10, -100 + 20) and (200 - 30, 100 - 40).
        RectTransform* rt = CreateUiObject(c.what, parent, RectPlacement::Filling(c.offsetMin, c.offsetMax));
        EXPECT_EQ(rt->parent(), parent);
        EXPECT_EQ(rt->gameObject()->layer(), kUiLayer);
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        ExpectNear(parent->InverseTransformPoint(corners[0]), c.bottomLeft, "bottom-left");
        ExpectNear(parent->InverseTransformPoint(corners[2]), c.topRight, "top-right");
        // The parent resizing keeps the offsets: the rectangle is anchored to all its edges.
        parent->SetSizeDelta({600, 300});
        EXPECT_NEAR(rt->offsetMin().x, c.offsetMin.x, 1e-3f);
        EXPECT_NEAR(rt->offsetMax().y, c.offsetMax.y, 1e-3f);
        // The minimum offset takes away from the width and the maximum adds to it: 600 - 10 - 30 =
        // 560 for the second case, 600 + 5 + 5 = 610 for the third.
        EXPECT_NEAR(rt->rect().width, 600 - c.offsetMin.x + c.offsetMax.x, 1e-3f);
        // The parent is shared by the cases, and the corners in the table hold for 400 x 200 only.
        parent->SetSizeDelta({400, 200});
    }
}

TEST_F(RectTransformTest, WorksOnAPlainWorldObjectWithWorldCorners) {
    GameObject* holder = GameObject::Create("Field object");
    holder->transform()->SetPosition({3, 4, 0});
    holder->transform()->SetLocalScale({2, 2, 1});
    holder->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(holder->transform(), false);
    // The label is parented first and gets its RectTransform afterwards, so the corners also show
    // that the parent survives the exchange. The parent has no rectangle, and the size delta alone
    // gives the size, 1 x 0.5.
    auto* rt = label->UseTransform<RectTransform>();
    rt->SetSizeDelta({1, 0.5f});
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Local (-0.5, -0.25) scaled by 2 and turned a quarter: (0.5, -1), then moved to (3, 4).
    ExpectNear(corners[0], {3.5f, 3.0f}, "bottom-left");
    // The opposite corner goes the same way: (0.5, 0.25) doubled is (1, 0.5), a quarter turn makes
    // it (-0.5, 1), and the move ends at (2.5, 5).
    ExpectNear(corners[2], {2.5f, 5.0f}, "top-right");
}

TEST_F(RectTransformTest, ContentGivesAnObjectARectTransformThatKeepsItsPlaceAndItsChildren) {
    const auto scene = nlohmann::json::parse(R"({
        "name": "Panel", "position": [0, 0, 0],
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}}],
        "children": [
            {"name": "Title", "components": [{"type": "RectTransform",
                "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                           "sizeDelta": [-20, 40], "anchoredPosition": [0, -10]}}]},
            {"name": "Marker", "position": [30, 40, 2], "components": [{"type": "RectTransform"}]}
        ]})");
    ObjectBuilder builder("panel.json");
    auto built = builder.Build(scene, nullptr);
    ASSERT_TRUE(built) << built.error().ToString();
    builder.ResolveReferences(nullptr);
    // Activation comes last, after the tree is built and its references are resolved, and the
    // checks look at the activated objects.
    Runtime::Get().ActivateBuilt(builder.roots());
    GameObject* panel = built.value();

    auto* rt = dynamic_cast<RectTransform*>(panel->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->typeName(), "RectTransform");
    // The RectTransform stands in for the plain transform; a second one beside it would leave two
    // answers to where the object is.
    EXPECT_EQ(panel->GetComponents<Transform>().size(), 1u);
    EXPECT_NEAR(rt->rect().width, 400, 1e-3f);
    ASSERT_EQ(rt->childCount(), 2);
    auto* title = dynamic_cast<RectTransform*>(rt->Find("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->rect().width, 380, 1e-3f) << "stretched over the parent's width read from content";
    // The title's pivot is on its top edge and its anchors on the parent's, 100 above the centre,
    // so it sits at 100 - 10 = 90.
    EXPECT_NEAR(title->localPosition().y, 100 - 10, 1e-3f);
    auto* marker = dynamic_cast<RectTransform*>(rt->Find("Marker"));
    ASSERT_NE(marker, nullptr);
    // Compared exactly and with z, since the position should come through untouched. The anchors
    // are in the parent's centre here, so the anchored x is the same 30.
    EXPECT_EQ(marker->localPosition(), Vector3(30, 40, 2)) << "an object's own position stays when no anchored one is given";
    EXPECT_NEAR(marker->anchoredPosition().x, 30, 1e-3f);
}

TEST_F(RectTransformTest, OverridesOfATemplatesRectTransformApplyWhenItIsActivated) {
    const auto scene = nlohmann::json::parse(R"({
        "name": "Popup",
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}}],
        "overrides": {"RectTransform": {"anchoredPosition": [12, 34], "sizeDelta": [300, 50]}}})");
    ObjectBuilder builder("popup.json");
    auto built = builder.Build(scene, nullptr);
    ASSERT_TRUE(built) << built.error().ToString();
    Runtime::Get().ActivateBuilt(builder.roots());
    auto* rt = dynamic_cast<RectTransform*>(built.value()->transform());
    ASSERT_NE(rt, nullptr);
    // With no parent to anchor to, the anchored position is the local position. The override
    // supplies it, and also wins over the component's own size of 100 x 100.
    EXPECT_NEAR(rt->localPosition().x, 12, 1e-3f);
    EXPECT_NEAR(rt->localPosition().y, 34, 1e-3f);
    EXPECT_NEAR(rt->rect().width, 300, 1e-3f);
}

}  // namespace
