// SPDX-License-Identifier: MIT
// The add and edit dialogs' models: initial texts and titles, the order of the checks
// at OK with the field that gets the focus, the refusal of text that is not a number,
// and the radius calculator writing its field.
#include "session/type_dialogs.h"

#include "core/strings.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "workspace/databases.h"

#include <gtest/gtest.h>

#include <functional>

namespace lenticor {
namespace {

using testing::ScriptedUi;

class TypeDialogTest : public ::testing::Test {
protected:
    // The language is shared by every test, and some tests here set Russian, so it is put back to
    // English after each test.
    void TearDown() override { SetLanguage(0); }
    ScriptedUi ui;
};

TEST_F(TypeDialogTest, AddAndEditModesShowTheirTitleAndValues) {
    const SheetTypeDialog addSheet;
    EXPECT_EQ(addSheet.title(), "Add New Type");
    EXPECT_FALSE(addSheet.editMode());
    // A new sheet starts with zero in each number field and 1.57 as the refractive index.
    for (const auto& [control, text] : {std::pair{ids::kTypeNameEdit, ""},
                                        {ids::kLensesPerInchEdit, "0"},
                                        {ids::kRadiusEdit, "0"},
                                        {ids::kThicknessEdit, "0"},
                                        {ids::kRefractiveIndexEdit, "1.57"}})
        EXPECT_EQ(addSheet.text(control), text) << control;

    // The record's views distance 32.5 and depth -1 show in their fields as written.
    const ImageTypeDialog editType(imgType{7, "Eight", 8, 24, 32.5, 600, -1});
    EXPECT_EQ(editType.title(), "Edit type");
    EXPECT_EQ(editType.text(ids::kViewsDistanceEdit), "32.5");
    EXPECT_EQ(editType.text(ids::kDepthEdit), "-1");
    // The title follows the language at the time it is read: this dialog was built while the
    // language was English.
    SetLanguage(1);
    EXPECT_EQ(editType.title(), Str(144));
    EXPECT_EQ(ImageTypeDialog().title(), "Добавить новый тип");
}

// The dialog keeps every edit from one step to the next, so each step sees all the fields typed so
// far.
TEST_F(TypeDialogTest, ImageTypeChecksComeInOrderWithTheFocusOnTheFieldAtFault) {
    ImageTypeDialog dialog;
    // Every field starts wrong; each step mends the fault of the step before and meets the next.
    const struct {
        int control;
        const char* text;
        std::string message; ///< empty: accepted
        int focus;
    } steps[] = {
        {ids::kViewsEdit, "0", Str(111), ids::kTypeNameEdit},
        {ids::kPixelsPerPeriodEdit, "4", Str(111), ids::kTypeNameEdit},
        {ids::kViewsDistanceEdit, "1,5", Str(111), ids::kTypeNameEdit},
        {ids::kDepthEdit, "2.5", Str(111), ids::kTypeNameEdit},
        {ids::kTypeNameEdit, "Eight", Str(112), ids::kViewsEdit},
        {ids::kViewsEdit, "8", Str(113), ids::kViewsEdit},
        {ids::kPixelsPerPeriodEdit, "20", Str(114), ids::kPixelsPerPeriodEdit},
        {ids::kPixelsPerPeriodEdit, "24",
         "Please enter a number in \"Distance between views, mm\", with a point as the decimal separator "
         "(for example 1.57).",
         ids::kViewsDistanceEdit},
        {ids::kViewsDistanceEdit, " 1.5 ", "Please enter a whole number in \"Depth\" (for example 8).",
         ids::kDepthEdit},
        {ids::kDepthEdit, "-2", "", 0},
    };
    // An empty name is reported before anything else, even with the views at 0. With 8 views, 4
    // pixels gets message 113 on the views field, 20 gets 114 on the pixels field, and 24 passes
    // on to the distance. "1,5" is refused for its comma and " 1.5 " is taken with its spaces.
    // Depth "2.5" is refused as not whole, and "-2" is accepted.
    for (const auto& step : steps) {
        dialog.edited(step.control, step.text);
        // Cleared after the edit and before accept, so each step sees only the messages of its own
        // accept.
        ui.messages.clear();
        // accept returns the control that should get the focus, or 0 once every field is accepted.
        EXPECT_EQ(dialog.accept(ui), step.focus) << step.text;
        EXPECT_EQ(ui.messages,
                  step.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{step.message})
            << step.text;
    }
    // Read after the last accept returned 0; the views distance " 1.5 " was stored as 1.5.
    const imgType& taken = dialog.record();
    EXPECT_EQ(taken.name, "Eight");
    EXPECT_EQ(taken.views, 8);
    EXPECT_EQ(taken.pixelsPerPeriod, 24);
    EXPECT_EQ(taken.viewsDistance, 1.5);
    EXPECT_EQ(taken.depth, -2);

    // Pixels of 0 put the focus on the pixels once the views are a count; equal counts pass.
    dialog.edited(ids::kPixelsPerPeriodEdit, "0");
    EXPECT_EQ(dialog.accept(ui), ids::kPixelsPerPeriodEdit);
    dialog.edited(ids::kPixelsPerPeriodEdit, "8");
    EXPECT_EQ(dialog.accept(ui), 0);
}

TEST_F(TypeDialogTest, NotANumberIsRefusedInTheProgramLanguage) {
    SetLanguage(1);
    // The record's thickness is 0.46; the refused texts below must leave it so.
    SheetTypeDialog dialog(lentSheet{3, "PET 60", 60, 0.2117, 0.46, 1.57});
    // Two decimal points are not a number.
    dialog.edited(ids::kThicknessEdit, "0.4.6");
    EXPECT_EQ(dialog.accept(ui), ids::kThicknessEdit);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Введите число в поле «Толщина лентикулярного листа, мм», "
                                       "с точкой в качестве десятичного разделителя (например, 1.57)."});
    // An empty field is refused on the same field.
    dialog.edited(ids::kThicknessEdit, "");
    EXPECT_EQ(dialog.accept(ui), ids::kThicknessEdit);
    // Nothing refused was taken over.
    EXPECT_EQ(dialog.record().thickness, 0.46);
    // Exponent notation is accepted as a number: "1e-1" is stored as 0.1.
    dialog.edited(ids::kThicknessEdit, "1e-1");
    EXPECT_EQ(dialog.accept(ui), 0);
    EXPECT_EQ(dialog.record().thickness, 0.1);
    EXPECT_EQ(dialog.record().name, "PET 60");
}

// The radius field starts at 9, so a calculation that is refused leaves 9 in it. A good
// calculation writes four decimals: 60 lenses per inch, 0.46 mm and index 1.57 give 0.2117, and
// 20, 3 and 1.5 give 1.0000. Bad lenses per inch, an empty thickness and an index of 1 each get
// their own message.
TEST_F(TypeDialogTest, CalculateFillsTheRadiusOrNamesTheMissingValue) {
    const struct {
        const char* lensesPerInch;
        const char* thickness;
        const char* index;
        std::string message;
        const char* radius;
    } cases[] = {
        {"60", "0.46", "1.57", "", "0.2117"}, {"20", "3", "1.5", "", "1.0000"},
        {"x", "3", "1.5", Str(148), "9"},     {"20", "", "1.5", Str(149), "9"},
        {"20", "3", "1", Str(150), "9"},
    };
    for (const auto& c : cases) {
        SheetTypeDialog dialog;
        dialog.edited(ids::kRadiusEdit, "9");
        dialog.edited(ids::kLensesPerInchEdit, c.lensesPerInch);
        dialog.edited(ids::kThicknessEdit, c.thickness);
        dialog.edited(ids::kRefractiveIndexEdit, c.index);
        ui.messages.clear();
        dialog.calculateRadius(ui);
        EXPECT_EQ(dialog.text(ids::kRadiusEdit), c.radius) << c.lensesPerInch;
        EXPECT_EQ(ui.messages,
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(dialog.text(ids::kThicknessEdit), c.thickness); // the other fields stay
    }
}

// Messages are not cleared between the accepts, so all three build up. The name is checked before
// the lenses per inch "sixty". A name holding ';' is refused. Only then is the number field
// reported.
TEST_F(TypeDialogTest, SheetNameIsCheckedFirst) {
    SheetTypeDialog dialog;
    dialog.edited(ids::kLensesPerInchEdit, "sixty");
    EXPECT_EQ(dialog.accept(ui), ids::kTypeNameEdit);
    dialog.edited(ids::kTypeNameEdit, "a;b");
    EXPECT_EQ(dialog.accept(ui), ids::kTypeNameEdit);
    dialog.edited(ids::kTypeNameEdit, "PET");
    EXPECT_EQ(dialog.accept(ui), ids::kLensesPerInchEdit);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               Str(111), Str(kNameWithSeparatorMessage),
                               "Please enter a number in \"Lenses per inch\", with a point as the decimal "
                               "separator (for example 1.57)."}));
}

} // namespace
} // namespace lenticor
