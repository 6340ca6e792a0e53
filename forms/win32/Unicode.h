#pragma once

// The layer's UTF-8 to and from Windows' UTF-16. No text of a 32-bit process
// outgrows the int lengths Windows counts in; an empty text converts to an
// empty one (Windows fails on length 0 and writes nothing).

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace forms::win32 {

[[nodiscard]] inline std::wstring ToWide(std::string_view utf8) {
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

[[nodiscard]] inline std::string ToUtf8(std::wstring_view wide) {
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

}  // namespace forms::win32
