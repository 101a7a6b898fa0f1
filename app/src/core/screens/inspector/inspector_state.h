// InspectorState: what the inspector shows, one of four values.
//
//   idle     nothing loaded (the start, and after reset)
//   parsing  a new run is in progress (the spinner)
//   success  the last run's result, whether the in-app fallback made it,
//            the document it was made from (none for the built-in sample)
//            and the configuration it was made with
//   error    the last run's failure (code and English message)
//
// Immutable; each new state is a new object and two states are equal only
// when they are the same object, so a run that ends with a result equal to
// the previous one still tells the watchers. Copies are cheap (shared) and
// may cross threads, though only the GUI thread makes them.
#pragma once

#include <memory>
#include <optional>

#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"
#include "shared/models/source_document.h"

namespace pellorin {

struct InspectorSuccess {
  SanitizeSuccess result;
  bool usedStub = false;
  std::optional<SourceDocument> document;
  // The configuration the result was made with: the audit report and the
  // exports describe the result on screen, not whatever the switches say
  // by the time a button is pressed.
  SanitizeConfig config;
  // The pages of a PDF or the rows of a delimited-data table the result
  // does not hold and why, as the result says it (unread_pages.h,
  // unread_rows.h); none when it holds the whole document.
  std::optional<QString> unreadPages;
};

class InspectorState {
 public:
  enum class Kind { idle, parsing, success, error };

  [[nodiscard]] static InspectorState idle();
  [[nodiscard]] static InspectorState parsing();
  [[nodiscard]] static InspectorState success(InspectorSuccess success);
  [[nodiscard]] static InspectorState error(SanitizeFailure failure);

  [[nodiscard]] Kind kind() const { return data_->kind; }
  [[nodiscard]] bool isIdle() const { return kind() == Kind::idle; }
  [[nodiscard]] bool isParsing() const { return kind() == Kind::parsing; }
  [[nodiscard]] bool isSuccess() const { return kind() == Kind::success; }
  [[nodiscard]] bool isError() const { return kind() == Kind::error; }
  // Precondition: isSuccess() / isError() respectively.
  [[nodiscard]] const InspectorSuccess& success() const { return *data_->success; }
  [[nodiscard]] const SanitizeFailure& failure() const { return *data_->failure; }

  // Identity: the same state object.
  bool operator==(const InspectorState& other) const { return data_ == other.data_; }

  // "InspectorState.success(...)"; never prints document content.
  [[nodiscard]] QString toString() const;

 private:
  struct Data {
    Kind kind;
    std::optional<InspectorSuccess> success;
    std::optional<SanitizeFailure> failure;
  };
  explicit InspectorState(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  std::shared_ptr<const Data> data_;
};

}  // namespace pellorin
