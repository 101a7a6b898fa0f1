// UnreadPagesNotice: the bar above a result that says which pages of a PDF,
// or rows of a delimited-data table, it does not hold and why
// (InspectorSuccess::unreadPages). Hidden when the result holds the whole
// document. A warning, not an error: what was read is shown and can be
// used as it is.
//
// GUI thread only.
#pragma once

#include <QFrame>

#include <optional>

class QLabel;

namespace pellorin {

class UnreadPagesNotice final : public QFrame {
 public:
  explicit UnreadPagesNotice(QWidget* parent = nullptr);
  // Shows `notice`, or hides the bar for none.
  void setNotice(const std::optional<QString>& notice);
  [[nodiscard]] QString text() const;

 private:
  QLabel* text_;
};

}  // namespace pellorin
