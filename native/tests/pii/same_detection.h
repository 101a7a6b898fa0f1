// The fast and the reference detection of one text must agree in every
// detail: the text, the counts and each finding in order.
#pragma once

#include <gtest/gtest.h>

#include "pii/pii_finding.h"

namespace pellorin {

inline void expect_same_detection(const DetectionResult& fast, const DetectionResult& slow) {
  EXPECT_TRUE(fast.text == slow.text);  // not EXPECT_EQ: a failure would print megabytes
  EXPECT_EQ(fast.counters, slow.counters);
  ASSERT_EQ(fast.findings.size(), slow.findings.size());
  for (std::size_t i = 0; i < fast.findings.size(); ++i) {
    ASSERT_EQ(fast.findings[i].kind, slow.findings[i].kind) << "finding " << i;
    ASSERT_EQ(fast.findings[i].original, slow.findings[i].original) << "finding " << i;
    ASSERT_EQ(fast.findings[i].replacement, slow.findings[i].replacement) << "finding " << i;
  }
}

}  // namespace pellorin
