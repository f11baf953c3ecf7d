// A QtTest wait inside a gtest test.
void Waits() {
    QTRY_VERIFY_WITH_TIMEOUT(true, 10);
}
