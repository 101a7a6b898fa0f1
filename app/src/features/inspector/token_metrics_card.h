// ModelSelectorDropdown: picks the model family whose tokens are counted.
// TokenMetricsCard: token counts before and after, the reduction, the
// redactions, the time and the parts of one result.
//
// GUI thread only.
#pragma once

#include <QToolButton>
#include <QWidget>

#include "shared/models/sanitize_response.h"
#include "shared/models/tokenizer_type.h"

class QLabel;

namespace pellorin {

class TokenReductionBar;

class ModelSelectorDropdown final : public QToolButton {
  Q_OBJECT
 public:
  explicit ModelSelectorDropdown(TokenizerType current, QWidget* parent = nullptr);
  void setCurrent(TokenizerType current);
  [[nodiscard]] TokenizerType current() const { return current_; }

 Q_SIGNALS:
  // Only for a tokenizer other than the current one.
  void changed(TokenizerType tokenizer);

 private:
  void openMenu();
  TokenizerType current_;
};

class TokenMetricsCard final : public QWidget {
  Q_OBJECT
 public:
  explicit TokenMetricsCard(QWidget* parent = nullptr);
  void setResult(const SanitizeSuccess& result, bool usedStub);

 private:
  QLabel* badge_;
  QLabel* badgeIcon_;
  QLabel* tokenLine_;
  TokenReductionBar* bar_;
  QWidget* chips_;
  QLabel* growthNote_;
};

}  // namespace pellorin
