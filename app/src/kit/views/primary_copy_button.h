// PrimaryCopyButton: the full-width filled button (height 56) with a copy
// icon and "Copy Sanitized Markdown". Disabled without an action; enabled,
// it carries a shadow of the primary colour at 35 %, 4 below.
#pragma once

#include <QPushButton>

#include <functional>

namespace pellorin {

class PrimaryCopyButton : public QPushButton {
  Q_OBJECT
 public:
  explicit PrimaryCopyButton(std::function<void()> action = {}, QWidget* parent = nullptr);
  void setAction(std::function<void()> action);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  std::function<void()> action_;
};

}  // namespace pellorin
