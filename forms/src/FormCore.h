#pragma once

// The side of a form that only the layer's controls and the back ends see;
// the program's side is forms/Form.h.

#include <functional>
#include <memory>
#include <vector>

#include "Focus.h"
#include "Peers.h"
#include "ScrollModel.h"

class TControl;
class TForm;

namespace forms::detail {

class TFormCore {
 public:
  explicit TFormCore(TForm& form);
  TFormCore(const TFormCore&) = delete;
  TFormCore& operator=(const TFormCore&) = delete;
  ~TFormCore();

  [[nodiscard]] FormPeer& Peer() const { return *peer_; }
  // Made once the core exists, so that the window may reach it.
  void AttachPeer(std::unique_ptr<FormPeer> peer) { peer_ = std::move(peer); }

  [[nodiscard]] const std::vector<TControl*>& Controls() const { return controls_; }
  void RegisterControl(TControl& control) { controls_.push_back(&control); }
  void ForgetControls() { controls_.clear(); }

  // Runs `read` with fonts and sizes held back, then lays the form out once.
  void Load(const std::function<void()>& read);
  [[nodiscard]] bool Loading() const { return loading_; }

  // Lays out once the event being handled is over, or at once outside one.
  void RequestLayout();

  // The window did something the keyboard focus follows (Focus.h).
  void FocusFollows();
  [[nodiscard]] TControl* FocusTarget() const;
  // The client area or the room the scroll bars take changed.
  void ClientResized();
  // Drawn at another density: each control is placed, takes its font and measures again.
  void DensityChanged();
  // The system's colours changed: the form's colour and controls' system font colours resolve anew.
  void ColorSchemeChanged();
  void ScrollTo(TScrollAxis axis, int position);
  void ScrollStep(TScrollAxis axis, TScrollStep step);
  // The wheel turned; each notch scrolls `linesPerNotch` lines.
  void Wheel(const TWheelTurn& turn, int linesPerNotch);
  [[nodiscard]] const TScrollModel& Scrolling() const { return scroll_; }

 private:
  friend class TLayoutQueue;

  // Each control that changed fits itself, once; then the bars follow the controls' area.
  void LayOut();
  void UpdateScroll();

  TForm& form_;
  std::unique_ptr<FormPeer> peer_;
  TScrollModel scroll_;
  std::vector<TControl*> controls_;
  bool loading_ = false;
  bool layingOut_ = false;
  // The form's link in the queue of forms waiting for their layout.
  bool layoutQueued_ = false;
  TFormCore* nextQueued_ = nullptr;
};

}  // namespace forms::detail
