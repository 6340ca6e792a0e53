// Shows the test form, writes a line to the standard output and ends with
// exit code 3. On Wayland the Qt back end ends the process without Qt's
// teardown: what was written must still reach a file or a pipe, where the
// standard output is buffered, and the exit code must stay the program's.

#include <cstdio>

#include "TestForm.h"
#include "forms/Application.h"

int main() {
  Application->Initialize();
  {
    TTestForm form;
    form.Read(kTestFormDescription);
    form.Show();
    Application->ProcessMessages();
    std::printf("the window showed\n");
  }
  Application->Shutdown();
  return 3;
}
