// A time zone for the length of a test: the starts of runs become dates in the zone the test
// names, whatever the machine's, and the zone before comes back at the end.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace sm::testing {

class TimeZoneForTest {
  public:
    explicit TimeZoneForTest(const char* zone) {
        if (const char* old = std::getenv("TZ")) before_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneForTest() {
        if (before_) {
            ::setenv("TZ", before_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TimeZoneForTest(const TimeZoneForTest&) = delete;
    TimeZoneForTest& operator=(const TimeZoneForTest&) = delete;

  private:
    std::optional<std::string> before_;
};

}  // namespace sm::testing
