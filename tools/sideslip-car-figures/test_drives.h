#pragma once

#include <string>

// Scripted test drives of the game's cars on the headless host at a fixed 60 Hz, with the real
// physics: what the handling tables of `sideslip-car-figures` are made of.
namespace figures {

struct Acceleration {
    float to60 = -1, to100 = -1;  // seconds from rest, -1 when never reached
    float top = 0;                // km/h after a minute flat out
    float at3 = 0, at6 = 0;       // km/h 3 and 6 s from rest
};
// Flat out from rest on a straight, with `extraTorque` N m and `extraTopSpeed` km/h bought.
Acceleration Accelerate(int car, float extraTorque = 0, float extraTopSpeed = 0);

// Peak body roll (degrees) in a slalom at 60 km/h (full lock left and right every half second),
// with `extraDamping` added to every damper as the garage's suspension kits do.
float SlalomRoll(int car, float extraDamping = 0);

// The speed a wheelspin donut settles at: W, D and the handbrake for half a second from rest,
// then W and D held.
float DonutSpeed(int car);

struct HeldKick {
    float secondsAbove50 = 0;  // of one unbroken slide, counted to 10 s
    float kmhAt6 = 0;
};
// A handbrake kick to the right at 80 km/h on a straight, then held by the drift controller on
// the pad (`keys` false) or by the throttle and the counter-steer key (`keys` true).
HeldKick KickAt80(int car, bool keys);

struct Circle {
    float averageKmh = 0;
    float slidingShare = 0;  // of the frames after the first ten seconds
    float spreadMetres = 0;  // root-mean-square distance off the circle, after the first ten
    int kicks = 0;
};
// The drift controller round an 18 m circle on flat ground for 70 s.
Circle DriftCircle(int car);

struct RaceRun {
    int score = 0;
    int paid = 0;
};
// Race 1 in the real city from its start button to the payout, driven from "GO!" by `how`:
// "donut", "circle" (the drift controller round the plaza) or "linked" (the autopilot's square
// of handbrake kicks round it).
RaceRun Race1(int car, const std::string& how);

}  // namespace figures
