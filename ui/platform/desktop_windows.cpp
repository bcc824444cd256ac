// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop.h"
#include "runningmutex_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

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

namespace Desktop {

void setUpBeforeApplication(int, char *[])
{
    holdRunningMutex();
}

void setUpAfterApplication() {}

// Qt::Tool gives a tool window (WS_EX_TOOLWINDOW): a close box only, no taskbar button.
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

// Windows marks every repeat, and its key messages' times are too coarse to tell a repeat by.
void dropUnmarkedKeyRepeats() {}

} // namespace Desktop
