/*
 * Runs PressesFocusedButton over a table of key strokes and compares its answer with the one in
 * each row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Keys.h"

namespace {

using forms::detail::PressesFocusedButton;
using forms::detail::TKey;
using forms::detail::TKeyStroke;

struct KeyCase {
  const char* Name;
  TKeyStroke Stroke;
  bool Presses;

  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }
};

// Both keys appear with the modifier flag off and on, so the whole rule is spelled out: Enter
// presses only with the flag off, and the other key in neither case.
const KeyCase kCases[] = {
    {"EnterPresses", {TKey::Enter, false}, true},
    {"EnterWithAModifierDoesNot", {TKey::Enter, true}, false},
    {"AnotherKeyDoesNot", {TKey::Other, false}, false},
    {"AnotherKeyWithAModifierDoesNot", {TKey::Other, true}, false},
};

class FocusedButtonKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FocusedButtonKeys, PressTheButtonOnlyAsTheRuleSays) {
  EXPECT_EQ(PressesFocusedButton(GetParam().Stroke), GetParam().Presses);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusedButtonKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
