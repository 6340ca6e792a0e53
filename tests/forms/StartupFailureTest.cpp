// A main form that cannot be made before the loop runs: the program shows
// the failure as it shows any other and ends with exit code 1. Each case
// runs in a process of its own, which it ends.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "Driver.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace {

// Its resource is carried, with a property the form does not have.
class TDamagedForm : public TForm {
 public:
  explicit TDamagedForm(TComponent* owner) : TForm(owner) {
    static const TPublished<TDamagedForm> published("TDamagedForm");
    ReadFormResource(published);
  }
};

// No resource of its name is carried at all.
class TUncarriedForm : public TForm {
 public:
  explicit TUncarriedForm(TComponent* owner) : TForm(owner) {
    static const TPublished<TUncarriedForm> published("TUncarriedForm");
    ReadFormResource(published);
  }
};

struct StartupCase {
  const char* name;
  std::function<void()> createMainForm;
  const char* reported;  // a regular expression for the box's message

  friend void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }
};

class StartupFailure : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupFailure, IsShownInTheErrorBoxAndEndsTheProgramWithCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Application->Initialize();
        test_driver::DismissErrorBoxDuring(GetParam().createMainForm, [](const std::string& text) {
          std::fprintf(stderr, "box: %s\n", text.c_str());
        });
        std::fprintf(stderr, "the program went on\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), std::string("box: ") + GetParam().reported);
}

TDamagedForm* damagedForm = nullptr;
TUncarriedForm* uncarriedForm = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupFailure,
    ::testing::Values(StartupCase{"DamagedDescription",
                                  [] { Application->CreateForm(damagedForm); },
                                  "TDAMAGEDFORM.*6.*Colour"},
                      StartupCase{"MissingResource", [] { Application->CreateForm(uncarriedForm); },
                                  ".*TUNCARRIEDFORM"}),
    [](const ::testing::TestParamInfo<StartupCase>& startup) { return startup.param.name; });

}  // namespace
