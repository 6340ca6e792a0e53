// Feeds arbitrary bytes through the whole of TForm::ReadDescription: the
// reader, then the binding of classes, properties, fields and handlers to a
// form that publishes what the program's main window publishes. Each input
// must either build the form, or be refused with an EFormDescriptionError
// that points into the input. Qt runs on its offscreen platform, so no
// display is needed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "FindingChecks.h"
#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"
#include "forms/Label.h"
#include "forms/Published.h"

namespace {

constexpr std::string_view kSource = "fuzz input";

// Publishes the main window's fields and handler under its class name, so
// that the program's own description binds to it.
class TBindingForm : public TForm {
 public:
  explicit TBindingForm(TComponent* owner) : TForm(owner) {}

  TButton* btn1 = nullptr;
  TLabel* lbl1 = nullptr;
  TLabel* lbl2 = nullptr;
  TLabel* lbl3 = nullptr;
  TLabel* lbl4 = nullptr;

  void btn1Click(TObject* /*Sender*/) { ++clicks; }
  int clicks = 0;
};

const TPublished<TBindingForm>& Published() {
  static const TPublished<TBindingForm> published =
      TPublished<TBindingForm>("TForm1")
          .Field("btn1", &TBindingForm::btn1)
          .Field("lbl1", &TBindingForm::lbl1)
          .Field("lbl2", &TBindingForm::lbl2)
          .Field("lbl3", &TBindingForm::lbl3)
          .Field("lbl4", &TBindingForm::lbl4)
          .Method("btn1Click", &TBindingForm::btn1Click);
  return published;
}

// A form that was built has a component in each published field.
void CheckBuiltForm(const TBindingForm& form) {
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
  try {
    TBindingForm form(Application);
    try {
      form.ReadDescription(text, kSource, TPublishedBinding(form, Published()));
      CheckBuiltForm(form);
    } catch (const EFormDescriptionError& error) {
      CheckReaderError(text, kSource, error);
    }
  } catch (const std::exception& other) {
    ReportFinding(std::string("an exception other than EFormDescriptionError: ") + other.what());
  } catch (...) {
    ReportFinding("an exception that is no std::exception");
  }
  return 0;
}
