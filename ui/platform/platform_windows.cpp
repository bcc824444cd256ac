// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform.h"
#include "runningmutex_windows.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <bitset>
#include <dwmapi.h>
#include <windows.h>

namespace {

// Qt ends the program with its last window only if that window has no owner.
class EndsTheProgramWhenClosed : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && QGuiApplication::quitOnLastWindowClosed())
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace Platform {

struct Startup::State
{
};

Startup::Startup(int, char *[])
{
    holdRunningMutex();
}

Startup::~Startup() = default;

void Startup::applicationMade() {}

// A tool window (WS_EX_TOOLWINDOW): a close box only, no taskbar button; a thin border.
Qt::WindowFlags windowFlags()
{
    return Qt::Tool | Qt::MSWindowsFixedSizeDialogHint;
}

// Under Wine an unowned tool window is, to the X window manager, a normal window that skips the
// taskbar, which openbox never gives the keyboard focus on its own: not at start, not when a box
// closes. An owned one is a dialog to it, which it focuses. On Windows a hidden owner changes
// nothing that shows.
void describeWindow(QWidget *window)
{
    if (window->parentWidget())
        return; // a box: the window owns it
    auto *owner = new QWindow;
    owner->QObject::setParent(window->windowHandle());
    owner->create();
    window->windowHandle()->setTransientParent(owner);
    window->installEventFilter(new EndsTheProgramWhenClosed(window));
}

// The frame that shows, as the desktop window manager knows it: on Windows 10 the window's
// rectangle also holds borders that do not show, whose width Qt's frameMargins() only assumes.
// Qt assumes them under Wine too, which has none, and takes 4 pixels off every side but the top.
// Wine's desktop window manager does not answer (Wine 8) or answers with the window's rectangle,
// which is the frame that Wine draws; where the X window manager draws it instead, Wine counts a
// frame as Windows would draw it.
std::optional<QMargins> frameMargins(QWidget *window)
{
    if (QGuiApplication::platformName() != u"windows")
        return window->windowHandle()->frameMargins(); // offscreen: no window of Windows' own
    const auto handle = reinterpret_cast<HWND>(window->winId());
    RECT frame{};
    RECT client{};
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)) &&
        !GetWindowRect(handle, &frame))
        return std::nullopt;
    if (!GetClientRect(handle, &client))
        return std::nullopt;
    MapWindowPoints(handle, nullptr, reinterpret_cast<POINT *>(&client), 2);
    // Both in the screen's pixels; Qt counts in its own.
    const QMargins pixels(client.left - frame.left, client.top - frame.top,
                          frame.right - client.right, frame.bottom - client.bottom);
    return pixels / window->devicePixelRatio();
}

QFont::HintingPreference fontHinting()
{
    // Qt draws text through DirectWrite. Through GDI a line's ink is as tall as the font's Windows
    // ascent and descent, which leave room for accented capitals: a field centres that and sets
    // the digits high.
    return QFont::PreferVerticalHinting;
}

// Qt marks a press as a repeat while it has seen no release of the key since the key's last
// press. When a box closes on a key's press, the release may reach no window of the program
// (under Wine it does not), and Qt marks the key's next new press as a repeat. Windows itself
// says in each key message whether the key was down before it.
struct KeyRepeats::State : QAbstractNativeEventFilter
{
    State() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~State() override
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }
    State(const State &) = delete;
    State &operator=(const State &) = delete;
    State(State &&) = delete;
    State &operator=(State &&) = delete;

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        constexpr LPARAM WasDown = LPARAM(1) << 30;
        if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) &&
            msg->wParam < wasDown.size())
            wasDown[msg->wParam] = (msg->lParam & WasDown) != 0;
        return false;
    }

    std::bitset<256> wasDown;
};

KeyRepeats::KeyRepeats()
    : m_state(std::make_unique<State>())
{}

KeyRepeats::~KeyRepeats() = default;

bool KeyRepeats::isRepeat(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || !event.isAutoRepeat())
        return false;
    // A press that the program made itself comes from no key message.
    const quint32 key = event.nativeVirtualKey();
    return key == 0 || key >= m_state->wasDown.size() || m_state->wasDown[key];
}

} // namespace Platform
