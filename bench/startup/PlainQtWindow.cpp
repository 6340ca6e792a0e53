// The program's window written directly in Qt 6 Widgets, for holding the
// program's start-up against what Qt alone needs to show the same thing: a
// frameless scroll area with an inner widget, a button and four labels at the
// program's positions, in the program's fonts, colours, title and icon. What
// the program spends beyond this is the cost of its forms layer (reading the
// form description, binding by name, scaling, measuring).

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <array>

#include "search/SolutionSearch.h"

namespace {

QFont CaptionFont(bool underline) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(21);
  font.setUnderline(underline);
  return font;
}

// A label's text as the search appends to it; the label grows to fit it.
class LabelText {
 public:
  explicit LabelText(QLabel& label) : label_(label), text_(label.text()) {}
  LabelText(const LabelText&) = delete;
  LabelText& operator=(const LabelText&) = delete;
  ~LabelText() {
    label_.setText(text_);
    label_.adjustSize();
  }

  void append(std::string_view digits) {
    text_ += QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
  }

 private:
  QLabel& label_;
  QString text_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);

  QImageReader iconReader(QStringLiteral(":/MAINICON"), "PNG");
  iconReader.setAutoDetectImageFormat(false);
  if (const QImage icon = iconReader.read(); !icon.isNull()) {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  }

  QScrollArea window;
  window.setWindowTitle(QStringLiteral("Оптимизация"));
  window.setFrameShape(QFrame::NoFrame);
  QFont formFont(QStringLiteral("Tahoma"));
  formFont.setPixelSize(11);
  window.setFont(formFont);
  window.viewport()->setBackgroundRole(QPalette::Window);
  window.viewport()->setAutoFillBackground(true);
  QPalette face = window.viewport()->palette();
  face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
  window.viewport()->setPalette(face);

  auto* client = new QWidget;  // owned by the scroll area from setWidget on

  auto* button = new QPushButton(QStringLiteral("Выполнить"), client);
  button->setGeometry(16, 16, 137, 41);
  button->setFont(CaptionFont(false));
  QPalette buttonPalette = button->palette();
  buttonPalette.setColor(QPalette::ButtonText, Qt::black);
  button->setPalette(buttonPalette);
  button->setAutoDefault(false);

  struct Caption {
    const char16_t* text;
    int top;
    int width;
    bool underline;
  };
  const std::array<Caption, 4> captions{{{u"1 способ:", 72, 85, false},
                                         {u"2 способ:", 112, 85, false},
                                         {u"3 способ:", 152, 85, false},
                                         {u"Всего:", 192, 57, true}}};
  std::array<QLabel*, 4> labels{};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto* label = new QLabel(QString::fromUtf16(captions[i].text), client);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(16, captions[i].top, captions[i].width, 23);
    label->setFont(CaptionFont(captions[i].underline));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    labels[i] = label;
  }

  // As large as the area the controls cover: the scroll bars appear when the
  // window is smaller than that.
  const auto fitClient = [client] {
    const QPoint corner = client->childrenRect().bottomRight();
    client->resize(corner.x() + 1, corner.y() + 1);
  };
  QObject::connect(button, &QPushButton::clicked, [&labels, &fitClient] {
    {
      LabelText x(*labels[0]);
      LabelText y(*labels[1]);
      LabelText z(*labels[2]);
      LabelText total(*labels[3]);
      SearchSolutions([&](const TSolution& solution) { AppendSolution(x, y, z, total, solution); });
    }
    fitClient();
  });
  fitClient();
  window.setWidget(client);

  // The program's outer size and position. (Once the window manager has
  // told the frame's size, the program takes it off the client area; at the
  // moment the window is mapped both are of this size.)
  window.resize(186, 271);
  window.move(1061, 171);
  window.show();
  window.raise();
  window.activateWindow();
  return QApplication::exec();
}
