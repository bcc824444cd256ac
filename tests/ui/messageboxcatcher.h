// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Records every message box that opens while it lives, as it shows, and presses its OK, so that a
// test never hangs on a modal box. A test that answers the boxes itself leaves them to it; then a
// box still up 30 s after the catcher began is closed, so that the test fails instead of hanging.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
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

class MessageBoxCatcher : public QObject
{
public:
    enum class Answer { Ok, ByTheTest };

    // fields: what the window behind shows, read as each box shows.
    explicit MessageBoxCatcher(std::function<QString()> fields = {}, Answer answer = Answer::Ok)
        : m_fields(std::move(fields))
    {
        qApp->installEventFilter(this);
        if (answer == Answer::Ok) {
            connect(&m_timer, &QTimer::timeout, this, &MessageBoxCatcher::answer);
            m_timer.start(5);
        } else {
            m_timer.setSingleShot(true);
            connect(&m_timer, &QTimer::timeout, this, [this] {
                if (auto *stuck = QApplication::activeModalWidget()) {
                    m_closedAStuckBox = true;
                    stuck->close();
                }
            });
            m_timer.start(30000);
        }
    }

    QList<SeenMessageBox> seen;
    std::function<void()> whileShown; // runs once for each box, before it is answered

    // With the boxes left to the test: whether one was still up after 30 s.
    bool closedAStuckBox() const { return m_closedAStuckBox; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            const QAbstractButton *ok = box->button(QMessageBox::Ok);
            seen << SeenMessageBox{box->windowTitle(),
                                   box->text(),
                                   box->icon(),
                                   box->standardButtons(),
                                   ok && !ok->icon().isNull(),
                                   box->isModal(),
                                   m_fields ? m_fields() : QString()};
        }
        return false;
    }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_answering.contains(box))
            return;
        m_answering << box;
        if (whileShown)
            whileShown();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
        m_answering.removeOne(box);
    }

    std::function<QString()> m_fields;
    QTimer m_timer;
    bool m_closedAStuckBox = false;
    QList<QMessageBox *> m_answering;
};
