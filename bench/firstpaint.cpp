// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program in the X server on $DISPLAY and watches it from outside, through the server's
// Damage extension: how long from the start of the process to the first paint of its window,
// its peak resident memory once the window is up, and, with --boxes N, how long each of N clicks
// on the Calculate button takes to get its message box painted. The program is not changed in
// any way. Needs a display with no window manager, so that windows are children of the root.
//
// Prints one line of key=value pairs: startup_ms, vmhwm_kb, and box_ms (comma-separated).

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Watcher
{
    Display *display = nullptr;
    int damageEvent = 0;
    pid_t child = 0;

    [[noreturn]] void fail(const char *what)
    {
        std::fprintf(stderr, "firstpaint: %s\n", what);
        if (child > 0)
            kill(child, SIGKILL);
        std::exit(2);
    }

    // Waits for a top-level window created from now on to be painted; returns it.
    Window waitForPaintedWindow(Clock::time_point deadline)
    {
        std::vector<Window> created;
        while (Clock::now() < deadline) {
            if (!XPending(display)) {
                usleep(200);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                created.push_back(event.xcreatewindow.window);
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto &damage = reinterpret_cast<XDamageNotifyEvent &>(event);
                XDamageSubtract(display, damage.damage, None, None);
                if (std::find(created.begin(), created.end(), damage.drawable) == created.end())
                    continue; // a window from before, repainted
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, damage.drawable, &attributes) &&
                    attributes.map_state == IsViewable && attributes.width > 1)
                    return damage.drawable;
            }
        }
        fail("timed out waiting for a painted window");
    }

    void waitForUnmap(Window window, Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, window, &attributes) ||
                attributes.map_state != IsViewable)
                return;
            usleep(500);
        }
        fail("timed out waiting for the box to close");
    }

    void key(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(display, symbol);
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
        XFlush(display);
    }

    void type(const char *digits)
    {
        for (const char *c = digits; *c; ++c)
            key(XK_0 + (*c - '0'));
    }

    void click(int x, int y)
    {
        XTestFakeMotionEvent(display, -1, x, y, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
    }
};

// Windows come and go under the watcher: a request about one already gone is not an error here.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

long peakResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

int main(int argc, char *argv[])
{
    int boxes = 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--boxes") == 0) {
        boxes = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: firstpaint [--boxes N] program [arguments]\n");
        return 2;
    }

    Watcher watcher;
    // Xvfb now and then refuses a connection while it lets go of the previous run's clients.
    for (int attempt = 0; attempt < 20 && !watcher.display; ++attempt) {
        watcher.display = XOpenDisplay(nullptr);
        if (!watcher.display)
            usleep(50000);
    }
    if (!watcher.display)
        watcher.fail("cannot open the display");
    XSetErrorHandler(ignoreXErrors);
    int damageError = 0;
    if (!XDamageQueryExtension(watcher.display, &watcher.damageEvent, &damageError))
        watcher.fail("the X server has no Damage extension");
    XSelectInput(watcher.display, DefaultRootWindow(watcher.display), SubstructureNotifyMask);
    XSync(watcher.display, False);

    const auto start = Clock::now();
    watcher.child = fork();
    if (watcher.child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const Window window = watcher.waitForPaintedWindow(start + std::chrono::seconds(60));
    const auto painted = Clock::now();

    std::vector<double> boxTimes;
    if (boxes > 0) {
        XWindowAttributes attributes;
        XGetWindowAttributes(watcher.display, window, &attributes);
        usleep(300000); // let the start-up settle before the first click
        // The pointer comes to rest over the button first: its hover look is not the box's cost.
        XTestFakeMotionEvent(watcher.display, -1, attributes.x + 80, attributes.y + 64, 0);
        watcher.key(XK_Tab);
        watcher.type("10");
        watcher.key(XK_Tab);
        watcher.type("5");
        XSync(watcher.display, False);
        usleep(100000);
        for (int box = 0; box < boxes; ++box) {
            const auto clicked = Clock::now();
            // The Calculate button's centre, in client coordinates (16 + 129 / 2, 40 + 49 / 2).
            watcher.click(attributes.x + 80, attributes.y + 64);
            const Window shown = watcher.waitForPaintedWindow(clicked + std::chrono::seconds(60));
            boxTimes.push_back(millisecondsBetween(clicked, Clock::now()));
            usleep(50000);
            watcher.key(XK_Return);
            watcher.waitForUnmap(shown, Clock::now() + std::chrono::seconds(10));
            // Back into the left field, where the first click came from: every click then takes
            // the focus from the field to the button, as the first one does.
            watcher.key(XK_Tab);
            watcher.key(XK_Tab);
            usleep(50000);
        }
    } else {
        usleep(200000); // the window is up: let the memory settle
    }
    const long peak = peakResidentKilobytes(watcher.child);

    kill(watcher.child, SIGTERM);
    waitpid(watcher.child, nullptr, 0);

    std::printf("startup_ms=%.2f vmhwm_kb=%ld box_ms=", millisecondsBetween(start, painted), peak);
    for (size_t i = 0; i < boxTimes.size(); ++i)
        std::printf("%s%.2f", i ? "," : "", boxTimes[i]);
    std::printf("\n");
    return 0;
}
