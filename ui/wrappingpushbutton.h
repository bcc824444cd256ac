// A push button whose caption wraps at word boundaries onto centred lines.
#pragma once

#include <QPushButton>

class WrappingPushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
