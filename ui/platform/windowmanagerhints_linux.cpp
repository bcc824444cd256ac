// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a window of the program tells the X window manager: a tool window that can be moved and
// closed, and neither resized, minimised, maximised nor made full screen, with no taskbar button.

#include "platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

enum Atom : std::uint8_t {
    MotifHints,
    State,
    SkipTaskbar,
    SkipPager,
    Type,
    Utility,
    Toolbar,
    Dialog,
    Normal,
    SupportingWmCheck,
    Name,
    Utf8String,
    Icon,
    FrameExtents,
    ClientList,
    ClientListStacking,
    ActiveWindow,
    Dock,
    Desktop,
    Hidden,
    AtomCount
};

constexpr std::array<const char *, AtomCount> AtomNames{
    "_MOTIF_WM_HINTS",
    "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_ICON",
    "_NET_FRAME_EXTENTS",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_STATE_HIDDEN",
};

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> owned(Reply *reply)
{
    return {reply, &std::free};
}

// What the program needs to know of the X server and its window manager, asked once: each request
// is sent before the first reply is awaited, so that this costs one round trip to the server per
// step that needs the step before (two without a window manager, three with one).
struct WindowManagerFacts
{
    std::array<xcb_atom_t, AtomCount> atoms{};
    bool managed = false; // a window manager runs
    // openbox gives every window but a toolbar or a menu minimise and maximise buttons, whatever
    // its Motif hints say; metacity and mutter draw no frame around a toolbar at all.
    bool openbox = false;
    bool kwin = false;

    explicit WindowManagerFacts(xcb_connection_t *connection)
    {
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
        for (std::size_t atom = 0; atom < AtomCount; ++atom) {
            cookies[atom] =
                xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(AtomNames[atom])),
                                AtomNames[atom]);
        }
        for (std::size_t atom = 0; atom < AtomCount; ++atom) {
            const auto reply = owned(xcb_intern_atom_reply(connection, cookies[atom], nullptr));
            atoms[atom] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }

        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const QByteArray check =
            property(connection, root, atoms[SupportingWmCheck], XCB_ATOM_WINDOW);
        if (check.size() != sizeof(xcb_window_t))
            return;
        managed = true;
        xcb_window_t manager = 0;
        std::memcpy(&manager, check.constData(), sizeof manager);
        const QByteArray name = property(connection, manager, atoms[Name], atoms[Utf8String]);
        openbox = name == "Openbox";
        kwin = name == "KWin";
    }

    static QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type)
    {
        const auto reply = owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr));
        if (!reply)
            return {};
        return {static_cast<const char *>(xcb_get_property_value(reply.get())),
                xcb_get_property_value_length(reply.get())};
    }
};

void setAtoms(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
              const QList<xcb_atom_t> &atoms)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, name, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.constData());
}

// The program's icon as _NET_WM_ICON holds it: for each image its width, its height and its
// pixels, one 32-bit ARGB value each. Made once: every box carries it too.
const QList<uint32_t> &programIcon()
{
    static const QList<uint32_t> icon = [] {
        QList<uint32_t> values;
        for (const int size : {16, 32}) {
            const QImage image = QImage(u":/assets/icons/hicolor/%1x%1/velmora.png"_s.arg(size))
                                     .convertToFormat(QImage::Format_ARGB32);
            values << uint32_t(image.width()) << uint32_t(image.height());
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    values << uint32_t(image.pixel(x, y));
            }
        }
        return values;
    }();
    return icon;
}

// icewm offers every window full screen, fluxbox maximises it, fluxbox and metacity minimise it
// on any client's request, and kwin a box, whatever their hints say: the window goes back at once.
// A minimised tool window has no taskbar button to come back by. A window that went back asks for
// the keyboard again: kwin and metacity leave no window active after they minimised one.
class StateRefusal : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        const Qt::WindowStates refused =
            Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized;
        if (event->type() != QEvent::WindowStateChange || !(window->windowState() & refused))
            return false;
        const bool minimised = window->isMinimized();
        window->setWindowState(window->windowState() & ~refused);
        if (minimised)
            window->activateWindow();
        return false;
    }
};

// openbox and kwin hand the keyboard focus on, once the active window closes, only to the windows
// that they take for ordinary ones, neither to the window nor to its boxes. Where no window is
// active after a window closed, the program's window or box on top of all others asks for it.
class FocusAfterClose : public QObject, public QAbstractNativeEventFilter
{
public:
    FocusAfterClose(xcb_connection_t *connection, const WindowManagerFacts &facts)
        : QObject(qApp)
        , m_connection(connection)
        , m_atoms(facts.atoms)
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
        , m_clients(windows(m_atoms[ClientList]))
    {
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->window != m_root)
            return false;
        if (notify->atom == m_atoms[ClientList]) {
            const QList<xcb_window_t> clients = windows(m_atoms[ClientList]);
            for (const xcb_window_t client : std::as_const(m_clients))
                m_closed = m_closed || !clients.contains(client);
            m_clients = clients;
        } else if (notify->atom != m_atoms[ActiveWindow]) {
            return false;
        }
        if (m_closed)
            takeFocusIfNoneHasIt();
        return false;
    }

private:
    void takeFocusIfNoneHasIt()
    {
        m_closed = false;
        const QList<xcb_window_t> active = windows(m_atoms[ActiveWindow]);
        if (!active.isEmpty() && m_clients.contains(active.first()))
            return;
        const QList<xcb_window_t> stacking = windows(m_atoms[ClientListStacking]);
        for (qsizetype index = stacking.size() - 1; index >= 0; --index) { // the topmost first
            const xcb_window_t window = stacking[index];
            if (!ordinary(window))
                continue;
            QWidget *widget = QWidget::find(WId(window));
            if (widget && widget->isVisible()) {
                // Once Qt has taken this event's time, which the request carries.
                QMetaObject::invokeMethod(widget, &QWidget::activateWindow, Qt::QueuedConnection);
            }
            return;
        }
    }

    // Neither a panel, nor the desktop, nor minimised.
    bool ordinary(xcb_window_t window) const
    {
        const QList<xcb_atom_t> types = atoms(window, m_atoms[Type]);
        const QList<xcb_atom_t> states = atoms(window, m_atoms[State]);
        return !states.contains(m_atoms[Hidden]) &&
               (types.isEmpty() ||
                (types.first() != m_atoms[Dock] && types.first() != m_atoms[Desktop]));
    }

    QList<xcb_window_t> windows(xcb_atom_t name) const
    {
        return values<xcb_window_t>(m_root, name, XCB_ATOM_WINDOW);
    }

    QList<xcb_atom_t> atoms(xcb_window_t window, xcb_atom_t name) const
    {
        return values<xcb_atom_t>(window, name, XCB_ATOM_ATOM);
    }

    template <typename Value>
    QList<Value> values(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
    {
        const QByteArray data = WindowManagerFacts::property(m_connection, window, name, type);
        QList<Value> list(data.size() / qsizetype(sizeof(Value)));
        if (!list.isEmpty())
            std::memcpy(list.data(), data.constData(), std::size_t(list.size()) * sizeof(Value));
        return list;
    }

    xcb_connection_t *m_connection;
    std::array<xcb_atom_t, AtomCount> m_atoms;
    xcb_window_t m_root;
    QList<xcb_window_t> m_clients;
    bool m_closed = false; // a window closed since the last look at the active one
};

xcb_connection_t *x11Connection()
{
    // The offscreen platform answers to the X11 interface too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11)
        return nullptr;
    return x11->connection();
}

const WindowManagerFacts &windowManagerFacts(xcb_connection_t *connection)
{
    static const WindowManagerFacts facts(connection);
    return facts;
}

} // namespace

namespace Platform {

// Qt::Tool does it all on Windows. On X11 Qt makes a tool window transient for the program as a
// whole, which kwin takes as leave to minimise it, with no way back: there it is a plain window
// that describeWindow() describes.
Qt::WindowFlags windowFlags()
{
    if (!x11Connection())
        return Qt::Tool | Qt::MSWindowsFixedSizeDialogHint;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

// Through the window's Motif hints, its EWMH state and type and its icon.
void describeWindow(QWidget *widget)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const WindowManagerFacts &facts = windowManagerFacts(connection);
    const auto &atoms = facts.atoms;
    const auto window = static_cast<xcb_window_t>(widget->winId());

    // Qt's own Motif hints add a window menu and resizing. These are flags (functions and
    // decorations given), functions (move, close) and decorations (border, title).
    const uint32_t motif[5] = {1 | 2, 4 | 32, 2 | 8, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms[MotifHints],
                        atoms[MotifHints], 32, 5, motif);

    // Qt merges its own states into this property when it maps the window, and keeps these.
    setAtoms(connection, window, atoms[State], {atoms[SkipTaskbar], atoms[SkipPager]});

    // The first type the window manager knows wins. A utility window, not a dialog, is one that
    // kwin does not let the user minimise; but kwin hides the utility windows of every program but
    // the active one, a waiting box too: there a box is the dialog it is, which kwin offers to
    // minimise all the same (the box goes back at once). Elsewhere the dialog type would change
    // the box's frame: openbox offers it minimise and full screen, metacity draws a taller title.
    const bool box = widget->windowType() == Qt::Dialog;
    QList<xcb_atom_t> types;
    if (box && facts.kwin)
        types << atoms[Dialog];
    if (facts.openbox)
        types << atoms[Toolbar];
    types << atoms[Utility];
    if (box && !facts.kwin)
        types << atoms[Dialog];
    types << atoms[Normal];
    setAtoms(connection, window, atoms[Type], types);

    // kwin and others draw a generic X icon for a window without one.
    const QList<uint32_t> &icon = programIcon();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms[Icon], XCB_ATOM_CARDINAL,
                        32, static_cast<uint32_t>(icon.size()), icon.constData());
    xcb_flush(connection);

    widget->installEventFilter(new StateRefusal(widget));
    // One for the program, which owns it.
    static const auto *const focusAfterClose = new FocusAfterClose(connection, facts);
    Q_UNUSED(focusAfterClose);
}

// As the window manager tells it in _NET_FRAME_EXTENTS, which kwin sets only after it maps the
// window. No frame without a window manager; off X11, the frame Qt knows.
std::optional<QMargins> frameMargins(QWidget *widget)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return widget->windowHandle()->frameMargins();
    const WindowManagerFacts &facts = windowManagerFacts(connection);
    if (!facts.managed)
        return QMargins();
    // Until the window manager sets this, Qt measures the windows it has put around the window,
    // which kwin sizes only later.
    const QByteArray extents =
        WindowManagerFacts::property(connection, static_cast<xcb_window_t>(widget->winId()),
                                     facts.atoms[FrameExtents], XCB_ATOM_CARDINAL);
    std::array<uint32_t, 4> sides{}; // left, right, top, bottom
    if (extents.size() != sizeof sides)
        return std::nullopt;
    std::memcpy(sides.data(), extents.constData(), sizeof sides);
    // In the screen's pixels; Qt counts in its own.
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3])) /
           widget->devicePixelRatio();
}

} // namespace Platform
