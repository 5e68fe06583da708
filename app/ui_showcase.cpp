/*
 * Builds a fixed sample panel of UI controls from code, drawing its two sprites pixel by pixel
 * instead of loading them. BuildUiShowcase makes both sprites first, then the canvas root, then
 * the panel, and places the controls under the panel. Each control starts as a rect from
 * CreateUiObject or Inset, which Box or Label turns into an image or a text, and the interactive
 * ones then get references to those graphics. The displayed values are constants, so a bar or
 * timer and the text over it agree only because both were written to match.
 */
#include "app/ui_showcase.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_object.h"

namespace app {

using namespace engine;

namespace {

// A white rounded rectangle with a soft edge, bordered for 9-slicing.
std::shared_ptr<Sprite> RoundedBox(int size, float radius) {
    auto t = Texture2D::Create(size, size);
    t->name = "rounded box";
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance outside the rectangle shrunk by the radius, minus the radius.
            const float px = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - radius);
            // Both distances are negative in the central part, positive on both axes only in a
            // corner square. With size 48 and radius 14, half is 24 and the shrunk half-width is
            // 10, so the first column gives px = 23.5 - 10 = 13.5.
            const float py = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - radius);
            const float outside =
                std::sqrt(std::fmax(px, 0.0f) * std::fmax(px, 0.0f) + std::fmax(py, 0.0f) * std::fmax(py, 0.0f));
            // Signed distance to the rounded outline, negative inside. In the first column at
            // mid-height it is 13.5 - 14 = -0.5, which gives alpha 1; in the corner pixel it is
            // about 19.1 - 14 = 5.1, which gives alpha 0.
            const float d = outside + std::fmin(std::fmax(px, py), 0.0f) - radius;
            t->SetPixel(x, y, Color{1, 1, 1, Mathf::Clamp01(0.5f - d)});
        }
    t->Apply();
    // One pixel more than the radius keeps the whole curve inside the unstretched corners. For 48
    // and 14 the borders are 15, leaving 18 pixels in the middle to stretch.
    const float b = radius + 1.0f;
    return Sprite::Create(t, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {0.5f, 0.5f}, 100.0f,
                          SpriteBorder{b, b, b, b});
}

std::shared_ptr<Sprite> Disc(int size) {
    auto t = Texture2D::Create(size, size);
    t->name = "disc";
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            // Alpha falls from 1 to 0 over the last pixel before the radius, so the edge is smooth
            // and stays within the texture.
            t->SetPixel(x, y, Color{1, 1, 1, Mathf::Clamp01(r - std::sqrt(dx * dx + dy * dy))});
        }
    t->Apply();
    // No border is given, so images using this sprite replace the Sliced type that Box sets.
    return Sprite::Create(t, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {0.5f, 0.5f}, 100.0f);
}

Image* Box(RectTransform* rt, const std::shared_ptr<Sprite>& sprite, Color color) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    // Only a default: callers that need a plain or filled image change the type on the returned
    // pointer.
    image->type = ImageType::Sliced;
    image->color = color;
    return image;
}

Text* Label(RectTransform* rt, const std::string& s, int size, Color color, TextAnchor alignment,
            FontStyle style = FontStyle::Normal) {
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = s;
    text->fontSize = size;
    text->color = color;
    text->alignment = alignment;
    text->fontStyle = style;
    // Text lies over the graphics that take the input, so it must not catch the pointer itself;
    // otherwise the Play label would cover its own button.
    text->raycastTarget = false;
    return text;
}

// A child filling its parent, inset by `inset` on every side.
RectTransform* Inset(const std::string& name, Transform* parent, float inset) {
    return CreateUiObject(name, parent, RectPlacement::Filling({inset, inset}, {-inset, -inset}));
}

}  // namespace

Canvas* BuildUiShowcase(Transform* parent) {
    const auto rounded = RoundedBox(48, 14.0f);
    const auto disc = Disc(96);
    const Color white = Color::white(), ink{0.13f, 0.15f, 0.22f, 1.0f};

    GameObject* root = GameObject::Create("UI Showcase");
    root->SetLayer(kUiLayer);
    if (parent) root->transform()->SetParent(parent, false);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    root->AddComponent<GraphicRaycaster>();
    // The event system hangs under the canvas root, so it moves and goes away with the showcase.
    GameObject* events = GameObject::Create("EventSystem");
    events->transform()->SetParent(root->transform(), false);
    events->AddComponent<EventSystem>();
    Transform* top = root->transform();

    RectTransform* panel = CreateUiObject("Panel", top, {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0},
                                                         .pivot = {0.5f, 0}, .anchoredPosition = {0, 24},
                                                         .sizeDelta = {660, 430}});
    Box(panel, rounded, Color{0.1f, 0.12f, 0.22f, 0.88f});
    // The anchors stretch across the panel, so the width in sizeDelta is relative: 660 - 48 = 612
    // units, a margin of 24 on each side.
    RectTransform* title = CreateUiObject("Title", panel, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                           .anchoredPosition = {0, -18}, .sizeDelta = {-48, 56}});
    Label(title, "Level 12", 44, white, TextAnchor::MiddleLeft, FontStyle::Bold);

    // A button with text.
    RectTransform* play = CreateUiObject("Play", panel, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                                                         .anchoredPosition = {-24, -16}, .sizeDelta = {210, 76}});
    Image* playImage = Box(play, rounded, Color{0.25f, 0.72f, 0.36f, 1});
    auto* button = play->gameObject()->AddComponent<Button>();
    button->targetGraphic.Reset(playImage);
    Label(Inset("Label", play, 0), "Play", 38, white, TextAnchor::MiddleCenter, FontStyle::Bold);

    // A filled bar with its value.
    RectTransform* track = CreateUiObject("Progress", panel, {.anchorMin = {0, 1}, .anchorMax = {1, 1},
                                                              .pivot = {0.5f, 1}, .anchoredPosition = {0, -128},
                                                              .sizeDelta = {-48, 44}});
    Box(track, rounded, Color{0.22f, 0.25f, 0.36f, 1});
    RectTransform* fillRect = Inset("Fill", track, 4);
    Image* fill = Box(fillRect, nullptr, Color{1.0f, 0.78f, 0.2f, 1});
    // Replaces the Sliced type set by Box; the fill amount applies to a filled image.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.7f;
    // A child of the track rather than of the fill, so the text is centred on the whole bar
    // whatever the fill amount.
    Label(Inset("Value", track, 0), "70%", 28, ink, TextAnchor::MiddleCenter, FontStyle::Bold);

    // A radial timer.
    RectTransform* timer = CreateUiObject("Timer", panel, {.anchorMin = {0, 0}, .anchorMax = {0, 0},
                                                           .anchoredPosition = {24 + 60, 24 + 60},
                                                           .sizeDelta = {120, 120}});
    Box(timer, disc, Color{0.22f, 0.25f, 0.36f, 1})->type = ImageType::Simple;
    Image* sweep = Box(Inset("Sweep", timer, 8), disc, Color{0.3f, 0.8f, 0.95f, 1});
    sweep->type = ImageType::Filled;
    sweep->fillMethod = FillMethod::Radial360;
    sweep->fillOrigin = 2;
    // Matches the 39 shown below as a share of 60 (39 / 60 = 0.65); change the two together.
    sweep->fillAmount = 0.65f;
    Label(Inset("Seconds", timer, 0), "39", 40, white, TextAnchor::MiddleCenter, FontStyle::Bold);

    // A text field with a placeholder and a caret.
    RectTransform* nameBox = CreateUiObject("Name", panel, {.anchorMin = {0, 0}, .anchorMax = {1, 0},
                                                            .anchoredPosition = {78, 150}, .sizeDelta = {-204, 72}});
    Image* nameImage = Box(nameBox, rounded, white);
    RectTransform* textArea = Inset("Text Area", nameBox, 0);
    // Inset takes one margin for all sides, so the wider side margins are set here: 20 left and
    // right, 6 above and below.
    textArea->SetOffsetMin({20, 6});
    textArea->SetOffsetMax({-20, -6});
    Text* placeholder = Label(Inset("Placeholder", textArea, 0), "Your name", 32, Color{0.55f, 0.57f, 0.62f, 1},
                              TextAnchor::MiddleLeft, FontStyle::Italic);
    // Shares the placeholder's rectangle, font size and alignment, so typed text starts where the
    // hint did.
    Text* typed = Label(Inset("Text", textArea, 0), "", 32, ink, TextAnchor::MiddleLeft);
    auto* field = nameBox->gameObject()->AddComponent<InputField>();
    field->targetGraphic.Reset(nameImage);
    field->textComponent.Reset(typed);
    field->placeholder.Reset(placeholder);
    field->characterLimit = 16;
    // Keep this pair after the Reset calls above, since AddComponent ran while those references
    // were still empty.
    field->SetEnabled(false);  // enabled again once its parts are in place
    field->SetEnabled(true);
    // The sample has 12 characters, within the limit of 16 set above.
    field->SetTextWithoutNotify("Ada Lovelace");

    // A toggle with its label.
    RectTransform* toggleBox = CreateUiObject("Sound", panel, {.anchorMin = {0, 0}, .anchorMax = {0, 0},
                                                               .anchoredPosition = {24 + 180 + 26, 24 + 36},
                                                               .sizeDelta = {52, 52}});
    Image* toggleImage = Box(toggleBox, rounded, white);
    Image* check = Box(Inset("Check", toggleBox, 11), rounded, Color{0.25f, 0.72f, 0.36f, 1});
    auto* toggle = toggleBox->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic.Reset(toggleImage);
    // The inner mark shows the on state, while the outer box is the target graphic; swapping them
    // would make the box itself come and go.
    toggle->graphic.Reset(check);
    // The left-edge pivot makes x the start of the text: 270, which is 14 past the toggle's right
    // edge at 230 + 26 = 256. Both share the centre height of 60.
    RectTransform* soundLabel =
        CreateUiObject("Sound Label", panel, {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0.5f},
                                              .anchoredPosition = {24 + 180 + 66, 24 + 36}, .sizeDelta = {200, 52}});
    Label(soundLabel, "Sound", 32, white, TextAnchor::MiddleLeft);
    return canvas;
}

}  // namespace app
