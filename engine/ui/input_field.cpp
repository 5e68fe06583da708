/*
 * Edits one line of text and keeps three forms of it in step: chars_ holds code points for
 * editing, text_ is its UTF-8 form for callers, and syncedText_ reveals when text_ was written
 * from outside. Input events change chars_, caret_ and anchor_; Changed() then republishes text_
 * and notifies, and UpdateLabel() pushes the visible window into the text component. drawStart_
 * links the two sides: it is set while the label is built, then used to turn screen hits into text
 * indices and text indices into caret geometry.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field_caret.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_object.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool HeldAny(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); }

}  // namespace

// --- text and validation -------------------------------------------------------------------

bool InputField::Accepts(const std::u32string& text, char32_t c, int position) const {
    // Control characters are refused for all content types, so the text cannot gain a line break
    // or tab.
    if (c < 32 || c == 127) return false;
    const bool leadingMinus = !text.empty() && text[0] == U'-';
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::Alphanumeric:
            return IsDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber:
            // Nothing goes in front of a leading minus.
            if (position == 0 && leadingMinus) return false;
            if (IsDigit(c)) return true;
            if (c == U'-') return position == 0;
            // A point and a comma share one allowance: typed or set, "1,234.5" becomes "1,2345",
            // because the comma has used it up.
            if (contentType == ContentType::DecimalNumber && (c == U'.' || c == U','))
                return text.find(U'.') == std::u32string::npos && text.find(U',') == std::u32string::npos;
            return false;
    }
    return false;
}

// Refused characters are dropped and don't count towards the limit: "1-2a3" as IntegerNumber gives
// "123", and with a limit of 2 it gives "12".
std::u32string InputField::Validated(const std::u32string& in) const {
    // Rebuilt character by character under the rules typing follows.
    std::u32string out;
    for (char32_t c : in) {
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        if (Accepts(out, c, static_cast<int>(out.size()))) out.push_back(c);
    }
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    chars_ = Validated(utf8::Decode(value));
    // text_ receives the validated form, which may differ from value. Setting syncedText_ with it
    // keeps LateUpdate() from taking this as an outside write.
    text_ = syncedText_ = utf8::Encode(chars_);
    const int n = static_cast<int>(chars_.size());
    caret_ = std::min(caret_, n);
    anchor_ = std::min(anchor_, n);
    UpdateLabel();
}

void InputField::SetText(const std::string& value) {
    const std::string before = text_;
    SetTextWithoutNotify(value);
    // Compares the results of validation, not the argument: an integer field holding "12" stays
    // silent on SetText("12x").
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::Changed() {
    // Encoded before the event, so a listener that calls text() reads the new value. The label is
    // not refreshed here; OnUpdateSelected() does that once after all edits.
    text_ = syncedText_ = utf8::Encode(chars_);
    onValueChanged.Invoke(text_);
}

std::u32string InputField::Display() const {
    // One asterisk per code point keeps indices into the shown text equal to indices into chars_,
    // which caret_ and drawStart_ rely on.
    if (contentType == ContentType::Password) return std::u32string(chars_.size(), U'*');
    return chars_;
}

// --- editing -----------------------------------------------------------------------------------

void InputField::DeleteSelection() {
    if (!HasSelection()) return;
    // The anchor may lie on either side of the caret, so the ends are sorted first. With anchor 4
    // and caret 1, characters 1 to 3 go and both end at 1.
    const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    chars_.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    caret_ = anchor_ = from;
}

bool InputField::Insert(char32_t c) {
    if (readOnly) return false;
    const int at = std::min(anchor_, caret_);
    // Judged against the text as it will be once the selection is gone.
    const std::u32string keep = chars_;
    const int keepCaret = caret_, keepAnchor = anchor_;
    DeleteSelection();
    if (!Accepts(chars_, c, at)) {
        // A refused character must leave the selection as it was, so the trial deletion is undone
        // in full.
        chars_ = keep;
        caret_ = keepCaret;
        anchor_ = keepAnchor;
        return false;
    }
    // Replacing can still hit the limit if characterLimit was lowered after the text was set. With
    // "abcdef", a limit of 3 and "f" selected, typing removes "f" and inserts nothing, yet returns
    // true because the text changed.
    const bool deleted = chars_ != keep;
    if (characterLimit > 0 && static_cast<int>(chars_.size()) >= characterLimit) return deleted;
    chars_.insert(chars_.begin() + caret_, c);
    anchor_ = ++caret_;
    return true;
}

bool InputField::Backspace() {
    if (readOnly) return false;
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    if (caret_ == 0) return false;
    chars_.erase(static_cast<size_t>(caret_ - 1), 1);
    anchor_ = --caret_;
    return true;
}

bool InputField::ForwardDelete() {
    if (readOnly) return false;
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    if (caret_ >= static_cast<int>(chars_.size())) return false;
    chars_.erase(static_cast<size_t>(caret_), 1);
    return true;
}

void InputField::SetCaretPosition(int position) { SetSelection(position, position); }

// Both ends are clamped separately and may come in either order: on "abc", SetSelection(5, -1)
// gives anchor 3 and caret 0.
void InputField::SetSelection(int anchor, int focus) {
    const int n = static_cast<int>(chars_.size());
    anchor_ = std::clamp(anchor, 0, n);
    caret_ = std::clamp(focus, 0, n);
    RestartBlink();
    UpdateLabel();
}

// Restarts the blink phase at its lit half, so the caret shows right after it moves or the text
// changes.
void InputField::RestartBlink() { blinkStart_ = Time::unscaledTime(); }

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    const bool shift = HeldAny(KeyCode::LeftShift, KeyCode::RightShift);
    const bool ctrl = HeldAny(KeyCode::LeftControl, KeyCode::RightControl) ||
                      HeldAny(KeyCode::LeftCommand, KeyCode::RightCommand);
    const int n0 = static_cast<int>(chars_.size());
    bool changed = false, moved = false, finish = false, restored = false;

    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Compared first, so Escape on an unedited text ends editing without an onValueChanged
        // call.
        if (textAtFocus_ != chars_) {
            chars_ = textAtFocus_;
            changed = restored = true;
        }
        caret_ = anchor_ = static_cast<int>(chars_.size());
        finish = true;
    } else {
        // With Shift the anchor stays and the selection grows or shrinks: from caret 2,
        // Shift+Right gives anchor 2 and caret 3. The clamp makes moves at either end of the text
        // harmless.
        auto move = [&](int to) {
            caret_ = std::clamp(to, 0, static_cast<int>(chars_.size()));
            if (!shift) anchor_ = caret_;
            moved = true;
        };
        if (ctrl && Input::GetKeyDown(KeyCode::A)) {
            anchor_ = 0;
            caret_ = n0;
            moved = true;
        }
        if (Input::GetKeyDown(KeyCode::LeftArrow)) {
            // Without Shift a selection collapses to its start rather than moving past it.
            if (HasSelection() && !shift)
                move(std::min(anchor_, caret_));
            else
                move(caret_ - 1);
        }
        if (Input::GetKeyDown(KeyCode::RightArrow)) {
            if (HasSelection() && !shift)
                move(std::max(anchor_, caret_));
            else
                move(caret_ + 1);
        }
        if (Input::GetKeyDown(KeyCode::Home)) move(0);
        if (Input::GetKeyDown(KeyCode::End)) move(static_cast<int>(chars_.size()));
        // Each edit is announced on its own, as it happens.
        auto edit = [&](bool didChange) {
            if (!didChange) return;
            changed = true;
            Changed();
        };
        if (Input::GetKeyDown(KeyCode::Delete)) edit(ForwardDelete());
        // One frame may deliver several characters, handled in order. Backspace arrives here as
        // '\b', while Delete is read as a key above.
        for (char32_t c : utf8::Decode(Input::inputString())) {
            if (c == U'\b') {
                edit(Backspace());
            } else if (c == U'\n' || c == U'\r') {
                // Characters that follow Return in the same frame are dropped.
                finish = true;
                break;
            } else if (!ctrl) {
                // Skipped while Ctrl or Command is held, so a shortcut such as Ctrl+A doesn't also
                // type its letter.
                edit(Insert(c));
            }
        }
    }
    if (restored) Changed();
    if (changed || moved) RestartBlink();
    UpdateLabel();
    eventData.Use();
    // Comes last so that onEndEdit follows the onValueChanged calls of this frame and carries the
    // final text.
    if (finish) DeactivateInputField();
}

// --- focus ----------------------------------------------------------------------------------

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !textComponent) return;
    focused_ = true;
    // The copy that Escape compares with and restores.
    textAtFocus_ = chars_;
    // Focus selects the whole text, so typing replaces it.
    anchor_ = 0;
    caret_ = static_cast<int>(chars_.size());
    RestartBlink();
    if (Platform* p = Platform::Current()) p->StartTextInput();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event at the end, so a listener that calls this method again returns at
    // once and onEndEdit isn't repeated.
    focused_ = false;
    dragging_ = false;
    anchor_ = caret_;
    if (Platform* p = Platform::Current()) p->StopTextInput();
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

// --- pointer --------------------------------------------------------------------------------

int InputField::IndexAtScreen(Vector2 screen, const Camera* camera) {
    Text* t = textComponent.get();
    if (!t) return caret_;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(t->rectTransform(), screen, camera, local)) return caret_;
    // The layout holds only the visible window, so its index is offset by drawStart_: a hit at 2
    // in a window starting at 3 means character 5.
    const int index = t->layout().IndexAt(local.x, local.y) + drawStart_;
    return std::clamp(index, 0, static_cast<int>(chars_.size()));
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    // Read before the base call, which may select the field and so start editing. The press that
    // gives focus then keeps the whole text selected instead of placing the caret.
    const bool hadFocus = focused_;
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerEventData::InputButton::Left || !hadFocus || !focused_) return;
    caret_ = IndexAtScreen(eventData.position, eventData.pressEventCamera());
    if (!HeldAny(KeyCode::LeftShift, KeyCode::RightShift)) anchor_ = caret_;
    RestartBlink();
    UpdateLabel();
    eventData.Use();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Still selected after Return ended editing: a click edits again.
    if (IsInteractable() && !focused_) ActivateInputField();
}

void InputField::OnBeginDrag(PointerEventData& eventData) {
    dragging_ = focused_ && eventData.button == PointerEventData::InputButton::Left;
}

void InputField::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !focused_) return;
    caret_ = IndexAtScreen(eventData.position, eventData.pressEventCamera());
    RestartBlink();
    UpdateLabel();
    eventData.Use();
}

void InputField::OnEndDrag(PointerEventData&) { dragging_ = false; }

// --- showing it -----------------------------------------------------------------------------

void InputField::UpdateLabel() {
    Text* t = textComponent.get();
    // Done before the null check, so the placeholder follows the text even without a text
    // component.
    if (Graphic* p = placeholder.get()) p->SetEnabled(chars_.empty());
    if (!t) return;
    const std::u32string shown = Display();
    const int n = static_cast<int>(shown.size());
    FontFace* face = t->face();
    if (!face) {
        t->text = utf8::Encode(shown);
        return;
    }
    // The part of a long text that fits, scrolled so the caret stays in view.
    const float unit = 1.0f / t->pixelsPerUnit();
    const RectTransform* rt = t->rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    auto span = [&](int from, int to) {
        float w = 0.0f;
        for (int i = from; i < to; ++i) w += face->Advance(shown[static_cast<size_t>(i)]) * unit;
        return w;
    };
    const int caret = std::clamp(caret_, 0, n);
    // The window start persists between calls, and the text may have become shorter since.
    drawStart_ = std::clamp(drawStart_, 0, n);
    if (caret < drawStart_) drawStart_ = caret;
    while (drawStart_ < caret && span(drawStart_, caret) > width) ++drawStart_;
    // Say each character is 10 wide, the width is 50 and the caret is at the end of 8 characters:
    // the start moves from 0 to 3 and the window is 3 to 8. After one is deleted, 3 to 7 leaves
    // room, so the last loop pulls the start back to 2.
    int drawEnd = drawStart_;
    while (drawEnd < n && span(drawStart_, drawEnd + 1) <= width) ++drawEnd;
    while (drawStart_ > 0 && span(drawStart_ - 1, drawEnd) <= width) --drawStart_;
    t->text = utf8::Encode(shown.substr(static_cast<size_t>(drawStart_), static_cast<size_t>(drawEnd - drawStart_)));
}

void InputField::BuildCaretMesh(UiMesh& mesh) {
    Text* t = textComponent.get();
    // Nothing is drawn without focus or before EnsureCaretGraphic() has made the caret object.
    auto* caret = ComponentCast<InputFieldCaret>(caretGraphic_.get());
    if (!focused_ || !t || !caret || !t->isActiveAndEnabled()) return;
    const TextLayout& layout = t->layout();
    if (layout.lines.empty()) return;
    const RectTransform* textRt = t->rectTransform();
    const Transform* caretT = caret->transform();
    if (!textRt) return;
    // Built in the text's space and moved into the caret graphic's own.
    auto toCaret = [&](float x, float y) {
        const Vector3 p = caretT->InverseTransformPoint(textRt->TransformPoint({x, y, 0.0f}));
        return Vector2{p.x, p.y};
    };
    auto quad = [&](float x0, float y0, float x1, float y1, Color c) {
        const uint32_t a = mesh.AddVertex(toCaret(x0, y0), {0, 0}, c);
        const uint32_t b = mesh.AddVertex(toCaret(x1, y0), {1, 0}, c);
        const uint32_t d = mesh.AddVertex(toCaret(x1, y1), {1, 1}, c);
        const uint32_t e = mesh.AddVertex(toCaret(x0, y1), {0, 1}, c);
        mesh.AddTriangle(a, b, d);
        mesh.AddTriangle(a, d, e);
    };
    const int visible = static_cast<int>(layout.characters.size());
    if (HasSelection()) {
        // Text indices become window indices, cut to what is visible: with drawStart_ 3, five
        // visible characters and a selection from 1 to 6, the highlight runs from 0 to 3.
        const int from = std::clamp(std::min(anchor_, caret_) - drawStart_, 0, visible);
        const int to = std::clamp(std::max(anchor_, caret_) - drawStart_, 0, visible);
        for (const TextLine& line : layout.lines) {
            const int a = std::max(from, line.first), b = std::min(to, line.first + line.count);
            if (b <= a) continue;
            quad(layout.CaretX(a), line.bottom, layout.CaretX(b), line.top, selectionColor);
        }
        return;
    }
    // The rate is in blinks per second: 0.85 gives a period of about 1.18 seconds, lit for the
    // first half. Zero or less keeps the caret steady.
    const float period = caretBlinkRate > 0.0f ? 1.0f / caretBlinkRate : 0.0f;
    if (period > 0.0f && std::fmod(Time::unscaledTime() - blinkStart_, period) >= period * 0.5f) return;
    int lineIndex = 0;
    const float x = layout.CaretX(caret_ - drawStart_, &lineIndex);
    if (lineIndex < 0) return;
    const TextLine& line = layout.lines[static_cast<size_t>(lineIndex)];
    // caretWidth is in pixels and at least 1; at 2 pixels per unit, a width of 1 becomes 0.5
    // units.
    const float w = static_cast<float>(std::max(1, caretWidth)) / t->pixelsPerUnit();
    quad(x, line.bottom, x + w, line.top, customCaretColor ? caretColor : t->color);
}

void InputField::EnsureCaretGraphic() {
    Text* t = textComponent.get();
    // Creates the caret object once. It becomes a sibling of the text, so it has to wait until the
    // text has a parent.
    if (caretGraphic_ || !t || !t->transform()->parent()) return;
    RectTransform* rt = CreateUiObject(gameObject()->name() + " Input Caret", t->transform()->parent(),
                                       RectPlacement::Filling(), gameObject()->layer());
    rt->SetSiblingIndex(t->transform()->GetSiblingIndex());
    auto* caret = rt->gameObject()->AddComponent<InputFieldCaret>();
    caret->owner.Reset(this);
    // The graphic fills the text's parent and would otherwise take pointer hits meant for the
    // field.
    caret->raycastTarget = false;
    caretGraphic_.Reset(caret);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Loaded content fills text_ alone through reflection; this builds chars_ from it and
    // validates it without raising onValueChanged.
    if (text_ != syncedText_) SetTextWithoutNotify(text_);
    EnsureCaretGraphic();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling a field during editing ends the edit, so onEndEdit is raised here too.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    // Content and old code write the text field directly; take it in as if set.
    if (text_ != syncedText_) SetTextWithoutNotify(text_);
    // Tried again each frame, since the text component or its parent may be set after OnEnable().
    EnsureCaretGraphic();
}

}  // namespace engine
