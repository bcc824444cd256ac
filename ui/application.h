// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own set-up of the application, which main() and every window test make, so that
// the tests run the program as it runs.
#pragma once

// The application's name, the style, what a screen reader is told the windows are, and the one
// rule for held keys. Call once, when the QApplication is made.
void setUpApplication();
