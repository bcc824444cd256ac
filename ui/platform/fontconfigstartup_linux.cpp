// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fontconfigstartup_linux.h"

#include <QApplication>
#include <QFont>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

template <auto Release> struct Deleter
{
    template <typename Object> void operator()(Object *object) const { Release(object); }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPatternDestroy>>;
using CharSet = std::unique_ptr<FcCharSet, Deleter<FcCharSetDestroy>>;
using Cache = std::unique_ptr<FcCache, Deleter<FcDirCacheUnload>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSetDestroy>>;

// The platform themes whose fonts all reach the widgets through the theme's font table, which
// QApplication::font() reads. Another theme may give its fonts some other way.
bool themeIsKnown(const QString &theme)
{
    static const QSet<QString> known = {
        QString(),  u"generic"_s,          u"gnome"_s,   u"gtk3"_s, u"kde"_s,
        u"qt6ct"_s, u"xdgdesktopportal"_s, u"flatpak"_s, u"snap"_s, u"offscreen"_s,
    };
    return known.contains(theme);
}

// What a user types from a Latin or a Russian keyboard layout: Basic Latin, Latin-1, Latin
// Extended-A, the basic Cyrillic block, and the punctuation of English and Russian text.
CharSet typedCharacters()
{
    CharSet set(FcCharSetCreate());
    const auto addRange = [&set](FcChar32 first, FcChar32 last) {
        for (FcChar32 c = first; c <= last; ++c)
            FcCharSetAddChar(set.get(), c);
    };
    addRange(0x0020, 0x007E);
    addRange(0x00A0, 0x017F);
    addRange(0x0400, 0x045F);
    for (const char32_t c : std::u32string_view(U"–—‘’‚“”„…‹›€№™−"))
        FcCharSetAddChar(set.get(), c);
    return set;
}

// The fonts the desktop's text is drawn in: the application's font and those the theme names
// for the message boxes' and the tooltips' widgets.
QList<QFont> desktopFonts()
{
    QList<QFont> fonts;
    for (const char *className : {"QWidget", "QMessageBox", "QLabel", "QPushButton", "QTipLabel"}) {
        const QFont font = QApplication::font(className);
        if (!fonts.contains(font))
            fonts += font;
    }
    return fonts;
}

const FcChar8 *fcText(const QByteArray &text)
{
    return reinterpret_cast<const FcChar8 *>(text.constData());
}

// A family name as fontconfig compares them, without case and blanks, into a buffer of at least
// the name's length. Returns the folded length.
qsizetype fold(const FcChar8 *family, char *folded)
{
    char *out = folded;
    for (const FcChar8 *c = family; *c; ++c) {
        if (*c != ' ')
            *out++ = static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return out - folded;
}

QByteArray folded(const FcChar8 *family)
{
    QByteArray name(qsizetype(std::strlen(reinterpret_cast<const char *>(family))),
                    Qt::Uninitialized);
    name.truncate(fold(family, name.data()));
    return name;
}

QByteArray xmlText(const FcChar8 *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text)).toHtmlEscaped().toUtf8();
}

// A set that shares the given fonts.
FontSet fontSetOf(const QList<FcPattern *> &fonts)
{
    FontSet set(FcFontSetCreate());
    for (FcPattern *font : fonts) {
        FcPatternReference(font);
        FcFontSetAdd(set.get(), font);
    }
    return set;
}

// Whether a font has every language of the request, which a match ranks above the preferred
// families.
bool hasLanguages(FcPattern *font, FcPattern *request)
{
    FcLangSet *languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch)
        return true;
    FcChar8 *language = nullptr;
    for (int k = 0; FcPatternGetString(request, FC_LANG, k, &language) == FcResultMatch; ++k) {
        if (FcLangSetHasLang(languages, language) == FcLangDifferentLang)
            return false;
    }
    return true;
}

// A family as fontconfig looks for it: itself, then its aliases and the preferred families.
Pattern requestFor(FcConfig *config, const QString &family, const QFont &font)
{
    Pattern request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY, fcText(family.toUtf8()));
    FcPatternAddInteger(request.get(), FC_WEIGHT, FcWeightFromOpenType(font.weight()));
    FcPatternAddInteger(request.get(), FC_SLANT, font.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    return request;
}

QList<QByteArray> familiesOf(FcPattern *pattern)
{
    QList<QByteArray> families;
    FcChar8 *family = nullptr;
    for (int k = 0; FcPatternGetString(pattern, FC_FAMILY, k, &family) == FcResultMatch; ++k)
        families += folded(family);
    return families;
}

// The fonts kept, and the typed characters that none of them has.
class KeptFonts
{
public:
    void add(FcPattern *font)
    {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
            m_files.insert(QByteArray(reinterpret_cast<const char *>(file)));
        FcCharSet *charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch)
            m_missing.reset(FcCharSetSubtract(m_missing.get(), charset));
    }

    FcCharSet *missing() const { return m_missing.get(); }
    bool isEmpty() const { return m_files.empty(); }

    // fontconfig's rules that reject every other file, and every folder that leads to none of
    // these, so that the set is built without reading those. The configuration's own rules still
    // apply to what these accept, except where a rule of its own rejects one of these files,
    // which a match then chose among every installed font.
    QByteArray rules(const QSet<QByteArray> &fontFolders) const
    {
        // The folders that lead to them below the configuration's own font folders, which are
        // read in any case. Every file of a folder read is held against these.
        std::set<QByteArray> accepted;
        for (const QByteArray &file : m_files) {
            accepted.insert(file);
            QByteArray folder = file.left(file.lastIndexOf('/'));
            for (QByteArray parent = folder.left(folder.lastIndexOf('/'));
                 fontFolders.contains(parent);
                 folder = parent, parent = folder.left(folder.lastIndexOf('/')))
                accepted.insert(folder);
        }
        QByteArray rules = "<fontconfig><selectfont><acceptfont>";
        for (const QByteArray &path : accepted)
            rules += "<glob>" + xmlText(fcText(path)) + "</glob>";
        // Whole paths only: fontconfig 2.15 puts the working folder before a glob that is not one
        // ("*" would reject only what lies below it), where 2.14 takes each glob as it stands.
        return rules +
               "</acceptfont><rejectfont><glob>/*</glob></rejectfont></selectfont></fontconfig>";
    }

private:
    std::set<QByteArray> m_files;
    CharSet m_missing = typedCharacters();
};

// The faces of the first family of the request that is installed and has what it asks for (the
// request's languages and the given characters), as fontconfig ranks them. Null if none has.
FontSet firstInstalledFamily(FcPattern *request,
                             const QHash<QByteArray, QList<FcPattern *>> &installed,
                             const FcCharSet *characters)
{
    for (const QByteArray &family : familiesOf(request)) {
        QList<FcPattern *> faces;
        for (FcPattern *face : installed.value(family)) {
            FcCharSet *charset = nullptr;
            if (hasLanguages(face, request) &&
                (!characters ||
                 (FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch &&
                  FcCharSetIntersectCount(characters, charset) > 0)))
                faces += face;
        }
        // A match ranks the slant before the weight, and the weight before the width: where a
        // face has the request's slant, or its slant, weight and width, the others cannot win.
        for (const char *property : {FC_SLANT, FC_WEIGHT, FC_WIDTH}) {
            const auto differs = [request, property](FcPattern *face) {
                int asked = 0;
                int has = 0;
                return FcPatternGetInteger(request, property, 0, &asked) != FcResultMatch ||
                       FcPatternGetInteger(face, property, 0, &has) != FcResultMatch ||
                       has != asked;
            };
            if (std::all_of(faces.begin(), faces.end(), differs))
                break;
            faces.removeIf(differs);
        }
        if (!faces.isEmpty())
            return fontSetOf(faces);
    }
    return nullptr;
}

Pattern bestOf(FcConfig *config, FcFontSet *faces, FcPattern *request)
{
    FcFontSet *sets[] = {faces};
    FcResult result;
    return Pattern(FcFontSetMatch(config, sets, 1, request, &result));
}

// The desktop's font for one request: the face fontconfig would give, and for the typed
// characters it lacks, the face of the family fontconfig falls back to.
void keepDesktopFont(FcConfig *config, FcPattern *request, FcFontSet *fonts,
                     const QHash<QByteArray, QList<FcPattern *>> &installed, KeptFonts &kept)
{
    FontSet family = firstInstalledFamily(request, installed, nullptr);
    if (!family) {
        if (const Pattern match = bestOf(config, fonts, request))
            kept.add(match.get());
        return;
    }
    if (const Pattern face = bestOf(config, family.get(), request))
        kept.add(face.get());
    while (FcCharSetCount(kept.missing()) > 0) {
        const FontSet fallback = firstInstalledFamily(request, installed, kept.missing());
        if (!fallback)
            break;
        Pattern withCharacters(FcPatternDuplicate(request));
        FcPatternAddCharSet(withCharacters.get(), FC_CHARSET, kept.missing());
        const Pattern face = bestOf(config, fallback.get(), withCharacters.get());
        if (!face)
            break;
        kept.add(face.get());
    }
}

// Every font that the configuration's font folders and those below them hold, as fontconfig's
// caches list them (made where a folder has none yet).
struct Installed
{
    FontSet fonts{FcFontSetCreate()};
    QSet<QByteArray> folders;  // the configuration's own and every one below them
    std::vector<Cache> caches; // held while the set is built from them again
};

Installed installedFonts(FcConfig *config)
{
    Installed installed;
    FcStrList *folders = FcConfigGetFontDirs(config);
    QList<QByteArray> toRead;
    for (FcChar8 *folder; (folder = FcStrListNext(folders));)
        toRead += QByteArray(reinterpret_cast<const char *>(folder));
    FcStrListDone(folders);
    while (!toRead.isEmpty()) {
        const QByteArray folder = toRead.takeFirst();
        if (installed.folders.contains(folder))
            continue;
        installed.folders += folder;
        FcCache *cache = FcDirCacheRead(fcText(folder), FcFalse, config);
        if (!cache)
            continue;
        installed.caches.emplace_back(cache);
        if (const FontSet fonts{FcCacheCopySet(cache)}) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcPatternReference(fonts->fonts[i]);
                FcFontSetAdd(installed.fonts.get(), fonts->fonts[i]);
            }
        }
        for (int i = 0; i < FcCacheNumSubdir(cache); ++i)
            toRead += QByteArray(reinterpret_cast<const char *>(FcCacheSubdir(cache, i)));
    }
    return installed;
}

// The rules that leave out every installed font but those the desktop's text is drawn in.
QByteArray rulesKeepingTheFontsDrawn(FcConfig *config, const Installed &installed)
{
    FcFontSet *fonts = installed.fonts.get();

    std::vector<Pattern> requests;
    QSet<QByteArray> families;
    for (const QFont &font : desktopFonts()) {
        for (const QString &family : font.families()) {
            requests.push_back(requestFor(config, family, font));
            for (const QByteArray &name : familiesOf(requests.back().get()))
                families += name;
        }
    }
    if (requests.empty())
        return {};
    // The installed faces of those families, in one pass over the installed fonts.
    // This runs for every installed font: without allocating.
    QHash<QByteArray, QList<FcPattern *>> faces;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        FcPatternIter family;
        if (!FcPatternFindIter(font, &family, FC_FAMILY))
            continue;
        for (int k = 0, count = FcPatternIterValueCount(font, &family); k < count; ++k) {
            FcValue name;
            std::array<char, 256> folded;
            if (FcPatternIterGetValue(font, &family, k, &name, nullptr) != FcResultMatch ||
                name.type != FcTypeString ||
                std::strlen(reinterpret_cast<const char *>(name.u.s)) >= folded.size())
                continue;
            const QByteArray key =
                QByteArray::fromRawData(folded.data(), fold(name.u.s, folded.data()));
            if (const auto wanted = families.constFind(key); wanted != families.cend())
                faces[*wanted] += font;
        }
    }

    KeptFonts kept;
    for (const Pattern &request : requests)
        keepDesktopFont(config, request.get(), fonts, faces, kept);
    if (kept.isEmpty())
        return {};
    return kept.rules(installed.folders);
}

} // namespace

FontconfigStartup::FontconfigStartup(int argc, char *argv[])
    : m_config(FcConfigCreate())
    , m_themeOnCommandLine(std::any_of(argv, argv + argc, [](const char *argument) {
        return qstrcmp(argument, "-platformtheme") == 0 ||
               qstrcmp(argument, "--platformtheme") == 0;
    }))
{
    // The file named by FONTCONFIG_FILE, or fonts.conf, with what it includes. On a failure
    // nothing is made current, and Qt's FcInit() loads the configuration its own way.
    if (m_config && !FcConfigParseAndLoad(m_config, nullptr, FcTrue)) {
        FcConfigDestroy(m_config);
        m_config = nullptr;
    }
}

FontconfigStartup::~FontconfigStartup()
{
    if (m_config)
        FcConfigDestroy(m_config); // the current configuration keeps a reference of its own
}

void FontconfigStartup::keepOnlyTheFontsDrawn()
{
    if (!m_config)
        return;
    // The caches read stay loaded until the set is built from them.
    Installed installed;
    if (themeIsKnown(qEnvironmentVariable("QT_QPA_PLATFORMTHEME")) && !m_themeOnCommandLine) {
        installed = installedFonts(m_config);
        const QByteArray rules = rulesKeepingTheFontsDrawn(m_config, installed);
        if (!rules.isEmpty())
            FcConfigParseAndLoadFromMemory(m_config, fcText(rules), FcTrue);
    }
    // Builds the set of fonts, once, from the final rules.
    FcConfigSetCurrent(m_config);
}
