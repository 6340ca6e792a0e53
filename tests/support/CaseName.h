#pragma once

// Names for the cases of a table test, so that each prints as what it
// checks rather than as its index.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// The words of a case's description up to its first colon or parenthesis
// (what follows says what is expected, or why), each capitalised and run
// together, with signs left out but for a minus before a digit, which reads
// "Minus": "186 at 1.5" gives "186At15", "black on white: 21" "BlackOnWhite".
inline std::string CaseName(std::string_view description) {
  std::string name;
  bool wordStart = true;
  for (std::size_t i = 0; i < description.size() && description[i] != ':' && description[i] != '(';
       ++i) {
    const auto c = static_cast<unsigned char>(description[i]);
    if (std::isalnum(c) != 0) {
      name += static_cast<char>(wordStart ? std::toupper(c) : c);
      wordStart = false;
    } else {
      if (c == '-' && i + 1 < description.size() &&
          std::isdigit(static_cast<unsigned char>(description[i + 1])) != 0) {
        name += "Minus";
      }
      wordStart = c != '.' && c != '\'';
    }
  }
  return name;
}

// Names each case of INSTANTIATE_TEST_SUITE_P by its `what`.
struct ByWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace test_support
