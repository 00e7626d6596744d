#pragma once
// The backup file: the bytes of its lines, how a file is cut into lines and
// fields, and the date and time texts of its header.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// "%s\t%s\t%s\t%s\n" of the four fields.
std::string FormatBackupLine(const std::string& kind, const std::string& field2, const std::string& field3,
                             const std::string& field4);
// The same into `line`, reusing its memory.
void FormatBackupLine(std::string& line, const std::string& kind, const std::string& field2,
                      const std::string& field3, const std::string& field4);

// Views into the line they were cut from.
struct BackupFields {
    std::string_view kind, field2, field3, field4;
};

// Field 4 keeps every further TAB; missing fields are empty.
BackupFields SplitBackupLine(std::string_view line);

// Random access to the bytes of a backup file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Length() = 0;
    // Reads up to `size` bytes at `offset`; returns how many it read.
    virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
    // How much the reader asks for at a time.
    virtual std::size_t BlockSize() const { return std::size_t(1) << 20; }
};

// Hands every line after the first LF to `onLine`, without its LF; a last
// line without an LF runs to the end. The text before the first LF is never
// handed over, and a line too long to hold in memory is skipped.
void ReadBackupLines(ByteSource& source, const std::function<void(std::string_view)>& onLine);

class DateStamp {
public:
    DateStamp();
    virtual ~DateStamp();

    void SetToday();
    std::string Format(const std::string& pattern) const;

    const char* weekdayNames[7];
    const char* monthNames[12];
    int year = 0;
    int month = 0;    // 0..11, January = 0
    int weekday = 0;  // 0..6, Sunday = 0
    int day = 0;      // 1..31
};

class TimeStamp {
public:
    TimeStamp(int hour, int minute, int second);
    virtual ~TimeStamp();

    void SetNow();
    std::string Format(const std::string& pattern) const;

    int hour;
    int minute;
    int second;
};
