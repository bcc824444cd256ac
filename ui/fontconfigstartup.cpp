// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fontconfigstartup.h"

#if defined(VELMORA_FONTCONFIG)
#include <fontconfig/fontconfig.h>

void loadFontConfiguration()
{
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    // The file named by FONTCONFIG_FILE, or fonts.conf, with what it includes. On a failure
    // nothing is current, and Qt's FcInit() loads the configuration its own way.
    if (FcConfigParseAndLoad(config, nullptr, FcTrue))
        FcConfigSetCurrent(config); // which takes a reference of its own
    FcConfigDestroy(config);
}

#else

void loadFontConfiguration() {}

#endif
