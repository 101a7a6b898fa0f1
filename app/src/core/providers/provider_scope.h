// ProviderScope: one per window; holds the instance of every provider that
// has been read in that window, made on first read and kept as long as the
// scope. Providers are global constants (Provider<T>) naming how to build
// their value; two windows (two scopes) hold separate instances.
//
// Usage:
//   inline const Provider<State<int>> counterProvider{"counter",
//       [](ProviderScope&) { return std::make_shared<State<int>>(0); }};
//   ProviderScope scope;
//   scope.read(counterProvider).set(2);
//
//   // A computed value that follows another provider:
//   inline const Provider<Computed<int>> doubledProvider{"doubled", [](ProviderScope& s) {
//       return std::make_shared<Computed<int>>(s, [](Watcher& w) { return 2 * w.watch(counterProvider); });
//   }};
//
// Thread safety: none; use a scope only on the thread that made it (its
// window's GUI thread). Workers receive copies of values, never providers.
// A provider whose build reads itself, directly or not, is a programming
// error and aborts.
#pragma once

#include <QObject>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/providers/state.h"

namespace pellorin {

class ProviderScope;

template <typename T>
struct Provider {
  const char* name;
  std::function<std::shared_ptr<T>(ProviderScope&)> build;
};

class ProviderScope : public QObject {
  Q_OBJECT
 public:
  explicit ProviderScope(QObject* parent = nullptr) : QObject(parent) {}
  ~ProviderScope() override;
  ProviderScope(const ProviderScope&) = delete;
  ProviderScope& operator=(const ProviderScope&) = delete;

  // The provider's instance in this scope, built on first read.
  template <typename T>
  T& read(const Provider<T>& provider) {
    if (void* existing = find(&provider)) return *static_cast<T*>(existing);
    beginBuild(&provider, provider.name);
    std::shared_ptr<T> made = provider.build(*this);
    endBuild(&provider);
    T& ref = *made;
    store(&provider, std::move(made));
    return ref;
  }

  // Whether the provider has been built in this scope.
  [[nodiscard]] bool contains(const void* provider) const { return instances_.contains(provider); }

 private:
  void* find(const void* key);
  void beginBuild(const void* key, const char* name);
  void endBuild(const void* key);
  void store(const void* key, std::shared_ptr<void> instance);

  std::unordered_map<const void*, std::shared_ptr<void>> instances_;
  std::vector<const void*> creationOrder_;  // torn down in reverse
  QSet<const void*> building_;
};

// Handed to a Computed's function: watch() reads a provider's value and
// recomputes the Computed whenever that provider changes.
class Watcher {
 public:
  Watcher(ProviderScope& scope, Listenable& owner, std::function<void()> recompute)
      : scope_(scope), owner_(owner), recompute_(std::move(recompute)) {}

  template <typename L>
  auto watch(const Provider<L>& provider) -> decltype(std::declval<L&>().value()) {
    L& source = scope_.read(provider);
    if (!watched_.contains(&source)) {
      watched_.insert(&source);
      QObject::connect(&source, &Listenable::changed, &owner_, recompute_);
    }
    return source.value();
  }

 private:
  ProviderScope& scope_;
  Listenable& owner_;
  std::function<void()> recompute_;
  QSet<const Listenable*> watched_;
};

template <typename T>
class Computed final : public ValueListenable<T> {
 public:
  Computed(ProviderScope& scope, std::function<T(Watcher&)> compute)
      : compute_(std::move(compute)), watcher_(scope, *this, [this] { this->replace(value_, compute_(watcher_)); }),
        value_(compute_(watcher_)) {}
  [[nodiscard]] const T& value() const override { return value_; }

 private:
  std::function<T(Watcher&)> compute_;
  Watcher watcher_;
  T value_;
};

}  // namespace pellorin
