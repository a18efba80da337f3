// The database forms of DELETE and COPY as a user types them: each record
// is asked about before it goes (Yes, No, Yes to All, Cancel), and a copy
// between databases asks before it replaces a record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "data/series/series.h"
#include "database/db_io_specification.h"
#include "database/ox_database.h"
#include "../typed_session.h"
#include "ui/kit/dialog.h"
#include "ui/kit/message_box.h"

namespace {

class DatabaseObjectCommandsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        for (const std::string& line :
             {"dbcreate " + home.Home() + "/one as one", "dbcreate " + home.Home() + "/two as two",
              std::string("wfcreate a 2000 2003"), std::string("series a1 = 1"), std::string("series a2 = 2"),
              std::string("series a3 = 3"), std::string("series b1 = 10"), std::string("store(d=one) a1 a2 a3 b1"),
              std::string("store(d=two) b1")})
            ASSERT_EQ(Type(line), "") << line;
        frontend.SetCanAsk(true);
    }
    void TearDown() override {
        CloseAllDatabases();
        TypedSessionTest::TearDown();
    }
    // The database's record names, each followed by a blank.
    static std::string Records(const char* database) {
        DBIOSpecification spec(database, nullptr, 0);
        const std::string names = spec.MatchObjectNames("*").c_str();
        spec.Close();
        return names;
    }
    // The texts of the questions asked.
    std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const ShownDialog& dialog : frontend.Transcript())
            if (dialog.templateName == "MSG_QUESTION_YANC") texts.push_back(dialog.TextOf(kMessageTextId));
        return texts;
    }
};

TEST_F(DatabaseObjectCommandsTest, DeleteAsksForEachRecordOfAPattern) {
    frontend.Answer("MSG_QUESTION_YANC", kIdYes);
    frontend.Answer("MSG_QUESTION_YANC", kIdNo);
    frontend.Answer("MSG_QUESTION_YANC", kIdYes);
    EXPECT_EQ(Type("delete(d=one) a*"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"Delete A1 from ONE?", "Delete A2 from ONE?", "Delete A3 from ONE?"}));
    EXPECT_EQ(Records("one"), "A2 B1 ") << "No keeps the record";

    // Yes to All ends the questions; Cancel ends the command (silently).
    frontend.ClearTranscript();
    frontend.Answer("MSG_QUESTION_YANC", kIdYesToAll);
    EXPECT_EQ(Type("delete one::a2 one::b1"), "");
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Records("one"), "");
    frontend.Answer("MSG_QUESTION_YANC", kIdCancel);
    EXPECT_EQ(Type("delete two::b1"), "");
    EXPECT_EQ(Records("two"), "B1 ");
}

TEST_F(DatabaseObjectCommandsTest, ACopyBetweenDatabasesAsksBeforeItReplaces) {
    frontend.Answer("MSG_QUESTION_YANC", kIdNo);
    EXPECT_EQ(Type("copy one::b1 two::b1"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].rfind("TWO already contains an object named B1.", 0), 0u) << Questions()[0];
    // Overwrite (O) asks nothing; the copy under a new name is the source's.
    frontend.ClearTranscript();
    EXPECT_EQ(Type("copy(o) one::a* two::c*"), "");
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(Records("two"), "B1 C1 C2 C3 ");
    frontend.SetCanAsk(false);
    ASSERT_EQ(Type("wfcreate(wf=probe) a 2000 2003"), "");
    ASSERT_EQ(Type("fetch(d=two) c2"), "");
    auto* copied = dynamic_cast<series*>(FindPageObject("C2", kTypeSeries));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Value(0), 2);
}

}  // namespace
