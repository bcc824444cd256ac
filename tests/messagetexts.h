// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the program's boxes as its tests expect them, with the examples written as in the
// Russian locale.
#pragma once

#include <QStringView>

namespace MessageText {

// clang-format off
inline constexpr QStringView About = u"Программа скачана с сайта группы «Дубильня» (dubilnya.example), автор — группа «Дубильня».";
inline constexpr QStringView CurrentNotANumber = u"В левом поле (текущая прочность) должно быть число, например 12 или 1,5.";
inline constexpr QStringView MaximumNotANumber = u"В правом поле (максимальная прочность) должно быть число, например 12 или 1,5.";
inline constexpr QStringView BothEmpty = u"Оба поля пусты. В левом поле (текущая прочность) и в правом (максимальная прочность) должны быть числа, например 12 или 1,5.";
inline constexpr QStringView CurrentTooLarge = u"Число в левом поле (текущая прочность) слишком велико для расчёта.";
inline constexpr QStringView MaximumTooLarge = u"Число в правом поле (максимальная прочность) слишком велико для расчёта.";
// clang-format on

} // namespace MessageText
