// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "garamondfont.h"

#include <QFontDatabase>
#include <QResource>

using namespace Qt::StringLiterals;

namespace {

// EB Garamond 12 Regular with lining digits, renamed; made by assets/fonts/make-font.py. The
// bold of the fields is Qt's synthetic one: EB Garamond's own bold has no Cyrillic.
QString addEmbeddedGaramond()
{
    // Stored uncompressed, so that the font is read where the executable holds it, uncopied.
    const QResource resource(u":/assets/fonts/VelmoraGaramond-Regular.otf"_s);
    const int id = QFontDatabase::addApplicationFontFromData(resource.uncompressedData());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.value(0);
}

} // namespace

const QString &garamondFamily()
{
    // Looked up once: giving Qt a family the system lacks, or a list of families, costs
    // fontconfig matching at start-up.
    static const QString family =
        QFontDatabase::families().contains(u"Garamond"_s) ? u"Garamond"_s : addEmbeddedGaramond();
    return family;
}
