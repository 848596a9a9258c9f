#pragma once
// A table row of a layout-contract test expects either no problem at all ("") or a problem that
// contains the given text; on a mismatch the failure lists every problem the report holds.

#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void expectContractProblem(const eng::ContractReport& report, const std::string& expected) {
  std::string all;
  for (const auto& p : report.problems()) all += p + "\n";
  if (expected.empty()) {
    EXPECT_TRUE(report.problems().empty()) << all;
  } else {
    EXPECT_NE(all.find(expected), std::string::npos) << "got:\n" << all;
  }
}

}  // namespace testsupport
