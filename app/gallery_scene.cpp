/*
 * Lists the sprites and sounds of the content roots and lays them out on one long scrolling page.
 * ListContentFiles gathers names, ListGalleryContent sorts them, and BuildGalleryScene walks the
 * lists with a running y that grows downward, handing each position to a helper that builds one
 * cell, button or heading. The page's height is known only after the last section, so it is set
 * then. Sprites load while the page is built, sounds and animations on a click. Everything hangs
 * from the returned root.
 */
#include "app/gallery_scene.h"

#include "app/animation_stage.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/serial/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_object.h"

namespace app {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// The screen is 720 x 1280 UI units (the canvas scales to the window). Sprite cells are about
// 128 units so that a 64 px item shows at twice its size and a wide background still reads.
constexpr float kScreenWidth = 720.0f;
constexpr float kScreenHeight = 1280.0f;
// Also taken off the scrolling view, which leaves 1280 - 84 = 1196 units for it.
constexpr float kTitleHeight = 84.0f;
constexpr float kMargin = 10.0f;
constexpr int kColumns = 5;
constexpr float kCellWidth = (kScreenWidth - 2 * kMargin) / kColumns;  // 140
constexpr float kPicture = 120.0f;
constexpr float kLabelHeight = 46.0f;
// 120 + 46 + 8 = 174 units from one row to the next.
constexpr float kCellHeight = kPicture + kLabelHeight + 8.0f;
constexpr float kSectionHeight = 48.0f;
constexpr int kSoundColumns = 3;
// 700 / 3, about 233 units; animation buttons share this grid.
constexpr float kSoundWidth = (kScreenWidth - 2 * kMargin) / kSoundColumns;
constexpr float kSoundHeight = 64.0f;

const Color kBackground{0.11f, 0.12f, 0.18f, 1};
// Animated templates played on a button, alone on the screen and three times their size.
struct GalleryAnimation {
    // Names the button's object and, after "play ", forms its caption.
    const char* name;
    // Written without an extension, because Locate is given ".json" separately and Play passes the
    // path on to the loader as it stands.
    const char* templatePath;
};
constexpr GalleryAnimation kAnimations[] = {{"ColorMix", "templates/BoostColorMix"}};
constexpr float kAnimationScale = 3.0f;
// Mid-grey cells: dark outlines and white highlights both stand out against them.
const Color kCell{0.36f, 0.38f, 0.46f, 1};
const Color kLabel{0.92f, 0.93f, 0.97f, 1};

// Names the player meets first lead the grid; the rest follow alphabetically.
int GroupOf(std::string_view name) {
    // The longer prefix has to be tested first, since these names start with "item" as well.
    if (name.starts_with("item_color")) return 0;
    if (name.starts_with("item")) return 1;
    return 2;
}

// Numbered families read in order ("selecting2" before "selecting10").
bool NaturalLess(std::string_view a, std::string_view b) {
    // Unlike std::isdigit, this is well defined for negative char values, which bytes of non-ASCII
    // names can have.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            // Digit runs are compared as text, so a long run cannot overflow an integer. With
            // leading zeros gone, the run with fewer digits is the smaller number: "2" comes
            // before "10". One digit is always kept, so "00" counts as "0".
            std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            while (na.size() > 1 && na[0] == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb[0] == '0') nb.remove_prefix(1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            // Outside a pair of digit runs, the first differing character decides.
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // At least one name is used up here, so the one with nothing left goes first: "item" before
    // "item2".
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    // "item02" and "item2" get this far, and plain comparison puts "item02" first. Without it the
    // two would count as equivalent and their order after std::sort would be unspecified.
    return a < b;  // equal up to leading zeros: keep a strict order
}

// A rectangle hanging from its parent's top-left corner, `x` right and `y` down from it.
RectTransform* PlaceTopLeft(const std::string& name, engine::Transform* parent, float x, float y, Vector2 size) {
    // Anchor and pivot are both the top-left corner, and UI y grows upward, so a y of 48 is stored
    // as -48.
    return engine::CreateUiObject(name, parent, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1},
                                                 .anchoredPosition = {x, -y}, .sizeDelta = size});
}

engine::Text* AddText(RectTransform* rt, const std::string& text, int size, engine::TextAnchor alignment) {
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = alignment;
    label->color = kLabel;
    // Captions let the pointer through, so a click on the words reaches the button face behind
    // them.
    label->raycastTarget = false;
    return label;
}

// Sprite names have no spaces, so the text would shrink them to one unreadable line rather
// than wrap: break them after an underscore instead, keeping each line short enough for a cell.
std::string WrapName(const std::string& name, size_t lineLength) {
    // With a limit of 18, "background_ocean_deep" passes it at the 19th character. The last
    // underscore ended at 17, so the result is "background_ocean_", a line break and "deep". A
    // stretch without underscores stays whole, however long it is.
    std::string out;
    size_t lineStart = 0;
    size_t lastBreak = std::string::npos;  // index in `out` just after the last underscore
    for (char c : name) {
        out += c;
        if (c == '_') lastBreak = out.size();
        if (out.size() - lineStart > lineLength && lastBreak != std::string::npos && lastBreak > lineStart) {
            out.insert(lastBreak, "\n");
            // Skips the inserted line break, so it does not count towards the next line's length.
            lineStart = lastBreak + 1;
            lastBreak = std::string::npos;
        }
    }
    return out;
}

// Best fit stays on as a guard for names that still do not fit in three lines.
void AddCellLabel(engine::Transform* cell, const std::string& name) {
    // The picture covers 2 to 122 units below the cell's top and the label 122 to 168, which stays
    // within the cell's height of 170.
    auto* rt = PlaceTopLeft("label", cell, 2, kPicture + 2, {kCellWidth - 8, kLabelHeight});
    auto* label = AddText(rt, WrapName(name, 18), 12, engine::TextAnchor::UpperCenter);
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 9;
    label->resizeTextMaxSize = 12;
}

void AddSpriteCell(engine::Transform* content, const std::string& name, float x, float y) {
    // Four units less than the grid step, which leaves a gap between neighbouring cells.
    auto* cell = PlaceTopLeft(name, content, x, y, {kCellWidth - 4, kCellHeight - 4});
    auto* back = cell->gameObject()->AddComponent<engine::Image>();
    back->color = kCell;
    // Neither the cell nor its picture takes the pointer, so a drag begun on a cell reaches the
    // view's own image behind it.
    back->raycastTarget = false;

    // Centred across the cell: (140 - 4 - 120) / 2 = 8 units on each side.
    auto* pictureRect = PlaceTopLeft("picture", cell, (kCellWidth - 4 - kPicture) * 0.5f, 2, {kPicture, kPicture});
    auto* picture = pictureRect->gameObject()->AddComponent<engine::Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // A failed load affects this cell alone; the rest of the page is still built.
    auto loaded = engine::Resources::TryLoad<engine::Sprite>("sprites/" + name);
    if (loaded) {
        picture->sprite = loaded.value();
    } else {
        // A broken sprite shows as a red square so the review notices it; the log says why.
        picture->color = Color{0.85f, 0.1f, 0.1f, 1};
        engine::Log::Error("gallery: {}", loaded.error().ToString());
    }
    AddCellLabel(cell, name);
}

void AddSoundButton(engine::Transform* content, engine::AudioSource* speaker, const std::string& name, float x,
                    float y) {
    auto* rt = PlaceTopLeft(name, content, x, y, {kSoundWidth - 8, kSoundHeight - 8});
    auto* face = rt->gameObject()->AddComponent<engine::Image>();
    face->color = Color{0.25f, 0.42f, 0.7f, 1};
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic.Reset(face);
    // The listener outlives this call, so it holds a reference that can be tested at click time
    // instead of a bare pointer. The name is copied for the same reason: the list it comes from is
    // local to BuildGalleryScene.
    engine::Ref<engine::AudioSource> target(speaker);
    button->onClick.AddListener([target, name] {
        // Loaded on the first click: most clips are never played in a review.
        auto clip = engine::Resources::TryLoad<engine::AudioClip>("sounds/" + name);
        // A clip that fails to load is logged on each click, and the button stays usable.
        if (!clip) {
            engine::Log::Error("gallery: {}", clip.error().ToString());
            return;
        }
        engine::Log::Info("gallery: playing {}", name);
        if (auto* source = target.get()) source->PlayOneShot(clip.value());
    });
    auto* labelRect = engine::CreateUiObject("label", rt, engine::RectPlacement::Filling({4, 2}, {-4, -2}));
    auto* label = AddText(labelRect, name, 16, engine::TextAnchor::MiddleCenter);
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 9;
    label->resizeTextMaxSize = 16;
}

void AddAnimationButton(engine::Transform* content, AnimationStage* stage, const GalleryAnimation& animation, float x,
                        float y) {
    auto* rt = PlaceTopLeft(animation.name, content, x, y, {kSoundWidth - 8, kSoundHeight - 8});
    auto* face = rt->gameObject()->AddComponent<engine::Image>();
    face->color = Color{0.55f, 0.32f, 0.68f, 1};
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic.Reset(face);
    // Held as a reference and tested on the click, as with the speaker of a sound button.
    engine::Ref<AnimationStage> target(stage);
    const std::string path = animation.templatePath;
    button->onClick.AddListener([target, path] {
        // The origin is where the gallery's camera points, so the copy appears in the middle of
        // the screen.
        if (AnimationStage* s = target.get()) s->Play(path, {0, 0, 0}, kAnimationScale);
    });
    auto* labelRect = engine::CreateUiObject("label", rt, engine::RectPlacement::Filling({4, 2}, {-4, -2}));
    AddText(labelRect, std::string("play ") + animation.name, 16, engine::TextAnchor::MiddleCenter);
}

void AddSectionHeading(engine::Transform* content, const std::string& text, float y) {
    auto* rt = PlaceTopLeft("heading", content, kMargin, y, {kScreenWidth - 2 * kMargin, kSectionHeight});
    AddText(rt, text, 24, engine::TextAnchor::MiddleLeft)->fontStyle = engine::FontStyle::Bold;
}

}  // namespace

std::vector<std::string> ListContentFiles(const std::vector<std::string>& roots, const std::string& folder,
                                          const std::string& extension) {
    // The set drops names repeated between roots and returns the rest in plain byte order; natural
    // order is applied by ListGalleryContent.
    std::set<std::string> names;
    for (const auto& root : roots) {
        const std::filesystem::path dir = std::filesystem::path(root) / folder;
        std::error_code ec;
        // A root need not have every folder; an absent one is passed over without a warning.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        // The error_code forms keep a listing failure from throwing. The loop stops at the first
        // error, and names found up to then are kept. Subfolders are not entered.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const auto& path = it->path();
            const std::string file = path.filename().string();
            if (file.empty() || file[0] == '.') continue;
            // The comparison includes the dot and is case-sensitive, so "a.PNG" is not listed for
            // ".png".
            if (path.extension() != extension) continue;
            // Kept apart from ec, so one entry whose type cannot be read is skipped without ending
            // the whole listing.
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            // Only the last extension is removed: "wave.big.png" is listed as "wave.big".
            names.insert(path.stem().string());
        }
        if (ec) engine::Log::Warning("gallery: cannot list {}: {}", dir.string(), ec.message());
    }
    return {names.begin(), names.end()};
}

GalleryContent ListGalleryContent(const std::vector<std::string>& roots) {
    GalleryContent content;
    content.sprites = ListContentFiles(roots, "sprites", ".png");
    content.sounds = ListContentFiles(roots, "sounds", ".wav");
    // The group outranks the name: "item_color2" and "item_color10" come in that order, ahead of
    // other "item" names and then everything else.
    std::sort(content.sprites.begin(), content.sprites.end(), [](const std::string& a, const std::string& b) {
        if (GroupOf(a) != GroupOf(b)) return GroupOf(a) < GroupOf(b);
        return NaturalLess(a, b);
    });
    std::sort(content.sounds.begin(), content.sounds.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    return content;
}

engine::Transform* BuildGalleryScene() {
    // RegisterAllTypes makes this call too.
    engine::RegisterUiTypes();
    const GalleryContent listed = ListGalleryContent(engine::Resources::roots());
    // Only a warning: the page is still built, with its headings showing zero.
    if (listed.sprites.empty() && listed.sounds.empty())
        engine::Log::Warning("gallery: no sprites or sounds in the content roots; was generated_content built?");

    auto* root = engine::GameObject::Create("Gallery")->transform();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->transform()->SetParent(root, false);
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Half the height of the view, so 12.8 world units fill the screen from top to bottom.
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = kBackground;
    auto* speaker = cameraObject->AddComponent<engine::AudioSource>();
    // The speaker has no clip of its own; the sound buttons hand it one on each click.
    speaker->playOnAwake = false;

    auto* eventSystem = engine::GameObject::Create("EventSystem");
    eventSystem->transform()->SetParent(root, false);
    eventSystem->AddComponent<engine::EventSystem>();

    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->SetLayer(engine::kUiLayer);
    canvasObject->transform()->SetParent(root, false);
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    // Makes the layout constants above hold at any window size, as the canvas is scaled from this
    // resolution.
    scaler->referenceResolution = {kScreenWidth, kScreenHeight};
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    auto* canvasRect = canvasObject->UseTransform<RectTransform>();

    auto* title = engine::CreateUiObject("title", canvasRect, {.anchorMin = {0, 1}, .anchorMax = {1, 1},
                                                               .pivot = {0.5f, 1}, .sizeDelta = {0, kTitleHeight}});
    title->gameObject()->AddComponent<engine::Image>()->color = Color{0.07f, 0.08f, 0.12f, 1};
    auto* heading =
        engine::CreateUiObject("text", title, engine::RectPlacement::Filling({kMargin, 0}, {-kMargin, 0}));
    AddText(heading,
            fmt::format("Content gallery\n{} sprites, {} sounds: scroll, click a sound to hear it",
                        listed.sprites.size(), listed.sounds.size()),
            22, engine::TextAnchor::MiddleCenter)
        ->fontStyle = engine::FontStyle::Bold;

    // The view fills the screen under the title; the mask keeps cells from drawing over it.
    auto* view = engine::CreateUiObject("view", canvasRect,
                                        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                         .anchoredPosition = {0, -kTitleHeight}, .sizeDelta = {0, -kTitleHeight}});
    auto* viewBack = view->gameObject()->AddComponent<engine::Image>();
    viewBack->color = kBackground;  // also what the scroll drags catch between cells
    view->gameObject()->AddComponent<engine::RectMask2D>();

    // Stretched across the view and pinned to its top, with no height yet; growing it later
    // extends it downward and leaves the cells where they are.
    auto* content = engine::CreateUiObject(
        "content", view, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 0}});
    float y = 0;
    AddSectionHeading(content, fmt::format("Sprites ({})", listed.sprites.size()), y);
    y += kSectionHeight;
    for (size_t i = 0; i < listed.sprites.size(); ++i) {
        const int column = static_cast<int>(i % kColumns);
        // The step down comes before the first cell of a new row, so y is still the top of the
        // last row when the loop ends. With 7 sprites, y goes from 48 to 222 at the sixth.
        if (i > 0 && column == 0) y += kCellHeight;
        // Half of the gap of 4 goes on the left, so column 1 starts at 10 + 140 + 2 = 152.
        AddSpriteCell(content, listed.sprites[i], kMargin + static_cast<float>(column) * kCellWidth + 2, y);
    }
    // Moves past the last row, which the loop has not counted: 222 becomes 396 for 7 sprites. An
    // empty list has no row to pass.
    if (!listed.sprites.empty()) y += kCellHeight;
    y += kMargin;
    AddSectionHeading(content, fmt::format("Sounds ({})", listed.sounds.size()), y);
    y += kSectionHeight;
    for (size_t i = 0; i < listed.sounds.size(); ++i) {
        const int column = static_cast<int>(i % kSoundColumns);
        if (i > 0 && column == 0) y += kSoundHeight;
        // Half of the 8 units left between buttons.
        AddSoundButton(content, speaker, listed.sounds[i], kMargin + static_cast<float>(column) * kSoundWidth + 4, y);
    }
    if (!listed.sounds.empty()) y += kSoundHeight;
    // Only the animations this content has (fixture folders have none).
    std::vector<const GalleryAnimation*> animations;
    // The pointers stay valid because the table is constant and lasts as long as the program.
    for (const GalleryAnimation& animation : kAnimations)
        if (!engine::Resources::Locate(animation.templatePath, ".json").empty()) animations.push_back(&animation);
    if (!animations.empty()) {
        // Added only when there is something to play, so the root has no stage otherwise.
        auto* stage = root->gameObject()->AddComponent<AnimationStage>();
        // The stage needs the canvas before the first click, or the interface would stay over the
        // animation.
        stage->canvas.Reset(canvasObject->GetComponent<engine::Canvas>());
        y += kMargin;
        AddSectionHeading(content, fmt::format("Animations ({})", animations.size()), y);
        y += kSectionHeight;
        for (size_t i = 0; i < animations.size(); ++i) {
            const int column = static_cast<int>(i % kSoundColumns);
            if (i > 0 && column == 0) y += kSoundHeight;
            AddAnimationButton(content, stage, *animations[i],
                               kMargin + static_cast<float>(column) * kSoundWidth + 4, y);
        }
        // No test for an empty list here, since this block runs only with at least one animation.
        y += kSoundHeight;
    }
    // Has to follow the last section, as this height decides how far the page scrolls. The width
    // of 0 is relative to the anchors and keeps the page as wide as the view.
    content->SetSizeDelta({0, y + kMargin});

    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content.Reset(content);
    // The view is both the scroller and its own viewport, so the rectangle that clips the cells
    // also bounds the scrolling.
    scroll->viewport.Reset(view);
    scroll->horizontal = false;
    scroll->movementType = engine::MovementType::Clamped;
    // Half a row of sprites, 87 units, for each unit of scroll input.
    scroll->scrollSensitivity = kCellHeight * 0.5f;
    engine::Log::Info("gallery: {} sprites, {} sounds", listed.sprites.size(), listed.sounds.size());
    return root;
}

}  // namespace app
