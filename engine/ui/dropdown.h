#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/render/sprite.h"
#include "engine/serial/event_list_codec.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

// A choice among options. A click opens a list of the options under the control (above it
// when there is no room below), drawn over the rest of the canvas; picking one sets `value`,
// calls onValueChanged with it and closes the list, as does a click anywhere else. The caption
// shows the chosen option.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    // authored
    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    EventList<int> onValueChanged;
    float itemHeight = 60.0f;  // UI units per row of the list
    int itemFontSize = 0;      // 0: the caption's size
    Color listColor = Color::white();
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color chosenItemColor{0.8f, 0.88f, 1.0f, 1.0f};

    int value() const { return value_; }
    // Clamped to the options; notifies when it changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.get() != nullptr; }
    // The list while it is open (for tests and game code that styles it).
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct engine::Reflection<Dropdown>;
    void Set(int value, bool sendCallback);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine

REFLECT(engine::Dropdown::OptionData, text, image)

// value is private behind its setter, which notifies; content names it plainly.
template <>
struct engine::Reflection<engine::Dropdown> {
    static constexpr bool kReflected = true;
    static constexpr const char* kWrittenName = "engine::Dropdown";
    using Base = engine::Selectable;
    static void Describe(::engine::detail::FieldList<engine::Dropdown>& list) {
        list.Add<&engine::Dropdown::captionText>("captionText");
        list.Add<&engine::Dropdown::captionImage>("captionImage");
        list.Add<&engine::Dropdown::options>("options");
        list.Add<&engine::Dropdown::onValueChanged>("onValueChanged");
        list.Add<&engine::Dropdown::itemHeight>("itemHeight");
        list.Add<&engine::Dropdown::itemFontSize>("itemFontSize");
        list.Add<&engine::Dropdown::listColor>("listColor");
        list.Add<&engine::Dropdown::itemTextColor>("itemTextColor");
        list.Add<&engine::Dropdown::chosenItemColor>("chosenItemColor");
        list.Add<&engine::Dropdown::value_>("value");
    }
    static inline const ::engine::TypeInfo& registered = ::engine::TypeOf<engine::Dropdown>();
};
