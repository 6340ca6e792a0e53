#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string_view>
#include <system_error>

// The whole computing of the program: an exhaustive search over x, y, z in
// 0..100 for 10x + 3y + 8z = 500 and 3x + 6y + 4z = 300, and the rule that
// turns a solution into text appended to the window's labels.

struct TSolution {
  std::int32_t Method1 = 0;  // x
  std::int32_t Method2 = 0;  // y
  std::int32_t Method3 = 0;  // z
  std::int32_t Total = 0;    // x + y + z

  friend bool operator==(const TSolution&, const TSolution&) = default;
};

using SolutionReport = std::function<void(const TSolution&)>;

// Visits every triple, x outermost and z innermost, each counting up from 0
// to 100, and calls `report` on this thread the moment one satisfies both
// equations; what `report` throws ends the search, reaching the caller as is.
void SearchSolutions(const SolutionReport& report);

// Anything that can have digits appended to its end: a std::string, or a
// view onto a control's caption that reads, lengthens and writes it back.
// (clang-format 14 and 19 lay a requires-expression out differently.)
// clang-format off
template <class Text>
concept AppendableText = requires(Text& text, std::string_view digits) { text.append(digits); };
// clang-format on

namespace search_detail {

template <AppendableText Text>
void AppendNumber(Text& text, std::int32_t number) {
  // "-2147483648" is the longest: 11 characters.
  char digits[11];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  (void)error;  // cannot fail: the buffer fits every int32
  text.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace search_detail

// Appends the shortest decimal form of Method1 to text1, then Method2 to
// text2, Method3 to text3 and Total to text4, with nothing between. If an
// append throws (out of memory), the texts before it stay lengthened.
template <AppendableText Text1, AppendableText Text2, AppendableText Text3, AppendableText Text4>
void AppendSolution(Text1& text1, Text2& text2, Text3& text3, Text4& text4,
                    const TSolution& solution) {
  search_detail::AppendNumber(text1, solution.Method1);
  search_detail::AppendNumber(text2, solution.Method2);
  search_detail::AppendNumber(text3, solution.Method3);
  search_detail::AppendNumber(text4, solution.Total);
}
