// ResponsiveCenter: a child limited to a maximum width, aligned at the top
// centre of the space it is given.
#pragma once

#include <QWidget>

namespace pellorin {

class ResponsiveCenter : public QWidget {
  Q_OBJECT
 public:
  ResponsiveCenter(QWidget* child, int maxWidth, QWidget* parent = nullptr);
  [[nodiscard]] QWidget* child() const { return child_; }

 private:
  QWidget* child_;
};

}  // namespace pellorin
