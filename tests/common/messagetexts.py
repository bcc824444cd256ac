# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The texts of the program's boxes as its end-to-end tests expect them.

A failure text ends with examples written as the locale writes numbers: here it stops before them,
and RUSSIAN_EXAMPLES are the Russian locale's."""

ABOUT = "Программа скачана с сайта группы «Дубильня» (dubilnya.example), автор — группа «Дубильня»."
BOTH_EMPTY = ("Оба поля пусты. В левом поле (текущая прочность) и в правом (максимальная прочность) "
              "должны быть числа")
CURRENT_NOT_A_NUMBER = "В левом поле (текущая прочность) должно быть число"
MAXIMUM_NOT_A_NUMBER = "В правом поле (максимальная прочность) должно быть число"
RUSSIAN_EXAMPLES = ", например 12 или 1,5."
