// The date and time texts of the header.
#include <doctest.h>

#include "engine/date_time_stamps.h"

namespace {

// Month and weekday count from zero, with January and Sunday first, while day is the day itself:
// Date(2001, 2, 1, 5) is 5 March.
DateStamp Date(int year, int month, int weekday, int day) {
    DateStamp date;
    date.year = year;
    date.month = month;
    date.weekday = weekday;
    date.day = day;
    return date;
}

}  // namespace

TEST_CASE("date patterns") {
    struct Case {
        DateStamp date;
        const char* pattern;
        std::string expected;
    };
    // Sunday has index 0 but prints as 07. Both %y and %Y give four digits. %% gives one percent
    // sign, an unknown letter loses its percent sign, and a single one at the end is dropped.
    const Case cases[] = {
        {Date(2001, 2, 1, 5), "%Y.%M.%D", "2001.03.05"},
        {Date(2001, 0, 0, 1), "%W %w %d", "07 Воскресенье 01"},
        {Date(2001, 0, 1, 1), "%M %m", "01 Января"},
        {Date(2001, 11, 6, 31), "%M %m %W %w", "12 Декабря 06 Суббота"},
        {Date(2001, 4, 3, 17), "%y|%Y", "2001|2001"},
        {Date(2001, 4, 3, 17), "100%% %x", "100% x"},
        {Date(2001, 4, 3, 17), "день %d.", "день 17."},
        {Date(2001, 4, 3, 17), "trailing %", "trailing "},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CHECK(c.date.Format(c.pattern) == c.expected);
    }
}

TEST_CASE("time patterns") {
    struct Case {
        TimeStamp time;
        const char* pattern;
        std::string expected;
    };
    // Either letter case gives two digits. In the last pattern %% yields a percent sign and the
    // unknown %D yields D.
    const Case cases[] = {
        {TimeStamp(9, 5, 3), "%H:%M:%S", "09:05:03"},
        {TimeStamp(18, 15, 0), "%h:%m:%s", "18:15:00"},
        {TimeStamp(0, 0, 0), "%H:%M:%S", "00:00:00"},
        {TimeStamp(23, 59, 59), "%%%D", "%D"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CHECK(c.time.Format(c.pattern) == c.expected);
    }
}

TEST_CASE("a new date stamp has its tables and zero numbers") {
    DateStamp date;
    CHECK(date.year == 0);
    CHECK(date.month == 0);
    CHECK(date.weekday == 0);
    CHECK(date.day == 0);
    CHECK(std::string(date.monthNames[4]) == "Мая");
    CHECK(std::string(date.weekdayNames[3]) == "Среда");
}

TEST_CASE("an expansion longer than the buffer stops at 255 bytes") {
    DateStamp date = Date(2001, 8, 1, 2);
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "%m";  // "Сентября" 40 times: 320 bytes
    std::string text = date.Format(pattern);
    // 31 whole names of 8 bytes make 248, and 7 bytes of the next fill up 255, so the cut falls
    // inside a name.
    CHECK(text.size() == 255);
    CHECK(text.compare(0, 16, "СентябряСентября") == 0);
    // Plain characters are held to the same limit as expanded ones.
    CHECK(TimeStamp(1, 2, 3).Format(std::string(300, 'x')).size() == 255);
}

TEST_CASE("today and now are plausible") {
    DateStamp date;
    date.SetToday();
    // The real clock is read, so only bounds can be checked; the month must stay within the
    // zero-based 0 to 11.
    CHECK(date.year >= 2020);
    CHECK(date.month >= 0);
    CHECK(date.month <= 11);
    CHECK(date.day >= 1);
    TimeStamp time(0, 0, 0);
    time.SetNow();
    CHECK(time.hour <= 23);
}
