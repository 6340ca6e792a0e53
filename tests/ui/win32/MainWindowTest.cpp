#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

TEST_F(MainWindowTest, IsOneFramedWindowAtItsDesignedOuterRectangle) {
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(Window(), &outer));
  EXPECT_EQ(outer.left, 1061);
  EXPECT_EQ(outer.top, 171);
  EXPECT_EQ(outer.right - outer.left, 186);
  EXPECT_EQ(outer.bottom - outer.top, 271);

  const DWORD style = Style(Window());
  for (const auto part : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) {
    EXPECT_EQ(style & static_cast<DWORD>(part), static_cast<DWORD>(part)) << std::hex << part;
  }
  EXPECT_EQ(style & static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), 0U) << "the controls fit";
}

bool SameClass(const std::wstring& a, const wchar_t* b) {
  return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

TEST_F(MainWindowTest, ShowsTheDesignTextsInNativeControlsInTheirFonts) {
  EXPECT_EQ(WindowText(Window()), Wide(Form1->Caption()));
  const Captions design = Captions::AfterPresses(0);
  struct Expected {
    const TControl* Control;
    const wchar_t* ClassName;
    std::string Text;
    bool Underlined;
  };
  const Expected controls[] = {
      {Form1->lbl1, L"Static", design.lbl1, false},
      {Form1->lbl2, L"Static", design.lbl2, false},
      {Form1->lbl3, L"Static", design.lbl3, false},
      {Form1->lbl4, L"Static", design.lbl4, true},
      {Form1->btn1, L"Button", Form1->btn1->Caption(), false},
  };
  EXPECT_EQ(Children(Window()).size(), std::size(controls));
  for (const Expected& expected : controls) {
    SCOPED_TRACE(expected.Control->Name());
    HWND native = Native(expected.Control);
    EXPECT_EQ(WindowText(native), Wide(expected.Text));
    EXPECT_TRUE(SameClass(ClassName(native), expected.ClassName));

    const LOGFONTW font = FontOf(native);
    EXPECT_STREQ(font.lfFaceName, L"Times New Roman");
    EXPECT_EQ(font.lfHeight, -21);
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

TEST_F(MainWindowTest, LabelsFitTheirTextInTheirOwnFont) {
  for (const TLabel* control : {Form1->lbl1, Form1->lbl4}) {
    HWND label = Native(control);
    const std::wstring text = Wide(control->Caption());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HDC dc = GetDC(label);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);

    const RECT rect = RectInParent(label);
    EXPECT_EQ(rect.left, 16);
    EXPECT_EQ(rect.right - rect.left, extent.cx);
    EXPECT_EQ(rect.bottom - rect.top, metrics.tmHeight);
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

TEST_F(MainWindowTest, LabelsDrawBlackTextOnTheFormsBackground) {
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
