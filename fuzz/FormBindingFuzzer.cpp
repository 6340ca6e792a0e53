// Feeds arbitrary bytes through the whole of TForm::ReadDescription: the
// reader, then the binding of classes, properties, fields and handlers to
// the program's main window, TForm1, as it publishes them. Each input
// must either build the form, or be refused with an EFormDescriptionError
// that points into the input. Qt runs on its offscreen platform, so no
// display is needed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FindingChecks.h"
#include "Unit1.h"
#include "forms/Application.h"
#include "forms/FormDescription.h"

namespace {

constexpr std::string_view kSource = "fuzz input";

// A form that was built has a component in each published field.
void CheckBuiltForm(const TForm1& form) {
  if (form.btn1 == nullptr || form.lbl1 == nullptr || form.lbl2 == nullptr ||
      form.lbl3 == nullptr || form.lbl4 == nullptr) {
    ReportFinding("a form was built with a published field left empty");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // An explicit choice of platform by whoever runs the fuzzer stands.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize();
  // A program ends the platform's application object by leaving Run; this
  // one never enters a loop, so it runs the same clean-up on its way out,
  // before the toolkit's own global state goes.
  std::atexit([] { Application->Run(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckReadOutcome(text, kSource, [&] {
    const TForm1 form(Application, text, kSource);
    CheckBuiltForm(form);
  });
  return 0;
}
