// The entry field's placeholder: hidden while the field has the focus, back (when there is no
// text to cover) once it loses it; a field without one focuses like any other.
#include <gtest/gtest.h>

#include "core/ZGInputField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::LogLevel;
using ZelvoGames::ZGInputField;

// Sets up what a field needs around it: an event system that moves the focus and a canvas to hang
// the field under. The world owns both; the fixture only points to them.
class ZGInputFieldTest : public testing_support::GameWorldTest {
protected:
    ZGInputFieldTest() {
        events = &world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        canvas = &world.CreateObject("Canvas").AddComponent<engine::Canvas>();
    }

    // Builds a field with its text on a child object and, if asked, a second child as the
    // placeholder. Without it the placeholder reference stays empty.
    ZGInputField& MakeField(bool withPlaceholder) {
        engine::GameObject& object = world.CreateObject("Field", &canvas->transform());
        object.AddComponent<engine::Image>();
        ZGInputField& field = object.AddComponent<ZGInputField>();
        field.textComponent =
            world.CreateObject("Text", &object.transform()).AddComponent<engine::Text>();
        if (withPlaceholder) {
            auto& hint =
                world.CreateObject("Hint", &object.transform()).AddComponent<engine::Text>();
            hint.SetText("Name");
            field.placeholder = hint;
        }
        // Comes last, so the text and the placeholder are both connected when the field updates
        // them.
        field.SetText("", false);
        return field;
    }
    // Looks at the placeholder's component, not at its object's active state. The field must have
    // been made with a placeholder.
    [[nodiscard]] static bool HintShown(const ZGInputField& field) {
        return field.placeholder->enabled();
    }

    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(ZGInputFieldTest, ThePlaceholderHidesWhileFocusedEvenWhenTheTextIsErased) {
    ZGInputField& field = MakeField(true);
    ASSERT_TRUE(HintShown(field));
    events->SetSelected(&field);
    ASSERT_TRUE(field.isFocused());
    EXPECT_FALSE(HintShown(field));
    // The text goes to Ann and back to empty while the focus stays, so the last change leaves an
    // empty field, the case in which a placeholder would normally return.
    field.SetText("Ann");
    field.SetText("");
    EXPECT_FALSE(HintShown(field)) << "the base rule would show it over the caret";
    events->SetSelected(nullptr);
    EXPECT_TRUE(HintShown(field));
}

TEST_F(ZGInputFieldTest, LosingTheFocusShowsThePlaceholderOnlyOverAnEmptyField) {
    ZGInputField& field = MakeField(true);
    events->SetSelected(&field);
    field.SetText("Ann");
    events->SetSelected(nullptr);
    EXPECT_FALSE(HintShown(field)) << "it never covers typed text";
}

TEST_F(ZGInputFieldTest, AFieldThatCannotTakeTheFocusKeepsItsPlaceholder) {
    ZGInputField& field = MakeField(true);
    field.SetInteractable(false);
    // Called directly and not through the event system, so the field itself has to refuse the
    // focus. A refused focus must not hide the placeholder, as no loss of focus would follow to
    // bring it back.
    field.OnSelect();
    EXPECT_FALSE(field.isFocused());
    EXPECT_TRUE(HintShown(field));
}

TEST_F(ZGInputFieldTest, AFieldWithoutAPlaceholderGainsAndLosesTheFocus) {
    ZGInputField& field = MakeField(false);
    events->SetSelected(&field);
    EXPECT_TRUE(field.isFocused());
    // Gaining the focus, changing the text and losing the focus are the moments when the field
    // deals with its placeholder; each has to cope with an empty reference.
    field.SetText("");
    events->SetSelected(nullptr);
    EXPECT_FALSE(field.isFocused());
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

}  // namespace
