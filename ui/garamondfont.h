// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The font of the window's text.
#pragma once

#include <QFont>

// The program's own Garamond, carried in the executable and added to the application's fonts on
// the first call.
QFont garamondFont(qreal pointSize, bool bold);
