/*
 * Stores authored layout sizes and hands them out through the ILayoutElement getters, which
 * LayoutUtility polls when a group measures its children. The size fields start negative, so a
 * fresh element changes nothing until content or a setter fills one in. The Reflection
 * specialization at the end ties the private fields to the names content uses.
 */
#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"
#include "engine/ui/layout_utility.h"

namespace engine {

// Overrides the layout sizes of its object (a negative value leaves that one to the others),
// or takes it out of its parent's layout group.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    // authored
    bool ignoreLayout = false;

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    // The setters only store the value and start no layout; it takes effect when a later layout
    // pass reads the getter.
    void SetMinWidth(float v) { minWidth_ = v; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    void SetMinHeight(float v) { minHeight_ = v; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }
    void SetLayoutPriority(int v) { layoutPriority_ = v; }

private:
    // Lets Describe below take pointers to these private members.
    friend struct engine::Reflection<LayoutElement>;
    // Zero is a real answer and does override; only a negative value is passed over.
    float minWidth_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    // One above the interface's default of 0, so a size given here wins over elements that keep
    // that default, even a larger one: 50 here beats 80 there.
    int layoutPriority_ = 1;
};

}  // namespace engine

// The sizes are private behind the interface's getters; content names them as the getters do.
template <>
struct engine::Reflection<engine::LayoutElement> {
    static constexpr bool kReflected = true;
    static constexpr const char* kWrittenName = "engine::LayoutElement";
    using Base = void;
    static void Describe(::engine::detail::FieldList<engine::LayoutElement>& list) {
        list.Add<&engine::LayoutElement::ignoreLayout>("ignoreLayout");
        // The string is the key content uses, so the field can be renamed freely but the string
        // can't.
        list.Add<&engine::LayoutElement::minWidth_>("minWidth");
        list.Add<&engine::LayoutElement::minHeight_>("minHeight");
        list.Add<&engine::LayoutElement::preferredWidth_>("preferredWidth");
        list.Add<&engine::LayoutElement::preferredHeight_>("preferredHeight");
        list.Add<&engine::LayoutElement::flexibleWidth_>("flexibleWidth");
        list.Add<&engine::LayoutElement::flexibleHeight_>("flexibleHeight");
        list.Add<&engine::LayoutElement::layoutPriority_>("layoutPriority");
    }
    static inline const ::engine::TypeInfo& registered = ::engine::TypeOf<engine::LayoutElement>();
};
