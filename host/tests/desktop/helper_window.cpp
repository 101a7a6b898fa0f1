// A stand-in for "another application" in the desktop tests: one window
// with a text editor whose whole text is selected. Every change of the
// text is written to the file named by the second argument, so the test
// sees what a paste did.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("pellorin-test-helper"));
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) return 2;
  const QString outputPath = args.at(2);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("helper"));
  auto* editor = new QPlainTextEdit(&window);
  editor->setPlainText(args.at(1));
  window.setCentralWidget(editor);
  QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [editor, outputPath] {
    QFile out(outputPath);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(editor->toPlainText().toUtf8());
  });
  window.resize(500, 300);
  window.show();
  window.activateWindow();
  editor->setFocus();
  editor->selectAll();
  return QApplication::exec();
}
