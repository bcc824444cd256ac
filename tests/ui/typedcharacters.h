// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The characters a user types from a Latin or a Russian keyboard layout.
#pragma once

#include <QChar>
#include <QString>

// What a user may type into a field: the printable characters of Basic Latin, the letters and
// signs of Latin-1 and Latin Extended-A, the Russian alphabet with the rest of basic Cyrillic,
// and the punctuation of Russian and English text.
inline QString typedCharacters()
{
    QString text;
    const auto addRange = [&text](char16_t first, char16_t last) {
        for (char16_t c = first; c <= last; ++c) {
            if (QChar(c).isPrint() && c != u'\u00AD')
                text += QChar(c);
        }
    };
    addRange(0x0020, 0x007E);
    addRange(0x00A0, 0x017F);
    addRange(0x0400, 0x045F);
    text += QStringLiteral("–—‘’‚“”„…‹›€№™−");
    return text;
}
