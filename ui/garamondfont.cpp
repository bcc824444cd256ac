// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "garamondfont.h"

#include <QFontDatabase>
#include <QResource>

using namespace Qt::StringLiterals;

namespace {

// The family of a font carried in the executable, added to the application's fonts.
QString addResourceFont(const QString &path)
{
    // Stored uncompressed, so that the font is read where the executable holds it, uncopied.
    const QResource resource(path);
    const int id = QFontDatabase::addApplicationFontFromData(resource.uncompressedData());
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

// EB Garamond 12 Regular with lining digits, renamed; made by assets/fonts/make-font.py. The
// bold of the fields is synthetic: EB Garamond's own bold has no Cyrillic. FreeType emboldens
// in width and height; Windows only widens the strokes sideways, so there the bold is a face of
// its own, the regular emboldened as FreeType does it.
QString addEmbeddedGaramond()
{
    QString family = addResourceFont(u":/assets/fonts/VelmoraGaramond-Regular.otf"_s);
#if defined(Q_OS_WIN)
    addResourceFont(u":/assets/fonts/VelmoraGaramond-Bold.otf"_s);
#endif
    return family;
}

} // namespace

QFont garamondFont(qreal pointSize, bool bold)
{
    // Always the embedded Garamond, never an installed family of that name: the fonts sold or
    // shipped as "Garamond" differ in what the fields need, and one with old-style digits ("10"
    // reads "IO") or a bold without Cyrillic would pass any check by name. Telling lining from
    // old-style digits means drawing them; the embedded face has both weights' letters and
    // lining digits by construction, on every machine, as on Windows.
    static const QString family = addEmbeddedGaramond();
    QFont font;
    font.setFamily(family);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
#if defined(Q_OS_WIN)
    // Qt draws this through DirectWrite. Through GDI a line's ink is as tall as the font's
    // Windows ascent and descent, which leave room for accented capitals: a field centres that
    // and sets the digits high.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}
