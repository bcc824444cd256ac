// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message box: captioned with the application title, one OK button, no icon.
#pragma once

#include <QString>

class QWidget;

inline constexpr char ApplicationTitle[] = "Velmora";

// Modal; returns when the user has dismissed the box.
void ShowMessage(QWidget *parent, const QString &text);
