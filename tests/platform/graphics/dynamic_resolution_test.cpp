#include "platform/graphics/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::DynamicResolution;

// A frame that costs `fixed` seconds plus `perPixels` seconds at full size, scaled by the pixels.
struct CostModel {
    double fixed, perPixels;
    double At(float scale) const { return fixed + perPixels * scale * scale; }
};

// Runs `seconds` of frames through the controller; returns the scale changes in the last half.
int Drive(DynamicResolution& dyn, const CostModel& cost, double target, double seconds) {
    double t = 0;
    int changesAtHalf = -1;
    while (t < seconds) {
        const double frame = cost.At(dyn.scale());
        dyn.Update(frame, target);
        t += frame;
        if (changesAtHalf < 0 && t >= seconds / 2) changesAtHalf = dyn.changes();
    }
    return dyn.changes() - changesAtHalf;
}

TEST(DynamicResolution, SettlesInsideTheBandAndStaysThere) {
    struct Case {
        const char* name;
        CostModel cost;
        double target;
        float lowest, highest;  // where it may settle
    };
    const double t60 = 1.0 / 60, t30 = 1.0 / 30;
    for (const Case& c : {
             Case{"cheap: full size", {0.004, 0.006}, t60, 1.0f, 1.0f},
             Case{"pixel bound at 60", {0.004, 0.030}, t60, 0.5f, 0.75f},
             Case{"the same holding 30", {0.004, 0.030}, t30, 0.9f, 1.0f},
             Case{"over even at half size", {0.030, 0.030}, t60, 0.5f, 0.5f},
         }) {
        SCOPED_TRACE(c.name);
        DynamicResolution dyn;
        dyn.Reset(1.0f);
        EXPECT_EQ(Drive(dyn, c.cost, c.target, 20.0), 0) << "still changing after 10 s";
        EXPECT_GE(dyn.scale(), c.lowest);
        EXPECT_LE(dyn.scale(), c.highest);
        const double frame = c.cost.At(dyn.scale());
        if (dyn.scale() > DynamicResolution::kMinScale) {
            EXPECT_LE(frame, c.target * DynamicResolution::kOverTarget);
        }
        if (dyn.scale() < DynamicResolution::kMaxScale) {
            EXPECT_GE(frame, c.target * DynamicResolution::kUnderTarget);
        }
    }
}

TEST(DynamicResolution, StepsAreSmallAndComeBackUpWhenTheLoadGoes) {
    DynamicResolution dyn;
    dyn.Reset(1.0f);
    const double target = 1.0 / 60;
    float last = dyn.scale();
    double t = 0;
    // Heavy for 6 s, then light again.
    while (t < 12) {
        const CostModel cost = t < 6 ? CostModel{0.005, 0.04} : CostModel{0.004, 0.005};
        const double frame = cost.At(dyn.scale());
        const float scale = dyn.Update(frame, target);
        EXPECT_LE(last - scale, DynamicResolution::kMaxStepDown + 0.005f);
        // Upward steps stay small, except the last jump to full size.
        if (scale < DynamicResolution::kMaxScale) {
            EXPECT_LE(scale - last, DynamicResolution::kMaxStepUp + 0.005f);
        }
        last = scale;
        t += frame;
        if (t > 5.5 && t < 6) {
            EXPECT_LT(scale, 0.8f);
        }
    }
    EXPECT_EQ(dyn.scale(), DynamicResolution::kMaxScale);
}

TEST(DynamicResolution, IgnoresStallsLoneSpikesAndBadInput) {
    DynamicResolution dyn;
    dyn.Reset(0.8f);
    const double target = 1.0 / 60;
    for (int i = 0; i < 600; ++i) {
        double frame = 0.014;           // inside the band at 0.8
        if (i % 10 == 0) frame = 0.05;  // one slow frame in ten
        if (i == 300) frame = 2.0;      // a scene load
        if (i == 301) frame = std::nan("");
        if (i == 302) frame = -1.0;
        dyn.Update(frame, target);
    }
    EXPECT_EQ(dyn.scale(), 0.8f);
    EXPECT_EQ(dyn.changes(), 0);
    EXPECT_EQ(dyn.Update(0.1, 0.0), 0.8f);  // no target: nothing to hold
}

TEST(DynamicResolution, ResetClampsAndSnapsToFullSize) {
    DynamicResolution dyn;
    for (auto [asked, kept] :
         {std::pair{0.2f, 0.5f}, {0.65f, 0.65f}, {0.97f, 1.0f}, {3.0f, 1.0f}}) {
        dyn.Reset(asked);
        EXPECT_FLOAT_EQ(dyn.scale(), kept) << asked;
    }
}

}  // namespace
