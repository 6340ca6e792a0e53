#pragma once

// The peers the Win32 back end makes, for its own files alone.

#include <memory>

#include "Peers.h"

namespace forms::win32 {

class FormWindow;

std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(FormWindow& form);
std::unique_ptr<forms::detail::ButtonPeer> CreateButtonPeer(TButton& button, FormWindow& form);
std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form);

}  // namespace forms::win32
