// The date and time texts of the backup file's header.
#include <cstdio>
#include <ctime>

#include "engine/backup_file.h"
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

// Walks the pattern: plain characters (double-byte ones whole) are copied, a
// "%" hands the next character to `expand`; a final lone "%" adds nothing.
template <class Expand>
std::string ExpandPattern(const std::string& pattern, Expand expand) {
    PatternBuffer out;
    for (std::size_t i = 0; i < pattern.size() && !out.Full(); ++i) {
        char c = pattern[i];
        if (c == '%') {
            if (i + 1 >= pattern.size()) break;
            expand(out, pattern[++i]);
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
    return ExpandPattern(pattern, [this](PatternBuffer& out, char code) {
        switch (code) {
        case 'D':
        case 'd':
            out.AppendNumber(day);
            break;
        case 'M':
            out.AppendNumber(month + 1);
            break;
        case 'W':
            out.AppendNumber(weekday == 0 ? 7 : weekday);
            break;
        case 'Y':
        case 'y':
            out.AppendNumber(year);
            break;
        case 'm':
            out.Append(month >= 0 && month < 12 ? monthNames[month] : "");
            break;
        case 'w':
            out.Append(weekday >= 0 && weekday < 7 ? weekdayNames[weekday] : "");
            break;
        default:
            out.Append(code);
            break;
        }
    });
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
    return ExpandPattern(pattern, [this](PatternBuffer& out, char code) {
        switch (code) {
        case 'H':
        case 'h':
            out.AppendNumber(hour);
            break;
        case 'M':
        case 'm':
            out.AppendNumber(minute);
            break;
        case 'S':
        case 's':
            out.AppendNumber(second);
            break;
        default:
            out.Append(code);
            break;
        }
    });
}
