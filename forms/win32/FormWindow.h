#pragma once

// The form's top-level window, which is its peer. Its client area is the
// form's: the controls are its child windows, placed at their bounds less
// the scroll position. What the user does to the window (closing, resizing,
// scrolling) goes to the form; what the form's scroll model says is drawn
// here. What the core asks of it is in FormPeer.cpp, what Windows tells it
// in FormWindow.cpp.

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

// The window class of forms, registered by the application peer with
// FormWindow::Proc.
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
  // How the form's logical pixels map to its screen's device pixels.
  [[nodiscard]] const DpiScale& Scale() const { return scale_; }
  [[nodiscard]] RECT ClientRect() const;
  // The scroll position in device pixels, as the controls' windows stand.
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
  // The room the bars take, in device pixels (as ScrollBarThickness).
  [[nodiscard]] forms::detail::TSize DeviceBarThickness() const;
  // Places every control's window again, after a scroll, a resize or a
  // change of density.
  void PlaceChildren();
  void ChangeDensity(int pixelsPerInch, const RECT& suggested);
  // The system's colours or theme changed (WM_SYSCOLORCHANGE, WM_THEMECHANGED).
  void ChangeColorScheme(UINT message, WPARAM wParam, LPARAM lParam);
  void FocusFollows();
  void ApplyBar(forms::detail::TScrollAxis axis, const forms::detail::TScrollAxisState& state);
  void Scroll(forms::detail::TScrollAxis axis, WORD request);

  TForm& form_;
  forms::detail::TFormCore& core_;
  HWND handle_ = nullptr;
  // The form's background; a system colour's brush is made anew when the
  // form hands its colour again for a changed colour scheme.
  TColor color_ = clBtnFace;
  UniqueBrush brush_{CreateSolidBrush(ToColorRef(clBtnFace))};
  // None yet, or none since the density changed.
  std::array<std::optional<AppliedBar>, 2> applied_{};
  DpiScale scale_;
  // The scroll position, logical as the form's model has it.
  POINT logicalScroll_{};
  forms::detail::TSize restoredClient_{};
  bool minimized_ = false;
  // The window's UI state (WM_QUERYUISTATE): the keyboard's focus is not
  // drawn until the keyboard is used.
  WORD uiState_ = UISF_HIDEFOCUS;
};

}  // namespace forms::win32
