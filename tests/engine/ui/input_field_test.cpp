/*
 * Edits a single-line field through simulated keys, typing and mouse input, and checks its text,
 * caret, selection and callbacks. The fixture builds the field with a text and a placeholder, and
 * two listeners record each reported change and each end of editing. Since most steps start from
 * the text and caret the previous one left, the order of lines within a test matters. The last
 * test also looks at the mesh that draws the caret and the selection.
 */
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/input_field_caret.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class InputFieldTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        // A 400 x 80 field in the middle of the screen: x 160..560, y 600..680.
        Image* background = MakeImage("Name", canvas->transform(), {0, 0}, {400, 80});
        field_ = background->gameObject()->AddComponent<InputField>();
        field_->targetGraphic.Reset(background);
        text_ = MakeLabel("Text", background->transform());
        text_->color = Color::black();
        Text* placeholder = MakeLabel("Placeholder", background->transform());
        placeholder->text = "Enter name...";
        field_->textComponent.Reset(text_);
        field_->placeholder.Reset(placeholder);
        // Small enough for typing to reach it; a test that is about something else has to lift it.
        field_->characterLimit = 5;
        field_->onValueChanged.AddListener([this](const std::string& s) { changes_.push_back(s); });
        field_->onEndEdit.AddListener([this](const std::string& s) { ends_.push_back(s); });
        // The field looks for its text when it is enabled: switch it off and on again.
        field_->SetEnabled(false);
        field_->SetEnabled(true);
        Step();
    }

    static Text* MakeLabel(const std::string& name, Transform* parent) {
        // Stretched over the field but 20 narrower and 10 lower, so 380 x 70 inside the 400 x 80
        // background.
        RectTransform* rt = MakeRect(name, parent, {0, 0}, {-20, -10}, {0, 0}, {1, 1});
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->fontSize = 32;
        t->alignment = TextAnchor::MiddleLeft;
        return t;
    }

    // Screen position of the caret place before character `index` of what the text shows.
    Vector2 ScreenAtCharacter(int index) {
        const TextLayout& layout = text_->layout();
        const float x = layout.CaretX(index);
        const TextLine& line = layout.lines.front();
        // One unit to the right of the boundary and halfway up the line, so a press there falls
        // clearly at the wanted place. On this overlay canvas world positions are screen pixels,
        // so the result can go straight to the mouse helpers.
        const Vector3 p = text_->transform()->TransformPoint({x + 1.0f, (line.top + line.bottom) * 0.5f, 0});
        return {p.x, p.y};
    }

    InputField* field_ = nullptr;
    Text* text_ = nullptr;
    std::vector<std::string> changes_;
    std::vector<std::string> ends_;
};

TEST_F(InputFieldTest, EditingRespectsTheCharacterLimitAndReportsEachChange) {
    Click({360, 640});
    ASSERT_TRUE(field_->isFocused());
    // Focus alone does not hide the placeholder; it goes once there is text.
    EXPECT_TRUE(field_->placeholder->enabled());

    Type("hello world");
    EXPECT_EQ(field_->text(), "hello") << "the limit is five characters";
    EXPECT_EQ(changes_, (std::vector<std::string>{"h", "he", "hel", "hell", "hello"}));
    EXPECT_FALSE(field_->placeholder->enabled());
    EXPECT_EQ(text_->text, "hello");
    Type("!");
    EXPECT_EQ(field_->text(), "hello");
    EXPECT_EQ(changes_.size(), 5u) << "a refused character changes nothing";

    // The caret stands at 5 after typing, so two steps left bring it to 3, after "hel".
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(field_->caretPosition(), 3);
    // Removes the second l and leaves the caret at 2, which is where the next letter goes in.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field_->text(), "helo");
    Type("L");
    EXPECT_EQ(field_->text(), "heLlo");
    EXPECT_EQ(field_->caretPosition(), 3);

    // With shift held the anchor stays at 3 while the focus moves to 1, so "eL" is selected.
    KeyWith(KeyCode::LeftShift, KeyCode::LeftArrow);
    KeyWith(KeyCode::LeftShift, KeyCode::LeftArrow);
    EXPECT_EQ(field_->selectionAnchorPosition(), 3);
    EXPECT_EQ(field_->selectionFocusPosition(), 1);
    Type("a");
    EXPECT_EQ(field_->text(), "halo") << "typing replaces the selection";

    Key(KeyCode::Home);
    Key(KeyCode::Delete);
    EXPECT_EQ(field_->text(), "alo");
    Key(KeyCode::End);
    // "alo" has room for two more characters, so the z is refused.
    Type("xyz");
    EXPECT_EQ(field_->text(), "aloxy");

    Key(KeyCode::Return);
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(ends_, (std::vector<std::string>{"aloxy"}));
    Type("q");
    EXPECT_EQ(field_->text(), "aloxy") << "not editing any more";
}

TEST_F(InputFieldTest, IntegerFieldsTakeDigitsAndOneLeadingMinus) {
    field_->contentType = ContentType::IntegerNumber;
    // Zero lifts the limit. "-1234" is exactly five characters long, so with the limit of 5 the
    // last refusals would prove nothing about the number rules.
    field_->characterLimit = 0;
    Click({360, 640});
    Type("-12a3.4");
    EXPECT_EQ(field_->text(), "-1234");
    Key(KeyCode::Home);
    Type("-");
    Type("9");
    EXPECT_EQ(field_->text(), "-1234") << "nothing goes in front of the minus";
    // The x is no digit and the minus is not in front, so only 7 and 8 are left.
    field_->SetText("7x-8");
    EXPECT_EQ(field_->text(), "78") << "text set by code follows the same rules";
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndAPressElsewhereEndsEditing) {
    field_->SetText("abc");
    Click({360, 640});
    EXPECT_EQ(field_->selectionAnchorPosition(), 0) << "focus selects the whole text";
    EXPECT_EQ(field_->selectionFocusPosition(), 3);
    // The whole text is selected, so one letter replaces all of it.
    Type("z");
    EXPECT_EQ(field_->text(), "z");
    Key(KeyCode::Escape);
    EXPECT_EQ(field_->text(), "abc");
    EXPECT_FALSE(field_->isFocused());

    Click({360, 640});  // still selected: a click edits again
    ASSERT_TRUE(field_->isFocused());
    Type("q");
    // Below the field, which starts at y 600.
    Click({360, 100});
    EXPECT_FALSE(field_->isFocused());
    // Escape also reports an end of editing, with the restored "abc" and not the discarded "z".
    EXPECT_EQ(ends_, (std::vector<std::string>{"abc", "q"}));
}

TEST_F(InputFieldTest, APressPlacesTheCaretAndADragSelectsAndBothAreDrawn) {
    field_->SetText("abcd");
    // The field gets focus first, since the click that gives focus selects the whole text; only a
    // later press places the caret.
    Click({360, 640});
    ASSERT_TRUE(field_->isFocused());
    const Vector2 at1 = ScreenAtCharacter(1), at3 = ScreenAtCharacter(3);
    Press(at3);
    EXPECT_EQ(field_->caretPosition(), 3);
    EXPECT_EQ(field_->selectionAnchorPosition(), 3);
    // A first move of 15 pixels gets the drag under way before the next one goes to its end point.
    Frame({Mouse(PlatformEvent::Type::MouseMove, {at3.x - 15, at3.y})});
    Frame({Mouse(PlatformEvent::Type::MouseMove, at1)});
    Release(at1);
    EXPECT_EQ(field_->selectionAnchorPosition(), 3);
    EXPECT_EQ(field_->selectionFocusPosition(), 1);

    // The caret graphic draws the selection: one quad from character 1 to 3, in selection colour.
    InputFieldCaret* caret = nullptr;
    for (Transform* t : field_->transform()->children())
        if (auto* c = t->gameObject()->GetComponent<InputFieldCaret>()) caret = c;
    ASSERT_NE(caret, nullptr);
    UiMesh mesh;
    caret->PopulateMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].color, field_->selectionColor);
    // The first two vertices are the left and right ends of one horizontal edge.
    const float width = mesh.vertices[1].position.x - mesh.vertices[0].position.x;
    EXPECT_NEAR(width, text_->layout().CaretX(3) - text_->layout().CaretX(1), 0.01f);

    // Without shift the arrow drops the selection and leaves the caret at its right end, 3,
    // instead of moving on from the focus at 1.
    Key(KeyCode::RightArrow);
    // Emptied so that the four vertices counted next come from the second call alone.
    mesh.Clear();
    caret->PopulateMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u) << "a plain caret once the selection collapsed";
    EXPECT_EQ(field_->caretPosition(), 3);
    EXPECT_EQ(mesh.vertices[0].color, text_->color);
}

}  // namespace
