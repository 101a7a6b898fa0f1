// DesktopDropTarget: makes its child a drop target for files dragged from
// the file manager (text/uri-list). The dropped paths, without empty ones,
// go to the callback when at least one remains; folders are passed on like
// files (the receiver decides). While files hover, the target shows an
// accent outline.
//
// isDesktopLikeUi() is true: this application only runs on desktops.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QMimeData;

namespace pellorin {

[[nodiscard]] constexpr bool isDesktopLikeUi() { return true; }

class DesktopDropTarget : public QWidget {
  Q_OBJECT
 public:
  using Callback = std::function<void(const QStringList& paths)>;
  DesktopDropTarget(QWidget* child, Callback onPaths, QWidget* parent = nullptr);

  [[nodiscard]] QWidget* child() const { return child_; }

  // The local paths a drop carries, in order, without empty ones (through
  // the platform's file-drop service when one is registered).
  [[nodiscard]] static QStringList droppedPaths(const QMimeData& data);
  // Hands the paths of a drop to the callback; false when none remained.
  bool deliver(const QMimeData& data);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
  Callback onPaths_;
  bool hovering_ = false;
};

}  // namespace pellorin
