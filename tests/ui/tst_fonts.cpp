// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's text under one set of installed fonts, given by the fontconfig configuration in
// FONTCONFIG_FILE: which family the controls draw with, its digits, its coverage, and the
// Calculate caption's two lines. VELMORA_EXPECTED_FAMILY names the family the window should use
// there, VELMORA_INSTALLED the families the set-up installs besides DejaVu (comma-separated).

#include "application.h"
#include "captionink.h"
#include "form1.h"
#include "typedcharacters.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString environment(const char *name)
{
    return qEnvironmentVariable(name);
}

// The rows of a widget that hold ink where it differs from the widget as drawn empty.
struct Ink
{
    int top = -1;
    int bottom = -1;
    int pixels = 0;
    int height() const { return bottom - top + 1; }
};

Ink inkOf(const QImage &drawn, const QImage &empty)
{
    Ink ink;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAbs(qGray(drawn.pixel(x, y)) - qGray(empty.pixel(x, y))) > 64) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
                ++ink.pixels;
            }
        }
    }
    return ink;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void setUpIsTheOneAskedFor();
    void controlsUseTheFamily_data();
    void controlsUseTheFamily();
    void fieldDigitsAreLining_data();
    void fieldDigitsAreLining();
    void fieldsAreBold();
    void everyTypedCharacterIsInTheFamily_data();
    void everyTypedCharacterIsInTheFamily();
    void buttonCaptionsFit_data();
    void buttonCaptionsFit();

private:
    void addControlRows();
    QWidget *control(const QString &name) const;
    Ink typedInk(QLineEdit *field, const QString &text) const;

    QString m_family;
    std::unique_ptr<Form1> m_form;
};

void TestFonts::initTestCase()
{
    setUpApplication();
    m_family = environment("VELMORA_EXPECTED_FAMILY");
    QVERIFY2(!m_family.isEmpty() && !environment("FONTCONFIG_FILE").isEmpty(),
             "run through ctest, which gives the font set-up");
}

void TestFonts::init()
{
    m_form = std::make_unique<Form1>();
}

void TestFonts::cleanup()
{
    m_form.reset();
}

void TestFonts::addControlRows()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Command1", "Text2", "Text1", "Command2", "Command3"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

QWidget *TestFonts::control(const QString &name) const
{
    auto *widget = m_form->findChild<QWidget *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

void TestFonts::setUpIsTheOneAskedFor()
{
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(u"DejaVu Sans"_s));
    const QStringList installed = environment("VELMORA_INSTALLED").split(u',', Qt::SkipEmptyParts);
    for (const QString &family : {u"Garamond"_s, u"EB Garamond 12"_s}) {
        QVERIFY2(families.contains(family) == installed.contains(family), qPrintable(family));
    }
}

void TestFonts::controlsUseTheFamily_data()
{
    addControlRows();
}

void TestFonts::controlsUseTheFamily()
{
    QFETCH(QString, name);
    QCOMPARE(QFontInfo(control(name)->font()).family(), m_family);
}

void TestFonts::fieldDigitsAreLining_data()
{
    // The fields draw bold; the regular weight is the buttons'.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("regular");
    QTest::newRow("Text1") << u"Text1"_s << false;
    QTest::newRow("Text2") << u"Text2"_s << false;
    QTest::newRow("Text1 regular") << u"Text1"_s << true;
}

Ink TestFonts::typedInk(QLineEdit *field, const QString &text) const
{
    field->clear();
    const QImage empty = field->grab().toImage();
    field->setText(text);
    return inkOf(field->grab().toImage(), empty);
}

void TestFonts::fieldDigitsAreLining()
{
    QFETCH(QString, name);
    QFETCH(bool, regular);
    auto *field = qobject_cast<QLineEdit *>(control(name));
    if (regular) {
        QFont font = field->font();
        font.setWeight(QFont::Normal);
        field->setFont(font);
    }
    m_form->show();

    const Ink capital = typedInk(field, u"Ж"_s);
    const Ink small = typedInk(field, u"х"_s);
    // The measure tells the two heights apart at this size.
    QVERIFY2(capital.height() - small.height() >= 3,
             qPrintable(u"cap height %1, x-height %2"_s.arg(capital.height()).arg(small.height())));
    for (QChar digit : u"0123456789"_s) {
        const Ink ink = typedInk(field, digit);
        // Round figures overshoot the cap height and the baseline by a pixel.
        QVERIFY2(qAbs(ink.top - capital.top) <= 1 && qAbs(ink.bottom - capital.bottom) <= 1,
                 qPrintable(u"%1: rows %2–%3, Ж: rows %4–%5"_s.arg(digit)
                                .arg(ink.top)
                                .arg(ink.bottom)
                                .arg(capital.top)
                                .arg(capital.bottom)));
    }
}

void TestFonts::fieldsAreBold()
{
    // The fields' text against the same text in the regular weight of the family.
    auto *field = qobject_cast<QLineEdit *>(control(u"Text1"_s));
    m_form->show();
    const QString text = u"Жж8"_s;
    const int bold = typedInk(field, text).pixels;
    QFont regular = field->font();
    regular.setWeight(QFont::Normal);
    field->setFont(regular);
    const int normal = typedInk(field, text).pixels;
    QVERIFY2(bold > normal * 5 / 4,
             qPrintable(u"bold %1 px, regular %2 px"_s.arg(bold).arg(normal)));
}

void TestFonts::everyTypedCharacterIsInTheFamily_data()
{
    addControlRows();
}

void TestFonts::everyTypedCharacterIsInTheFamily()
{
    QFETCH(QString, name);
    QWidget *widget = control(name);
    const QString caption = widget->property("text").toString();
    const QString text = caption + typedCharacters();

    // Laid out as the control lays out its text, character by character to name the culprits.
    QString drawnElsewhere;
    for (QChar character : text) {
        QTextLayout layout(character, widget->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.rawFont().familyName() != m_family)
                drawnElsewhere += character + u" in "_s + run.rawFont().familyName() + u"; "_s;
        }
    }
    QVERIFY2(drawnElsewhere.isEmpty(), qPrintable(drawnElsewhere));
}

void TestFonts::buttonCaptionsFit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::newRow("Command1") << u"Command1"_s << 2;
    QTest::newRow("Command2") << u"Command2"_s << 1;
    QTest::newRow("Command3") << u"Command3"_s << 1;
}

void TestFonts::buttonCaptionsFit()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    auto *button = qobject_cast<QPushButton *>(control(name));

    // As the button paints it: the lines asked for, inside the button's contents, none cut.
    const CaptionInk ink = captionInk(button);
    QVERIFY2(ink.lines.size() == lines, qPrintable(ink.toString()));
    QVERIFY2(ink.linesAreWhole(QFontMetrics(button->font()).capHeight()),
             qPrintable(ink.toString()));
    QVERIFY2(ink.isWithinContents(), qPrintable(ink.toString()));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
