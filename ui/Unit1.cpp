#include "Unit1.h"

#include <string>
#include <string_view>

#include "search/SolutionSearch.h"

TForm1* Form1 = nullptr;

const TPublished<TForm1>& TForm1::Published() {
  static const TPublished<TForm1> published = TPublished<TForm1>("TForm1")
                                                  .Field("btn1", &TForm1::btn1)
                                                  .Field("lbl1", &TForm1::lbl1)
                                                  .Field("lbl2", &TForm1::lbl2)
                                                  .Field("lbl3", &TForm1::lbl3)
                                                  .Field("lbl4", &TForm1::lbl4)
                                                  .Method("btn1Click", &TForm1::btn1Click);
  return published;
}

namespace {

// A label's caption as a text to append to: each append reads, lengthens and
// writes back the caption, so that a label is finished before the next is touched.
class CaptionText {
 public:
  explicit CaptionText(TLabel& label) : label_(label) {}

  void append(std::string_view digits) {
    label_.SetCaption(label_.Caption() + std::string(digits));
  }

 private:
  TLabel& label_;
};

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) { ReadFormResource(Published()); }

TForm1::TForm1(TComponent* owner, std::string_view description, std::string_view source)
    : TForm(owner) {
  ReadDescription(description, source, Published());
}

void TForm1::btn1Click(TObject* /*Sender*/) {
  CaptionText method1(*lbl1);
  CaptionText method2(*lbl2);
  CaptionText method3(*lbl3);
  CaptionText total(*lbl4);
  SearchSolutions([&](const TSolution& solution) {
    AppendSolution(method1, method2, method3, total, solution);
  });
}
