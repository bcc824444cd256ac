// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messagebox.h"

#include "desktop.h"
#include "messageboxplacement.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>

namespace {

// Qt leaves 50 pixels beside the caption, and window managers put up to five buttons there: at
// Qt's width (about 100) openbox shows no caption, xfwm4 "V..." and icewm "Velm". openbox's
// default theme shows "Velmora" whole from 170 pixels; the others draw larger buttons.
constexpr int MinimumWidth = 240;

int keyOpeningABox = 0; // the key of the innermost OpenedByKey, 0 when none

class PlacedMessageBox : public QMessageBox
{
public:
    PlacedMessageBox(QWidget *parent, const QString &text, const KeptInView &keep)
        : QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), text,
                      QMessageBox::Ok, parent)
        , m_keep(keep)
        , m_heldKey(keyOpeningABox)
    {
        // Some styles put an icon on the OK button; the box has none anywhere.
        button(QMessageBox::Ok)->setIcon(QIcon());
        // The key that opened the box may still be held: its repeats reach the OK button.
        if (m_heldKey)
            button(QMessageBox::Ok)->installEventFilter(this);
        auto *grid = static_cast<QGridLayout *>(layout());
        grid->addItem(new QSpacerItem(MinimumWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a new press closes the box, not the key held since before it opened. Other keys'
        // repeats are not ignored: under Wine the first press after a box closed comes marked as
        // a repeat when the key's release went to no window.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QMessageBox::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != m_heldKey)
            return false;
        if (key->isAutoRepeat())
            return true;
        if (event->type() == QEvent::KeyRelease)
            m_heldKey = 0;
        return false;
    }

    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // gives the box its final size
        Desktop::describeWindow(this); // before it is mapped: no minimise for it either
        if (parentWidget())
            placeBesideParent();
    }

private:
    void placeBesideParent()
    {
        QWidget *parent = parentWidget();
        // Before the box is mapped, X11 knows no frame for it yet, and move() would place its
        // client area where its frame should go. The window manager gives it the frame of its
        // window.
        QMargins frame = windowHandle()->frameMargins();
        if (frame.isNull())
            frame = parent->window()->windowHandle()->frameMargins();
        const auto onScreen = [parent](const QRect &rect) {
            return QRect(parent->mapToGlobal(rect.topLeft()), rect.size());
        };
        const QRect placed = placeMessageBox(
            size().grownBy(frame), parent->window()->frameGeometry(), onScreen(m_keep.mustShow),
            onScreen(m_keep.shouldShow), parent->screen()->availableGeometry());
        setGeometry(placed.marginsRemoved(frame));
    }

    KeptInView m_keep;
    int m_heldKey;
};

} // namespace

OpenedByKey::OpenedByKey(int key)
    : m_outer(keyOpeningABox)
{
    keyOpeningABox = key;
}

OpenedByKey::~OpenedByKey()
{
    keyOpeningABox = m_outer;
}

void ShowMessage(QWidget *parent, const QString &text, const KeptInView &keep)
{
    PlacedMessageBox box(parent, text, keep);
    box.exec();
    // Not every window manager gives the focus back to a tool window when its box closes.
    if (parent)
        parent->activateWindow();
}
