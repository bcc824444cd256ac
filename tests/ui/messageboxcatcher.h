// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Answers every message box that opens while it lives: records what it showed and presses OK,
// so that a test never hangs on a modal box.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

struct SeenMessageBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    bool okButtonHasIcon;
    bool applicationModal;
    QString fieldsBehind; // "Text1|Text2" as they stood while the box was up
};

inline SeenMessageBox seenMessageBox(const QMessageBox &box, const QString &fieldsBehind)
{
    const QAbstractButton *ok = box.button(QMessageBox::Ok);
    return {box.windowTitle(),          box.text(),    box.icon(),  box.standardButtons(),
            ok && !ok->icon().isNull(), box.isModal(), fieldsBehind};
}

class MessageBoxCatcher : public QObject
{
public:
    // fields: what the window behind shows, read while each box is up.
    explicit MessageBoxCatcher(std::function<QString()> fields)
        : m_fields(std::move(fields))
    {
        connect(&m_poll, &QTimer::timeout, this, &MessageBoxCatcher::answer);
        m_poll.start(5);
    }

    QList<SeenMessageBox> seen;
    std::function<void()> whileShown; // runs once for each box, before it is answered

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_answering.contains(box))
            return;
        m_answering << box;
        seen << seenMessageBox(*box, m_fields());
        if (whileShown)
            whileShown();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
        m_answering.removeOne(box);
    }

    std::function<QString()> m_fields;
    QTimer m_poll;
    QList<QMessageBox *> m_answering;
};
