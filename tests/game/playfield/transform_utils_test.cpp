/*
 * Checks that the walk over a transform hierarchy yields the root itself, then each child's whole
 * subtree before the next sibling, and that sprite renderers are collected in that same order.
 */
#include "game/playfield/transform_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"

namespace {

TEST(TransformUtils, ListsTheWholeSubtreeDepthFirstWithInactivePartsAndTheirSprites) {
    engine::Runtime::Get().Reset();
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* a1 = engine::GameObject::Create("A1");
    engine::GameObject* b = engine::GameObject::Create("B");
    a->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    b->transform()->SetParent(root->transform());
    // A1 sits below A, so a walk that skipped inactive objects would lose both names and the first
    // renderer.
    a->SetActive(false);
    a1->AddComponent<engine::SpriteRenderer>();
    b->AddComponent<engine::SpriteRenderer>();

    std::vector<std::string> names;
    for (engine::Transform* t : game::TransformUtils::FindAllChildrenIncludingInactive(root->transform()))
        names.push_back(t->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "A", "A1", "B"}));

    const auto renderers = game::TransformUtils::GetAllSpriteRenderers(root->transform());
    // Root and A carry no renderer and must add no entry, so four transforms give two results.
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->gameObject(), a1) << "inactive parts count too";
    EXPECT_EQ(renderers[1]->gameObject(), b);
    engine::Runtime::Get().Reset();
}

}  // namespace
