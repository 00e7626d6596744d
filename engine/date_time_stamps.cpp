// The date and time texts of the backup file's header, both expanded by one
// pattern formatter.
#include "engine/date_time_stamps.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string_view>

#include "engine/file_system.h"

namespace {

// Expansion into a fixed 256-byte buffer (255 bytes of text); it stops when
// the buffer is full and never writes past it.
class PatternBuffer {
public:
    bool Full() const { return length >= kCapacity; }
    void Append(char c) {
        if (!Full()) text[length++] = c;
    }
    void Append(const char* s) {
        while (*s && !Full()) text[length++] = *s++;
    }
    void AppendNumber(int value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", value);
        Append(digits);
    }
    std::string Text() const { return std::string(text, length); }

private:
    static constexpr std::size_t kCapacity = 255;
    char text[kCapacity + 1] = {};
    std::size_t length = 0;
};

// What a "%" code stands for: a number, written with at least two digits,
// or a name when there is one.
struct PatternCode {
    std::string_view letters;  // the code's letters
    int number;
    const char* name = nullptr;
};

// Walks the pattern: plain characters (double-byte ones whole) are copied, a
// "%" and one of the codes' letters give that code's text, and after a "%"
// any other character stands for itself; a final lone "%" adds nothing.
std::string ExpandPattern(const std::string& pattern, std::initializer_list<PatternCode> codes) {
    PatternBuffer out;
    auto expand = [&](char letter) {
        for (const PatternCode& code : codes) {
            if (code.letters.find(letter) == std::string_view::npos) continue;
            if (code.name)
                out.Append(code.name);
            else
                out.AppendNumber(code.number);
            return;
        }
        out.Append(letter);
    };
    for (std::size_t i = 0; i < pattern.size() && !out.Full(); ++i) {
        char c = pattern[i];
        if (c == '%') {
            if (i + 1 >= pattern.size()) break;
            expand(pattern[++i]);
        } else {
            out.Append(c);
            if (fs::IsLeadByte(c) && i + 1 < pattern.size()) out.Append(pattern[++i]);
        }
    }
    return out.Text();
}

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* converted = std::localtime(&now)) local = *converted;
    return local;
}

}  // namespace

DateStamp::DateStamp()
    : weekdayNames{"Воскресенье", "Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота"},
      monthNames{"Января", "Февраля", "Марта", "Апреля", "Мая", "Июня", "Июля", "Августа", "Сентября",
                 "Октября", "Ноября", "Декабря"} {}

DateStamp::~DateStamp() = default;

void DateStamp::SetToday() {
    std::tm local = LocalNow();
    year = local.tm_year + 1900;
    month = local.tm_mon;
    weekday = local.tm_wday;
    day = local.tm_mday;
}

std::string DateStamp::Format(const std::string& pattern) const {
    const char* monthName = month >= 0 && month < 12 ? monthNames[month] : "";
    const char* weekdayName = weekday >= 0 && weekday < 7 ? weekdayNames[weekday] : "";
    return ExpandPattern(pattern, {{"Dd", day},
                                   {"M", month + 1},
                                   {"W", weekday == 0 ? 7 : weekday},
                                   {"Yy", year},
                                   {"m", 0, monthName},
                                   {"w", 0, weekdayName}});
}

TimeStamp::TimeStamp(int hour, int minute, int second) : hour(hour), minute(minute), second(second) {}

TimeStamp::~TimeStamp() = default;

void TimeStamp::SetNow() {
    std::tm local = LocalNow();
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

std::string TimeStamp::Format(const std::string& pattern) const {
    return ExpandPattern(pattern, {{"Hh", hour}, {"Mm", minute}, {"Ss", second}});
}
