/*
 * Stores each provider's instance under the address of its Provider constant and records build
 * order so teardown runs newest first. It also marks keys under construction, so a build that
 * reaches its own key again aborts.
 */
#include "core/providers/provider_scope.h"

#include <QtGlobal>

namespace pellorin {

ProviderScope::~ProviderScope() {
  // Dependents were built after what they watch; drop them first.
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) instances_.erase(*it);
}

void* ProviderScope::find(const void* key) {
  Q_ASSERT_X(QThread::currentThread() == thread(), "ProviderScope", "read off the scope's thread");
  const auto it = instances_.find(key);
  return it == instances_.end() ? nullptr : it->second.get();
}

void ProviderScope::beginBuild(const void* key, const char* name) {
  // The key is marked before build() runs, so a read of the same key from inside that build, at
  // any depth, lands here.
  if (building_.contains(key)) qFatal("provider %s depends on itself", name);
  building_.insert(key);
}

void ProviderScope::endBuild(const void* key) { building_.remove(key); }

void ProviderScope::store(const void* key, std::shared_ptr<void> instance) {
  instances_.emplace(key, std::move(instance));
  creationOrder_.push_back(key);
}

}  // namespace pellorin
