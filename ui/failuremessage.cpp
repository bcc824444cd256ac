// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "failuremessage.h"

#include "numberconversion.h"

using namespace Qt::StringLiterals;

namespace {

QString numbersWanted(const CalculationFailure &failure)
{
    if (failure.bothEmpty)
        return u"Оба поля пусты. В левом поле (текущая прочность) и в правом (максимальная "
               u"прочность) должны быть числа"_s;
    if (failure.field == Field::Current)
        return u"В левом поле (текущая прочность) должно быть число"_s;
    return u"В правом поле (максимальная прочность) должно быть число"_s;
}

} // namespace

QString FailureMessage(const CalculationFailure &failure, const QLocale &locale)
{
    switch (failure.kind) {
    case FailureKind::TypeMismatch:
        // The examples are written as the user writes numbers: "1,5" or "1.5".
        return u"%1, например %2 или %3."_s.arg(numbersWanted(failure), FormatNumber(12, locale),
                                                FormatNumber(1.5, locale));
    case FailureKind::Overflow:
        return failure.field == Field::Current
                   ? u"Число в левом поле (текущая прочность) слишком велико для расчёта."_s
                   : u"Число в правом поле (максимальная прочность) слишком велико для "
                     u"расчёта."_s;
    }
    Q_UNREACHABLE();
}
