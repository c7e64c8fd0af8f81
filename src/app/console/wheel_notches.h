#pragma once

// A wheel's turns in whole notches. Touchpads send fractions of a notch:
// they add up, and turning back takes them off again.
class WheelNotches {
  public:
    // Qt's angle delta of one notch.
    static constexpr int notch = 120;

    // The whole notches this delta completes, negative turning down.
    int add(int angle_delta);

  private:
    int remainder_ = 0;
};
