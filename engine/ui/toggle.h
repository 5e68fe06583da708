#pragma once
#include "engine/core/event_list.h"
#include "engine/serial/event_list_codec.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"

namespace engine {

enum class ToggleTransition { None, Fade };

// An on/off control: a click flips isOn and calls onValueChanged with the new value; the
// `graphic` (a check mark) shows while on, faded in and out with Fade.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    // authored
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend struct engine::Reflection<Toggle>;
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);

    bool isOn_ = true;
    Ref<ToggleGroup> registeredGroup_;
};

}  // namespace engine

REFLECT_ENUM(engine::ToggleTransition, None, Fade)

// isOn is private behind its setter, which notifies; content names it plainly.
template <>
struct engine::Reflection<engine::Toggle> {
    static constexpr bool kReflected = true;
    static constexpr const char* kWrittenName = "engine::Toggle";
    using Base = engine::Selectable;
    static void Describe(::engine::detail::FieldList<engine::Toggle>& list) {
        list.Add<&engine::Toggle::toggleTransition>("toggleTransition");
        list.Add<&engine::Toggle::graphic>("graphic");
        list.Add<&engine::Toggle::group>("group");
        list.Add<&engine::Toggle::onValueChanged>("onValueChanged");
        list.Add<&engine::Toggle::isOn_>("isOn");
    }
    static inline const ::engine::TypeInfo& registered = ::engine::TypeOf<engine::Toggle>();
};
