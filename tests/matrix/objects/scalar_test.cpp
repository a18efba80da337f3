// The scalar object: its record written and read back through a record
// stream in memory, short records, a write the medium refuses, copies, and
// the status-bar display of its value.
#include "matrix/objects/scalar.h"

#include <gtest/gtest.h>

#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "core/objects/program_objects_access.h"
#include "support/memory_record.h"
#include "support/scoped_hook.h"

namespace {

// Takes a scalar through construction, writing, reading back, copying and display, with a record
// in memory instead of a file. The Construct functions and Copy return heap objects that each test
// deletes itself. Failures show as a null or 0 result together with a code in the shared error
// state, and the displayed value is captured in this string.
std::string lastStatus;
void SetStatus(const char* text) { lastStatus = text; }

class ScalarTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
    // Each test gets a new fixture and so a new record; refused writes or loaded bytes don't carry
    // over to another test.
    MemoryRecord record_;
};

TEST_F(ScalarTest, TypeCodeAndValues) {
    Scalar* scalar = Scalar::ConstructValue(2.5);
    EXPECT_EQ(scalar->GetTypeCode(), 35);
    EXPECT_EQ(scalar->GetValue(), 2.5);
    Scalar* copy = Scalar::ConstructCopy(*scalar);
    EXPECT_EQ(copy->GetValue(), 2.5);
    delete copy;
    delete scalar;
}

TEST_F(ScalarTest, RecordRoundTripKeepsEveryValue) {
    for (double value : {-1.25e300, 0.0, 3.0, NA}) {
        Scalar* scalar = Scalar::ConstructValue(value);
        // Write returns the number of bytes, 8 for one double. The record is reused in the loop
        // and must hold just the latest scalar.
        ASSERT_EQ(scalar->Write(record_.Sink(), nullptr), 8);
        // The record type, 32, is not the object's type code, 35.
        EXPECT_EQ(record_.Type(), 32);
        ASSERT_EQ(record_.Bytes().size(), 8u);
        Scalar* back = Scalar::ConstructFromRecord(record_.Cursor());
        ASSERT_NE(back, nullptr);
        // The bits come back unchanged, NA included.
        EXPECT_EQ(DoubleBits(back->GetValue()), DoubleBits(value));
        delete back;
        delete scalar;
    }
    // Little-endian: 3.0 is 0x4008000000000000.
    Scalar* three = Scalar::ConstructValue(3.0);
    three->Write(record_.Sink(), nullptr);
    // The last byte is the most significant: 3.0 starts with 40 08 and the remaining six bytes are
    // 0.
    EXPECT_EQ(record_.Bytes()[7], 0x40);
    EXPECT_EQ(record_.Bytes()[6], 0x08);
    EXPECT_EQ(record_.Bytes()[0], 0x00);
    delete three;
}

TEST_F(ScalarTest, ShortRecordFails) {
    // Four bytes are half of a double, so reading must fail and leave no scalar to delete.
    record_.Load({1, 2, 3, 4});
    EXPECT_EQ(Scalar::ConstructFromRecord(record_.Cursor()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
}

TEST_F(ScalarTest, WritingOntoAMediumThatRefusesFails) {
    record_.RefuseWrites();
    Scalar* scalar = Scalar::ConstructValue(1.0);
    EXPECT_EQ(scalar->Write(record_.Sink(), nullptr), 0);
    EXPECT_EQ(ErrorCode(), kErrorFileWrite);
    delete scalar;
}

TEST_F(ScalarTest, CopyIsANewUnnamedScalarOfTheSameValue) {
    Scalar* scalar = Scalar::ConstructValue(7.0);
    scalar->SetNameText("X");
    nobject* copy = scalar->Copy(vstring("Y"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(ErrorPending());
    EXPECT_NE(copy, scalar);
    // The name passed to Copy is not applied: the copy has neither Y nor the X of its source.
    EXPECT_STREQ(copy->GetNameChars(), "");
    EXPECT_EQ(static_cast<Scalar*>(copy)->GetValue(), 7.0);
    delete copy;
    scalar->ClearName();
    delete scalar;
}

TEST_F(ScalarTest, OpeningShowsTheValueInTheStatusBar) {
    ObjectWindowAccess display;
    display.SetStatusMessage = SetStatus;
    // The hook is undone when the test ends, so the local display access is not used beyond its
    // scope.
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> scopedDisplay(display);
    Scalar* scalar = Scalar::ConstructValue(2.5);
    scalar->SetNameText("X");
    // Showing a scalar opens no view, so null is the normal result here; the value goes to the
    // status message.
    EXPECT_EQ(scalar->ShowValue(), nullptr);
    EXPECT_EQ(lastStatus, "Scalar X = 2.5");
    scalar->ClearName();
    delete scalar;
}

}  // namespace
