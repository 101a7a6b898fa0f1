// The batch's state: BatchItem (one document on its way to a text) and
// BatchState (the items in order of addition plus the batch-level message).
//
// Immutable values with copyWith(): an absent argument keeps the field, a
// clear flag empties it and wins over a given value. Every item carries a
// serial id given when it is added; progress and results of an extraction
// find their item by that id, so a result for an item removed meanwhile is
// dropped and never lands on another item (two items may hold equal
// documents: the same file name in two folders with no path known).
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

#include "shared/models/source_document.h"

namespace pellorin {

enum class BatchItemStatus { queued, extracting, runningOcr, ready, failed };

[[nodiscard]] QString toString(BatchItemStatus status);

struct BatchItem {
  std::uint64_t id = 0;
  SourceDocument document;
  BatchItemStatus status = BatchItemStatus::queued;
  std::optional<QString> extractedText;
  std::optional<QString> statusMessage;
  std::optional<QString> errorMessage;

  struct Changes {
    std::optional<SourceDocument> document{};
    std::optional<QString> extractedText{};
    std::optional<QString> statusMessage{};
    std::optional<QString> errorMessage{};
    bool clearStatusMessage = false;
    bool clearError = false;
  };
  [[nodiscard]] BatchItem copyWith(BatchItemStatus newStatus, const Changes& changes) const;
  [[nodiscard]] BatchItem copyWith(BatchItemStatus newStatus) const;

  // By value over all fields. Texts that share their data compare by
  // pointer first: every state change compares the whole list, and the
  // ready items' texts are unchanged copies of each other.
  bool operator==(const BatchItem& other) const;
  // Names and figures, never document content.
  [[nodiscard]] QString toString() const;
};

struct BatchState {
  QList<BatchItem> items;
  std::optional<QString> errorMessage;

  [[nodiscard]] QList<SourceDocument> files() const;
  [[nodiscard]] bool hasFiles() const { return !items.isEmpty(); }
  // Some item is queued or being extracted.
  [[nodiscard]] bool processing() const;
  // Some item is ready with a text.
  [[nodiscard]] bool hasReadyFiles() const;
  [[nodiscard]] int readyCount() const;

  struct Changes {
    std::optional<QList<BatchItem>> items{};
    std::optional<QString> errorMessage{};
    bool clearError = false;
  };
  [[nodiscard]] BatchState copyWith(const Changes& changes) const;

  bool operator==(const BatchState&) const = default;
};

[[nodiscard]] std::size_t qHash(const BatchItem& item, std::size_t seed = 0) noexcept;

}  // namespace pellorin
