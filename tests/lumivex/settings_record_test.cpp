// SPDX-License-Identifier: MIT
// SettingsRecord: the bytes of the built-in defaults at their offsets, fields
// without a default keeping their value, the unit rules of the line screen, and the
// mode commands.
#include "project/settings_record.h"
#include "project/units.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <variant>

namespace lumivex {
namespace {

// at<T> copies sizeof(T) bytes starting at a byte offset into a T with memcpy. This lets the tests
// read a value of any width at any offset, aligned or not, without relying on field names; T must
// be trivially copyable.
template <typename T> T at(const SettingsRecord& record, std::size_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// Pins the default record to exact byte offsets, so reordering fields, changing a field's type or
// adding padding fails here even when every named field still reads correctly.
TEST(SettingsRecordLayout, DefaultsSitAtTheirOffsets) {
    // The size check runs at compile time: adding or resizing a field breaks the build before any
    // offset below is compared.
    static_assert(sizeof(SettingsRecord) == 1184);
    const SettingsRecord record = SettingsRecord::defaults();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    // The four leading bytes are compared one by one, so the check does not depend on the byte
    // order a wider read would use.
    EXPECT_EQ(bytes[0], 0x09);
    EXPECT_EQ(bytes[1], 0xDE);
    EXPECT_EQ(bytes[2], 0x34);
    EXPECT_EQ(bytes[3], 0xAC);
    using Value = std::variant<double, std::int16_t, std::int32_t, std::uint32_t, std::uint8_t>;
    // The alternative each value holds decides how many bytes are read at its offset: for example,
    // 56 is read as a 16-bit 17 and 60 as a 32-bit 5. Offsets not listed here and below 724 (such
    // as 65 to 577 or 582) are not checked by this test.
    const std::pair<std::size_t, Value> cases[] = {
        {4, std::int32_t{0}},
        {8, 8.0},
        {16, 10.0},
        {24, 40.0},
        {32, 40.0},
        {40, 1.0},
        {48, 1.0},
        {56, std::int16_t{17}},
        {60, std::int32_t{5}},
        {64, std::uint8_t{0}},
        {578, std::uint8_t{1}},
        {579, std::uint8_t{0}},
        {580, std::uint8_t{1}},
        {581, std::uint8_t{0}},
        {583, std::uint8_t{1}},
        {584, std::uint8_t{1}},
        {585, std::uint8_t{0}},
        {586, std::uint8_t{1}},
        {587, std::uint8_t{0}},
        {592, 50.0},
        {600, 1.0},
        {680, std::uint32_t{0}},
        {684, std::uint32_t{0}},
        {688, 300.0},
        {696, std::uint32_t{0x7F7F7F}},
        {700, std::uint32_t{0}},
        {704, std::int32_t{2}},
        {708, std::uint8_t{0}},
        {709, std::uint8_t{0}},
        {712, std::uint32_t{0x7F7F7F}},
        {716, std::int32_t{50}},
        {720, std::uint8_t{0}},
    };
    // std::visit calls the lambda with the held type, so at<> is instantiated for exactly that
    // type. The init-capture copies offset so the lambda captures a plain variable rather than the
    // structured binding.
    for (const auto& [offset, expected] : cases) {
        std::visit(
            [&, offset = offset](auto value) {
                EXPECT_EQ(at<decltype(value)>(record, offset), value) << "offset " << offset;
            },
            expected);
    }
    // Every byte from 724 to the end must be zero. ASSERT_EQ returns from the test at the first
    // nonzero byte, so a wrong tail reports one failure instead of hundreds.
    for (std::size_t offset = 724; offset < 1184; ++offset)
        ASSERT_EQ(bytes[offset], 0) << offset;
}

// Starting from zeroed(), the first seven fields set here must survive applyDefaults().
// outputWidth, modeFlags and markSizes[1] are overwritten with 8.0, 17 and 0, the same numbers the
// layout test finds among the defaults.
TEST(SettingsRecordDefaults, FieldsWithoutDefaultKeepTheirValue) {
    SettingsRecord record = SettingsRecord::zeroed();
    record.noCompression = 1;
    record.alignmentMarks = 1;
    record.invertSeparations = 1;
    record.lastBoost = 3;
    record.selectedEntry = 4;
    record.customColors[2] = 0x123456;
    record.setWorkingFolder("/work/prints");
    record.outputWidth = 99;
    record.modeFlags = 2;
    record.markSizes[1] = 5;
    record.applyDefaults();
    EXPECT_EQ(record.noCompression, 1);
    EXPECT_EQ(record.alignmentMarks, 1);
    EXPECT_EQ(record.invertSeparations, 1);
    EXPECT_EQ(record.lastBoost, 3);
    EXPECT_EQ(record.selectedEntry, 4);
    EXPECT_EQ(record.customColors[2], 0x123456u);
    EXPECT_EQ(record.workingFolderText(), "/work/prints");
    EXPECT_EQ(record.outputWidth, 8.0);
    EXPECT_EQ(record.modeFlags, 17);
    EXPECT_EQ(record.markSizes[1], 0);
}

// A 600-character folder is cut, not rejected: 511 characters remain and index 511 holds the
// terminating zero.
TEST(SettingsRecordDefaults, WorkingFolderIsCutAndZeroTerminated) {
    SettingsRecord record = SettingsRecord::zeroed();
    record.setWorkingFolder(std::string(600, 'f'));
    EXPECT_EQ(record.workingFolderText().size(), 511u);
    EXPECT_EQ(record.workingFolder[511], 0);
}

// With the unit in cm and alwaysLpi on, the 40 entered is read as lines per inch and stored per
// centimetre: 40 / 2.54 = 15.748. lineScreenRows receives the same stored value.
TEST(SettingsRecordUnits, LineScreenShownPerInchIsStoredPerCentimetre) {
    SettingsRecord record = SettingsRecord::defaults();
    record.unit = kUnitCm;
    record.alwaysLpi = 1;
    storeLineScreen(record, 40);
    EXPECT_NEAR(record.lineScreen, 15.748, 0.0001);
    EXPECT_EQ(record.lineScreenRows, record.lineScreen);
    // While alwaysLpi is on, displayedLineScreen converts the stored value back to per inch.
    // lineScreenPerInch gives per inch either way.
    EXPECT_NEAR(displayedLineScreen(record), 40.0, 1e-12);
    EXPECT_NEAR(lineScreenPerInch(record), 40.0, 1e-12);
    // With alwaysLpi off, the display shows the stored per-cm value, and a stored 16 stays exactly
    // 16.
    record.alwaysLpi = 0;
    EXPECT_NEAR(displayedLineScreen(record), 15.748, 0.0001);
    storeLineScreen(record, 16);
    EXPECT_EQ(record.lineScreen, 16.0);
}

// The same conversions are expected whether alwaysLpi is off or on, since they act on the stored
// values.
TEST(SettingsRecordUnits, ChangingUnitsConvertsLengthsAndPerUnitValues) {
    for (const bool alwaysLpi : {false, true}) {
        SettingsRecord record = SettingsRecord::defaults();
        record.alwaysLpi = alwaysLpi;
        // With the third argument true, lengths multiply by 2.54 (8 in becomes 20.32 cm, 10 in
        // becomes 25.4 cm). Per-unit values divide by 2.54 (300 becomes 118.11, 40 becomes
        // 15.748), so the print per inch is unchanged.
        changeUnit(record, kUnitCm, true);
        EXPECT_EQ(record.unit, kUnitCm);
        EXPECT_NEAR(record.outputWidth, 20.32, 1e-12);
        EXPECT_NEAR(record.outputHeight, 25.4, 1e-12);
        EXPECT_NEAR(record.resampleResolution, 118.11023622047243, 1e-9);
        EXPECT_NEAR(record.lineScreen, 15.748031496062993, 1e-9);
        EXPECT_NEAR(lineScreenPerInch(record), 40.0, 1e-9) << "the print keeps its line screen";
        // Converting back to inches restores the starting numbers only within floating rounding,
        // hence the 1e-9 tolerance instead of EXPECT_EQ.
        changeUnit(record, kUnitInch, true);
        EXPECT_NEAR(record.outputWidth, 8.0, 1e-9);
        EXPECT_NEAR(record.lineScreen, 40.0, 1e-9);
        EXPECT_NEAR(record.resampleResolution, 300.0, 1e-9);
    }
    // With false, only the unit changes; every stored number stays as it was.
    SettingsRecord unadjusted = SettingsRecord::defaults();
    changeUnit(unadjusted, kUnitCm, false);
    EXPECT_EQ(unadjusted.unit, kUnitCm);
    EXPECT_EQ(unadjusted.outputWidth, 8.0);
    EXPECT_EQ(unadjusted.lineScreen, 40.0);
}

// Each row gives a mode and the modes expected after the to-barrier command and after the 3D
// command. To-barrier swaps 1 and 2 and keeps 16; 3D adds or removes 16 and keeps the 1 or 2. A
// bare 16 counts as 17, so 16 becomes 18 and 1.
TEST(SettingsRecordModes, ModeCommandsKeepTheOtherFlagAndCountSixteenAsFlip) {
    struct Case {
        int mode;
        int toBarrier;
        int threeD;
    };
    const Case cases[] = {
        {1, 2, 17}, {2, 1, 18}, {17, 18, 1}, {18, 17, 2}, {16, 18, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modeAfterToBarrier(c.mode), c.toBarrier) << c.mode;
        EXPECT_EQ(modeAfter3d(c.mode), c.threeD) << c.mode;
    }
}

// The question names what is converted by mode: 17 asks about "units", 1 about "line spacing", 2
// about "barrier spacing". The unit is switched whatever the answer. Only Yes converts values and
// makes the call return true; for example, 8 cm becomes 8 × kInchPerCm inches.
TEST(SettingsRecordUnits, SwitchingAsksWhetherTheValuesFollow) {
    struct Case {
        int mode;
        std::uint8_t from, to;
        Answer answer;
        const char* question;
        double width;
    };
    const Case cases[] = {
        {17, kUnitInch, kUnitCm, Answer::Yes, "Changing units from inches to cm.  Adjust parameters?", 20.32},
        {17, kUnitInch, kUnitCm, Answer::No, "Changing units from inches to cm.  Adjust parameters?", 8.0},
        {1, kUnitCm, kUnitInch, Answer::Yes, "Changing line spacing from cm to inches.  Adjust parameters?",
         8.0 * kInchPerCm},
        {2, kUnitCm, kUnitInch, Answer::Yes,
         "Changing barrier spacing from cm to inches.  Adjust parameters?", 8.0 * kInchPerCm},
    };
    for (const auto& c : cases) {
        testing::ScriptedUi ui;
        ui.answers = {c.answer};
        SettingsRecord record = SettingsRecord::defaults();
        record.modeFlags = static_cast<std::int16_t>(c.mode);
        record.unit = c.from;
        EXPECT_EQ(changeUnitAsking(record, c.to, ui), c.answer == Answer::Yes);
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].text, c.question);
        EXPECT_EQ(ui.questions[0].title, "Change of units");
        EXPECT_EQ(record.unit, c.to);
        EXPECT_NEAR(record.outputWidth, c.width, 1e-12);
    }
    // The defaults already use inches, so switching to inches asks nothing and returns false.
    testing::ScriptedUi silent;
    SettingsRecord same = SettingsRecord::defaults();
    EXPECT_FALSE(changeUnitAsking(same, kUnitInch, silent));
    EXPECT_TRUE(silent.questions.empty());
}

} // namespace
} // namespace lumivex
