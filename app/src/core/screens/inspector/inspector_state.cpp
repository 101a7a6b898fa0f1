/*
 * Builds the four inspector states and prints them. Idle and parsing each reuse one static data
 * object, so every call returns the same identity and two idle states compare equal. Success and
 * error allocate fresh data, so each such state is distinct even when its contents are equal.
 */
#include "core/screens/inspector/inspector_state.h"

namespace pellorin {

InspectorState InspectorState::idle() {
  // Built once on first call; the static keeps it alive for the whole run.
  static const auto shared = std::make_shared<const Data>(Data{Kind::idle, std::nullopt, std::nullopt});
  return InspectorState(shared);
}

InspectorState InspectorState::parsing() {
  static const auto shared = std::make_shared<const Data>(Data{Kind::parsing, std::nullopt, std::nullopt});
  return InspectorState(shared);
}

InspectorState InspectorState::success(InspectorSuccess success) {
  return InspectorState(std::make_shared<const Data>(Data{Kind::success, std::move(success), std::nullopt}));
}

InspectorState InspectorState::error(SanitizeFailure failure) {
  return InspectorState(std::make_shared<const Data>(Data{Kind::error, std::nullopt, std::move(failure)}));
}

QString InspectorState::toString() const {
  switch (kind()) {
    case Kind::idle:
      return QStringLiteral("InspectorState.idle");
    case Kind::parsing:
      return QStringLiteral("InspectorState.parsing");
    case Kind::success:
      return QStringLiteral("InspectorState.success(%1, usedStub: %2, document: %3)")
          .arg(success().result.toString(), success().usedStub ? QStringLiteral("true") : QStringLiteral("false"),
               success().document ? success().document->toString() : QStringLiteral("none"));
    case Kind::error:
      return QStringLiteral("InspectorState.error(%1)").arg(failure().toString());
  }
  // Reached only for a kind outside the four cases; returns an empty string.
  return {};
}

}  // namespace pellorin
