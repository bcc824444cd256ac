// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's own style, except that dialog buttons carry no icons.
#pragma once

#include <QProxyStyle>

// The message boxes show no icon anywhere, so the style need not look up the theme's icon for
// the OK button: that lookup made the first box of a session take twice as long as later ones.
class PlainButtonsStyle : public QProxyStyle
{
    Q_OBJECT

public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
