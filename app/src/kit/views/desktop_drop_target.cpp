/*
 * Wraps a child widget in a margin-free layout and turns files dropped on it into a list of local
 * paths for a callback. Drag enter accepts any drag that carries URLs and sets the hover flag that
 * paintEvent turns into a dashed outline; leaving or dropping clears it. A drop goes through
 * deliver, which gets its paths from droppedPaths.
 */
#include "kit/views/desktop_drop_target.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "pellorin/app/platform_services.h"
#include "kit/theme/app_colors.h"

namespace pellorin {

DesktopDropTarget::DesktopDropTarget(QWidget* child, Callback onPaths, QWidget* parent)
    : QWidget(parent), child_(child), onPaths_(std::move(onPaths)) {
  setObjectName(QStringLiteral("desktopDropTarget"));
  setAcceptDrops(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

QStringList DesktopDropTarget::droppedPaths(const QMimeData& data) {
  QStringList paths;
  // A registered service replaces URL parsing entirely; in the fallback, non-local URLs such as
  // web links are skipped.
  if (FileDropService* drop = PlatformServices::instance().fileDrop(); drop != nullptr) {
    paths = drop->localPaths(data);
  } else if (data.hasUrls()) {
    for (const QUrl& url : data.urls()) {
      if (url.isLocalFile()) paths << url.toLocalFile();
    }
  }
  paths.removeAll(QString());
  return paths;
}

bool DesktopDropTarget::deliver(const QMimeData& data) {
  const QStringList paths = droppedPaths(data);
  if (paths.isEmpty()) return false;
  if (onPaths_) onPaths_(paths);
  return true;
}

void DesktopDropTarget::dragEnterEvent(QDragEnterEvent* event) {
  // Left unaccepted, the drag never drops here and no outline is shown.
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  hovering_ = true;
  update();
}

void DesktopDropTarget::dragLeaveEvent(QDragLeaveEvent*) {
  hovering_ = false;
  update();
}

void DesktopDropTarget::dropEvent(QDropEvent* event) {
  hovering_ = false;
  update();
  if (deliver(*event->mimeData())) event->acceptProposedAction();
}

void DesktopDropTarget::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!hovering_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppColors& c = appColors(this);
  p.setPen(QPen(c.accent, 2, Qt::DashLine));
  p.setBrush(AppColors::withOpacity(c.accent, 0.06));
  // Inset by 2 px so the 2 px pen stays inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 16, 16);
}

}  // namespace pellorin
