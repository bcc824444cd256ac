// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "failuremessage.h"

QString FailureMessage(const CalculationFailure &failure)
{
    const bool current = failure.field == Field::Current;
    switch (failure.kind) {
    case FailureKind::TypeMismatch:
        return current
                   ? QStringLiteral("В левом поле (текущая прочность) должно быть число.")
                   : QStringLiteral("В правом поле (максимальная прочность) должно быть число.");
    case FailureKind::Overflow:
        return current ? QStringLiteral("Число в левом поле (текущая прочность) слишком велико "
                                        "для расчёта.")
                       : QStringLiteral("Число в правом поле (максимальная прочность) слишком "
                                        "велико для расчёта.");
    }
    Q_UNREACHABLE();
}
