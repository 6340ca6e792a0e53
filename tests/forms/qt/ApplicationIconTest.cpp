// The window icon as the application object sets it: the program's own
// PNG, read without loading any of Qt's image format plugins (each of which
// brings its libraries and their memory into every start).

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <fstream>
#include <string>
#include <vector>

#include "forms/Application.h"

namespace {

// The image format plugins mapped into this process, by file name.
std::vector<std::string> MappedImagePlugins() {
  std::vector<std::string> plugins;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto at = line.find("/imageformats/");
    if (at != std::string::npos) {
      const std::string file = line.substr(at + 1);
      if (plugins.empty() || plugins.back() != file) {
        plugins.push_back(file);
      }
    }
  }
  return plugins;
}

TEST(ApplicationIcon, IsTheProgramsPngReadWithoutImagePlugins) {
  Application->Initialize();

  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(QSize(32, 32)).toImage();
  EXPECT_EQ(image.size(), QSize(32, 32));
  // A drawn icon, not an empty or single-colour square.
  EXPECT_NE(image.pixel(0, 0), image.pixel(16, 16));

  EXPECT_EQ(MappedImagePlugins(), std::vector<std::string>{});
}

}  // namespace
