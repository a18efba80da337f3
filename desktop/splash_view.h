// The splash window on the desktop: a borderless pop-up at the place and
// size the start-up gives its splash, white with the program's picture in
// its top-left corner, shown while the start-up says it is shown.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

struct SplashWindow;

class SplashView : public QWidget {
    Q_OBJECT

public:
    explicit SplashView(const SplashWindow& splash);
    // The splash picture (the program's own) of that size.
    static QImage Picture(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// Follows the start-up's splash: Follow(splash) shows a view of it at
// once, painted before the start-up waits; Follow(null) closes it.
class SplashFollower {
public:
    void Follow(const SplashWindow* splash);
    SplashView* View() const { return view_.get(); }

private:
    std::unique_ptr<SplashView> view_;
};
