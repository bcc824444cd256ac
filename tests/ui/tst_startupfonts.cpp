// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The installed fonts left out at start-up (Platform::Startup): the window, its
// tooltips and its boxes look as they do with every installed font, the boxes are in the desktop's
// font, and every character typed from a Latin or a Russian layout is drawn. The reference is this
// program started again with --unfiltered FOLDER, in the same environment: it draws everything with
// all the installed fonts into FOLDER and exits. VELMORA_DESKTOP_FAMILY, where set, names the
// family the platform theme gives the boxes; VELMORA_THEME_UNKNOWN says that the theme is one the
// program does not know.

#include "application.h"
#include "form1.h"
#include "messagebox.h"
#include "messageboxcatcher.h"
#include "platform.h"
#include "typedcharacters.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// Which font draws each character in the given font: one line "U+XXXX family" each, with
// "missing" where no installed font has it.
QString drawingFonts(const QFont &font, const QString &text)
{
    QString lines;
    for (QChar character : text) {
        QTextLayout layout(character, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        lines += u"U+"_s + QString::number(character.unicode(), 16).rightJustified(4, u'0');
        for (const QGlyphRun &run : layout.glyphRuns()) {
            lines += u' ' + run.rawFont().familyName();
            if (run.glyphIndexes().contains(0))
                lines += u" missing"_s;
        }
        lines += u'\n';
    }
    return lines;
}

QWidget *toolTipShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Everything drawn, by name, and the fonts of the typed characters in a field and in a box.
struct Drawing
{
    QMap<QString, QImage> images;
    QString characterFonts;
    QString boxFamily;
};

Drawing drawEverything()
{
    Drawing drawing;
    Form1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the window was not shown");
    drawing.images[u"window"_s] = form.grab().toImage();

    for (const char *name : {"Text1", "Text2"}) {
        auto *field = form.findChild<QLineEdit *>(QString::fromLatin1(name));
        QToolTip::showText(field->mapToGlobal(QPoint(4, 4)), field->toolTip(), field);
        if (!QTest::qWaitFor([] { return toolTipShown() != nullptr; }))
            qFatal("no tooltip for %s", name);
        drawing.images[u"tooltip of "_s + QString::fromLatin1(name)] =
            toolTipShown()->grab().toImage();
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return toolTipShown() == nullptr; }))
            qFatal("the tooltip of %s stays", name);
    }

    auto *text1 = form.findChild<QLineEdit *>(u"Text1"_s);
    auto *text2 = form.findChild<QLineEdit *>(u"Text2"_s);
    QString box;
    MessageBoxCatcher catcher;
    catcher.whileShown = [&drawing, &box] {
        auto *shown = QApplication::activeModalWidget();
        drawing.images[box] = shown->grab().toImage();
        if (box == u"box of the typed characters"_s) {
            const QFont font = shown->findChild<QLabel *>(u"qt_msgbox_label"_s)->font();
            drawing.boxFamily = QFontInfo(font).family();
            drawing.characterFonts += u"in the box:\n"_s + drawingFonts(font, typedCharacters());
        }
    };
    const auto click = [&box](const QString &name, QPushButton *button) {
        box = name;
        button->click();
    };
    auto *calculate = form.findChild<QPushButton *>(u"Command1"_s);
    text1->setText(u"5"_s);
    text2->setText(u"10"_s);
    click(u"box of a total"_s, calculate);
    text1->clear();
    click(u"box of a failure"_s, calculate);
    click(u"box of the program"_s, form.findChild<QPushButton *>(u"Command2"_s));
    box = u"box of the typed characters"_s;
    ShowMessage(&form, typedCharacters());

    text1->setText(typedCharacters());
    drawing.images[u"field of the typed characters"_s] = text1->grab().toImage();
    drawing.characterFonts += u"in the field:\n"_s + drawingFonts(text1->font(), typedCharacters());
    return drawing;
}

void writeDrawing(const Drawing &drawing, const QString &folder)
{
    for (auto image = drawing.images.cbegin(); image != drawing.images.cend(); ++image)
        image.value().save(folder + u'/' + image.key() + u".png"_s);
    QFile fonts(folder + u"/fonts.txt"_s);
    if (!fonts.open(QIODevice::WriteOnly))
        qFatal("cannot write the reference");
    fonts.write(drawing.characterFonts.toUtf8());
}

bool g_unfiltered = false;

} // namespace

class TestStartupFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fontsAreLeftOut();
    void looksAsWithEveryFont_data();
    void looksAsWithEveryFont();
    void typedCharactersAreDrawnAsWithEveryFont();
    void boxesUseTheDesktopFont();

private:
    QTemporaryDir m_reference;
    Drawing m_drawing;
};

void TestStartupFonts::initTestCase()
{
    QVERIFY(m_reference.isValid());
    QProcess reference;
    reference.setProcessChannelMode(QProcess::ForwardedChannels);
    reference.start(QCoreApplication::applicationFilePath(),
                    {u"--unfiltered"_s, m_reference.path()});
    QVERIFY(reference.waitForFinished(60000));
    QCOMPARE(reference.exitCode(), 0);
    m_drawing = drawEverything();
}

void TestStartupFonts::fontsAreLeftOut()
{
    if (qEnvironmentVariableIsSet("VELMORA_THEME_UNKNOWN")) {
        // Its fonts may reach the widgets by ways the program does not see: nothing is left out.
        QVERIFY(QFontDatabase::families().contains(u"DejaVu Sans Mono"_s));
        return;
    }
    // The window's Garamond, the desktop's family and what it falls back to, and Qt's names for
    // the generic families; not DejaVu Sans Mono, installed in every set-up here and drawn by
    // nothing.
    QStringList families = QFontDatabase::families();
    QVERIFY2(!families.contains(u"DejaVu Sans Mono"_s), qPrintable(families.join(u", "_s)));
    families.removeIf([](const QString &family) {
        return QStringList{u"Sans Serif"_s, u"Serif"_s, u"Monospace"_s}.contains(family);
    });
    QVERIFY2(families.size() <= 3, qPrintable(families.join(u", "_s)));
}

void TestStartupFonts::looksAsWithEveryFont_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : m_drawing.images.keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestStartupFonts::looksAsWithEveryFont()
{
    QFETCH(QString, name);
    const QImage reference(m_reference.filePath(name + u".png"_s));
    QVERIFY2(!reference.isNull(), "not drawn with every font");
    const QImage drawn = m_drawing.images.value(name).convertToFormat(reference.format());
    if (drawn != reference) {
        drawn.save(m_reference.filePath(name + u" left out.png"_s));
        m_reference.setAutoRemove(false);
        QFAIL(qPrintable(u"differs; both are in "_s + m_reference.path()));
    }
}

void TestStartupFonts::typedCharactersAreDrawnAsWithEveryFont()
{
    QFile file(m_reference.filePath(u"fonts.txt"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString reference = QString::fromUtf8(file.readAll());
    QVERIFY2(!m_drawing.characterFonts.contains(u"missing"_s),
             qPrintable(m_drawing.characterFonts));
    QCOMPARE(m_drawing.characterFonts, reference);
}

void TestStartupFonts::boxesUseTheDesktopFont()
{
    const QString family = qEnvironmentVariable("VELMORA_DESKTOP_FAMILY");
    if (family.isEmpty())
        QSKIP("this set-up names no desktop font");
    QCOMPARE(m_drawing.boxFamily, family);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_unfiltered = argc == 3 && qstrcmp(argv[1], "--unfiltered") == 0;
    Platform::Startup startup(argc, argv);
    QApplication application(argc, argv);
    // The reference leaves fontconfig to Qt, which then loads every installed font.
    if (!g_unfiltered)
        startup.applicationMade();
    setUpApplication();
    if (g_unfiltered) {
        writeDrawing(drawEverything(), QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    TestStartupFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupfonts.moc"
