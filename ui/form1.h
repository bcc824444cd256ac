// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window: two fields, the Calculate button, Info and Exit.
#pragma once

#include "durabilityfields.h"

#include <QPixmap>
#include <QWidget>

class QLineEdit;
class QPushButton;

class Form1 : public QWidget, private DurabilityFields
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QString text(Field field) const override;
    void setText(Field field, const QString &text) override;
    void showMessage(const QString &text) override;

    QPixmap m_background;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
};
