#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

TEST_F(MainWindowAtDensity, IsOneFramedWindowAtItsDesignedOuterRectangle) {
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(Window(), &outer));
  EXPECT_EQ(outer.left, Expected().Outer.left);
  EXPECT_EQ(outer.top, Expected().Outer.top);
  EXPECT_EQ(outer.right, Expected().Outer.right);
  EXPECT_EQ(outer.bottom, Expected().Outer.bottom);
  EXPECT_EQ(Form1->Width(), 186) << "logically the window is as designed";
  EXPECT_EQ(Form1->Height(), 271);

  const DWORD style = Style(Window());
  for (const auto part : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) {
    EXPECT_EQ(style & static_cast<DWORD>(part), static_cast<DWORD>(part)) << std::hex << part;
  }
  EXPECT_EQ(style & static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), 0U) << "the controls fit";
}

bool SameClass(const std::wstring& a, const wchar_t* b) {
  return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

TEST_F(MainWindowAtDensity, ShowsTheDesignTextsInNativeControlsInTheirFonts) {
  EXPECT_EQ(WindowText(Window()), Wide(Form1->Caption()));
  const Captions design = Captions::AfterPresses(0);
  struct Control {
    const TControl* Control;
    const wchar_t* ClassName;
    std::string Text;
    bool Underlined;
  };
  const Control controls[] = {
      {Form1->lbl1, L"Static", design.lbl1, false},
      {Form1->lbl2, L"Static", design.lbl2, false},
      {Form1->lbl3, L"Static", design.lbl3, false},
      {Form1->lbl4, L"Static", design.lbl4, true},
      {Form1->btn1, L"Button", Form1->btn1->Caption(), false},
  };
  EXPECT_EQ(Children(Window()).size(), std::size(controls));
  for (const Control& expected : controls) {
    SCOPED_TRACE(expected.Control->Name());
    HWND native = Native(expected.Control);
    EXPECT_EQ(WindowText(native), Wide(expected.Text));
    EXPECT_TRUE(SameClass(ClassName(native), expected.ClassName));

    const LOGFONTW font = FontOf(native);
    EXPECT_STREQ(font.lfFaceName, L"Times New Roman");
    EXPECT_EQ(font.lfHeight, Expected().FontHeight);
    EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET);
    EXPECT_EQ(font.lfUnderline != 0, expected.Underlined);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
  }
}

TEST_F(MainWindowTest, OnlyTheButtonTakesTheFocusAndHasItAtStart) {
  for (const NativeChild& child : Children(Window())) {
    const DWORD style = Style(child.Handle);
    if (child.Handle == Button()) {
      EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
      EXPECT_NE(style & WS_TABSTOP, 0U);
    } else {
      EXPECT_EQ(style & WS_TABSTOP, 0U);
      // '&' in a caption is a character, not a mnemonic.
      EXPECT_NE(style & SS_NOPREFIX, 0U);
    }
  }
  EXPECT_EQ(GetFocus(), Button());

  // Activating the window focuses the frame first; it hands the focus on.
  SetFocus(Window());
  Pump();
  EXPECT_EQ(GetFocus(), Button());
}

// A label is as wide as its text in whole logical pixels, rounded up so
// that the text fits; its window's edges are those logical ones scaled.
void ExpectLabelsFitTheirText(const DeviceNumbers& expected, const std::string& when) {
  const int dpi = expected.PixelsPerInch;
  int index = 0;
  for (const TLabel* control : {Form1->lbl1, Form1->lbl2, Form1->lbl3, Form1->lbl4}) {
    SCOPED_TRACE(std::string(control->Name()) + " " + when);
    HWND label = HandleOf(*control);
    const int extent = TextWidth(label, Wide(control->Caption()));
    const int width = (extent * 96 + dpi - 1) / dpi;
    EXPECT_EQ(control->Width(), width) << "the text is " << extent << " device pixels wide";
    const int height = ToLogical(LineHeight(label), dpi);
    const int top = expected.LabelTops.at(static_cast<std::size_t>(index++));
    const RECT rect = RectInParent(label);
    EXPECT_EQ(rect.left, expected.LabelLeft);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, ToDevice(16 + width, dpi));
    EXPECT_GE(rect.right - rect.left, extent);
    EXPECT_EQ(rect.bottom, ToDevice(control->Top() + height, dpi));
  }
}

TEST_F(MainWindowAtDensity, LabelsFitTheirTextInTheirOwnFont) {
  ExpectLabelsFitTheirText(Expected(), "at the start");
  for (int presses = 1; presses <= 2; ++presses) {
    PressKey(VK_RETURN);
    ExpectLabelsFitTheirText(Expected(), "after " + std::to_string(presses) + " presses");
  }
}

// A press repaints what grew of each label's text, and the character before
// it, which the new one may pair with: from two pixels before the old
// text's end to a pixel past the new one's, the line's whole height (the
// window's new part, which Windows repaints itself, reaches its end).
TEST_F(MainWindowAtDensity, APressRepaintsWhatEachLabelsTextGrewBy) {
  struct Label {
    HWND Handle;
    int Before;
  };
  std::vector<Label> labels;
  for (const TLabel* control : {Form1->lbl1, Form1->lbl2, Form1->lbl3, Form1->lbl4}) {
    HWND label = Native(control);
    labels.push_back({label, TextWidth(label, WindowText(label))});
  }
  Pump();
  for (const Label& label : labels) {
    ValidateRect(label.Handle, nullptr);
  }
  // Handled at once, and nothing painted before the update regions are read.
  SendMessageW(Button(), BM_CLICK, 0, 0);
  for (const Label& label : labels) {
    const std::wstring text = WindowText(label.Handle);
    SCOPED_TRACE(Narrow(text));
    const int after = TextWidth(label.Handle, text);
    ASSERT_GT(after, label.Before);
    RECT client{};
    GetClientRect(label.Handle, &client);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(label.Handle, &update, FALSE)) << "nothing to repaint";
    EXPECT_EQ(update.left, label.Before - 2);
    EXPECT_EQ(update.top, 0);
    // The text's end, a pixel on, is the window's or just past it.
    EXPECT_EQ(update.right, client.right);
    EXPECT_EQ(update.bottom, client.bottom);
  }
}

// Windows holds each label's text, as it does a native static control's:
// other programs read it without asking the label (GetWindowTextW across
// processes, InternalGetWindowText here), and after every press.
TEST_F(MainWindowTest, WindowsHoldsEachLabelsText) {
  for (int presses = 0; presses < 3; ++presses) {
    for (const TLabel* control : {Form1->lbl1, Form1->lbl2, Form1->lbl3, Form1->lbl4}) {
      HWND label = Native(control);
      wchar_t held[256] = {};
      const int length = InternalGetWindowText(label, held, 256);
      EXPECT_EQ(Narrow(std::wstring(held, static_cast<std::size_t>(length))), control->Caption())
          << control->Name() << " after " << presses << " presses";
      EXPECT_EQ(WindowText(label), Wide(control->Caption())) << control->Name();
    }
    PressKey(VK_RETURN);
  }
}

// A screen reader that listens to the program's events is told of each
// label's new text at each press.
std::vector<HWND> renamed;
void CALLBACK NameChanged(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG object,
                          LONG child, DWORD /*thread*/, DWORD /*time*/) {
  if (object == OBJID_WINDOW && child == CHILDID_SELF) {
    renamed.push_back(window);
  }
}

TEST_F(MainWindowTest, APressAnnouncesEachLabelsNewTextOnce) {
  renamed.clear();
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &NameChanged,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  PressKey(VK_RETURN);
  Pump();
  UnhookWinEvent(hook);
  for (const TLabel* control : {Form1->lbl1, Form1->lbl2, Form1->lbl3, Form1->lbl4}) {
    EXPECT_EQ(std::count(renamed.begin(), renamed.end(), Native(control)), 1) << control->Name();
  }
  EXPECT_EQ(std::count(renamed.begin(), renamed.end(), Button()), 0);
}

// A screen reader asks each label, through Windows' accessibility, for its
// name: its caption, after each press. (Its role comes from Windows' proxy
// for static controls, which wine's does not give.)
TEST_F(MainWindowTest, EachLabelIsNamedByItsCaptionThroughWindowsAccessibility) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  for (int presses = 0; presses < 2; ++presses) {
    for (const TLabel* control : {Form1->lbl1, Form1->lbl2, Form1->lbl3, Form1->lbl4}) {
      SCOPED_TRACE(control->Name());
      IAccessible* accessible = nullptr;
      ASSERT_TRUE(SUCCEEDED(
          AccessibleObjectFromWindow(Native(control), static_cast<DWORD>(OBJID_CLIENT),
                                     IID_IAccessible, reinterpret_cast<void**>(&accessible))));
      VARIANT self{};
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR name = nullptr;
      EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
      EXPECT_EQ(Narrow(name != nullptr ? std::wstring(name, SysStringLen(name)) : std::wstring()),
                control->Caption());
      SysFreeString(name);
      accessible->Release();
    }
    PressKey(VK_RETURN);
  }
  CoUninitialize();
}

// Under a light scheme, whatever scheme the session had: the scheme is the
// whole session's, and a test that changes it may run beside this one.
TEST_F(MainWindowTest, LabelsDrawBlackTextOnTheFormsBackground) {
  const SchemeColours restored;
  SchemeColours::Set(RGB(0xF0, 0xF0, 0xF0), RGB(0, 0, 0), RGB(0, 0, 0));
  Pump();
  HWND label = Native(Form1->lbl4);
  HDC dc = CreateCompatibleDC(nullptr);
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      Window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
  const COLORREF text = GetTextColor(dc);
  const COLORREF background = GetBkColor(dc);
  DeleteDC(dc);

  ASSERT_NE(brush, nullptr);
  LOGBRUSH description{};
  GetObjectW(brush, sizeof description, &description);
  EXPECT_EQ(description.lbColor, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(background, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(text, RGB(0, 0, 0));
}

}  // namespace
}  // namespace win32_test
