// A label's caption as Qt's own QLabel draws it, at every device pixel
// ratio: its baseline, and with it its underline, on whole device pixels,
// not smeared over rows of grey between them.

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Driver.h"
#include "Unit1.h"
#include "Widgets.h"
#include "forms/Application.h"

namespace {

QImage Picture(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of the same size differ, in words; empty when they
// are the same.
std::string Difference(const QImage& ours, const QImage& plain) {
  if (ours.size() != plain.size()) {
    return "the pictures' sizes differ";
  }
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) {
      if (ours.pixel(x, y) != plain.pixel(x, y)) {
        return "device row " + std::to_string(y) + " differs first, at column " +
               std::to_string(x) + ": grey " + std::to_string(qGray(ours.pixel(x, y))) +
               " where QLabel has " + std::to_string(qGray(plain.pixel(x, y)));
      }
    }
  }
  return {};
}

TEST(TextGrid, EveryLabelPaintsItsCaptionAsAPlainQLabelDoes) {
  Application->Initialize();
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();
  for (const int presses : {0, 3}) {
    for (int i = 0; i < presses; ++i) {
      form->btn1->Click();
    }
    test_driver::Settle();
    for (const TControl* control : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
      QWidget* ours = test_driver::WidgetOf(*control);
      ASSERT_NE(ours, nullptr) << control->Name();
      // The same text in the same font, in a label of the same size.
      QLabel plain(QString::fromStdString(test_driver::DisplayedText(*control)));
      plain.setFont(ours->font());
      plain.resize(ours->size());
      EXPECT_EQ(Difference(Picture(*ours), Picture(plain)), "")
          << control->Name() << " after " << presses << " presses, at a device pixel ratio of "
          << ours->devicePixelRatioF();
    }
  }
}

}  // namespace
