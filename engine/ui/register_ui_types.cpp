/*
 * Sets up what content needs to use the UI: the component types, then the loaders for fonts and
 * textures, then the methods that authored event lists can call by name. The three groups share no
 * state here beyond the engine's own registries. Texture gets a loader of its own because the type
 * is a base class, and content has to end up with a concrete picture.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/core/component_type.h"
#include "engine/core/method_registry.h"
#include "engine/render/texture_2d.h"
#include "engine/serial/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/input_field_caret.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine {
namespace {

// A RawImage names any texture; from content that is a picture file.
std::shared_ptr<Texture> LoadTextureAsset(const std::string& resourcePath, Error& err) {
    // Loads the concrete Texture2D and returns it as the base type, so a Texture request ends in
    // the Texture2D loader. A failure copies that loader's error into err and gives null; on
    // success err is left as it was.
    auto t = Resources::TryLoad<Texture2D>(resourcePath);
    if (!t) {
        err = t.error();
        return nullptr;
    }
    return t.value();
}

}  // namespace

void RegisterUiTypes() {
    ComponentTypeOf<RectTransform>();
    ComponentTypeOf<Canvas>();
    ComponentTypeOf<CanvasScaler>();
    ComponentTypeOf<CanvasGroup>();
    ComponentTypeOf<GraphicRaycaster>();
    ComponentTypeOf<Image>();
    ComponentTypeOf<RawImage>();
    ComponentTypeOf<Text>();
    ComponentTypeOf<Mask>();
    ComponentTypeOf<RectMask2D>();
    ComponentTypeOf<Button>();
    ComponentTypeOf<Toggle>();
    ComponentTypeOf<ToggleGroup>();
    ComponentTypeOf<Dropdown>();
    ComponentTypeOf<InputField>();
    ComponentTypeOf<InputFieldCaret>();
    ComponentTypeOf<ScrollRect>();
    ComponentTypeOf<EventSystem>();
    ComponentTypeOf<HorizontalLayoutGroup>();
    ComponentTypeOf<VerticalLayoutGroup>();
    ComponentTypeOf<ContentSizeFitter>();
    ComponentTypeOf<LayoutElement>();

    // A loader that is already there is kept, so one registered before this call wins.
    if (!Resources::HasLoader(typeid(Font))) Resources::RegisterLoader<Font>(&Font::LoadResource);
    if (!Resources::HasLoader(typeid(Texture))) Resources::RegisterLoader<Texture>(&LoadTextureAsset);

    // The string is the name that authored event lists use. Renaming the C++ method alone leaves
    // content working, but changing the string breaks event lists that already hold the old one.
    MethodRegistry::Register<Button>("Press", &Button::Press);
    MethodRegistry::Register<Button>("Select", &Button::Select);
    MethodRegistry::Register<Toggle>("SetIsOn", &Toggle::SetIsOn);
    MethodRegistry::Register<Toggle>("Select", &Toggle::Select);
    MethodRegistry::Register<Dropdown>("Show", &Dropdown::Show);
    MethodRegistry::Register<Dropdown>("Hide", &Dropdown::Hide);
    MethodRegistry::Register<Dropdown>("SetValue", &Dropdown::SetValue);
    MethodRegistry::Register<InputField>("ActivateInputField", &InputField::ActivateInputField);
    MethodRegistry::Register<InputField>("DeactivateInputField", &InputField::DeactivateInputField);
    MethodRegistry::Register<InputField>("SetText", &InputField::SetText);
    MethodRegistry::Register<InputField>("Select", &InputField::Select);
    MethodRegistry::Register<ScrollRect>("StopMovement", &ScrollRect::StopMovement);
    MethodRegistry::Register<ScrollRect>("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    MethodRegistry::Register<ScrollRect>("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
}

}  // namespace engine
