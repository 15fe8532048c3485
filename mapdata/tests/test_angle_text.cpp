// Seconds, degrees-minutes-seconds and the Japanese latitude/longitude texts.

#include "mapdata/angle_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(AngleText, SecondsToDegrees) {
    EXPECT_EQ(Second_to_Degree(126000, 2), 35);
    EXPECT_NEAR(Second_to_Degree(1260005, 1), 35 + 0.5 / 3600, 1e-12);
    EXPECT_NEAR(Second_to_Degree(1260005, 1), 35.000138, 1e-6);
    EXPECT_EQ(Second_to_Degree(126000, 0), 0);
    EXPECT_EQ(Second_to_Degree(126000, 3), 0);
    EXPECT_NEAR(Second_to_Degree(503999.9, 2), 139.99997222, 1e-8);
}

TEST(AngleText, DmsConversions) {
    EXPECT_EQ(DMS_to_Degree(35, 30, 0), 35.5f);
    EXPECT_EQ(DMS_to_Degree(139, 42, 0), 139.7f);

    struct Case {
        float angle;
        int32_t d, m;
        float s;
    };
    const Case cases[] = {
        {35.5f, 35, 30, 0},        {-35.5f, -36, 30, 0}, {139.7f, 139, 42, 0},  // not 41'59.99" from binary rounding
        {35.6895f, 35, 41, 22.2f}, {0, 0, 0, 0},         {135.25f, 135, 15, 0},
        {0.001f, 0, 0, 3.6f},      {-0.25f, -1, 45, 0},
    };
    for (const auto& c : cases) {
        int32_t d = -1, m = -1;
        float s = -1;
        Degree_to_DMS(c.angle, d, m, s);
        EXPECT_EQ(d, c.d) << c.angle;
        EXPECT_EQ(m, c.m) << c.angle;
        EXPECT_FLOAT_EQ(s, c.s) << c.angle;
    }

    // Just below zero: -1 degree and (all but) sixty minutes.
    int32_t d = 1, m = 1;
    float s = 0;
    Degree_to_DMS(-1e-11f, d, m, s);
    EXPECT_EQ(d, -1);
    EXPECT_NEAR(m + s / 60, 60, 1e-6);

    // Large angles keep their whole degrees.
    EXPECT_TRUE(Degree_to_DMS(1.5e9f, d, m, s));
    EXPECT_EQ(d, 1500000000);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);

    // Inputs that are no angle give zeros and say so.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, 3e9f, -2.2e9f, 1e30f}) {
        d = 1, m = 1, s = 1;
        EXPECT_FALSE(Degree_to_DMS(bad, d, m, s)) << bad;
        EXPECT_EQ(d, 0) << bad;
        EXPECT_EQ(m, 0) << bad;
        EXPECT_EQ(s, 0) << bad;
    }
}

TEST(AngleText, Texts) {
    struct Case {
        float angle;
        bool is_latitude, decimal, prefix;
        const char* text;
    };
    const Case cases[] = {
        {-35.5f, true, false, true, "南緯35度30分0秒"},
        {35.5f, true, false, true, "北緯35度30分0秒"},
        {190, false, true, true, "西経170度"},
        {-190, false, true, true, "東経170度"},
        {370, false, true, true, "東経10度"},
        {540, false, true, true, "東経180度"},
        {139.7f, false, true, false, "139.7度"},
        {190, false, true, false, "190度"},  // no folding without the prefix
        {-12.25f, true, true, false, "12.25度"},
        {139.7f, false, false, true, "東経139度42分0秒"},
        // seconds cut, not rounded, to four characters (the angles are ones
        // whose shown digits give these seconds exactly)
        {0.003429333f, true, false, false, "0度0分12.3秒"},  // 12.3456
        {0.002743483f, true, false, false, "0度0分9.87秒"},  // 9.87654
        {0.002916667f, true, false, false, "0度0分10.5秒"},  // 10.5
        {35.00125f, true, false, false, "35度0分4.5秒"},
        {35.0001f, true, false, false, "35度0分0.36秒"},
        // a tiny seconds value never shows the digits of an exponent form
        {1e-8f, true, false, false, "0度0分0.00秒"},
        // both forms write fixed notation, tiny and large values alike
        {0.00001f, true, true, false, "0.00001度"},
        {1.5e-8f, true, true, true, "北緯0.000000015度"},
        {123456789.0f, false, true, false, "123456800度"},
        {2e9f, true, false, false, "2000000000度0分0秒"},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(Get_IdoKedo_String(c.angle, c.is_latitude, c.decimal, c.prefix, &ok), c.text) << c.angle;
        EXPECT_TRUE(ok) << c.angle;
    }
}

TEST(AngleText, NoAngleGivesAnEmptyTextAndSaysSo) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, 3e9f, -1e30f}) {
        for (int form = 0; form < 8; ++form) {
            bool ok = true;
            EXPECT_EQ(Get_IdoKedo_String(bad, form & 1, form & 2, form & 4, &ok), "") << bad << " " << form;
            EXPECT_FALSE(ok) << bad << " " << form;
        }
        EXPECT_EQ(Get_IdoKedo_String(bad, true, false, true), "");
    }
}
