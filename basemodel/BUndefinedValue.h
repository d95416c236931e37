#pragma once

// The model's "no number": compared by exact equality, kept by every
// conversion and shown as "---".
constexpr double B_UNDEFINED_VALUE = -999.666;
