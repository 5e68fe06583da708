#pragma once
#include <string>

#include "engine/core/event_list.h"
#include "engine/serial/event_list_codec.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class Camera;
class InputFieldCaret;

// Standard takes any text; IntegerNumber digits with an optional leading minus; DecimalNumber
// also one decimal point; Alphanumeric ASCII letters and digits; Password any text, shown as
// asterisks.
enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

// A one-line text field. Selecting it (a press on it) starts editing with the whole text
// selected; typed text (the platform's text input) goes in at the caret, replacing the
// selection, up to characterLimit code points (0: no limit) and as the content type allows.
// Backspace, Delete, Left/Right (with Shift to select), Home/End and Ctrl+A edit; a press places
// the caret and a drag selects; Return or a press elsewhere ends editing (onEndEdit), Escape
// ends it and restores the text it started with. Every change calls onValueChanged. The text
// shows in `textComponent`, scrolled to keep the caret in view; `placeholder` shows while the
// text is empty.
class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // authored
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    int caretWidth = 1;
    bool customCaretColor = false;
    Color caretColor{0.19607843f, 0.19607843f, 0.19607843f, 1.0f};
    Color selectionColor{0.65882355f, 0.80784315f, 1.0f, 0.7529412f};
    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Applies the limit and the content type, then notifies.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return caret_; }
    void SetSelection(int anchor, int focus);

    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // For the caret graphic: caret and selection in the text component's local space.
    void BuildCaretMesh(UiMesh& mesh);

private:
    friend struct engine::Reflection<InputField>;
    bool HasSelection() const { return anchor_ != caret_; }
    void DeleteSelection();
    // Edits from the keyboard and typed text; true when the text changed.
    bool Insert(char32_t c);
    bool Backspace();
    bool ForwardDelete();
    // The character `c` may go in at `position` of `text`, as the content type says.
    bool Accepts(const std::u32string& text, char32_t c, int position) const;
    std::u32string Validated(const std::u32string& in) const;
    void Changed();
    void UpdateLabel();
    std::u32string Display() const;
    int IndexAtScreen(Vector2 screen, const Camera* camera);
    void EnsureCaretGraphic();
    void RestartBlink();

    std::string text_;
    std::u32string chars_;
    std::string syncedText_;  // text_ as chars_ last held it (content writes text_ directly)
    int caret_ = 0;
    int anchor_ = 0;
    int drawStart_ = 0;
    bool focused_ = false;
    bool dragging_ = false;
    float blinkStart_ = 0.0f;
    std::u32string textAtFocus_;
    Ref<Graphic> caretGraphic_;
};

}  // namespace engine

REFLECT_ENUM(engine::ContentType, Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password)

// The text is private behind its setter, which validates and notifies; content names it plainly.
template <>
struct engine::Reflection<engine::InputField> {
    static constexpr bool kReflected = true;
    static constexpr const char* kWrittenName = "engine::InputField";
    using Base = engine::Selectable;
    static void Describe(::engine::detail::FieldList<engine::InputField>& list) {
        list.Add<&engine::InputField::textComponent>("textComponent");
        list.Add<&engine::InputField::placeholder>("placeholder");
        list.Add<&engine::InputField::characterLimit>("characterLimit");
        list.Add<&engine::InputField::contentType>("contentType");
        list.Add<&engine::InputField::readOnly>("readOnly");
        list.Add<&engine::InputField::caretBlinkRate>("caretBlinkRate");
        list.Add<&engine::InputField::caretWidth>("caretWidth");
        list.Add<&engine::InputField::customCaretColor>("customCaretColor");
        list.Add<&engine::InputField::caretColor>("caretColor");
        list.Add<&engine::InputField::selectionColor>("selectionColor");
        list.Add<&engine::InputField::onValueChanged>("onValueChanged");
        list.Add<&engine::InputField::onEndEdit>("onEndEdit");
        list.Add<&engine::InputField::text_>("text");
    }
    static inline const ::engine::TypeInfo& registered = ::engine::TypeOf<engine::InputField>();
};
