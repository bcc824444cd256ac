// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "garamondfont.h"

#include "platform.h"

#include <QDir>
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

// EB Garamond 12 Regular with lining digits, renamed; made by assets/fonts/make-font.py, and on
// Windows its bold too (ui/CMakeLists.txt says why): the faces the executable carries.
QString addEmbeddedGaramond()
{
    const QDir folder(u":/assets/fonts"_s);
    QString family;
    for (const QString &face : folder.entryList(QDir::Files))
        family = addResourceFont(folder.filePath(face));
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
    font.setHintingPreference(Platform::fontHinting());
    return font;
}
