// What the export sheet tests share: a shown window to open sheets over,
// the overwrite dialog's buttons, and file helpers.
//
// Usage: class AuditReportSheetTest : public testing::SheetTest<AuditReportSheet> {...};
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace pellorin::testing {

inline void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QPushButton* button(QWidget* root, const QString& name) {
  settle();
  return root->findChild<QPushButton*>(name);
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Counts the overwrite questions shown over a window: each opens one
// "overwriteDialog", deleted when answered.
inline int overwriteDialogs(QWidget* window) {
  settle();
  return static_cast<int>(window->findChildren<QWidget*>(QStringLiteral("overwriteDialog")).size());
}

// The fakes, a shown window the size of the program's to open `Sheet` over,
// a folder to save into and the sheet last opened.
template <typename Sheet>
class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1000, 760);
    window.show();
  }

  FakePlatform platform;
  QWidget window;
  QTemporaryDir dir;
  QPointer<Sheet> sheet;
};

}  // namespace pellorin::testing
