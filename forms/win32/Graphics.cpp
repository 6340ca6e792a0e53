/*
 * Turns the layer's colours into plain COLORREF values, and its fonts into GDI fonts that the
 * caller owns through UniqueFont.
 */
#include "Graphics.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Unicode.h"

namespace forms::win32 {

COLORREF ToColorRef(TColor color) {
  // A system colour is looked up on each call, so a result kept across a change of colour scheme
  // goes stale.
  if (IsSystemColor(color)) {
    return GetSysColor(SystemColorIndex(color));
  }
  return RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

UniqueFont CreateNativeFont(const TFont& font) {
  LOGFONTW description{};
  description.lfHeight = font.Height;
  description.lfWeight = FW_NORMAL;
  description.lfItalic = font.Style.Italic ? TRUE : FALSE;
  description.lfUnderline = font.Style.Underline ? TRUE : FALSE;
  description.lfCharSet = font.Charset;
  const std::wstring name = ToWide(font.Name);
  // A face name longer than GDI keeps would match some other face anyway.
  const std::size_t kept = std::min(name.size(), std::size(description.lfFaceName) - 1);
  // The description starts zeroed and its last character is never written, so the name stays
  // terminated.
  std::copy_n(name.begin(), kept, description.lfFaceName);
  UniqueFont created(CreateFontIndirectW(&description));
  if (!created) {
    throw std::runtime_error("Windows could not create the font '" + font.Name + "'");
  }
  return created;
}

}  // namespace forms::win32
