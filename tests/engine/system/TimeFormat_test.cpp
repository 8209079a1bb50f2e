/*
 * Checks TimeFormat's conversions between seconds since 1970, local-time text and seconds since
 * the local start of 2000. The results depend on the process's TZ variable, so each test selects a
 * zone through use() before converting, and the fixture puts the earlier setting back. The named
 * zones have to exist in the system's time zone database.
 */
#include "engine/system/TimeFormat.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using vorlen::engine::TimeFormat;

namespace {

// Runs a test in a chosen time zone and restores the previous one.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("TZ");
        // Kept apart from the text because an unset TZ and an empty one mean different things: the
        // system's default zone and UTC.
        m_hadPrevious = previous != nullptr;
        if (previous)
            m_previous = previous;
    }
    void TearDown() override {
        if (m_hadPrevious)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library may keep the zone it read earlier; tzset makes it read the changed
        // variable.
        tzset();
    }
    static void use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_hadPrevious = false;
    std::string m_previous;
};

struct FormatCase {
    const char* zone;
    double seconds;
    const char* format;
    const char* expected;
};

// The fractions show the rounding: 86399.9 stays at 23:59:59 and -0.5 gives 00:00:00, so seconds
// are cut towards zero. Rounding down would turn -0.5 into 23:59:59 of the day before.
const FormatCase kFormatCases[] = {
    {"UTC", 0.0, "%Y-%m-%d", "1970-01-01"},
    {"UTC", 86399.9, "%H:%M:%S", "23:59:59"},
    {"UTC", -0.5, "%Y-%m-%d %H:%M:%S", "1970-01-01 00:00:00"},
    {"UTC", -1.0, "%Y-%m-%d %H:%M:%S", "1969-12-31 23:59:59"},
    {"UTC", 1700000000.0, "%a %d %b %Y", "Tue 14 Nov 2023"},
    {"Europe/Berlin", 1719835200.0, "%Y-%m-%d %H:%M %Z", "2024-07-01 14:00 CEST"},
    {"Europe/Berlin", 1704110400.0, "%H:%M %Z", "13:00 CET"},
    {"America/New_York", 0.0, "%Y-%m-%d %H:%M", "1969-12-31 19:00"},
    {"UTC", 0.0, "", ""},
};

TEST_F(TimeZone, FormatsLocalTimeWithStrftime) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.format);
        use(c.zone);
        EXPECT_EQ(TimeFormat::formatLocal(c.seconds, c.format), c.expected);
    }
}

TEST_F(TimeZone, TextsThatDoNotFitTheBufferComeBackEmpty) {
    use("UTC");
    // Text without a percent sign passes through strftime unchanged, so its length is the result's
    // length: 79 characters come back whole, and 80 give an empty string.
    const std::string fits(79, 'x');
    EXPECT_EQ(TimeFormat::formatLocal(0.0, fits), fits);
    const std::string tooLong(80, 'x');
    EXPECT_EQ(TimeFormat::formatLocal(0.0, tooLong), "");
    // Infinity, NaN and 1e300 have no time_t value, and converting them would be undefined in C++,
    // so an empty text is expected instead.
    EXPECT_EQ(TimeFormat::formatLocal(std::numeric_limits<double>::infinity(), "%Y"), "");
    EXPECT_EQ(TimeFormat::formatLocal(std::numeric_limits<double>::quiet_NaN(), "%Y"), "");
    EXPECT_EQ(TimeFormat::formatLocal(1e300, "%Y"), "");
}

struct ParseCase {
    const char* zone;
    const char* text;
    // An optional keeps failure apart from -1, which is a real result for 1969-12-31 23:59:59
    // although mktime also returns -1 for an error.
    std::optional<std::int64_t> expected;
};

const ParseCase kParseCases[] = {
    {"UTC", "2000-01-01 00:00:00", 946684800},
    {"UTC", "1970-01-01 00:00:00", 0},
    {"UTC", "1969-12-31 23:59:59", -1},
    {"UTC", "2024-02-29 12:30:15 trailing", 1709209815},
    // Summer and winter dates in a zone with daylight saving time.
    {"Europe/Berlin", "2024-07-01 12:00:00", 1719828000},
    {"Europe/Berlin", "2024-01-01 12:00:00", 1704106800},
    {"UTC", "2024-01-01", std::nullopt},
    {"UTC", "not a date", std::nullopt},
    {"UTC", "", std::nullopt},
};

TEST_F(TimeZone, ParsesLocalTimesWithStrptimeAndMktime) {
    // Text after a full date and time is tolerated, while a date without a time is refused.
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        use(c.zone);
        EXPECT_EQ(TimeFormat::parseLocal(c.text), c.expected);
    }
}

TEST_F(TimeZone, SecondsSince2000CountFromLocalMidnight) {
    use("UTC");
    EXPECT_EQ(TimeFormat::secondsSince2000Local(946684800), 0);
    EXPECT_EQ(TimeFormat::secondsSince2000Local(946684800 + 86400), 86400);
    // In Berlin 2000-01-01 00:00 was 1999-12-31 23:00 UTC.
    use("Europe/Berlin");
    // The origin is Berlin's own midnight, 946681200, so 946684800 lies 3600 seconds after it.
    EXPECT_EQ(TimeFormat::secondsSince2000Local(946684800), 3600);
    // Round trip with the parser: a local date read back counts from the same origin.
    const auto parsed = TimeFormat::parseLocal("2000-01-02 00:00:00");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(TimeFormat::secondsSince2000Local(*parsed), 86400);
}

} // namespace
