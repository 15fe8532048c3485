// The main of every test program.  CTest runs the cases of a test suite in
// one process (cmake/ZvTestGroups.cmake); a run whose every case skipped
// itself exits with 77, which CTest reports as skipped rather than passed.
// A run with a failed case fails as with GoogleTest's own main.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (failed == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count()) return 77;
    return failed;
}
