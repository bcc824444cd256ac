// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include "commandbutton.h"
#include "durability.h"
#include "failuremessage.h"
#include "form1description.h"
#include "garamondfont.h"
#include "messagebox.h"
#include "numberconversion.h"
#include "platform.h"
#include "windowplacement.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

const auto AboutText =
    u"Программа скачана с сайта группы «Дубильня» (dubilnya.example), автор — группа «Дубильня»."_s;

QRect pixels(int left, int top, int width, int height)
{
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
            height / TwipsPerPixel};
}

// Qt centres the font's line, its ascent over its descent, in a field. This font's ascent is barely
// taller than its capitals and its descent is deep (13 and 6 of 19 pixels), so that the digits sat
// high and the marks over capitals were cut off at the top. The text area is made taller below the
// field by what centres the capitals instead: the marks then show whole, and the digits, as tall
// as the capitals, sit in the middle.
void centreCapitals(QLineEdit *field)
{
    const QFontMetrics metrics(field->font());
    const int extra = metrics.capHeight() + metrics.descent() - metrics.ascent();
    field->setTextMargins(0, 0, 0, -std::max(extra, 0));
}

template <typename Control>
Control *createControl(const ControlDescription &description, QWidget *parent)
{
    auto *control = new Control(QString::fromUtf8(description.caption), parent);
    control->setObjectName(QString::fromUtf8(description.name));
    control->setGeometry(
        pixels(description.left, description.top, description.width, description.height));
    control->setFont(garamondFont(description.font.pointSize, description.font.bold));
    if constexpr (std::is_same_v<Control, QLineEdit>) {
        control->setMaxLength(std::numeric_limits<int>::max());
        centreCapitals(control);
    }
    return control;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent, Platform::windowFlags())
{
    const FormDescription &form = Form1Description;
    setObjectName(u"Form1"_s);
    setWindowTitle(QString::fromUtf8(form.caption));
    // A tool window would otherwise only hide when closed, and the program would run on.
    setAttribute(Qt::WA_QuitOnClose);

    // Created in tab order, which is the order of Qt's focus chain.
    const auto &[command1, text2, text1, command2, command3] = form.controls;
    Command1 = createControl<CommandButton>(command1, this);
    Text2 = createControl<QLineEdit>(text2, this);
    Text1 = createControl<QLineEdit>(text1, this);
    Command2 = createControl<CommandButton>(command2, this);
    Command3 = createControl<CommandButton>(command3, this);

    // The fields have no labels on the window.
    Text1->setToolTip(u"Текущая прочность"_s);
    Text1->setAccessibleName(Text1->toolTip());
    Text2->setToolTip(u"Максимальная прочность"_s);
    Text2->setAccessibleName(Text2->toolTip());
    // A screen reader would read the tooltip again as the description. The examples are written
    // as the user writes numbers, as in the box that refuses other text.
    const QString hint = u"Число, например %1 или %2"_s.arg(FormatNumber(12), FormatNumber(1.5));
    for (QLineEdit *field : {Text1, Text2})
        field->setAccessibleDescription(hint);

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);

    const QRect client =
        pixels(form.clientLeft, form.clientTop, form.clientWidth, form.clientHeight);
    setFixedSize(client.size());
    QImageReader texture(u":/assets/leather.jpg"_s);
    texture.setClipRect(rect()); // only the top-left corner shows: decode no more
    m_background = QPixmap::fromImage(texture.read());
    create();
    placeWindow(this, client);
    Platform::describeWindow(this);
    Command1->setFocus();
}

void Form1::changeEvent(QEvent *event)
{
    // Qt shows where the focus is only once a key has moved it, and forgets that when the window
    // is activated again; the window shows it always, as on Windows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget::changeEvent(event);
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, m_background);
}

void Form1::Command1_Click()
{
    if (const auto failure = CalculateCommand(*this))
        showMessage(FailureMessage(*failure));
}

void Form1::Command2_Click()
{
    showMessage(AboutText);
}

void Form1::Command3_Click()
{
    QCoreApplication::quit();
}

QString Form1::text(Field field) const
{
    return (field == Field::Current ? Text1 : Text2)->text();
}

void Form1::setText(Field field, const QString &text)
{
    (field == Field::Current ? Text1 : Text2)->setText(text);
}

void Form1::showMessage(const QString &text)
{
    // The box is about the fields, so it leaves them in view, and Calculate where it can.
    ShowMessage(this, text, {Text1->geometry().united(Text2->geometry()), Command1->geometry()});
}
