// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowmanagerhints_linux.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                    xcb_atom_t type)
{
    const auto cookie = xcb_get_property(connection, 0, window, name, type, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    QByteArray value;
    if (reply) {
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return value;
}

// openbox gives every window but a toolbar or a menu minimise and maximise buttons, whatever its
// Motif hints say; metacity and mutter draw no frame around a toolbar at all.
bool managedByOpenbox(xcb_connection_t *connection, xcb_window_t root)
{
    const QByteArray check = property(
        connection, root, internAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t))
        return false;
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return property(connection, manager, internAtom(connection, "_NET_WM_NAME"),
                    internAtom(connection, "UTF8_STRING")) == "Openbox";
}

void setAtoms(xcb_connection_t *connection, xcb_window_t window, const char *name,
              const QList<xcb_atom_t> &atoms)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, internAtom(connection, name),
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.constData());
}

} // namespace

void describeToWindowManager(QWidget *widget)
{
    // The offscreen platform answers to the X11 interface too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(widget->winId());

    // Qt's own Motif hints add a window menu and resizing. These are flags (functions and
    // decorations given), functions (move, close) and decorations (border, title).
    const uint32_t motif[5] = {1 | 2, 4 | 32, 2 | 8, 0, 0};
    const xcb_atom_t motifHints = internAtom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32, 5,
                        motif);

    // Qt merges its own states into this property when it maps the window, and keeps these.
    setAtoms(connection, window, "_NET_WM_STATE",
             {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
              internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")});

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (managedByOpenbox(connection, root)) {
        // The type the window manager knows first wins: Qt's own types follow.
        const QByteArray types = property(
            connection, window, internAtom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        QList<xcb_atom_t> atoms{internAtom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR")};
        for (qsizetype at = 0; at + qsizetype(sizeof(xcb_atom_t)) <= types.size();
             at += sizeof(xcb_atom_t)) {
            xcb_atom_t atom = 0;
            std::memcpy(&atom, types.constData() + at, sizeof atom);
            atoms << atom;
        }
        setAtoms(connection, window, "_NET_WM_WINDOW_TYPE", atoms);
    }
    xcb_flush(connection);
}
