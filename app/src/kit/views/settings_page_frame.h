// SettingsPageFrame: a settings page: an app bar (back button when the
// page sits on a navigator, the title, action buttons at the right) over a
// scrolling body held to a maximum width and centred.
//
// Usage:
//   auto* frame = new SettingsPageFrame(l10n().allowlistTitle(), this);
//   frame->addAction(button);
//   frame->setBody(content);           // replaces the previous body
//
// GUI thread only.
#pragma once

#include <QWidget>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace pellorin {

class SettingsPageFrame : public QWidget {
  Q_OBJECT
 public:
  SettingsPageFrame(const QString& title, QWidget* parent, int maxWidth = 720);

  void addAction(QWidget* action);
  // Extra content under the title row (a search field).
  void addBelowBar(QWidget* widget);
  // Replaces the scrolling body; the old one is deleted later.
  void setBody(QWidget* body);
  [[nodiscard]] QWidget* body() const { return body_; }
  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  [[nodiscard]] QWidget* centred(QWidget* child) const;

  QBoxLayout* actions_;
  QVBoxLayout* bar_;
  QScrollArea* scroll_;
  QWidget* back_;
  QWidget* body_ = nullptr;
  int maxWidth_;
};

}  // namespace pellorin
