#pragma once

// Marks a user-text number kept outside a CITranslator::Str call (a constant,
// a table row, a return value), so that the check of the text table finds it.
constexpr int K4_TEXT(int number)
{
    return number;
}

// A whole table of text numbers: K4_TEXTS(280, 281) is {280, 281}.
// clang-format off
#define K4_TEXTS(...) { __VA_ARGS__ }
// clang-format on
