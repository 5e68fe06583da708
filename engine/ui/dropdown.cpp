/*
 * Builds the option list when the control is clicked and removes it when a row or the area around
 * it is clicked. Show puts two objects under the root canvas, a full-size click catcher and the
 * list above it, each on a sorted canvas of its own. A row's click goes through Set, which stores
 * the index, refreshes the caption and notifies listeners, and then through Hide. The reference
 * list_ is the open state: IsExpanded reads it, and Hide clears it together with blocker_.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_object.h"

namespace engine {
namespace {

// The list and the click catcher behind it draw over the rest of their canvas.
constexpr int kBlockerOrder = 29999;
constexpr int kListOrder = 30000;

Canvas* SortedCanvas(GameObject* go, const Canvas& root, int order) {
    auto* c = go->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
    c->sortingLayerName = root.sortingLayerName;
    // EventSystem::RaycastAll finds hits through the raycaster of each separately drawn canvas, so
    // this one needs its own.
    go->AddComponent<GraphicRaycaster>();
    return c;
}

}  // namespace

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // The index goes back to the first option without a call to onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool sendCallback) {
    // With no options the upper bound below would be -1, which std::clamp does not allow. With
    // three options, a value of 7 becomes 2.
    if (options.empty()) return;
    const int clamped = std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_) return;
    // Stored before the callback, so a listener that reads value() gets the new one.
    value_ = clamped;
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // An index outside the options, as after ClearOptions, blanks the caption and turns its image
    // off.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options.size())
                                  ? &options[static_cast<size_t>(value_)]
                                  : nullptr;
    if (Text* t = captionText.get()) t->text = shown ? shown->text : std::string();
    if (Image* img = captionImage.get()) {
        img->sprite = shown ? shown->image : nullptr;
        img->SetEnabled(img->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
    Canvas* own = GetComponentInParent<Canvas>();
    auto* rt = ComponentCast<RectTransform>(transform());
    if (!own || !rt) return;
    Canvas* root = own->rootCanvas();
    RectTransform* rootRt = root->rectTransform();
    if (!rootRt) return;
    const int layer = gameObject()->layer();

    // Behind the list, over everything else: a click on it closes the list.
    RectTransform* blocker = CreateUiObject("Blocker", rootRt, RectPlacement::Filling(), layer);
    SortedCanvas(blocker->gameObject(), *root, kBlockerOrder);
    auto* shade = blocker->gameObject()->AddComponent<Image>();
    shade->color = Color::clear();
    auto* closer = blocker->gameObject()->AddComponent<Button>();
    closer->transition = Transition::None;
    closer->onClick.AddListener([this] { Hide(); }, this);
    blocker_.Reset(blocker->gameObject());

    // The list: as wide as the control, one row per option, below it if it fits.
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // The list is a child of the root canvas, so the control's corners are needed in the root's
    // space.
    const Vector3 bottomLeft = rootRt->InverseTransformPoint(corners[0]);
    const Vector3 topRight = rootRt->InverseTransformPoint(corners[2]);
    const float width = topRight.x - bottomLeft.x;
    const float height = itemHeight * static_cast<float>(options.size());
    // Five rows of 60 need 300 units. With the control's bottom at -400 and the root's at -640,
    // the list would end at -700, so it opens above. The pivot then moves to the list's bottom
    // edge, which sits on the control's top.
    const bool below = bottomLeft.y - height >= rootRt->rect().yMin();
    RectTransform* list = CreateUiObject("Dropdown List", rootRt,
                                         {.pivot = {0.0f, below ? 1.0f : 0.0f},
                                          .anchoredPosition = {bottomLeft.x, below ? bottomLeft.y : topRight.y},
                                          .sizeDelta = {width, height}},
                                         layer);
    SortedCanvas(list->gameObject(), *root, kListOrder);
    list->gameObject()->AddComponent<Image>()->color = listColor;
    list_.Reset(list->gameObject());

    Text* caption = captionText.get();
    const int fontSize = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 30;
    for (size_t i = 0; i < options.size(); ++i) {
        // Rows stretch over the list's width and hang from its top edge: with a height of 60, row
        // 2 starts 120 units down.
        RectTransform* item = CreateUiObject("Item " + std::to_string(i) + ": " + options[i].text, list,
                                             {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1.0f},
                                              .anchoredPosition = {0, -itemHeight * static_cast<float>(i)},
                                              .sizeDelta = {0, itemHeight}},
                                             layer);
        auto* background = item->gameObject()->AddComponent<Image>();
        background->color = static_cast<int>(i) == value_ ? chosenItemColor : listColor;
        auto* button = item->gameObject()->AddComponent<Button>();
        button->targetGraphic.Reset(background);
        const int index = static_cast<int>(i);
        button->onClick.AddListener(
            [this, index] {
                // Picking the row already chosen changes nothing in Set, but the list still
                // closes.
                Set(index, true);
                Hide();
            },
            this);
        RectTransform* label = CreateUiObject("Item Label", item, RectPlacement::Filling({20, 0}, {-10, 0}), layer);
        auto* text = label->gameObject()->AddComponent<Text>();
        text->text = options[i].text;
        text->alignment = TextAnchor::MiddleLeft;
        text->fontSize = fontSize;
        text->color = itemTextColor;
        text->raycastTarget = false;
        if (caption) {
            text->font = caption->font;
            text->fontStyle = caption->fontStyle;
        }
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Destroy(l);
    if (GameObject* b = blocker_.get()) Destroy(b);
    // Cleared at once, so IsExpanded turns false here and a second call finds nothing to destroy.
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list hangs from the root canvas, not from this object, so it has to be removed
    // explicitly.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace engine
