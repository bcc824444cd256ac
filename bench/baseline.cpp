// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up and memory: a bare titled Qt window of the calculator's size.
// With --label it also shows one line of text, which is what first brings in the font database.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Калькулятор"));
    window.setGeometry(582, 310, 162, 137);
    if (QApplication::arguments().contains(QStringLiteral("--label")))
        (new QLabel(QStringLiteral("Калькулятор"), &window))->move(16, 16);
    window.show();
    return QApplication::exec();
}
