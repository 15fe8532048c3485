/*
 * Checks the date library: the packed date code (year times 10000 plus day of year, with -1 for an
 * unset date), its YYYYMMDD and text forms, and the date-time serial, a double whose whole part
 * counts days and whose fraction is the time of day. One test walks over 290,000 consecutive days,
 * comparing the library with the std::chrono calendar, and another does the same for day steps
 * around February. The rest use tables or single calls to fix limits, refusals, period rules and
 * exact Japanese messages. The tests share no state, so they can run in any order.
 */
#include "mapdata/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

using namespace std::chrono;

// Every day from 1600-01-01 to 2400-12-31 against the standard civil calendar:
// the date code, its decoding, day steps and the date-time serial.
TEST(Dates, EveryDayAgainstCivilCalendar) {
    // Day 0 of the serial, so the day count from here is its whole part: 2000-01-01 gives 730119.
    const sys_days origin = sys_days{year{1} / January / 1};
    const sys_days first = sys_days{year{1600} / January / 1};
    // The range holds the leap century years 1600, 2000 and 2400 and the common ones 1700 to 1900
    // and 2100 to 2300, so both century rules are met.
    const sys_days last = sys_days{year{2400} / December / 31};
    int failures = 0;
    std::ostringstream first_failure;
    // Counts each mismatch but keeps the text of the first only, since one wrong rule could
    // otherwise print a message for hundreds of thousands of days.
    auto fail = [&](const year_month_day& ymd, const char* what) {
        if (failures++ == 0)
            first_failure << what << " at " << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-"
                          << unsigned(ymd.day());
    };
    // No day has been seen yet, so the neighbour checks are skipped for the first day.
    int32_t previous_code = -1;
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd{day};
        const int y = int(ymd.year());
        const int m = int(unsigned(ymd.month()));
        const int d = int(unsigned(ymd.day()));
        // Day of year counted from 1: 1 March 2000 is 60 days after 1 January, so it gets 61 and
        // the code 20000061.
        const int doy = int((day - sys_days{ymd.year() / January / 1}).count()) + 1;

        const int32_t code = Make_Date(y, m, d);
        if (code != y * 10000 + doy) fail(ymd, "Make_Date");
        int32_t sy, sm, sd;
        Split_Date(code, sy, sm, sd);
        if (sy != y || sm != m || sd != d) fail(ymd, "Split_Date");
        if (previous_code != -1) {
            if (Next_Day(previous_code) != code) fail(ymd, "Next_Day");
            if (Previous_Day(code) != previous_code) fail(ymd, "Previous_Day");
            if (!Check_Continuous_Date(code, previous_code)) fail(ymd, "Check_Continuous_Date");
        }
        // Set after the neighbour checks, which need the code of the day before.
        previous_code = code;
        if (Check_Leap_Year(y) != ymd.year().is_leap()) fail(ymd, "Check_Leap_Year");
        // The qualified name is needed because the local variable last hides std::chrono::last
        // here.
        if (Get_Month_Days(y, m) != int(unsigned((ymd.year() / ymd.month() / std::chrono::last).day())))
            fail(ymd, "Get_Month_Days");
        if (YYYYMMDD_to_Date(y * 10000 + m * 100 + d) != code) fail(ymd, "YYYYMMDD_to_Date");

        // The serial at a time of day that varies with the day.
        const int hh = doy % 24;
        // Day of year 61, for example, gets 13:07, from 61 % 24 and 427 % 60.
        const int mi = (doy * 7) % 60;
        const double serial = Make_DateTime(y, m, d, hh, mi);
        // The comparison below is exact, so the time is formed as whole minutes over 1440.0, 787 /
        // 1440.0 for 13:07. Adding hh / 24.0 and mi / 1440.0 separately could round differently in
        // the last bit.
        const double expected = double((day - origin).count()) + (hh * 60 + mi) / 1440.0;
        if (serial != expected) fail(ymd, "Make_DateTime");
        int32_t ty, tm, td, th, tmi;
        // Most minute fractions have no exact binary form, so decoding has to round to the nearest
        // minute; cutting off could turn 13:07 into 13:06.
        if (!Split_DateTime(serial, ty, tm, td, th, tmi) || ty != y || tm != m || td != d || th != hh || tmi != mi)
            fail(ymd, "Split_DateTime");
        // The texts on every seventh day of the year (which still meets every
        // day of every month over the years), to keep the sanitizer build fast.
        if (doy % 7 == 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", y, m, d, hh, mi);
            if (DateTime_to_String(serial) != text) fail(ymd, "DateTime_to_String");
            // The text must lead back to the identical double, not merely a near one.
            if (String_to_DateTime(text) != serial) fail(ymd, "String_to_DateTime");
        }
    }
    EXPECT_EQ(failures, 0) << first_failure.str();
}

// Steps of up to a year from the days around February of common years (1900
// and 2100 among them) and leap years (2000 and 2400 among them), against
// the civil calendar.
TEST(Dates, AddDaysAcrossFebruaryAgainstCivilCalendar) {
    // Builds the expected code from the calendar without Make_Date, so an error there cannot
    // cancel one in Add_Days.
    auto code_of = [](sys_days day) {
        const year_month_day ymd{day};
        return int32_t(ymd.year()) * 10000 + int32_t((day - sys_days{ymd.year() / January / 1}).count()) + 1;
    };
    const int years[] = {1899, 1900, 1999, 2000, 2003, 2004, 2100, 2399, 2400};
    // With at most 364 days, a step crosses no more than one year end: -364 from 25 January 1900
    // lands on 26 January 1899. The long steps also pass the leap day of a neighbouring year, as 5
    // March 2399 plus 364 gives 3 March 2400.
    const int steps[] = {-364, -200, -60, -30, -29, -28, -1, 1, 28, 29, 30, 60, 200, 364};
    for (const int y : years)
        for (sys_days from = sys_days{year{y} / January / 25}; from <= sys_days{year{y} / March / 5}; from += days{1})
            for (const int n : steps)
                ASSERT_EQ(Add_Days(code_of(from), n), code_of(from + days{n}))
                    << y << "/" << unsigned(year_month_day{from}.month()) << "/" << unsigned(year_month_day{from}.day())
                    << " + " << n;
}

TEST(Dates, SerialCountsFromFirstJanuaryOfYearOne) {
    EXPECT_EQ(Make_DateTime(1, 1, 1, 0, 0), 0.0);
    // The 1999 years before 2000 have 1999 * 365 = 729635 days plus 484 leap days (499 - 19 + 4),
    // together 730119.
    EXPECT_EQ(Make_DateTime(2000, 1, 1, 0, 0), 730119.0);
    EXPECT_EQ(Make_DateTime(2000, 1, 1, 12, 30), 730119 + 750 / 1440.0);
    EXPECT_GT(Make_DateTime(2000, 1, 1, 24, 60), 730120.0);  // hour 24 and minute 60 accepted
    // Hour 24 is midnight at the end of the day, so the serial equals that of 2 January 0:00.
    EXPECT_EQ(Make_DateTime(2000, 1, 1, 24, 0), 730120.0);
    EXPECT_EQ(Make_DateTime(2000, 1, 1, 0, 30.5), 730119 + 30.5 / 1440);  // fractional minute
    // The day is not checked against the month: 31 February 2001 is 3 March.
    EXPECT_EQ(Make_DateTime(2001, 2, 31, 0, 0), Make_DateTime(2001, 3, 3, 0, 0));
}

TEST(Dates, MakeDateTimeRefusesOutOfRangeParts) {
    struct Case {
        int y, m, d, h;
        double mi;
    };
    // Each row breaks one part just outside its range: year from 1, month 1 to 12, day 1 to 31,
    // hour 0 to 24, minute 0 to 60. NaN has a row because it compares false with everything, so a
    // check written as mi < 0 || mi > 60 would let it pass.
    const Case cases[] = {
        {0, 1, 1, 0, 0},       {2000, 0, 1, 0, 0},
        {2000, 13, 1, 0, 0},   {2000, 1, 0, 0, 0},
        {2000, 1, 32, 0, 0},   {2000, 1, 1, -1, 0},
        {2000, 1, 1, 25, 0},   {2000, 1, 1, 0, -0.5},
        {2000, 1, 1, 0, 60.5}, {2000, 1, 1, 0, std::nan("")},
        {-1, 1, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make_DateTime(c.y, c.m, c.d, c.h, c.mi), -1)
            << c.y << "/" << c.m << "/" << c.d << " " << c.h << ":" << c.mi;
}

TEST(Dates, DateCodeExamples) {
    struct Case {
        int32_t got, want;
    };
    // A month or day of 0 counts as 1, so a bare year becomes its 1 January. A day past the end of
    // its month runs on: 31 January days plus 31 give day of year 62. Year 0 is accepted here
    // although Make_DateTime refuses it, and a negative year gives -1, which the day steps hand on
    // unchanged.
    const Case cases[] = {
        {Make_Date(2000, 3, 1), 20000061},
        {Make_Date(2001, 3, 1), 20010060},
        {Make_Date(2000, 12, 31), 20000366},
        {Make_Date(0, 1, 1), 1},
        {Make_Date(2000, 0, 0), 20000001},
        {Make_Date(-1, 5, 5), -1},
        {Make_Date(2001, 2, 31), 20010062},  // decodes as 3 March
        {Make_Date(2001, 13, 1), 20010366},  // month 13 adds the whole year
        {YYYYMMDD_to_Date(20000229), 20000060},
        {YYYYMMDD_to_Date(19990000), 19990001},
        {YYYYMMDD_to_Date(-1), -1},
        {Next_Day(20000366), 20010001},
        {Previous_Day(20010001), 20000366},
        {Previous_Day(20020001), 20010365},
        {Next_Day(-1), -1},
        {Previous_Day(-1), -1},
        {Get_Month_Days(1900, 2), 28},
        {Get_Month_Days(2000, 2), 29},
        {Get_Month_Days(2001, 13), 0},
        {Get_Month_Days(2001, 0), 0},
        {Get_Month_Days(-1, 1), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;

    int32_t y, m, d;
    // Day 60 is 31 + 29, the leap day of 2000.
    Split_Date(20000060, y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::make_tuple(2000, 2, 29));
    // An unset code decodes to year -1 with month and day 0.
    Split_Date(-1, y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::make_tuple(-1, 0, 0));
    // In 2001 January and February hold 59 days, so day 62 is the third of March.
    Split_Date(20010062, y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::make_tuple(2001, 3, 3));
    Split_Date(20010000, y, m, d);  // day of year 0
    EXPECT_EQ(std::tie(y, m, d), std::make_tuple(2001, 1, 0));

    EXPECT_TRUE(Check_Leap_Year(0));
    // Negative years follow the same divisibility rule: -4 divides by 4, while -1 leaves a
    // remainder.
    EXPECT_TRUE(Check_Leap_Year(-4));
    EXPECT_FALSE(Check_Leap_Year(-1));
}

TEST(Dates, ContinuousDates) {
    EXPECT_TRUE(Check_Continuous_Date(20000366, 20010001));
    // The order of the two dates does not matter; here the later one comes first.
    EXPECT_TRUE(Check_Continuous_Date(20010001, 20000366));
    // Two unset dates count as continuous, in line with Next_Day(-1) being -1, but an unset date
    // never adjoins the real one below.
    EXPECT_TRUE(Check_Continuous_Date(-1, -1));
    EXPECT_FALSE(Check_Continuous_Date(-1, 20000001));
    EXPECT_FALSE(Check_Continuous_Date(20000001, 20000003));
}

TEST(Dates, DateTimeTexts) {
    EXPECT_EQ(String_to_DateTime("200001011230"), 730119 + 750 / 1440.0);
    // Missing hours and minutes read as 0:00, whereas the missing month and day of the next case
    // make the date unusable.
    EXPECT_EQ(String_to_DateTime("20000101"), 730119.0);
    EXPECT_EQ(String_to_DateTime("2000"), -1);
    EXPECT_EQ(String_to_DateTime("-1"), -1);
    EXPECT_EQ(String_to_DateTime(""), -1);
    EXPECT_EQ(String_to_DateTime("2000010112309999"), 730119 + 750 / 1440.0);  // tail ignored
    // Fields are cut by position, so " 1" fills the two places of the month and of the day.
    EXPECT_EQ(String_to_DateTime("2000 1 1"), String_to_DateTime("20000101")) << "blanks inside a field are ignored";
    EXPECT_EQ(String_to_DateTime("2000ab01"), -1);  // a field without digits is 0
    EXPECT_EQ(String_to_DateTime("年月日"), -1);
    EXPECT_EQ(DateTime_to_String(730119), "200001010000");
    EXPECT_EQ(DateTime_to_String(730119 + 750 / 1440.0), "200001011230");
    EXPECT_EQ(DateTime_to_String(-1), "-1");
    // Serial 0 is a real date, so unset must be told by the sign, not by zero; the year is padded
    // to four digits.
    EXPECT_EQ(DateTime_to_String(0), "000101010000");
    // A fraction that rounds to a whole day stays on its day as 24:00.
    EXPECT_EQ(DateTime_to_String(730119 + 1439.6 / 1440), "200001012400");
}

// A damaged serial from a data file decodes as unset, immediately.
TEST(Dates, DamagedSerialIsUnset) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each value has to be refused before it is converted to an integer. -0.5 would be cut to 0
    // and pass for the first day, and converting NaN, an infinity or 1e18 to a 32-bit integer is
    // undefined behaviour.
    const double cases[] = {-1, -0.5, -1e300, std::nan(""), inf, -inf, 1e300, 1e18, 7.9e7 /* beyond year 214748 */};
    for (double x : cases) {
        // The starting 5s show that a refusal overwrites all five outputs with the unset values.
        int32_t y = 5, m = 5, d = 5, h = 5, mi = 5;
        EXPECT_FALSE(Split_DateTime(x, y, m, d, h, mi)) << x;
        EXPECT_EQ(std::tie(y, m, d, h, mi), std::make_tuple(-1, 0, 0, 0, 0)) << x;
        EXPECT_EQ(DateTime_to_String(x), "-1") << x;
    }
    // The last encodable year still decodes.
    int32_t y, m, d, h, mi;
    // The limit comes from the date code in 32 bits: 214748 * 10000 + 366 = 2147480366 still fits
    // below 2147483647, but 214749 * 10000 = 2147490000 does not.
    const double last = Make_DateTime(214748, 12, 31, 23, 59);
    ASSERT_NE(last, -1);
    EXPECT_TRUE(Split_DateTime(last, y, m, d, h, mi));
    EXPECT_EQ(std::tie(y, m, d, h, mi), std::make_tuple(214748, 12, 31, 23, 59));
    EXPECT_EQ(Make_DateTime(214749, 1, 1, 0, 0), -1);
}

TEST(Dates, PeriodTests) {
    struct Case {
        bool got, want;
        const char* what;
    };
    // Both ends belong to a period, and -1 leaves an end open. As -1 is smaller than every real
    // code, a plain comparison happens to suit an open start but not an open end: 20000001 <= -1
    // is false although the period has no last day.
    const Case cases[] = {
        {Check_Time_in_Span(-1, -1, 20000001), true, "all time"},
        {Check_Time_in_Span(20000001, 20000366, -1), true, "no date"},
        {Check_Time_in_Span(20000001, -1, 19990365), false, "before open-ended"},
        {Check_Time_in_Span(20000001, -1, 20000001), true, "first day of open-ended"},
        {Check_Time_in_Span(-1, 20000100, 20000100), true, "last day of open start"},
        {Check_Time_in_Span(-1, 20000100, 20000101), false, "after open start"},
        {Check_Time_in_Span(20000001, 20000100, 20000101), false, "after closed"},
        {Check_TimeSpan_Overlap(20000001, 20000100, 20000100, -1), true, "one shared day"},
        {Check_TimeSpan_Overlap(20000001, 20000099, 20000100, -1), false, "adjacent"},
        {Check_TimeSpan_Overlap(-1, 20000050, -1, 19990001), true, "two open starts"},
        {Check_TimeSpan_Overlap(-1, -1, -1, -1), true, "all open"},
        {Check_TimeSpan_Overlap(20000001, 20000010, 19990001, 19990010), false, "disjoint"},
        {Check_TimeSpan_Overlap(20000001, -1, 19990001, -1), true, "two open ends"},
        {Check_TimeSpan_Inside(20000010, 20000020, -1, -1), true, "inside all time"},
        {Check_TimeSpan_Inside(-1, 20000020, 20000001, -1), false, "open start not inside"},
        {Check_TimeSpan_Inside(-1, 20000020, -1, 20000030), true, "open start in open start"},
        {Check_TimeSpan_Inside(20000010, 20000020, 20000010, 20000020), true, "same period"},
        {Check_TimeSpan_Inside(20000010, 20000021, 20000010, 20000020), false, "one day over"},
        // An open end reaches forward without limit, so it fits only an open end.
        {Check_TimeSpan_Inside(20000010, -1, 20000001, 20000366), false, "open end in closed"},
        {Check_TimeSpan_Inside(20000010, -1, 20000001, -1), true, "open end in open end"},
        {Check_TimeSpan_Inside(20000010, -1, 20000011, -1), false, "starts too early"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Dates, CheckDateMessages) {
    struct Case {
        int y, m, d;
        bool ok;
        const char* message;
    };
    // Year -1 means unset: the month is still held to 12, but the day is not checked, so 99
    // passes. Zero or negative months and days pass as not given. The largest year is the last one
    // the date code can hold.
    const Case cases[] = {
        {2001, 2, 29, false, "2001年2月は28日までです。"},
        {2000, 2, 29, true, ""},
        {2000, 13, 1, false, "月が間違っています"},
        {-1, 13, 1, false, "月が間違っています"},
        {-2, 1, 1, false, "-2以下の年は使えません"},
        {300000, 1, 1, false, "300000年では大きすぎます。"},
        {214748, 12, 31, true, ""},
        {214749, 1, 1, false, "214749年では大きすぎます。"},
        {-1, 0, 0, true, ""},
        {-1, 12, 99, true, ""},
        {2001, 0, 0, true, ""},
        {2001, -3, -3, true, ""},
        {2001, 4, 31, false, "2001年4月は30日までです。"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(Check_Date(c.y, c.m, c.d, &message), c.ok) << c.y << "/" << c.m << "/" << c.d;
        // The text is compared for refused dates only.
        if (!c.ok) {
            EXPECT_EQ(message, c.message);
        }
    }
    EXPECT_FALSE(Check_Date(2001, 2, 29));  // no message wanted
}

TEST(Dates, PeriodList) {
    // The old text must be gone after a successful check.
    std::string message = "old";
    // An open start is allowed in the first period and an open end in the last; day 100 followed
    // by day 101 is no overlap.
    EXPECT_TRUE(Check_Period_List(2, {{-1, 20000100}, {20000101, -1}}, message));
    EXPECT_EQ(message, "");

    EXPECT_FALSE(Check_Period_List(2, {{20000001, 20000100}, {-1, 20000200}}, message));
    // The second period breaks both rules, as its open start reaches back over the first. Every
    // message ends with its own line break.
    EXPECT_EQ(message,
              "開始時期が未設定にできるのは最初の時期だけです。\r\n"
              "期間設定が重なっています。\r\n");

    // Each message appears once for the whole list.
    EXPECT_FALSE(Check_Period_List(4, {{20000001, -1}, {20000001, 20000005}, {20000003, -1}, {20000002, -1}}, message));
    // The first and third periods have open ends before the last place, and several pairs overlap,
    // yet each rule is reported once.
    EXPECT_EQ(message,
              "終了時期が未設定にできるのは最後の時期だけです。\r\n"
              "期間設定が重なっています。\r\n");

    // Only the first n periods are looked at; n beyond the list is safe.
    EXPECT_TRUE(Check_Period_List(1, {{20000001, -1}, {-1, -1}}, message));
    EXPECT_TRUE(Check_Period_List(5, {{20000001, 20000002}}, message));
    EXPECT_TRUE(Check_Period_List(0, {}, message));
}

TEST(Dates, ListTexts) {
    EXPECT_EQ(Get_Date_String(-1), "未設定");
    EXPECT_EQ(Get_Date_String(20000001), "2000/1/1");
    // Day 91 is 1 April in 1990 (31 + 28 + 31 = 90 days before it) but 31 March in the leap year
    // 2000.
    EXPECT_EQ(Get_TimeSpan_String(19900091, 20000091), "1990/4/1 - 2000/3/31");
    EXPECT_EQ(Get_TimeSpan_String(-1, 20000091), "開始未設定 - 2000/3/31");
    // The two blanks before the open end are part of the expected text.
    EXPECT_EQ(Get_TimeSpan_String(20000001, -1), "2000/1/1 -  終了未設定");
    EXPECT_EQ(Get_TimeSpan_String(-1, -1), "開始未設定 -  終了未設定");
}

}  // namespace
