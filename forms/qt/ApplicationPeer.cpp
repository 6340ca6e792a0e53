#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>

#include <stdexcept>

#include "Backend.h"

namespace forms::qt {
namespace {

class ApplicationPeer final : public forms::detail::ApplicationPeer {
 public:
  ApplicationPeer() {
    // The program reads no arguments, so Qt is given none of them either:
    // only a program name, which must outlive the application.
    static int argc = 1;
    static char name[] = "optimization";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(
        QFileInfo(QApplication::applicationFilePath()).completeBaseName());
    // The main form's closing ends the loop, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    // The icon resource is always a PNG image, read by Qt's own PNG
    // handler. With format detection left on, a reader first asks every
    // image plugin (svg, gif, ico, jpeg: their libraries loaded, some
    // 550 KiB of resident memory) whether it can read the file; QIcon given
    // only the name would also look it up in the MIME database.
    QImageReader reader(QStringLiteral(":/MAINICON"), "PNG");
    reader.setAutoDetectImageFormat(false);
    if (const QImage icon = reader.read(); !icon.isNull()) {
      QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }
  }

  [[nodiscard]] std::string ProgramName() const override {
    return QApplication::applicationName().toStdString();
  }

  [[nodiscard]] std::string LoadTextResource(std::string_view name) const override {
    QFile file(QStringLiteral(":/") +
               QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("the program carries no resource '" + std::string(name) + "'");
    }
    return file.readAll().toStdString();
  }

  std::unique_ptr<forms::detail::FormPeer> CreateForm(TForm& form) override {
    return CreateFormPeer(form);
  }

  void RunLoop() override { QApplication::exec(); }

  void Quit() override { QApplication::quit(); }

  void ProcessMessages() override {
    QApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
  }

  void ShowErrorBox(const std::string& title, const std::string& message) override {
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  }

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace
}  // namespace forms::qt

std::unique_ptr<forms::detail::ApplicationPeer> forms::detail::CreateApplicationPeer() {
  return std::make_unique<forms::qt::ApplicationPeer>();
}
