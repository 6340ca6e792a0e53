/*
 * Gives GDI fonts and brushes a single owner each, which deletes the object when it is reset or
 * destroyed.
 */
#pragma once

// Owners of Windows handles.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace forms::win32 {

struct GdiObjectDeleter {
  // unique_ptr does not call this for a null handle.
  void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;

}  // namespace forms::win32
