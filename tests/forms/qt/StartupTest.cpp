// What the Qt back end does before QApplication comes up: the scale factors
// it lets Qt apply, and how Qt's messages meanwhile are passed on.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QString>
#include <QtGlobal>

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

struct ScaleFactorCase {
  const char* name;
  std::string_view text;
  std::optional<double> factor;
  friend void PrintTo(const ScaleFactorCase& c, std::ostream* os) { *os << c.name; }
};

class ScaleFactor : public ::testing::TestWithParam<ScaleFactorCase> {};

TEST_P(ScaleFactor, IsUsedOnlyWhereQtCanDrawAtIt) {
  EXPECT_EQ(forms::qt::UsableScaleFactor(GetParam().text), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ScaleFactor,
    ::testing::Values(
        ScaleFactorCase{"One", "1", 1.0}, ScaleFactorCase{"OneAndAHalf", "1.5", 1.5},
        ScaleFactorCase{"WithBlanks", " 2\t", 2.0}, ScaleFactorCase{"Exponent", "2e0", 2.0},
        ScaleFactorCase{"LeastAccepted", "0.0625", 0.0625},
        ScaleFactorCase{"BelowTheLeast", "0.0624", std::nullopt},
        ScaleFactorCase{"GreatestAccepted", "16", 16.0},
        ScaleFactorCase{"AboveTheGreatest", "16.001", std::nullopt},
        ScaleFactorCase{"Zero", "0", std::nullopt}, ScaleFactorCase{"Negative", "-1", std::nullopt},
        ScaleFactorCase{"NotANumber", "nan", std::nullopt},
        ScaleFactorCase{"Infinite", "inf", std::nullopt},
        ScaleFactorCase{"Huge", "1e9", std::nullopt},
        ScaleFactorCase{"Tiny", "0.0001", std::nullopt}, ScaleFactorCase{"Empty", "", std::nullopt},
        ScaleFactorCase{"Word", "large", std::nullopt},
        ScaleFactorCase{"TrailingLetters", "1.5x", std::nullopt},
        ScaleFactorCase{"DecimalComma", "1,5", std::nullopt}),
    [](const ::testing::TestParamInfo<ScaleFactorCase>& c) { return std::string(c.param.name); });

// Given 20, Qt would draw every window twenty times too large. The program
// starts in a process of its own, as the user starts it: the factor is
// named on the standard error stream and never reaches Qt.
TEST(UnusableScaleFactor, NeverReachesQt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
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
  std::optional<std::string> category;
  std::string line;
};
std::vector<Received> received;

void Receive(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  received.push_back(
      {context.category != nullptr ? std::optional<std::string>(context.category) : std::nullopt,
       qFormatLogMessage(type, context, text).toStdString()});
}

Q_LOGGING_CATEGORY(waylandCategory, "qt.qpa.wayland")

TEST(StartupMessages, ArePassedOnWithTheCategoryTheyCameWithAndNoOther) {
  received.clear();
  const QtMessageHandler before = qInstallMessageHandler(&Receive);
  {
    const forms::qt::StartupMessages startup;
    qCWarning(waylandCategory, "no wl_shm");
    // Qt's own account of a failed system call carries no category.
    errno = ENOENT;
    qErrnoWarning("Failed to create wl_display");
  }
  qInstallMessageHandler(before);

  ASSERT_EQ(received.size(), 2U);
  EXPECT_EQ(received[0].category, "qt.qpa.wayland");
  EXPECT_EQ(received[0].line, "qt.qpa.wayland: no wl_shm");
  EXPECT_NE(received[1].category, std::optional<std::string>(""));
  EXPECT_TRUE(received[1].line.starts_with("Failed to create wl_display")) << received[1].line;
}

}  // namespace
