// The named object's data block: header, stamps and their way to the page,
// flag bytes, names, attribute sets and the order of destruction.
#include "core/objects/nobject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/object_allocator.h"
#include "core/objects/object_label.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "support/scoped_hook.h"

// The graph layer's attribute set, as far as these tests look into it.
class GrAttributes {
public:
    int typeWord = -1;
    int flagWord = -1;
};

namespace {

// What the hooks saw, in order.
std::vector<std::string> events;

// A page as the workfile layer would register it.
struct FakePage {
    viewObject* page = nullptr;
    int modifiedCount = 0;
};
FakePage fakePage;

// Reads fakePage at the time of the call, so a test can take the page away or give it back without
// registering the hooks again.
viewObject* FakeGetCurrentPage() { return fakePage.page; }
void FakeMarkPageModified(viewObject* page) {
    if (page == fakePage.page) ++fakePage.modifiedCount;
}
// Records the name as it is when the hook runs, so the event also shows that the object still had
// its block and name then. The 1 is what RemoveFromWorkfile hands on as success.
int FakeRemoveObject(viewObject*, nobject* object) {
    events.push_back(std::string("removed ") + object->GetNameChars());
    return 1;
}

// How the graph layer destroys a set it made.
void FakeDeleteAttributes(GrAttributes* attributes) {
    events.push_back("attributes deleted");
    // Deleting needs the complete type, which is why GrAttributes is defined in this file.
    delete attributes;
}

// Its destructor leaves an event, which makes its place in the order of destruction visible, and
// the answer given to the constructor is what BringUpToDate gets to see.
class RecordingDependency : public dependencySpec {
public:
    explicit RecordingDependency(int answer = 0) : dependencySpec(nullptr, "", nullptr), answer_(answer) {}
    ~RecordingDependency() override { events.push_back("dependency deleted"); }
    int NeedsRecalc() override { return answer_; }

private:
    int answer_;
};

// Tests move this by hand. Stamps count whole seconds, so adding 10 gives a time that is certain
// to differ from the earlier one.
uint32_t clockNow = 1'000'000'000;
uint32_t FixedClock() { return clockNow; }

// Gives each test a fixed clock, an empty event list and one current page served by the fakes. The
// order matters in both directions: clock and hooks are in place before the page is made, and the
// page is deleted before the hooks are taken away.
class NobjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        events.clear();
        clockNow = 1'000'000'000;
        // Set before the page is created, so the page's first stamp comes from the fixed clock as
        // well.
        SetUnixTimeSource(FixedClock);
        CurrentPageAccess pages;
        pages.GetCurrentPage = FakeGetCurrentPage;
        pages.MarkPageModified = FakeMarkPageModified;
        pages.RemoveObject = FakeRemoveObject;
        pages_.emplace(pages);
        page_ = new viewObject;
        // Assigned after the page is constructed, so the count starts at 0 whatever its
        // construction did.
        fakePage = FakePage{page_, 0};
    }
    void TearDown() override {
        // From here on there is no current page, so deleting page_ cannot work on itself through
        // the hooks.
        fakePage = FakePage{};
        delete page_;
        // Ends the registration only after the page is gone, so calls made by its destructor still
        // reach the fakes.
        pages_.reset();
        SetUnixTimeSource(nullptr);
        ClearError();
    }

    viewObject* page_ = nullptr;
    // Held in an optional because the hook is made in SetUp and has to end at a chosen point in
    // TearDown, not when the fixture is destroyed.
    std::optional<ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess>> pages_;
};

TEST_F(NobjectTest, NewObjectHasAZeroHeaderWithStateOneAndItsCreationTime) {
    nobject object(8);
    ObjectHeader* header = object.Header();
    // An ASSERT, since the header is read directly below and a null pointer would crash the test
    // instead of failing it.
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(object.GetStateByte(), 1);
    EXPECT_EQ(object.GetCreationTime(), clockNow);
    EXPECT_EQ(object.GetModificationStamp().time, clockNow);
    EXPECT_STREQ(object.GetNameChars(), "");
    EXPECT_EQ(header->label, nullptr);
    EXPECT_EQ(header->dependency, nullptr);
    EXPECT_EQ(header->attributes, nullptr);
    EXPECT_EQ(header->rowCount, 0);
    for (int position = 0; position < kObjectFlagBytes; ++position) EXPECT_EQ(object.GetFlagByte(position), 0);
    EXPECT_EQ(object.GetTypeCode(), 0);
    EXPECT_EQ(object.IsNamedObject(), 1);
    EXPECT_STREQ(object.GetTypeName().c_str(), "OBJECT");
    EXPECT_EQ(fakePage.modifiedCount, 0);  // a new object is unnamed
}

TEST_F(NobjectTest, ObjectWithoutBlockReadsAsEmptyAndIgnoresChanges) {
    nobject object;
    // Asking for a buffer of size 0 leaves the object without a block. The readers then answer 0,
    // an empty text or null instead of reaching through a null header.
    OstrelObjectAllocator::AllocateBuffer(0, &object);
    ASSERT_EQ(object.Header(), nullptr);
    EXPECT_EQ(object.GetStateByte(), 0);
    EXPECT_STREQ(object.GetNameChars(), "");
    EXPECT_STREQ(object.GetNameText().c_str(), "");
    EXPECT_EQ(object.GetFlagByte(4), 0);
    EXPECT_EQ(object.GetCreationTime(), 0u);
    EXPECT_EQ(object.GetAttributes(1), nullptr);
    // The call hands the set over together with its destroy function. As the object cannot store
    // it, the set is destroyed at once, or it would leak.
    object.SetAttributes(new GrAttributes, FakeDeleteAttributes);  // nowhere to keep it
    EXPECT_EQ(events, std::vector<std::string>{"attributes deleted"});
    // This and the next two calls have no block to write to. The checks after them hold that no
    // stamp appears and that the page stays unmarked.
    object.SetFlagByte(0, 7);
    object.SetNameText("X");
    object.MarkModified();
    EXPECT_EQ(object.GetModificationStamp().time, 0u);
    EXPECT_EQ(fakePage.modifiedCount, 0);
    EXPECT_STREQ(object.FormatLastUpdated().c_str(), "Last updated: unknown");
}

TEST_F(NobjectTest, NameOfTwentyFourCharactersFitsAndLongerNamesAreCut) {
    const char* longest = "ABCDEFGHIJKLMNOPQRSTUVWX";
    ASSERT_EQ(std::strlen(longest), 24u);
    nobject object;
    object.SetNameText(longest);
    EXPECT_STREQ(object.GetNameChars(), longest);
    // The name field has room for 24 characters and the closing NUL, so the longest name ends at
    // index 24.
    EXPECT_EQ(object.Header()->name[24], '\0');
    // Of these 26 letters the first 24 are kept; Y and Z are dropped without an error being asked
    // for.
    object.SetNameText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(object.GetNameText().c_str(), longest);
    object.ClearName();
    EXPECT_FALSE(object.HasName());
}

TEST_F(NobjectTest, UnnamedObjectsNeverMarkThePageAndNamedOnesCopyTheirStamp) {
    nobject unnamed;
    // Copied by value before the clock moves, so it can be compared with the page's stamp
    // afterwards.
    ModificationStamp pageBefore = page_->GetModificationStamp();
    clockNow += 10;
    unnamed.MarkModified();
    EXPECT_EQ(unnamed.GetModificationStamp().time, clockNow);
    EXPECT_EQ(fakePage.modifiedCount, 0);
    EXPECT_EQ(page_->GetModificationStamp().time, pageBefore.time);
    EXPECT_EQ(page_->GetModificationStamp().sequence, pageBefore.sequence);

    nobject named;
    named.SetNameText("GDP");
    // Naming the object may have marked the page already, so the test counts from here instead of
    // from 0.
    int marksBefore = fakePage.modifiedCount;
    clockNow += 10;
    named.MarkModified();
    EXPECT_EQ(fakePage.modifiedCount, marksBefore + 1);
    EXPECT_EQ(page_->GetModificationStamp().time, named.GetModificationStamp().time);
    // Equal sequences show that the page takes over the object's stamp. A stamp of its own in the
    // same second would carry a different sequence.
    EXPECT_EQ(page_->GetModificationStamp().sequence, named.GetModificationStamp().sequence);
    EXPECT_EQ(named.GetModificationStamp().time, clockNow);

    // The page stamping itself marks itself modified, named or not.
    page_->MarkModified();
    EXPECT_EQ(fakePage.modifiedCount, marksBefore + 2);
}

TEST_F(NobjectTest, StoredModificationTimeIsKeptUnlessItLiesInTheFuture) {
    nobject named;
    named.SetNameText("X");
    struct Case {
        const char* what;
        uint32_t stored;
        bool kept;
    };
    // With the clock at 1,000,000,000 the past time is 999,913,600 and is kept, while
    // 1,000,003,600 is replaced by the current time. The present second itself still counts as
    // valid, and 0 stands for no time at all.
    const Case cases[] = {
        {"a past time", clockNow - 86400, true},
        {"exactly now", clockNow, true},
        {"a future time", clockNow + 3600, false},
        {"no time", 0, false},
    };
    for (const Case& c : cases) {
        int marksBefore = fakePage.modifiedCount;
        named.SetModificationTime(c.stored);
        ModificationStamp stamp = named.GetModificationStamp();
        if (c.kept) {
            EXPECT_EQ(stamp.time, c.stored) << c.what;
            // A kept time comes with sequence 0, while a replaced one is a fresh stamp with a
            // sequence from the running counter. This tells the two ways apart even where the
            // times would be equal.
            EXPECT_EQ(stamp.sequence, 0u) << c.what;
        } else {
            EXPECT_EQ(stamp.time, clockNow) << c.what;
            EXPECT_NE(stamp.sequence, 0u) << c.what;
        }
        EXPECT_EQ(page_->GetModificationStamp().time, stamp.time) << c.what;
        EXPECT_EQ(page_->GetModificationStamp().sequence, stamp.sequence) << c.what;
        // The page is marked once per call in both cases, also when the stored time is kept.
        EXPECT_EQ(fakePage.modifiedCount, marksBefore + 1) << c.what;
    }
}

TEST_F(NobjectTest, ChangingAFlagByteMarksThePageModified) {
    nobject object;  // unnamed objects mark the page through flag bytes too
    object.SetFlagByte(0, 5);
    EXPECT_EQ(object.GetFlagByte(0), 5);
    EXPECT_EQ(fakePage.modifiedCount, 1);
    // Writing the value that is already there must not mark the page, or a mere repeat would count
    // as a change.
    object.SetFlagByte(0, 5);  // no change
    EXPECT_EQ(fakePage.modifiedCount, 1);
    // The value 5 contains the bit 0x04, yet the object is still listed, because that bit counts
    // only in the byte at kDisplayFlagByte.
    EXPECT_EQ(object.IsListed(), 1);
    object.SetFlagByte(kDisplayFlagByte, 0x04);
    EXPECT_EQ(object.IsListed(), 0);
    EXPECT_EQ(fakePage.modifiedCount, 2);
}

// A set given with its destroy function is kept and destroyed by it when
// replaced or cleared; the same set again is kept.
TEST_F(NobjectTest, AttributeSetIsKeptAndDestroyedByItsOwnFunction) {
    nobject object;
    EXPECT_EQ(object.GetAttributes(0), nullptr);
    auto* given = new GrAttributes;
    object.SetAttributes(given, FakeDeleteAttributes);
    EXPECT_EQ(object.GetAttributes(1), given);
    // Destroying the old set before storing the new one would leave the object with a dangling
    // pointer here, as both are the same set.
    object.SetAttributes(given, FakeDeleteAttributes);  // the same set is kept
    EXPECT_TRUE(events.empty());
    object.SetAttributes(new GrAttributes, FakeDeleteAttributes);
    EXPECT_EQ(events, std::vector<std::string>{"attributes deleted"});
    // No destroy function is passed, so the second event shows that the object remembered the one
    // that came with the set.
    object.SetAttributes(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"attributes deleted", "attributes deleted"}));
    EXPECT_EQ(object.GetAttributes(0), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
}

// No graph layer exists to make a set from the defaults, and a set that
// nothing could destroy is refused, left with the caller.
TEST_F(NobjectTest, WithoutAGraphLayerNoAttributeSetIsMade) {
    nobject object;
    EXPECT_EQ(object.GetAttributes(1), nullptr);
    // Lives on the stack, so the object must not take it over: the test remains the owner after
    // the refusal.
    GrAttributes kept;
    // Without a destroy function the object could never get rid of the set, so it reports
    // kErrorInternal and stores nothing.
    object.SetAttributes(&kept);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    EXPECT_EQ(object.GetAttributes(0), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(NobjectTest, DestructionDeletesOwnedPartsThenLeavesThePage) {
    auto* object = new nobject;
    ObjectHeader* header = object->Header();
    // Parts put straight into the header belong to the object from then on. They have to come from
    // new, because the object's destructor deletes them.
    header->dependency = new RecordingDependency;
    header->label = new ObjectLabel;
    header->label->description = "a label";
    header->expressionText = new vstring("X*2");
    object->SetAttributes(new GrAttributes, FakeDeleteAttributes);
    object->SetNameText("Y");
    delete object;
    // The removal from the page comes last and still sees the name Y. The label and the expression
    // text leave no event, so their place in the order is not checked.
    EXPECT_EQ(events, (std::vector<std::string>{"dependency deleted", "attributes deleted", "removed Y"}));

    events.clear();
    delete new nobject;  // unnamed: nothing to take out of the page
    EXPECT_TRUE(events.empty());
}

TEST_F(NobjectTest, RemoveFromWorkfileNeedsAPageAndAName) {
    nobject named;
    named.SetNameText("Z");
    // Without a current page the call returns 0 and must leave the name alone, since nothing was
    // removed.
    fakePage.page = nullptr;
    EXPECT_EQ(named.RemoveFromWorkfile(), 0);
    EXPECT_TRUE(named.HasName());
    fakePage.page = page_;
    EXPECT_EQ(named.RemoveFromWorkfile(), 1);
    EXPECT_FALSE(named.HasName());
    // The successful removal cleared the name, so a second call finds nothing to do. The single
    // event below confirms that the page was asked just once.
    EXPECT_EQ(named.RemoveFromWorkfile(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"removed Z"});
}

TEST_F(NobjectTest, BringUpToDateAsksTheDependencySpecification) {
    nobject object;
    EXPECT_EQ(object.BringUpToDate(), 0);
    // The object owns the dependency from here and deletes it at the end of the test. Without one
    // the answer is 0; with one it is whatever NeedsRecalc returns.
    object.Header()->dependency = new RecordingDependency(1);
    EXPECT_EQ(object.BringUpToDate(), 1);
}

TEST_F(NobjectTest, SwappingDataThenHeadersKeepsEachObjectsIdentity) {
    nobject kept(4), scratch(4);
    kept.SetNameText("KEPT");
    // Four bytes take in the closing NUL and fill the class data exactly, so the data can be read
    // back as a string.
    std::memcpy(kept.ClassData(), "old", 4);
    std::memcpy(scratch.ClassData(), "new", 4);
    kept.SwapData(scratch);
    // The two swaps together exchange only the class data: "new" ends up under the name KEPT, and
    // the unnamed scratch object is left with "old".
    kept.SwapHeaders(scratch);
    EXPECT_STREQ(kept.GetNameChars(), "KEPT");
    EXPECT_STREQ(static_cast<char*>(kept.ClassData()), "new");
    EXPECT_STREQ(scratch.GetNameChars(), "");
    EXPECT_STREQ(static_cast<char*>(scratch.ClassData()), "old");
}

TEST_F(NobjectTest, ResizeDataKeepsHeaderAndClassData) {
    nobject object(4);
    object.SetNameText("M");
    object.SetFlagByte(2, 9);
    std::memcpy(object.ClassData(), "abc", 4);
    ASSERT_NE(object.ResizeData(50000), nullptr);
    EXPECT_STREQ(object.GetNameChars(), "M");
    EXPECT_EQ(object.GetFlagByte(2), 9);
    EXPECT_STREQ(static_cast<char*>(object.ClassData()), "abc");
    // The size counts class data only, so 0 still leaves a block with the header and the name in
    // it.
    ASSERT_NE(object.ResizeData(0), nullptr);  // the header stays
    EXPECT_STREQ(object.GetNameChars(), "M");
}

TEST_F(NobjectTest, ResizeDataOfAnObjectWithoutBlockMakesAFreshHeader) {
    nobject object;
    OstrelObjectAllocator::AllocateBuffer(0, &object);
    // Resizing gives the object a block again, and its header starts like that of a new object:
    // state byte 1, no name and no label.
    ASSERT_NE(object.ResizeData(16), nullptr);
    EXPECT_EQ(object.GetStateByte(), 1);
    EXPECT_STREQ(object.GetNameChars(), "");
    EXPECT_EQ(object.Header()->label, nullptr);
}

#if !defined(__SANITIZE_ADDRESS__)
// Left out under AddressSanitizer, which by default stops the program on a request this large
// instead of letting the allocation fail.
TEST_F(NobjectTest, FailedResizeLeavesANamedObjectWhole) {
    nobject object(4);
    object.SetNameText("LISTED");
    object.Header()->label = new ObjectLabel;
    // 2 to the power of 52 bytes is 4 PiB, far more than can be allocated. The failed call returns
    // null but must not give up the old block, because the object is still known by its name.
    EXPECT_EQ(object.ResizeData(size_t{1} << 52), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    ASSERT_NE(object.Header(), nullptr);
    EXPECT_STREQ(object.GetNameChars(), "LISTED");
    EXPECT_NE(object.Header()->label, nullptr);
}
#endif

TEST_F(NobjectTest, LastUpdatedShowsTheStampInLocalTime) {
    const char* savedZone = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    std::string saved = savedZone ? savedZone : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take over the changed TZ before a time is converted.
    tzset();
    nobject object;
    object.SetModificationTime(1'000'000'000);  // 2001-09-09 01:46:40 UTC
    // The seconds are dropped, not rounded: 01:46:40 shows as 01:46.
    EXPECT_STREQ(object.FormatLastUpdated().c_str(), "Last updated: 09/09/01 - 01:46");
    if (savedZone) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace

// The description a stored label text holds, as a database's query field
// takes it: the "[Description] " item of the tagged form wherever it
// stands, nothing for a tagged text without one, and the whole of a plain
// text (what earlier builds stored), brackets and all.
TEST(StoredLabelTextTest, TheDescriptionComesFromItsTagOrIsThePlainText) {
    struct Case {
        const char* stored;
        bool tagged;
        const char* description;
    };
    // Items are divided by tabs, so "my description" ends before "[Source]". Upper and lower case
    // in the tag make no difference. Brackets alone do not make a text tagged: "[base 1990]
    // output" has no known tag and comes back whole, while "[Description] " is tagged and yields
    // an empty description.
    const Case cases[] = {
        {"[Display Name] Real Y\t[Description] my description\t[Source] s", true, "my description"},
        {"[description] lower-case tag", true, "lower-case tag"},
        {"[Source] only a source\t[Remarks] a\tb", true, ""},
        {"[History] Modified: 1 5 // y.hpf(10) yt", true, ""},
        {"[Description] ", true, ""},
        {"Exports, real", false, "Exports, real"},
        {"[base 1990] output", false, "[base 1990] output"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(IsTaggedLabelText(c.stored), c.tagged);
        EXPECT_EQ(StoredLabelDescription(c.stored), c.description);
    }
}
