// The game's window in a real X server carries the game's icon, which task bars and window
// switchers show.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "xwindow/AppXWindow.h"

#ifdef CHECKERS_XWINDOW_XLIB
#include <X11/Xatom.h>
#endif

namespace {

class AppXWindowIconTest : public XWindow::FlowTest {};

TEST_F(AppXWindowIconTest, TheWindowShowsTheGamesIcon) {
#ifndef CHECKERS_XWINDOW_XLIB
    GTEST_SKIP() << "built without Xlib: the window's icon cannot be read";
#else
    const auto game = start();
    ASSERT_TRUE(game);
    Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_NE(x, nullptr);
    // _NET_WM_ICON: the width, the height, then the pixels as 0xAARRGGBB, a long each. The
    // game sets it right after its window opens, so it may come a moment after the window.
    const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
    std::vector<unsigned long> values;
    const auto until = XWindow::Clock::now() + XWindow::screenTimeout();
    while (values.empty() && XWindow::Clock::now() < until) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int got = XGetWindowProperty(x, game->window(), icon, 0, 1L << 20, False, XA_CARDINAL,
                                           &type, &format, &count, &after, &data);
        if (got == Success && data != nullptr && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data != nullptr) XFree(data);
        if (values.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(x);
    ASSERT_GE(values.size(), 2u) << "the window has no icon";
    const unsigned long width = values[0];
    const unsigned long height = values[1];
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 128u);
    ASSERT_EQ(values.size(), 2 + width * height);
    auto pixel = [&](unsigned long px, unsigned long py) { return values[2 + py * width + px]; };
    // Clear in the corner of the rounded tile; the red man low left.
    EXPECT_EQ(pixel(0, 0) >> 24 & 0xFF, 0u);
    const unsigned long man = pixel(44, 88);
    EXPECT_EQ(man >> 24 & 0xFF, 0xFFu);
    EXPECT_GT(man >> 16 & 0xFF, (man >> 8 & 0xFF) + 60) << std::hex << man;
#endif
}

}  // namespace
