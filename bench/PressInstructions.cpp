// One press of the window's button, with the captions as they stand after
// a given number of earlier presses, in a function of its own, so that
// callgrind counts the press alone:
//
//   valgrind --tool=callgrind --toggle-collect='*MeasuredPress*' press_instructions 50000
//
// The press is what a user's press costs: the click, the four caption
// updates, the layout and the repaint that follows (Qt's offscreen
// platform). Its count beside the count after another number of presses
// shows how a press grows with the captions. Only the thread that presses
// is counted: work that Qt hands to its thread pool (some fills of the
// raster engine) is not, though the press waits for it; BM_Press times it.

#include <cstdlib>
#include <memory>
#include <string>

#include "Captions.h"
#include "Unit1.h"
#include "forms/Application.h"

namespace {

[[gnu::noinline]] void MeasuredPress(TForm1& form) {
  form.btn1->Click();
  Application->ProcessMessages();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const long earlier = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  {
    const auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    Captions::AfterPresses(earlier).SetOn(*form);
    Application->ProcessMessages();
    MeasuredPress(*form);
  }
  Application->Shutdown();
  return 0;
}
