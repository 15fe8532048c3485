/*
 * Drives clsWheelMouse with synthetic wheel and middle-button events sent straight to a widget.
 * sendEvent returns only after delivery, so Log already holds the resulting signals as text lines
 * when a test compares them. Window counts what still gets through to the widget, and the tests
 * also cover who may own a window and when it becomes free again.
 */
#include "common/ui/wheel_mouse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "common/ui/testing/ui_testing.h"

namespace {

// The connections capture this and have no context object, so a Log must not be copied, and no
// event may be sent through the mouse object once its Log is gone.
struct Log {
    std::vector<std::string> lines;
    explicit Log(clsWheelMouse& w) {
        QObject::connect(&w, &clsWheelMouse::MouseWheel,
                         [this](int v) { lines.push_back("wheel " + std::to_string(v)); });
        QObject::connect(&w, &clsWheelMouse::MouseWheelButtonDown, [this](float x, float y) {
            lines.push_back("down " + std::to_string(int(x)) + " " + std::to_string(int(y)));
        });
        QObject::connect(&w, &clsWheelMouse::MouseWheelButtonUp, [this](float x, float y) {
            lines.push_back("up " + std::to_string(int(x)) + " " + std::to_string(int(y)));
        });
    }
};

// Counts the wheel events that reach the window itself.
class Window : public QWidget {
public:
    int wheels = 0;
    void wheelEvent(QWheelEvent* e) override {
        ++wheels;
        e->accept();
    }
};

void Wheel(QWidget& w, int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

void Middle(QWidget& w, QEvent::Type type, QPointF at) {
    // The buttons argument is the state after the event, so a release reports the middle button as
    // no longer held.
    QMouseEvent e(type, at, w.mapToGlobal(at), Qt::MiddleButton,
                  type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(WheelMouse, NotchesButtonsAndRegistry) {
    Test_App();
    Window window;
    clsWheelMouse wheel;
    Log log(wheel);
    EXPECT_FALSE(wheel.Initialize(nullptr));
    ASSERT_TRUE(wheel.Initialize(&window));
    EXPECT_EQ(wheel.OwnerhWnd(), &window);
    EXPECT_FALSE(wheel.Initialize(&window));  // twice
    clsWheelMouse second;
    Log second_log(second);
    EXPECT_FALSE(second.Initialize(&window));  // a second instance for the window

    Wheel(window, 120);
    Wheel(window, -120);
    Wheel(window, 360);
    for (int i = 0; i < 4; ++i) Wheel(window, 30);  // a touchpad: one notch in four reports
    Middle(window, QEvent::MouseButtonPress, {10, 20});
    Middle(window, QEvent::MouseButtonRelease, {-3, 4});
    // A delta of 360 gives a single "wheel 1", so the signal carries the direction, not the number
    // of notches. Positions arrive times 15: (10, 20) becomes 150 300 and (-3, 4) becomes -45 60.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"wheel 1", "wheel -1", "wheel 1", "wheel 1", "down 150 300", "up -45 60"}));
    EXPECT_EQ(window.wheels, 7);  // every event still reaches the window
    EXPECT_TRUE(second_log.lines.empty());

    wheel.Terminate();
    Wheel(window, 120);
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_TRUE(second.Initialize(&window));  // free again
}

TEST(WheelMouse, WindowDestroyedFirst) {
    Test_App();
    clsWheelMouse wheel;
    {
        QWidget window;
        ASSERT_TRUE(wheel.Initialize(&window));
    }
    // The destroyed window is forgotten without a Terminate, so the same object can take another
    // window.
    EXPECT_EQ(wheel.OwnerhWnd(), nullptr);
    QWidget other;
    EXPECT_TRUE(wheel.Initialize(&other));
}

}  // namespace
