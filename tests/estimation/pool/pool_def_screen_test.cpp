// The identifier screen tied to its pool: edits count before the pool's
// next command or member, the screen's going commits them, a change of
// identifiers lets it go, and a pool that goes first leaves it harmless.
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "estimation/pool/pool_def_screen.h"
#include "pool_fixture.h"

namespace {

const std::string kHeading = "Cross Section Identifiers:  (Enter identifiers below this line)\n";

TEST_F(PoolTest, OpenScreenEditsCountBeforeTheNextUse) {
    // Each way of using the pool after typing into the screen.
    const struct {
        const char* what;
        void (*use)(Pool&);
    } uses[] = {
        {"member", [](Pool& p) { std::unique_ptr<object>(p.GetPoolDataMember("@NCROSS")); }},
        {"view", [](Pool& p) { std::unique_ptr<viewObject>(p.MakeView(0, 0)); }},
        {"procedure", [](Pool& p) {
             // DELETE without a text and without a prompt deletes nothing.
             int code = 215;
             std::unique_ptr<viewObject>(p.RunProc(&code, OptionList(), vstring()));
         }},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.what);
        Pool pool("US JP");
        pool.SetGroup("G1", "US");
        auto screen = std::make_unique<PoolDefScreen>(pool);
        EXPECT_EQ(pool.openScreen, screen.get());
        EXPECT_EQ(std::string(screen->Text()), kHeading + "US\nJP\n\n@GROUP G1\nUS\n");
        screen->SetText((kHeading + "us ca\n\n@GROUP G2\n\n@GROUP g3\nca\n").c_str());
        u.use(pool);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(pool.identifierText, "US CA");
        ASSERT_EQ(pool.Groups().size(), 1u) << "G2 has no members";
        EXPECT_EQ(pool.Groups()[0].name, "G3");
        EXPECT_EQ(pool.openScreen, screen.get()) << "the screen stays open";
    }
}

TEST_F(PoolTest, ScreenCommitsWhenItGoesAndIsLetGoOnIdentifierChanges) {
    Pool pool("US JP");
    auto* screen = new PoolDefScreen(pool);
    screen->SetText((kHeading + "uk\n").c_str());
    delete screen;
    EXPECT_EQ(pool.identifierText, "UK");
    EXPECT_EQ(pool.openScreen, nullptr);

    // ADD commits the screen first, then lets it go: later edits change
    // nothing.
    screen = new PoolDefScreen(pool);
    screen->SetText((kHeading + "uk fr\n").c_str());
    pool.AddIdentifiers("DE");
    EXPECT_EQ(pool.identifierText, "UK FR DE");
    EXPECT_EQ(pool.openScreen, nullptr);
    screen->SetText((kHeading + "xx\n").c_str());
    delete screen;
    EXPECT_EQ(pool.identifierText, "UK FR DE");

    // A second screen takes the first one's edits and its place.
    auto first = std::make_unique<PoolDefScreen>(pool);
    first->SetText((kHeading + "a b\n").c_str());
    auto second = std::make_unique<PoolDefScreen>(pool);
    EXPECT_EQ(pool.identifierText, "A B");
    EXPECT_EQ(pool.openScreen, second.get());
    EXPECT_EQ(first->GetPool(), nullptr);

    // A pool that goes before its screen lets it go.
    auto gone = std::make_unique<Pool>("US");
    auto orphan = std::make_unique<PoolDefScreen>(*gone);
    gone.reset();
    EXPECT_EQ(orphan->GetPool(), nullptr);
    orphan.reset();
}

TEST_F(PoolTest, PrintedScreenOfAPoolWithoutWindowChangesNothing) {
    // DEFINE keeps the case given; the screen a command prints is a plain
    // text, whose going does not upper-case the identifiers.
    Pool pool;
    int code = 211;
    std::unique_ptr<viewObject> shown(pool.RunProc(&code, OptionList(), vstring("us jp")));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pool.openScreen, nullptr);
    shown.reset();
    EXPECT_EQ(pool.identifierText, "us jp");
}

}  // namespace
