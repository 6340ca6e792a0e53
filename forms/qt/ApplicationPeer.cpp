#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "Backend.h"
#include "EventDelivery.h"

namespace forms::qt {
namespace {

// Every event for the program's windows passes through notify: a failure
// escaping it goes to the application's report, never out of the loop.
class GuardedApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    // Qt's own threads (D-Bus's, for one) have their events delivered
    // here too; the program's windows live on this one.
    if (QThread::currentThread() != thread()) {
      return QApplication::notify(receiver, event);
    }
    return forms::detail::GuardedDelivery([&] { return QApplication::notify(receiver, event); },
                                          false);
  }
};

// Qt 6.4's Wayland plugin can deadlock in its teardown: the display's
// destructor waits for its event thread, which may wait in
// wl_display_read_events for a read the main thread prepared and will never
// make. With the loop over and the forms gone, the application is never
// destroyed: exit() ends the process (its status, the streams flushed).
void EndWithoutTeardown(std::unique_ptr<QApplication> app) {
  // Kept reachable, for the leak checker's sake.
  static const QApplication* const kept = app.release();
  static_cast<void>(kept);
  on_exit(
      [](int status, void*) {
        std::fflush(nullptr);
        std::_Exit(status);
      },
      nullptr);
}

class ApplicationPeer final : public forms::detail::ApplicationPeer {
 public:
  ApplicationPeer() {
    // The program reads no arguments, so Qt is given none of them either:
    // only a program name, which must outlive the application.
    static int argc = 1;
    static char name[] = "optimization";
    static char* argv[] = {name, nullptr};
    KeepSessionBusFromAutolaunching();
    HoldScaleSources();
    // A write to an X connection the server has closed would kill the
    // program by SIGPIPE; ignored, the write fails and Qt ends the program
    // saying the connection broke. The program has no pipes of its own.
    std::signal(SIGPIPE, SIG_IGN);
    {
      const StartupMessages startup;
      app_ = std::make_unique<GuardedApplication>(argc, argv);
    }
    QApplication::setApplicationName(
        QFileInfo(QApplication::applicationFilePath()).completeBaseName());
    // The desktop entry of a program that names one (resource DESKTOPID):
    // Wayland's app_id, by which a dock puts the windows under its launcher.
    if (QFile id(QStringLiteral(":/DESKTOPID")); id.open(QIODevice::ReadOnly)) {
      QGuiApplication::setDesktopFileName(QString::fromUtf8(id.readAll()));
    }
    // The main form's closing ends the loop, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    // With no font at all (fontconfig set to none, say) Qt silently draws
    // each caption as empty boxes; any font stands in for any other.
    if (QFontInfo(QApplication::font()).family().isEmpty()) {
      std::fprintf(stderr,
                   "%s: no font could be found for the form's text: its captions show as empty "
                   "boxes\n",
                   program_invocation_short_name);
    }
    // The icon is always a PNG, read by Qt's own handler: detecting the
    // format asks every image plugin (svg, gif, ico, jpeg: their libraries
    // loaded, some 550 KiB resident), and QIcon given only the name would
    // also look it up in the MIME database.
    QImageReader reader(QStringLiteral(":/MAINICON"), "PNG");
    reader.setAutoDetectImageFormat(false);
    if (const QImage icon = reader.read(); !icon.isNull()) {
      QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }
  }

  ~ApplicationPeer() override {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      EndWithoutTeardown(std::move(app_));
    }
  }

  [[nodiscard]] std::string ProgramName() const override {
    return QApplication::applicationName().toStdString();
  }

  [[nodiscard]] std::string LoadTextResource(std::string_view name) const override {
    QFile file(QStringLiteral(":/") + ToQString(name));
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
    QMessageBox::critical(QApplication::activeWindow(), ToQString(title), ToQString(message));
  }

  void ShowErrorWithoutAllocating(const char* title, const char* message) noexcept override {
    // Every Qt widget allocates.
    std::fprintf(stderr, "%s: %s\n", title, message);
  }

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace
}  // namespace forms::qt

std::unique_ptr<forms::detail::ApplicationPeer> forms::detail::CreateApplicationPeer() {
  return std::make_unique<forms::qt::ApplicationPeer>();
}
