// The yardstick for the size of the Windows program: the least a static
// 32-bit Windows program has once it uses std::string and throws and catches
// one exception, which pulls in the C++ runtime's strings, exceptions and
// unwinder as the program does. Built by scripts/exe-size.sh with the same
// toolchain as the program, at -O2 and stripped.

#include <windows.h>

#include <stdexcept>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::string text = "Minimal";
  try {
    // Decided at run time, so that neither the string nor the exception can
    // be folded away.
    if (commandLine != nullptr && commandLine[0] == '!') {
      throw std::runtime_error(text + " program");
    }
    text += commandLine != nullptr ? commandLine : "";
  } catch (const std::exception& error) {
    text = error.what();
  }
  return static_cast<int>(text.size());
}
