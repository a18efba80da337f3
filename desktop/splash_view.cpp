// The desktop's splash window.
#include "desktop/splash_view.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

#include <algorithm>

#include "desktop/qt_text.h"
#include "ui/shell/ostrel_app.h"

SplashView::SplashView(const SplashWindow& splash)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("splash");
    // Keys typed while it stands go to the frame's command window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(ToQt(splash.title));
    const UiRect& place = splash.rect;
    picture_ = Picture(place.Width(), place.Height());
    setGeometry(place.left, place.top, place.Width(), place.Height());
}

QImage SplashView::Picture(int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A band of the program's blue with its name, a rule and the line of
    // what it is for below.
    const int band = height * 3 / 5;
    painter.fillRect(0, 0, width, band, QColor(24, 64, 128));
    painter.fillRect(0, band, width, std::max(2, height / 60), QColor(200, 160, 40));
    QFont name("Sans", std::max(8, height / 7), QFont::Bold);
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, width, band), Qt::AlignCenter, "Ostrel");
    QFont line("Sans", std::max(6, height / 25));
    painter.setFont(line);
    painter.setPen(QColor(64, 64, 64));
    painter.drawText(QRect(0, band, width, height - band), Qt::AlignCenter, "Econometrics and time series");
    return image;
}

void SplashView::paintEvent(QPaintEvent*) {
    // White, and the picture at the top-left corner.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, picture_);
}

void SplashFollower::Follow(const SplashWindow* splash) {
    if (!splash) {
        view_.reset();
        return;
    }
    view_ = std::make_unique<SplashView>(*splash);
    view_->show();
    view_->raise();
    // Painted at once: the start-up waits next without running events.
    view_->repaint();
    QApplication::processEvents();
}
