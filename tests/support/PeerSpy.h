#pragma once

// Watches what the forms' core asks of the back end. While a TPeerSpy lives,
// the forms made get peers that pass every call on to the back end's own
// and count the calls the tests ask about: the window behaves as ever, and
// a test can tell how often the core measured a label or moved the focus.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Peers.h"
#include "forms/Application.h"

namespace peer_spy {

using forms::detail::TRect;
using forms::detail::TScrollModel;
using forms::detail::TSize;

class TLabelSpy final : public forms::detail::LabelPeer {
 public:
  explicit TLabelSpy(std::unique_ptr<forms::detail::LabelPeer> real) : real_(std::move(real)) {}

  void SetBounds(const TRect& bounds) override { real_->SetBounds(bounds); }
  void SetText(std::string_view utf8) override {
    texts.push_back("set " + std::string(utf8));
    real_->SetText(utf8);
  }
  void AppendText(std::string_view utf8) override {
    texts.push_back("append " + std::string(utf8));
    real_->AppendText(utf8);
  }
  void SetFont(const TFont& font) override { real_->SetFont(font); }
  TSize MeasureText() override {
    ++measures;
    if (failMeasures) {
      throw std::runtime_error("the label could not be measured");
    }
    return real_->MeasureText();
  }

  int measures = 0;
  bool failMeasures = false;
  // What the label's widget was handed: "set TEXT" or "append TEXT".
  std::vector<std::string> texts;

 private:
  std::unique_ptr<forms::detail::LabelPeer> real_;
};

class TButtonSpy final : public forms::detail::ButtonPeer {
 public:
  explicit TButtonSpy(std::unique_ptr<forms::detail::ButtonPeer> real) : real_(std::move(real)) {}

  void SetBounds(const TRect& bounds) override { real_->SetBounds(bounds); }
  void SetText(std::string_view utf8) override { real_->SetText(utf8); }
  void SetFont(const TFont& font) override { real_->SetFont(font); }
  void SetFocus() override {
    ++focusRequests;
    real_->SetFocus();
  }
  [[nodiscard]] bool Focused() const override { return real_->Focused(); }

  int focusRequests = 0;

 private:
  std::unique_ptr<forms::detail::ButtonPeer> real_;
};

class TFormSpy final : public forms::detail::FormPeer {
 public:
  explicit TFormSpy(std::unique_ptr<forms::detail::FormPeer> real) : real_(std::move(real)) {}

  void SetCaption(const std::string& utf8) override { real_->SetCaption(utf8); }
  void SetColor(TColor color) override { real_->SetColor(color); }
  void SetOuterBounds(const TRect& bounds) override { real_->SetOuterBounds(bounds); }
  [[nodiscard]] TRect OuterBounds() const override { return real_->OuterBounds(); }
  [[nodiscard]] std::vector<TRect> AvailableScreenAreas() const override {
    return real_->AvailableScreenAreas();
  }
  [[nodiscard]] int ToDevicePixels(int logical) const override {
    return real_->ToDevicePixels(logical);
  }
  [[nodiscard]] TSize ClientSizeWithoutBars() const override {
    return real_->ClientSizeWithoutBars();
  }
  [[nodiscard]] TSize ScrollBarThickness() const override { return real_->ScrollBarThickness(); }
  void ApplyScroll(const TScrollModel& model) override { real_->ApplyScroll(model); }
  [[nodiscard]] int TextHeight(const TFont& font) const override { return real_->TextHeight(font); }
  void Show() override {
    real_->Show();
    focusRequestsWhenShown = FocusRequests();
  }
  void Hide() override { real_->Hide(); }
  [[nodiscard]] bool Visible() const override { return real_->Visible(); }

  std::unique_ptr<forms::detail::LabelPeer> CreateLabel() override {
    auto label = std::make_unique<TLabelSpy>(real_->CreateLabel());
    labels.push_back(label.get());
    return label;
  }
  std::unique_ptr<forms::detail::ButtonPeer> CreateButton(TButton& button) override {
    auto spy = std::make_unique<TButtonSpy>(real_->CreateButton(button));
    buttons.push_back(spy.get());
    return spy;
  }

  // In the order the form made them; each lives as long as its control.
  std::vector<TLabelSpy*> labels;
  std::vector<TButtonSpy*> buttons;

  // Of all the form's buttons, and as many as there were when the window had
  // just been shown (a back end may move the focus while it shows it).
  [[nodiscard]] int FocusRequests() const {
    int requests = 0;
    for (const TButtonSpy* button : buttons) {
      requests += button->focusRequests;
    }
    return requests;
  }
  int focusRequestsWhenShown = -1;

 private:
  std::unique_ptr<forms::detail::FormPeer> real_;
};

class TApplicationSpy final : public forms::detail::ApplicationPeer {
 public:
  [[nodiscard]] std::string ProgramName() const override { return real->ProgramName(); }
  [[nodiscard]] std::string LoadTextResource(std::string_view name) const override {
    return real->LoadTextResource(name);
  }
  std::unique_ptr<forms::detail::FormPeer> CreateForm(TForm& form) override {
    auto spy = std::make_unique<TFormSpy>(real->CreateForm(form));
    lastForm = spy.get();
    return spy;
  }
  void RunLoop() override { real->RunLoop(); }
  void Quit() override { real->Quit(); }
  void ProcessMessages() override { real->ProcessMessages(); }
  void ShowErrorBox(const std::string& title, const std::string& message) override {
    real->ShowErrorBox(title, message);
  }
  void ShowErrorWithoutAllocating(const char* title, const char* message) noexcept override {
    real->ShowErrorWithoutAllocating(title, message);
  }

  std::unique_ptr<forms::detail::ApplicationPeer> real;
  TFormSpy* lastForm = nullptr;
};

// Puts the spy in the back end's place for its lifetime. Forms made meanwhile
// keep their spies after it ends.
class TPeerSpy {
 public:
  TPeerSpy() {
    auto spy = std::make_unique<TApplicationSpy>();
    application_ = spy.get();
    application_->real = Application->ReplacePeer(std::move(spy));
  }
  TPeerSpy(const TPeerSpy&) = delete;
  TPeerSpy& operator=(const TPeerSpy&) = delete;
  ~TPeerSpy() { Application->ReplacePeer(std::move(application_->real)); }

  // The peers of the form made last.
  [[nodiscard]] TFormSpy& Form() const { return *application_->lastForm; }

 private:
  TApplicationSpy* application_ = nullptr;
};

}  // namespace peer_spy
