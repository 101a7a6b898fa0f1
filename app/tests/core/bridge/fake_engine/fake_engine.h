// Control interface of the fake engine library the bridge tests load in
// place of libpellorin_native.so. The tests dlopen the same file and reach
// these functions with dlsym (fake_engine_control.h wraps that).
//
// The fake records every request field by its byte offset (it never uses
// the request struct, so a layout mistake in the bridge shows), answers the
// version, status and strings the test chose, echoes the request text as
// markdown by default, and counts free_string calls.
#pragma once

#include <cstdint>

extern "C" {

struct FakeEngineRequest {
  unsigned char raw[104];  // the record as the bridge laid it out
  // Copies of the buffers the record pointed to (valid when *_present).
  bool text_present, bytes_present, pattern_present, allowlist_present;
  char text[4096];
  unsigned char bytes[4096];
  char pattern[1024];
  char allowlist[1024];
  unsigned long thread_id;  // pthread_self() of the calling thread
};

void fake_engine_reset();
void fake_engine_set_version(std::uint32_t version);
void fake_engine_set_ner(std::uint32_t answer);
void fake_engine_set_status(std::int32_t status);
// Strings for successful answers; null leaves that field null. `markdown`
// null with echo on returns the request text (or bytes).
void fake_engine_set_strings(const char* markdown, const char* source, const char* findings, const char* counts);
void fake_engine_set_echo(bool echo);
void fake_engine_set_counters(std::uint32_t original, std::uint32_t sanitized, std::uint32_t redactions,
                              std::uint32_t chunks, std::uint32_t ms, std::uint32_t pages);
int fake_engine_calls();
int fake_engine_frees();           // free_string calls with a string the fake handed out
int fake_engine_foreign_frees();   // free_string calls with anything else (never NULL)
int fake_engine_unwiped_frees();   // handed-out strings given back with text still in them
int fake_engine_outstanding();     // strings handed out and not yet freed
FakeEngineRequest fake_engine_last_request();
}
