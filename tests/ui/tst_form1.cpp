// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "captionink.h"
#include "commandbutton.h"
#include "fieldink.h"
#include "form1.h"
#include "messageboxcatcher.h"
#include "messagetexts.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// The widget with the focus, once one has it (a box that closed gives it back a moment later),
// else null: a key is sent nowhere else.
QWidget *focusedWidget()
{
    return QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 30000)
               ? QApplication::focusWidget()
               : nullptr;
}

// A key as the held-key steps press it.
struct KeyStroke
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char16_t *text;
};
constexpr KeyStroke ReturnKey{"Return", Qt::Key_Return, Qt::NoModifier, u"\r"};
constexpr KeyStroke EnterKey{"Enter", Qt::Key_Enter, Qt::KeypadModifier, u"\r"};
constexpr KeyStroke SpaceKey{"Space", Qt::Key_Space, Qt::NoModifier, u" "};
constexpr KeyStroke EscapeKey{"Escape", Qt::Key_Escape, Qt::NoModifier, u"\x1b"};
constexpr KeyStroke FiveKey{"5", Qt::Key_5, Qt::NoModifier, u"5"};

// How a step presses its key: pressed and released once; the same with its press marked as a
// repeat, as under Wine after a box closed on the key's last press and its release went to no
// window; or held down for 20 repeats, marked as repeats, unmarked, or mixed (the first unmarked,
// the others marked).
enum class Press { Tap, TapAstray, HeldMarked, HeldUnmarked, HeldMixed };

struct KeyStep
{
    KeyStroke key;
    Press press;
};

} // namespace

Q_DECLARE_METATYPE(KeyStep)

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void window();
    void backgroundIsTheTextureUnscaled();
    void calculateCaptionWrapsOntoTwoLines();
    void fieldsSayWhatTheyHold();
    void fieldTextIsWholeAndCentred_data();
    void fieldTextIsWholeAndCentred();
    void focusStartsOnCalculate();
    void focusIsShownFromTheStart();
    void tabWalksTheOrderAndBack();
    void noButtonLooksLikeTheDefault_data();
    void noButtonLooksLikeTheDefault();
    void enterAndEscapeInAFieldClickNothing_data();
    void enterAndEscapeInAFieldClickNothing();
    void spaceClicksTheFocusedButton();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void heldKeys_data();
    void heldKeys();
    void calculate_data();
    void calculate();
    void userGoesOnAfterAFailure();
    void aboutBox();
    void boxLeavesTheWindowInView_data();
    void boxLeavesTheWindowInView();
    void windowIsBlockedWhileABoxIsUp();
    void messageBoxIsDismissedWithTheKeyboard();
    void programEnds_data();
    void programEnds();

private:
    template <typename T> T *control(const char *name) const
    {
        auto *found = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString fieldsShown() const
    {
        return QStringList{control<QLineEdit>("Text1")->text(), control<QLineEdit>("Text2")->text()}
            .join(u'|');
    }
    void showForm();
    void clickCalculate(const QString &current, const QString &maximum);

    std::unique_ptr<Form1> m_form;
    std::unique_ptr<MessageBoxCatcher> m_boxes;
};

void TestForm1::initTestCase()
{
    setUpApplication();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestForm1::init()
{
    m_form = std::make_unique<Form1>();
    m_boxes = std::make_unique<MessageBoxCatcher>([this] { return fieldsShown(); });
}

void TestForm1::cleanup()
{
    m_boxes.reset();
    m_form.reset();
}

void TestForm1::showForm()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1::clickCalculate(const QString &current, const QString &maximum)
{
    control<QLineEdit>("Text1")->setText(current);
    control<QLineEdit>("Text2")->setText(maximum);
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
}

void TestForm1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    // clang-format off
    QTest::newRow("Command1") << "Command1" << QRect(16, 40, 129, 49) << u"Посчитать прочность вещи"_s << 16 << false;
    QTest::newRow("Text2") << "Text2" << QRect(88, 8, 33, 25) << "" << 19 << true;
    QTest::newRow("Text1") << "Text1" << QRect(32, 8, 33, 25) << "" << 19 << true;
    QTest::newRow("Command2") << "Command2" << QRect(16, 96, 57, 25) << u"Инфо"_s << 16 << false;
    QTest::newRow("Command3") << "Command3" << QRect(88, 96, 57, 25) << u"Выход"_s << 16 << false;
    // clang-format on
}

void TestForm1::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    auto *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->property("text").toString(), text);
    QVERIFY(widget->isEnabled());
    QVERIFY(!widget->isHidden());

    const QFontInfo font(widget->font());
    QVERIFY2(font.family().contains(u"Garamond"_s), qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    QVERIFY(QFontMetrics(widget->font()).inFont(u'Ж'));

    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(field->maxLength() >= 1000000);
        QVERIFY(!field->validator());
    }
}

void TestForm1::window()
{
    showForm();
    QCOMPARE(m_form->windowTitle(), u"Калькулятор"_s);
    // It opens at its place, and keeps its size when another is asked for. What the window
    // manager makes of the frame (a tool window, no resizing) is seen in the end-to-end tests.
    QCOMPARE(m_form->geometry(), QRect(582, 310, 162, 137));
    m_form->resize(400, 300);
    m_form->adjustSize();
    QCOMPARE(m_form->geometry(), QRect(582, 310, 162, 137));
    QCOMPARE(m_form->grab().size(), QSize(162, 137));
}

void TestForm1::backgroundIsTheTextureUnscaled()
{
    const QImage texture(u":/assets/leather.jpg"_s);
    QCOMPARE(texture.size(), QSize(320, 253));
    const QImage window = m_form->grab().toImage();
    // Spots that no control covers, in every part of the window.
    for (const QPoint spot : {QPoint(0, 0), QPoint(5, 70), QPoint(80, 20), QPoint(80, 36),
                              QPoint(150, 5), QPoint(80, 110), QPoint(161, 136)}) {
        QCOMPARE(window.pixelColor(spot), texture.pixelColor(spot));
    }
}

void TestForm1::calculateCaptionWrapsOntoTwoLines()
{
    auto *button = control<QPushButton>("Command1");
    QCOMPARE(button->accessibleName().isEmpty() ? button->text() : button->accessibleName(),
             u"Посчитать прочность вещи"_s);

    // As the button paints it: two lines, inside the button's contents, none cut.
    const CaptionInk ink = captionInk(button);
    QVERIFY2(ink.lines.size() == 2, qPrintable(ink.toString()));
    QVERIFY2(ink.linesAreWhole(QFontMetrics(button->font()).capHeight()),
             qPrintable(ink.toString()));
    QVERIFY2(ink.isWithinContents(), qPrintable(ink.toString()));
}

void TestForm1::fieldsSayWhatTheyHold()
{
    auto *current = control<QLineEdit>("Text1");
    auto *maximum = control<QLineEdit>("Text2");
    QCOMPARE(current->accessibleName(), u"Текущая прочность"_s);
    QCOMPARE(maximum->accessibleName(), u"Максимальная прочность"_s);
    QCOMPARE(current->toolTip(), current->accessibleName());
    QCOMPARE(maximum->toolTip(), maximum->accessibleName());
}

void TestForm1::fieldTextIsWholeAndCentred_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("text");

    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        for (const QString &text : {u"ЁЙ"_s, u"ÅÉ"_s, u"10"_s, u"Жy"_s, u"уру"_s})
            QTest::addRow("%s at %g", qPrintable(text), scale) << scale << text;
    }
}

void TestForm1::fieldTextIsWholeAndCentred()
{
    QFETCH(qreal, scale);
    QFETCH(QString, text);

    for (auto *field : {control<QLineEdit>("Text1"), control<QLineEdit>("Text2")}) {
        const FieldInk ink = fieldInk(field, text, scale);
        const auto rows = [](const QRect &rect) {
            return QStringLiteral("rows %1-%2").arg(rect.top()).arg(rect.bottom());
        };
        const QString seen =
            QStringLiteral("%1: ink %2, in the open %3; text area %4 of %5")
                .arg(field->objectName(), rows(ink.bounds), rows(ink.unclipped), rows(ink.textArea))
                .arg(ink.field.height());
        // Nothing cut off: as tall as where nothing clips it.
        QVERIFY2(ink.bounds.height() >= ink.unclipped.height(), qPrintable(seen));
        // From the marks over the capitals to the tail of a "y" the font is as tall as the text
        // area at 96 dpi, and a device pixel taller at the other scales: there the tail may
        // reach onto the frame's bottom line.
        const bool descends = std::any_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return QStringView(u"yур").contains(c); });
        QVERIFY2(descends ? QRect(QPoint(), ink.field).contains(ink.bounds)
                          : ink.textArea.contains(ink.bounds),
                 qPrintable(seen));
        if (text.front().isDigit()) {
            // The middle of the digits within a pixel of the field's middle.
            const int above = ink.bounds.top();
            const int below = ink.field.height() - 1 - ink.bounds.bottom();
            QVERIFY2(qAbs(above - below) <= 2 * scale, qPrintable(seen));
        }
    }
}

void TestForm1::focusStartsOnCalculate()
{
    showForm();
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("Command1"));
    QVERIFY(control<QLineEdit>("Text1")->text().isEmpty());
    QVERIFY(control<QLineEdit>("Text2")->text().isEmpty());
}

void TestForm1::focusIsShownFromTheStart()
{
    showForm();
    auto *calculate = control<QPushButton>("Command1");
    const QImage focused = calculate->grab().toImage();
    control<QLineEdit>("Text2")->setFocus();
    const QImage unfocused = calculate->grab().toImage();
    QVERIFY2(focused != unfocused, "no focus mark on Calculate at start");

    // A click, then the box it opened closed: the focus is back, and shown.
    calculate->setFocus();
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, calculate->geometry().center());
    QTRY_COMPARE(m_boxes->seen.size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), calculate);
    QVERIFY2(calculate->grab().toImage() != unfocused, "no focus mark after the box closed");
}

void TestForm1::tabWalksTheOrderAndBack()
{
    showForm();
    const QStringList order{u"Text2"_s, u"Text1"_s, u"Command2"_s, u"Command3"_s, u"Command1"_s};
    QStringList walked;
    for (qsizetype step = 0; step < order.size(); ++step) {
        QWidget *focused = focusedWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != focused);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, order);

    QStringList back;
    for (qsizetype step = 0; step < order.size(); ++step) {
        QWidget *focused = focusedWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != focused);
        back << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(back,
             (QStringList{u"Command3"_s, u"Command2"_s, u"Text1"_s, u"Text2"_s, u"Command1"_s}));
}

void TestForm1::noButtonLooksLikeTheDefault_data()
{
    QTest::addColumn<int>("tabs"); // pressed from the start

    QTest::newRow("focus on Command1 at the start") << 0;
    QTest::newRow("focus in Text2") << 1;
    QTest::newRow("focus in Text1") << 2;
    QTest::newRow("focus on Command2") << 3;
    QTest::newRow("focus on Command3") << 4;
    QTest::newRow("focus on Command1 after a round of Tab") << 5;
}

void TestForm1::noButtonLooksLikeTheDefault()
{
    QFETCH(int, tabs);

    showForm();
    for (int tab = 0; tab < tabs; ++tab)
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Tab); // shows the focus frame from now on
    const QList<QPushButton *> buttons = m_form->findChildren<QPushButton *>();
    QList<QImage> drawn;
    for (auto *button : buttons)
        drawn << button->grab().toImage();

    // Each drawn again by a button of its own, never made a default one, with the focus where
    // the window has it, and the focus frame shown as there (set after the activation, which
    // clears it).
    QWidget reference;
    QList<QPushButton *> copies;
    for (auto *button : buttons) {
        auto *copy = new CommandButton(button->text(), &reference);
        copy->setFont(button->font());
        copy->setGeometry(button->geometry());
        copy->setFocusPolicy(button->hasFocus() ? Qt::StrongFocus : Qt::NoFocus);
        copies << copy;
    }
    reference.show();
    QVERIFY(QTest::qWaitForWindowActive(&reference));
    reference.setAttribute(Qt::WA_KeyboardFocusChange,
                           m_form->testAttribute(Qt::WA_KeyboardFocusChange));
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QCOMPARE(copies[i]->hasFocus(), copies[i]->focusPolicy() == Qt::StrongFocus);
        QVERIFY2(drawn[i] == copies[i]->grab().toImage(), qPrintable(buttons[i]->objectName()));
    }
}

void TestForm1::enterAndEscapeInAFieldClickNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("Text1") << "Text1";
    QTest::newRow("Text2") << "Text2";
}

void TestForm1::enterAndEscapeInAFieldClickNothing()
{
    QFETCH(QString, field);

    showForm(); // the focus starts on a button, and then goes to the field
    control<QLineEdit>("Text1")->setText(u"5"_s);
    control<QLineEdit>("Text2")->setText(u"10"_s);
    QList<std::shared_ptr<QSignalSpy>> clicks;
    for (auto *button : m_form->findChildren<QPushButton *>())
        clicks << std::make_shared<QSignalSpy>(button, &QPushButton::clicked);

    auto *target = m_form->findChild<QLineEdit *>(field);
    target->setFocus();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Escape, Qt::NoModifier},
    };
    for (const auto &[key, modifiers] : keys) {
        // Through the window, as a typed key arrives, to whatever has the focus.
        QTest::keyClick(m_form->windowHandle(), key, modifiers);
        QTest::qWait(50);
        const QByteArray pressed = QKeySequence(key).toString().toUtf8();
        for (const auto &spy : clicks)
            QVERIFY2(spy->isEmpty(), pressed.constData());
        QVERIFY2(m_boxes->seen.isEmpty(), pressed.constData());
        QCOMPARE(fieldsShown(), u"5|10"_s);
        QCOMPARE(QApplication::focusWidget(), target);
        QVERIFY(m_form->isVisible());
    }
}

void TestForm1::spaceClicksTheFocusedButton()
{
    showForm();
    control<QLineEdit>("Text1")->setText(u"5"_s);
    control<QLineEdit>("Text2")->setText(u"10"_s);
    QWidget *focused = focusedWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key_Space);
    QCOMPARE(m_boxes->seen.size(), 1);
    QCOMPARE(m_boxes->seen.first().text, u"50"_s);
}

void TestForm1::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("message");

    // clang-format off
    for (const auto &[name, message] : {std::pair{"Command1", u"50"_s}, {"Command2", MessageText::About.toString()}}) {
        QTest::addRow("Return on %s", name) << name << int(Qt::Key_Return) << int(Qt::NoModifier) << message;
        QTest::addRow("keypad Enter on %s", name) << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << message;
    }
    // clang-format on
}

void TestForm1::enterClicksTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, message);

    showForm();
    control<QLineEdit>("Text1")->setText(u"5"_s);
    control<QLineEdit>("Text2")->setText(u"10"_s);
    auto *focused = m_form->findChild<QPushButton *>(button);
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);

    QTest::keyClick(m_form->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_boxes->seen.size(), 1);
    QCOMPARE(m_boxes->seen.first().text, message);
    QCOMPARE(fieldsShown(), u"5|10"_s);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
}

void TestForm1::heldKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<KeyStep>>("steps");
    QTest::addColumn<QString>("after"); // after each step: the boxes opened so far, and the last
    QTest::addColumn<QString>("typed"); // what the field with the focus shows at the end

    // X repeats a held key as a release and a press at one time, which Qt does not always mark;
    // Windows marks every repeat in its key message.
    QList<std::pair<const char *, Press>> held{{"marked", Press::HeldMarked}};
    if (QSysInfo::kernelType() == u"linux"_s)
        held << std::pair{"unmarked", Press::HeldUnmarked} << std::pair{"mixed", Press::HeldMixed};
    const auto clicking = {
        std::pair{ReturnKey, QString()}, {EnterKey, QString()}, {SpaceKey, QString(21, u' ')}};
    for (const auto &[how, hold] : std::as_const(held)) {
        for (const auto &[key, typed] : clicking) {
            // A held key opens one box, which its own repeats cannot close.
            QTest::addRow("%s %s on a button", how, key.name)
                << "Command1" << QList<KeyStep>{{key, hold}, {EscapeKey, Press::Tap}}
                << "1 up; 1 closed"
                << "";
            // Held on the box, it closes it, and its repeats open no other box.
            QTest::addRow("%s %s on a box", how, key.name)
                << "Command1" << QList<KeyStep>{{ReturnKey, Press::Tap}, {key, hold}}
                << "1 up; 1 closed"
                << "";
            // A field takes every repeat, as everywhere; Return and Enter click nothing there.
            QTest::addRow("%s %s in a field", how, key.name)
                << "Text1" << QList<KeyStep>{{key, hold}} << "0 closed" << typed;
        }
        QTest::addRow("%s 5 in a field", how)
            << "Text1" << QList<KeyStep>{{FiveKey, hold}} << "0 closed" << QString(21, u'5');
    }
    // A press of another key than the one that opened the box closes it, even marked.
    for (const auto &key : {ReturnKey, EnterKey, SpaceKey}) {
        QTest::addRow("Escape astray on a box opened by %s", key.name)
            << "Command1"
            << QList<KeyStep>{{key, Press::Tap},
                              {EscapeKey, Press::Tap},
                              {key, Press::Tap},
                              {EscapeKey, Press::TapAstray}}
            << "1 up; 1 closed; 2 up; 2 closed"
            << "";
    }
}

void TestForm1::heldKeys()
{
    QFETCH(QString, focus);
    QFETCH(QList<KeyStep>, steps);
    QFETCH(QString, after);
    QFETCH(QString, typed);

    m_boxes = std::make_unique<MessageBoxCatcher>(nullptr, MessageBoxCatcher::Answer::ByTheTest);
    showForm();
    control<QLineEdit>("Text1")->setText(focus == u"Text1"_s ? QString() : u"5"_s);
    control<QLineEdit>("Text2")->setText(u"10"_s);
    auto *focused = control<QWidget>(qPrintable(focus));
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    // Each key event goes to whatever has the focus then, the box once it is up, from a timer of
    // its own: Qt fires no timer again while its last timeout still runs, as it does while the box
    // opened by one key is up. Times are in milliseconds, as X counts them.
    QList<std::function<void()>> script;
    quint64 time = 1000;
    QStringList seen;
    for (const auto &[key, press] : std::as_const(steps)) {
        const auto stroke = [&, pressed = key](QEvent::Type type, bool marked) {
            script << [=] {
                QKeyEvent event(type, pressed.key, pressed.modifiers,
                                QString::fromUtf16(pressed.text), marked);
                event.setTimestamp(time);
                QApplication::sendEvent(QApplication::focusWidget(), &event);
            };
        };
        stroke(QEvent::KeyPress, press == Press::TapAstray);
        if (press != Press::Tap && press != Press::TapAstray) {
            for (int repeat = 0; repeat < 20; ++repeat) {
                time += 33;
                const bool marked =
                    press == Press::HeldMarked || (press == Press::HeldMixed && repeat > 0);
                stroke(QEvent::KeyRelease, marked);
                stroke(QEvent::KeyPress, marked);
            }
        }
        time += 200;
        stroke(QEvent::KeyRelease, false);
        time += 500;
        script << [&] {
            const QWidget *box = QApplication::activeModalWidget();
            seen << u"%1 %2"_s.arg(m_boxes->seen.size())
                        .arg(box && box->isVisible() ? u"up"_s : u"closed"_s);
        };
    }
    QObject pending; // its end cancels the timers still pending when the test ends
    std::function<void()> runNext = [&] {
        if (script.isEmpty())
            return;
        // A key goes only where a widget has the focus: between a box and its window, wait.
        if (!QApplication::focusWidget()) {
            QTimer::singleShot(10, &pending, runNext);
            return;
        }
        const std::function<void()> step = script.takeFirst();
        QTimer::singleShot(2, &pending, runNext);
        step();
    };
    runNext();
    QTRY_VERIFY_WITH_TIMEOUT(script.isEmpty(), 90000);
    QTRY_COMPARE(seen.size(), steps.size());
    QCOMPARE(seen.join(u"; "_s), after);
    QVERIFY2(!QApplication::activeModalWidget(), "a box is still up");
    if (auto *field = qobject_cast<QLineEdit *>(focused))
        QCOMPARE(field->text(), typed);
    QVERIFY(!m_boxes->closedAStuckBox());
}

void TestForm1::calculate_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fieldsBehind");

    // The window's part only: it hands the fields and the user's locale to the calculation, shows
    // the fields it repaired and its total or its failure. The calculation's cases are tested in
    // tests/calc, the failure texts in tst_failuremessage.
    // clang-format off
    QTest::newRow("total") << "1" << "1,5" << "1,375" << "1|1,5";
    QTest::newRow("total of a repaired item") << "0" << "10" << "45" << "9|9";
    QTest::newRow("failure") << "5" << "" << MessageText::MaximumNotANumber.toString() << "5|";
    // clang-format on
}

void TestForm1::calculate()
{
    QFETCH(QString, current);
    QFETCH(QString, maximum);
    QFETCH(QString, message);
    QFETCH(QString, fieldsBehind);

    showForm();
    clickCalculate(current, maximum);
    QCOMPARE(m_boxes->seen.size(), 1);
    const SeenMessageBox &box = m_boxes->seen.first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.fieldsBehind, fieldsBehind);
    QCOMPARE(fieldsShown(), fieldsBehind);
    QVERIFY(m_form->isVisible());
}

void TestForm1::userGoesOnAfterAFailure()
{
    showForm();
    clickCalculate(u"0"_s, u""_s);
    clickCalculate(u"0"_s, u"10"_s);
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    QStringList messages;
    for (const SeenMessageBox &box : std::as_const(m_boxes->seen))
        messages << box.text + u" over "_s + box.fieldsBehind;
    QCOMPARE(messages, (QStringList{MessageText::MaximumNotANumber.toString() + u" over 0|"_s,
                                    u"45 over 9|9"_s, u"45 over 9|9"_s}));
}

void TestForm1::aboutBox()
{
    showForm();
    control<QLineEdit>("Text1")->setText(u"3"_s);
    control<QLineEdit>("Text2")->setText(u"7,5"_s);
    for (int press = 0; press < 2; ++press)
        QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);

    QCOMPARE(m_boxes->seen.size(), 2);
    for (const SeenMessageBox &box : std::as_const(m_boxes->seen)) {
        QCOMPARE(box.title, u"Velmora"_s);
        QCOMPARE(box.text, MessageText::About);
        QCOMPARE(box.fieldsBehind, u"3|7,5"_s);
    }
    QCOMPARE(fieldsShown(), u"3|7,5"_s);
}

void TestForm1::boxLeavesTheWindowInView_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("inTheCorner"); // the window in the screen's bottom-right corner

    // clang-format off
    QTest::newRow("total") << "Command1" << "5" << "10" << false;
    QTest::newRow("total after a repair") << "Command1" << "0" << "10" << false;
    QTest::newRow("failure") << "Command1" << "" << "" << false;
    QTest::newRow("about") << "Command2" << "" << "" << false;
    QTest::newRow("total, window in the corner") << "Command1" << "5" << "10" << true;
    QTest::newRow("about, window in the corner") << "Command2" << "" << "" << true;
    // clang-format on
}

void TestForm1::boxLeavesTheWindowInView()
{
    QFETCH(QString, button);
    QFETCH(QString, current);
    QFETCH(QString, maximum);
    QFETCH(bool, inTheCorner);

    showForm();
    const QRect available = m_form->screen()->availableGeometry();
    if (inTheCorner) {
        QRect corner = m_form->frameGeometry();
        corner.moveBottomRight(available.bottomRight());
        m_form->move(corner.topLeft());
    }
    QRect box;
    m_boxes->whileShown = [&] { box = QApplication::activeModalWidget()->frameGeometry(); };
    control<QLineEdit>("Text1")->setText(current);
    control<QLineEdit>("Text2")->setText(maximum);
    QTest::mouseClick(m_form->findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(m_boxes->seen.size(), 1);
    const auto onScreen = [this](const char *name) {
        auto *widget = control<QWidget>(name);
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    QVERIFY2(available.contains(box), "the box is not wholly on the screen");
    for (const char *name : {"Text1", "Text2", "Command1"})
        QVERIFY2(!box.intersects(onScreen(name)), name);
}

void TestForm1::windowIsBlockedWhileABoxIsUp()
{
    showForm();
    auto *about = control<QPushButton>("Command2");
    m_boxes->whileShown = [&] {
        // Through the window, as the user's click arrives; QTest's widget clicks bypass modality.
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, about->geometry().center());
        QTest::qWait(50);
    };
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(m_boxes->seen.size(), 1);
}

void TestForm1::messageBoxIsDismissedWithTheKeyboard()
{
    m_boxes = std::make_unique<MessageBoxCatcher>(nullptr, MessageBoxCatcher::Answer::ByTheTest);
    showForm();
    QTimer::singleShot(0, this, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    clickCalculate(u"5"_s, u"10"_s);
    QVERIFY2(!m_boxes->closedAStuckBox(), "the message box was not dismissed by Return");
    QCOMPARE(m_boxes->seen.size(), 1);
    const SeenMessageBox &seen = m_boxes->seen.first();
    QCOMPARE(seen.title, u"Velmora"_s);
    QCOMPARE(seen.text, u"50"_s);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!seen.okButtonHasIcon);
    QVERIFY(seen.applicationModal);
}

void TestForm1::programEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit button") << "click";
    QTest::newRow("Return on Exit") << "Return";
    QTest::newRow("keypad Enter on Exit") << "Enter";
    QTest::newRow("close box") << "close";
}

void TestForm1::programEnds()
{
    QFETCH(QString, how);
    showForm();
    control<QLineEdit>("Text1")->setText(u"5"_s);
    auto *exit = control<QPushButton>("Command3");
    QTimer::singleShot(0, this, [&] {
        if (how == u"close"_s) {
            m_form->close();
        } else if (how == u"click"_s) {
            QTest::mouseClick(exit, Qt::LeftButton);
        } else {
            exit->setFocus();
            QTest::keyClick(m_form->windowHandle(),
                            how == u"Return"_s ? Qt::Key_Return : Qt::Key_Enter,
                            how == u"Return"_s ? Qt::NoModifier : Qt::KeypadModifier);
        }
    });
    QTimer::singleShot(10000, this, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(m_boxes->seen.size(), 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
