// What the user is told when the durability cannot be calculated.
#pragma once

#include "durabilityfields.h"

#include <QString>

QString FailureMessage(const CalculationFailure &failure);
