/*
 * Implements the value operations behind the batch state: status names, copy-with-changes,
 * equality, a readable summary, counts over the item list and a hash. copyWith copies the whole
 * value and then overwrites only the fields whose Changes member is set, checking each clear flag
 * before its value so that clearing wins. Equality and the derived queries all walk the full items
 * list, so their cost grows with the batch.
 */
#include "core/screens/batch/batch_state.h"

#include <QHashFunctions>

#include <algorithm>

namespace pellorin {

QString toString(BatchItemStatus status) {
  switch (status) {
    case BatchItemStatus::queued: return QStringLiteral("BatchItemStatus.queued");
    case BatchItemStatus::extracting: return QStringLiteral("BatchItemStatus.extracting");
    case BatchItemStatus::runningOcr: return QStringLiteral("BatchItemStatus.runningOcr");
    case BatchItemStatus::ready: return QStringLiteral("BatchItemStatus.ready");
    case BatchItemStatus::failed: return QStringLiteral("BatchItemStatus.failed");
  }
  // A value outside the enumerators falls through the switch and gets an empty string.
  return {};
}

BatchItem BatchItem::copyWith(BatchItemStatus newStatus, const Changes& c) const {
  BatchItem next = *this;
  next.status = newStatus;
  if (c.document) next.document = *c.document;
  // There is no clear flag for the text: once an item has one, copyWith can replace it but never
  // empty it.
  if (c.extractedText) next.extractedText = c.extractedText;
  if (c.clearStatusMessage) next.statusMessage.reset();
  else if (c.statusMessage) next.statusMessage = c.statusMessage;
  if (c.clearError) next.errorMessage.reset();
  else if (c.errorMessage) next.errorMessage = c.errorMessage;
  return next;
}

BatchItem BatchItem::copyWith(BatchItemStatus newStatus) const { return copyWith(newStatus, Changes{}); }

namespace {

// Equal sizes are checked first; an equal data pointer means both values share one implicitly
// shared buffer, so the content comparison is skipped. For example, two items holding copies of
// one 2 MB text compare in constant time.
template <typename T>
bool sameData(const T& a, const T& b) {
  return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

template <typename T>
bool sameData(const std::optional<T>& a, const std::optional<T>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Both absent counts as equal; both present falls through to the content check above.
  return !a || sameData(*a, *b);
}

}  // namespace

bool BatchItem::operator==(const BatchItem& o) const {
  const SourceDocument& d = document;
  const SourceDocument& e = o.document;
  // The document is compared field by field so that its bytes and text also take the shared-buffer
  // shortcut.
  return id == o.id && status == o.status && d.name == e.name && d.kind == e.kind && d.path == e.path &&
         sameData(d.bytes, e.bytes) && sameData(d.text, e.text) && d.documentNames == e.documentNames &&
         sameData(extractedText, o.extractedText) && statusMessage == o.statusMessage && errorMessage == o.errorMessage;
}

QString BatchItem::toString() const {
  return QStringLiteral("BatchItem(id: %1, document: %2, status: %3, textLength: %4)")
      .arg(id)
      .arg(document.toString(), pellorin::toString(status))
      .arg(extractedText ? extractedText->size() : -1);
}

QList<SourceDocument> BatchState::files() const {
  QList<SourceDocument> out;
  out.reserve(items.size());
  for (const BatchItem& i : items) out.append(i.document);
  return out;
}

bool BatchState::processing() const {
  // Text recognition counts as still processing; only ready and failed are final.
  return std::any_of(items.begin(), items.end(), [](const BatchItem& i) {
    return i.status == BatchItemStatus::queued || i.status == BatchItemStatus::extracting ||
           i.status == BatchItemStatus::runningOcr;
  });
}

bool BatchState::hasReadyFiles() const { return readyCount() > 0; }

int BatchState::readyCount() const {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const BatchItem& i) {
    // A ready item without extracted text is not counted, so hasReadyFiles is false for it too.
    return i.status == BatchItemStatus::ready && i.extractedText.has_value();
  }));
}

BatchState BatchState::copyWith(const Changes& c) const {
  BatchState next = *this;
  if (c.items) next.items = *c.items;
  if (c.clearError) next.errorMessage.reset();
  else if (c.errorMessage) next.errorMessage = c.errorMessage;
  return next;
}

std::size_t qHash(const BatchItem& item, std::size_t seed) noexcept {
  // Absent optional fields hash as an empty string, so an absent text and an empty one collide;
  // equality still tells them apart.
  return qHashMulti(seed, item.id, item.document, static_cast<int>(item.status), item.extractedText.value_or(QString()),
                    item.statusMessage.value_or(QString()), item.errorMessage.value_or(QString()));
}

}  // namespace pellorin
