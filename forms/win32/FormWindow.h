#pragma once

// The form's top-level window, which is its peer; the controls are its
// child windows. What the core asks of it is in FormPeer.cpp, what Windows
// tells it (closing, resizing, scrolling, density) in FormWindow.cpp.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dpi.h"
#include "FormCore.h"
#include "Graphics.h"
#include "Peers.h"
#include "ScrollModel.h"

namespace forms::win32 {

// Registered by the application peer, with FormWindow::Proc.
inline constexpr const wchar_t* kFormWindowClass = L"FormsLayerForm";

class FormWindow final : public forms::detail::FormPeer {
 public:
  explicit FormWindow(TForm& form);
  ~FormWindow() override;

  void SetCaption(const std::string& utf8) override;
  void SetColor(TColor color) override;
  void SetOuterBounds(const forms::detail::TRect& bounds) override;
  [[nodiscard]] forms::detail::TRect OuterBounds() const override;
  [[nodiscard]] std::vector<forms::detail::TRect> AvailableScreenAreas() const override;
  [[nodiscard]] int ToDevicePixels(int logical) const override;
  // While the window is minimised, the size it had before.
  [[nodiscard]] forms::detail::TSize ClientSizeWithoutBars() const override;
  [[nodiscard]] forms::detail::TSize ScrollBarThickness() const override;
  void ApplyScroll(const forms::detail::TScrollModel& model) override;
  [[nodiscard]] int TextHeight(const TFont& font) const override;
  void Show() override;
  void Hide() override;
  [[nodiscard]] bool Visible() const override;
  std::unique_ptr<forms::detail::LabelPeer> CreateLabel() override;
  std::unique_ptr<forms::detail::ButtonPeer> CreateButton(TButton& button) override;

  [[nodiscard]] HWND Handle() const { return handle_; }
  [[nodiscard]] const DpiScale& Scale() const { return scale_; }
  [[nodiscard]] RECT ClientRect() const;
  [[nodiscard]] POINT DeviceScroll() const;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // What a native bar was last given: every press changes the extent, and
  // telling a bar what it already shows costs a repaint of the frame.
  struct AppliedBar {
    SCROLLINFO Info{};
    bool Visible = false;
  };

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  [[nodiscard]] forms::detail::TSize DeviceBarThickness() const;
  void PlaceChildren();
  void ChangeDensity(int pixelsPerInch, const RECT& suggested);
  void ChangeColorScheme(UINT message, WPARAM wParam, LPARAM lParam);
  void FocusFollows();
  void ApplyBar(forms::detail::TScrollAxis axis, const forms::detail::TScrollAxisState& state);
  void Scroll(forms::detail::TScrollAxis axis, WORD request);

  TForm& form_;
  forms::detail::TFormCore& core_;
  HWND handle_ = nullptr;
  TColor color_ = clBtnFace;
  UniqueBrush brush_{CreateSolidBrush(ToColorRef(clBtnFace))};
  std::array<std::optional<AppliedBar>, 2> applied_{};
  DpiScale scale_;
  POINT logicalScroll_{};
  forms::detail::TSize restoredClient_{};
  bool minimized_ = false;
  // WM_QUERYUISTATE's answer: no focus is drawn until the keyboard is used.
  WORD uiState_ = UISF_HIDEFOCUS;
};

}  // namespace forms::win32
