#pragma once
// Every test fails on a skipped failure (vb::SkipFailure, vb::ReportSkippedFailure) it did not
// declare. A test declares the ones it expects by label, for as long as the declaration lives:
//     kv::test::ExpectSkippedFailure missingRow("store: remove project file");
#include <string>

namespace kv::test {

class ExpectSkippedFailure {
  public:
    explicit ExpectSkippedFailure(std::string where);
    ~ExpectSkippedFailure();
    ExpectSkippedFailure(const ExpectSkippedFailure&) = delete;
    ExpectSkippedFailure& operator=(const ExpectSkippedFailure&) = delete;

    // Failures with this label skipped since the declaration.
    int seen() const;

  private:
    std::string where_;
};

// Installs the sink and the test listener; the test mains call it after InitGoogleTest.
void InstallSkippedFailureCheck();

}  // namespace kv::test
