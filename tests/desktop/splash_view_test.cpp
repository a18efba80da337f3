// The splash window of a desktop start: shown where and as large as the
// start-up's splash says, white with the program's picture at its top-left
// corner, and gone when the start-up closes it.
#include <QImage>

#include "desktop/splash_view.h"
#include "desktop_fixture.h"
#include "ui/shell/ostrel_app.h"

namespace {

TEST(SplashViewTest, TheSplashFollowsTheStartUpsSplash) {
    desktoptest::QtApp();
    SplashWindow splash;
    splash.rect = MakeRect(312, 259, 400, 250);
    SplashFollower follower;
    follower.Follow(&splash);
    SplashView* view = follower.View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle().toStdString(), "Ostrel");
    EXPECT_EQ(view->geometry(), QRect(312, 259, 400, 250));
    EXPECT_TRUE(view->windowFlags() & Qt::FramelessWindowHint) << "a pop-up without border";
    // The window shows exactly the picture.
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = SplashView::Picture(400, 250);
    ASSERT_EQ(shown.size(), picture.size());
    EXPECT_EQ(shown, picture);
    // A picture, not a blank: more than one colour, white among them.
    EXPECT_NE(picture.pixelColor(200, 20), picture.pixelColor(200, 240));
    EXPECT_EQ(picture.pixelColor(2, 248), QColor(Qt::white));
    follower.Follow(nullptr);
    EXPECT_EQ(follower.View(), nullptr);
}

}  // namespace
