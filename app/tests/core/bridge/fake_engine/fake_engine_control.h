// Test-side access to a fake engine library: dlopens it (the same handle
// the bridge gets, so the state is shared) and binds the control functions.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QString>

#include "fake_engine/fake_engine.h"

namespace pellorin_test {

struct FakeEngine {
  QString path;
  void* handle = nullptr;
#define PELLORIN_FAKE_FN(name) decltype(&::name) name = nullptr;
  PELLORIN_FAKE_FN(fake_engine_reset)
  PELLORIN_FAKE_FN(fake_engine_set_version)
  PELLORIN_FAKE_FN(fake_engine_set_ner)
  PELLORIN_FAKE_FN(fake_engine_set_status)
  PELLORIN_FAKE_FN(fake_engine_set_strings)
  PELLORIN_FAKE_FN(fake_engine_set_echo)
  PELLORIN_FAKE_FN(fake_engine_set_counters)
  PELLORIN_FAKE_FN(fake_engine_calls)
  PELLORIN_FAKE_FN(fake_engine_frees)
  PELLORIN_FAKE_FN(fake_engine_foreign_frees)
  PELLORIN_FAKE_FN(fake_engine_unwiped_frees)
  PELLORIN_FAKE_FN(fake_engine_outstanding)
  PELLORIN_FAKE_FN(fake_engine_last_request)
#undef PELLORIN_FAKE_FN

  static FakeEngine open(const char* path) {
    FakeEngine f;
    f.path = QString::fromUtf8(path);
    f.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (f.handle == nullptr) {
      ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
      return f;
    }
#define PELLORIN_BIND(name) f.name = reinterpret_cast<decltype(f.name)>(dlsym(f.handle, #name));
    PELLORIN_BIND(fake_engine_reset)
    PELLORIN_BIND(fake_engine_set_version)
    PELLORIN_BIND(fake_engine_set_ner)
    PELLORIN_BIND(fake_engine_set_status)
    PELLORIN_BIND(fake_engine_set_strings)
    PELLORIN_BIND(fake_engine_set_echo)
    PELLORIN_BIND(fake_engine_set_counters)
    PELLORIN_BIND(fake_engine_calls)
    PELLORIN_BIND(fake_engine_frees)
    PELLORIN_BIND(fake_engine_foreign_frees)
    PELLORIN_BIND(fake_engine_unwiped_frees)
    PELLORIN_BIND(fake_engine_outstanding)
    PELLORIN_BIND(fake_engine_last_request)
#undef PELLORIN_BIND
    return f;
  }
};

}  // namespace pellorin_test
