// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Gets the message boxes' text ready while the user has not clicked yet.
#pragma once

class QWidget;

// Once the window has been painted for the first time, draws the characters of the boxes' texts
// off the screen in the boxes' font: HarfBuzz's plan for shaping Cyrillic and the glyphs are then
// made while the window waits for the user, not while the user waits for the first box.
void prepareMessageBoxesAfterFirstPaint(QWidget *window);
