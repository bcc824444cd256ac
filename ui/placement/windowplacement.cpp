// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowplacement.h"

#include "platform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

QRect placeOnScreen(const QRect &client, const QMargins &frame, const QRect &available)
{
    const QRect window = client.marginsAdded(frame);
    // Past the right or bottom edge first, so that a screen smaller than the window still shows
    // its caption and top-left corner.
    int left = std::min(window.left(), available.right() + 1 - window.width());
    int top = std::min(window.top(), available.bottom() + 1 - window.height());
    left = std::max(left, available.left());
    top = std::max(top, available.top());
    return {QPoint(left + frame.left(), top + frame.top()), client.size()};
}

namespace {

// The stored place where the window fits on a monitor there, else the nearest place on the
// primary one: not across two monitors, nor on one that another monitor hides.
QRect placedOnAScreen(const QRect &client, const QMargins &frame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (std::any_of(screens.cbegin(), screens.cend(), [&](const QScreen *screen) {
            return screen->availableGeometry().contains(client.marginsAdded(frame));
        }))
        return client;
    return placeOnScreen(client, frame, QGuiApplication::primaryScreen()->availableGeometry());
}

// On X11 a window has no frame until the window manager takes it on. kwin maps the window before
// it says what frame it drew, so that Qt's first exposure may come before the frame is known: the
// place is checked again at the first exposure once it is.
class FramedPlacement : public QObject
{
public:
    FramedPlacement(QWidget *window, const QRect &client)
        : QObject(window)
        , m_window(window)
        , m_client(client)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !m_window->windowHandle()->isExposed())
            return false;
        if (const std::optional<QMargins> frame = Platform::frameMargins(m_window)) {
            const QRect placed = placedOnAScreen(m_client, *frame);
            if (placed != m_window->geometry())
                m_window->setGeometry(placed);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    QRect m_client;
};

} // namespace

void placeWindow(QWidget *window, const QRect &client)
{
    window->setGeometry(
        placedOnAScreen(client, Platform::frameMargins(window).value_or(QMargins())));
    window->windowHandle()->installEventFilter(new FramedPlacement(window, client));
}
