// What the Qt back end does before QApplication comes up: the scale factors
// it lets Qt apply, and how Qt's messages meanwhile are passed on.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Backend.h"
#include "forms/Application.h"

namespace {

// A row of the ScaleNumber table. An empty number means that the text must be refused. The name
// becomes the last part of the test's name, so GoogleTest needs it unique and made of letters and
// digits.
struct NumberCase {
  const char* name;
  std::string_view text;
  std::optional<double> number;
  // Found by GoogleTest through the argument's type; a failure then shows the row's name instead
  // of a dump of its bytes.
  friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

class ScaleNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ScaleNumber, IsReadAsQtReadsIt) {
  // Both sides are optionals, so a refusal and the number 0 stay apart: "0" must give 0.0 and ""
  // must give nothing. The fractions used are exact in binary, so plain equality is enough.
  EXPECT_EQ(forms::qt::ScaleNumber(GetParam().text), GetParam().number);
}

// Reading is kept apart from judging: "0" and "-1" count as numbers here, although the FactorZero
// row further down expects 0 to be set aside. Blanks around a number are accepted, but a single
// letter after it spoils the whole text.
INSTANTIATE_TEST_SUITE_P(
    Startup, ScaleNumber,
    ::testing::Values(NumberCase{"One", "1", 1.0}, NumberCase{"OneAndAHalf", "1.5", 1.5},
                      NumberCase{"WithBlanks", " 2\t", 2.0}, NumberCase{"Exponent", "2e0", 2.0},
                      NumberCase{"Zero", "0", 0.0}, NumberCase{"Negative", "-1", -1.0},
                      NumberCase{"NotANumber", "nan", std::nullopt},
                      NumberCase{"Infinite", "inf", std::nullopt},
                      NumberCase{"Empty", "", std::nullopt},
                      NumberCase{"Word", "large", std::nullopt},
                      NumberCase{"TrailingLetters", "1.5x", std::nullopt},
                      NumberCase{"DecimalComma", "1,5", std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& c) { return std::string(c.param.name); });

// The environment's sources of the form's scale, before and after they are
// held: a value that stays is kept, one that goes was set aside, each with
// one line that names it.
struct HeldCase {
  const char* name;
  // Null leaves the variable unset, while "" sets it to an empty text. The two differ: an empty
  // factor must be named as ignored, an unset one must cause no line. The same holds for the next
  // two fields.
  const char* fontDpi;
  const char* screenFactors;
  const char* scaleFactor;
  // The three flags count only where the matching value is not null; the test skips them
  // otherwise.
  bool fontDpiKept;
  bool screenFactorsKept;
  bool scaleFactorKept;
  friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

class HeldScale : public ::testing::TestWithParam<HeldCase> {
 protected:
  // The environment belongs to the whole process, so a value left behind would reach the tests
  // that run next. GoogleTest calls this after a failed check too.
  void TearDown() override {
    for (const char* name : kNames) {
      unsetenv(name);
    }
  }
  // The order is shared with the arrays values and kept in the test, which are read with the same
  // index. A name moved here must move there as well.
  static constexpr const char* kNames[] = {"QT_FONT_DPI", "QT_SCREEN_SCALE_FACTORS",
                                           "QT_SCALE_FACTOR"};
};

TEST_P(HeldScale, KeepsWhatDrawsTheFormAtAScaleAScreenHas) {
  const HeldCase& c = GetParam();
  const char* const values[] = {c.fontDpi, c.screenFactors, c.scaleFactor};
  const bool kept[] = {c.fontDpiKept, c.screenFactorsKept, c.scaleFactorKept};
  for (std::size_t i = 0; i < 3; ++i) {
    if (values[i] != nullptr) {
      setenv(kNames[i], values[i], 1);
    } else {
      // Without this a variable set in the shell that started the tests would get into rows that
      // expect it to be absent.
      unsetenv(kNames[i]);
    }
  }
  ::testing::internal::CaptureStderr();
  forms::qt::HoldScaleSources();
  const std::string lines = ::testing::internal::GetCapturedStderr();
  std::size_t setAside = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (values[i] == nullptr) {
      // A source that was not set must not be created either.
      EXPECT_EQ(std::getenv(kNames[i]), nullptr) << kNames[i];
      continue;
    }
    const char* const now = std::getenv(kNames[i]);
    // Kept means that the very same text is still there, not merely that the variable exists. The
    // null check comes first because a std::string cannot be built from a null pointer.
    EXPECT_EQ(now != nullptr && std::string(now) == values[i], kept[i]) << kNames[i];
    const std::string line = std::string(kNames[i]) + "=\"" + values[i] + "\" ignored";
    // The line must appear exactly when the value was set aside. For the row
    // FactorAboveTheGreatest it is QT_SCALE_FACTOR="8.001" ignored.
    EXPECT_EQ(lines.find(line) != std::string::npos, !kept[i]) << kNames[i] << ": " << lines;
    setAside += kept[i] ? 0 : 1;
  }
  // One line end for each value set aside rules out further messages. Density384AndFactor4 expects
  // one line, NothingSet none.
  EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')), setAside)
      << lines;
}

// The rows put the accepted scale between 0.5 and 8, both included. Sources multiply: with 96 dots
// per inch as scale 1, a density of 384 is 4, so a factor of 2 gives 8 and stays, while a factor
// of 4 gives 16 and goes. A density that was itself set aside no longer counts, which is why 8
// stays beside 100000.
INSTANTIATE_TEST_SUITE_P(
    Startup, HeldScale,
    ::testing::Values(
        HeldCase{"NothingSet", nullptr, nullptr, nullptr, false, false, false},
        HeldCase{"FactorTwo", nullptr, nullptr, "2", false, false, true},
        HeldCase{"FactorAtTheLeast", nullptr, nullptr, "0.5", false, false, true},
        HeldCase{"FactorBelowTheLeast", nullptr, nullptr, "0.4999", false, false, false},
        HeldCase{"FactorASixteenth", nullptr, nullptr, "0.0625", false, false, false},
        HeldCase{"FactorAtTheGreatest", nullptr, nullptr, "8", false, false, true},
        HeldCase{"FactorAboveTheGreatest", nullptr, nullptr, "8.001", false, false, false},
        HeldCase{"FactorZero", nullptr, nullptr, "0", false, false, false},
        HeldCase{"FactorNotANumber", nullptr, nullptr, "nan", false, false, false},
        HeldCase{"FactorEmpty", nullptr, nullptr, "", false, false, false},
        HeldCase{"Density192", "192", nullptr, nullptr, true, false, false},
        HeldCase{"Density100000", "100000", nullptr, nullptr, false, false, false},
        HeldCase{"Density1", "1", nullptr, nullptr, false, false, false},
        HeldCase{"DensityAWord", "high", nullptr, nullptr, false, false, false},
        HeldCase{"ScreensByPlace", nullptr, "1.5;2", nullptr, false, true, false},
        HeldCase{"ScreensByName", nullptr, "DP-1=2,HDMI-1=1", nullptr, false, true, false},
        HeldCase{"ScreensHuge", nullptr, "1e9", nullptr, false, false, false},
        HeldCase{"ScreensTiny", nullptr, "0.0001", nullptr, false, false, false},
        HeldCase{"OneScreenUnusable", nullptr, "1;x", nullptr, false, false, false},
        HeldCase{"Density384AndFactor4", "384", nullptr, "4", true, false, false},
        HeldCase{"Density384AndFactor2", "384", nullptr, "2", true, false, true},
        HeldCase{"Screens4AndFactor4", nullptr, "1;4", "4", false, true, false},
        HeldCase{"DensitySetAsideAndFactor8", "100000", nullptr, "8", false, false, true}),
    [](const ::testing::TestParamInfo<HeldCase>& c) { return std::string(c.param.name); });

// Given 20, Qt would draw every window twenty times too large. The program
// starts in a process of its own, as the user starts it: the factor is
// named on the standard error stream and never reaches Qt.
TEST(UnusableScaleFactor, NeverReachesQt) {
  // In this style the child runs the test program anew up to this test instead of going on from a
  // bare fork, so it does not inherit Qt state or half-held locks from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child only, so its setenv does not touch this process. Its finding comes
  // back as the exit code, 0 for untouched. The stream is flushed by hand because _Exit runs no
  // destructors or exit handlers and need not write out buffered output.
  EXPECT_EXIT(
      {
        setenv("QT_SCALE_FACTOR", "20", 1);
        Application->Initialize();
        const bool untouched = QGuiApplication::primaryScreen()->devicePixelRatio() == 1.0 &&
                               !qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
        std::fflush(nullptr);
        std::_Exit(untouched ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "QT_SCALE_FACTOR=\"20\" ignored");
}

// Qt's messages as the handler in place after start-up receives them.
struct Received {
  // Empty when Qt passed a null category, which is not the same as a category named "".
  std::optional<std::string> category;
  std::string line;
};
// Global because Qt takes a plain function pointer as handler, which cannot carry a captured list.
std::vector<Received> received;

void Receive(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Text and category are copied at once, since the pointers in the context need not outlive the
  // call.
  received.push_back(
      {context.category != nullptr ? std::optional<std::string>(context.category) : std::nullopt,
       qFormatLogMessage(type, context, text).toStdString()});
}

Q_LOGGING_CATEGORY(waylandCategory, "qt.qpa.wayland")

TEST(StartupMessages, ArePassedOnWithTheCategoryTheyCameWithAndNoOther) {
  received.clear();
  // Installed before StartupMessages is created, so that Receive is the handler it finds in place.
  const QtMessageHandler before = qInstallMessageHandler(&Receive);
  {
    // The inner block ends this object's life before the earlier handler returns, and the checks
    // run after both.
    const forms::qt::StartupMessages startup;
    qCWarning(waylandCategory, "no wl_shm");
    // Qt's own account of a failed system call carries no category.
    errno = ENOENT;
    // Qt appends the system's text for errno to this message, so errno is set directly before, and
    // the check below compares only the beginning.
    qErrnoWarning("Failed to create wl_display");
  }
  // Put back before the first ASSERT, which would leave the test early and keep Receive installed.
  qInstallMessageHandler(before);

  ASSERT_EQ(received.size(), 2U);
  EXPECT_EQ(received[0].category, "qt.qpa.wayland");
  EXPECT_EQ(received[0].line, "qt.qpa.wayland: no wl_shm");
  // A missing category or a named one passes; only the empty name is refused. The next check shows
  // that no category was put in front of the text.
  EXPECT_NE(received[1].category, std::optional<std::string>(""));
  EXPECT_TRUE(received[1].line.starts_with("Failed to create wl_display")) << received[1].line;
}

}  // namespace
