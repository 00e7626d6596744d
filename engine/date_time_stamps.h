#pragma once
// The date and time of a save, as the backup file's header writes them:
// each stamp is expanded through a pattern of "%" codes.
#include <string>

class DateStamp {
public:
    DateStamp();
    virtual ~DateStamp();

    void SetToday();
    // D or d: day; M: month number; W: weekday number, Monday 1 to Sunday 7;
    // Y or y: year; m: month name; w: weekday name.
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
    // H or h: hour; M or m: minute; S or s: second.
    std::string Format(const std::string& pattern) const;

    int hour;
    int minute;
    int second;
};
