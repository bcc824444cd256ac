// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messagebox.h"

#include "messageboxplacement.h"
#include "platform.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>

namespace {

// Qt leaves 50 pixels beside the caption, and window managers put up to five buttons there: at
// Qt's width (about 100) openbox shows no caption, xfwm4 "V..." and icewm "Velm". openbox's
// default theme shows "Velmora" whole from 170 pixels; the others draw larger buttons.
constexpr int MinimumWidth = 240;

class PlacedMessageBox : public QMessageBox
{
public:
    PlacedMessageBox(QWidget *parent, const QString &text, const KeptInView &keep)
        : QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), text,
                      QMessageBox::Ok, parent)
        , m_keep(keep)
    {
        if (auto *grid = qobject_cast<QGridLayout *>(layout()))
            grid->addItem(
                new QSpacerItem(MinimumWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);  // gives the box its final size
        Platform::describeWindow(this); // before it is mapped: no minimise for it either
        if (parentWidget())
            placeBesideParent();
    }

private:
    void placeBesideParent()
    {
        QWidget *parent = parentWidget();
        QWidget *window = parent->window();
        const QMargins windowFrame =
            Platform::frameMargins(window).value_or(window->windowHandle()->frameMargins());
        // Before the box is mapped, X11 knows no frame for it yet, and move() would place its
        // client area where its frame should go. The window manager gives it the frame of its
        // window.
        const QMargins frame = Platform::frameMargins(this).value_or(windowFrame);
        const auto onScreen = [parent](const QRect &rect) {
            return QRect(parent->mapToGlobal(rect.topLeft()), rect.size());
        };
        const QRect placed =
            placeMessageBox(size().grownBy(frame), window->geometry().marginsAdded(windowFrame),
                            onScreen(m_keep.mustShow), onScreen(m_keep.shouldShow),
                            parent->screen()->availableGeometry());
        setGeometry(placed.marginsRemoved(frame));
    }

    KeptInView m_keep;
};

} // namespace

void ShowMessage(QWidget *parent, const QString &text, const KeptInView &keep)
{
    PlacedMessageBox box(parent, text, keep);
    box.exec();
    // Not every window manager gives the focus back to a tool window when its box closes.
    if (parent)
        parent->activateWindow();
}
