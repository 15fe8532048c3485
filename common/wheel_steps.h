// Mouse wheel steps.  A wheel reports one notch as 120; touchpads and fine
// wheels report many small steps.  The steps are added up, and a zoom
// step is given only once a whole notch has gathered, so that a touchpad
// swipe does not fire one zoom per tiny step.  A turn in the other
// direction starts afresh; a report of several notches at once still
// gives one step.
#pragma once

#include <cstdint>

class Wheel_Step_Accumulator {
public:
    static constexpr int32_t Notch = 120;

    // Adds one report; +1 (away from the user) or -1 (towards the user)
    // when a whole notch has gathered, else 0.
    int32_t Add(int32_t angle_delta) {
        if (angle_delta == 0) return 0;
        if ((angle_delta > 0) != (sum_ > 0) && sum_ != 0) sum_ = 0;
        sum_ += angle_delta;
        if (sum_ >= Notch || sum_ <= -Notch) {
            const int32_t step = sum_ > 0 ? 1 : -1;
            sum_ = 0;
            return step;
        }
        return 0;
    }
    void Reset() { sum_ = 0; }

private:
    int32_t sum_ = 0;
};
