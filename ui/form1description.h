// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window as it is stored: sizes in twips, controls in tab order (Form1 makes each
// as the kind its name says).
#pragma once

#include <array>

inline constexpr int TwipsPerPixel = 15; // at 96 dots per inch

struct FontDescription
{
    double pointSize;
    bool bold;
};

inline constexpr FontDescription ButtonFont{12.0, false};
inline constexpr FontDescription FieldFont{14.25, true};

struct ControlDescription
{
    const char *name;
    const char *caption; // UTF-8
    int left, top, width, height;
    FontDescription font;
};

struct FormDescription
{
    const char *caption;
    int clientLeft, clientTop, clientWidth, clientHeight;
    std::array<ControlDescription, 5> controls;
};

// clang-format off
inline constexpr FormDescription Form1Description{
    "Калькулятор", 8730, 4650, 2430, 2055,
    {{
        {"Command1", "Посчитать прочность вещи", 240, 600, 1935, 735, ButtonFont},
        {"Text2", "", 1320, 120, 495, 375, FieldFont},
        {"Text1", "", 480, 120, 495, 375, FieldFont},
        {"Command2", "Инфо", 240, 1440, 855, 375, ButtonFont},
        {"Command3", "Выход", 1320, 1440, 855, 375, ButtonFont},
    }},
};
// clang-format on
