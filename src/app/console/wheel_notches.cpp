/*
 * Adds up deltas and returns whole notches: 100 then 50 gives 0 then 1, with 30 kept.
 */
#include "app/console/wheel_notches.h"

int WheelNotches::add(int angle_delta) {
    remainder_ += angle_delta;
    const int notches = remainder_ / notch;
    remainder_ -= notches * notch;
    return notches;
}
