// The main function of tests that open windows: the application object is
// shut down before main returns, while the toolkit's own globals still live.

#include <gtest/gtest.h>

#include "forms/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  Application->Shutdown();
  return result;
}
