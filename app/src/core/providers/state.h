// Small provider values over Listenable:
//   State<T>          settable state: one value replaced as a whole;
//   Computed<T>       a function of other providers, recomputed when one
//                     it watched changes (see ProviderScope / Watcher);
//   StateNotifier<T>  base of notifiers that own a state value and change it
//                     only through their own operations.
//
// Every value lives on its scope's GUI thread; a worker thread gets a copy
// of value(), never the object. changed() is emitted only when the new
// value differs (for types with ==) and always otherwise.
#pragma once

#include <QThread>

#include <concepts>
#include <functional>
#include <utility>

#include "core/providers/listenable.h"

namespace pellorin {

template <typename T>
class ValueListenable : public Listenable {
 public:
  using Listenable::Listenable;
  [[nodiscard]] virtual const T& value() const = 0;

 protected:
  // Replaces the value; reports whether it changed.
  bool replace(T& slot, T next) {
    Q_ASSERT_X(QThread::currentThread() == thread(), "provider", "provider state changed off its thread");
    if constexpr (std::equality_comparable<T>) {
      if (slot == next) return false;
    }
    slot = std::move(next);
    Q_EMIT changed();
    return true;
  }
};

template <typename T>
class State final : public ValueListenable<T> {
 public:
  explicit State(T initial) : value_(std::move(initial)) {}
  [[nodiscard]] const T& value() const override { return value_; }
  void set(T next) { this->replace(value_, std::move(next)); }
  // set(f(value())), e.g. state.update([](auto c) { return c.copyWith({...}); })
  template <typename F>
  void update(F&& f) {
    set(std::forward<F>(f)(value_));
  }

 private:
  T value_;
};

template <typename T>
class StateNotifier : public ValueListenable<T> {
 public:
  explicit StateNotifier(T initial) : state_(std::move(initial)) {}
  [[nodiscard]] const T& value() const override { return state_; }

 protected:
  void setState(T next) { this->replace(state_, std::move(next)); }

 private:
  T state_;
};

}  // namespace pellorin
