/*
 * Checks the mixer by publishing voice lists and reading the rendered samples back. The clips hold
 * either a constant, which exposes gain, or a ramp, which exposes the playback position. Publish
 * hands over a snapshot and Render then asks for interleaved left and right samples, so the left
 * value of frame i sits at out[2 * i]. Positions and gains carry over between renders, so the
 * order of publishes and renders within a test matters.
 */
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Mixer;
using engine::MixSnapshot;
using engine::MixVoice;

// A clip whose samples are their own index scaled, so positions can be read back from output.
engine::ClipRef Ramp(int n, float step = 0.001f) {
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) * step;
    return engine::MakeClip("ramp", std::move(s));
}

engine::ClipRef Constant(int n, float v) {
    return engine::MakeClip("dc", std::vector<float>(static_cast<size_t>(n), v));
}

MixVoice Voice(engine::ClipRef clip, uint64_t key = 1) {
    MixVoice v;
    v.key = key;
    v.clip = std::move(clip);
    return v;
}

void Publish(Mixer& m, MixSnapshot snap) {
    auto p = std::make_shared<const MixSnapshot>(std::move(snap));
    m.Swap(p);
}

std::vector<float> Render(Mixer& m, int frames) {
    // Prefilled with 123, far outside the clipped range, so a sample the mixer fails to write
    // shows up instead of passing for silence.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
    m.Render(out.data(), frames);
    return out;
}

TEST(Mixer, NothingPublishedIsSilence) {
    Mixer m;
    for (float v : Render(m, 64)) EXPECT_EQ(v, 0.0f);
}

TEST(Mixer, GainsAndMasterScaleEachChannel) {
    Mixer m;
    MixVoice v = Voice(Constant(1000, 0.5f));
    v.gainLeft = 1;
    v.gainRight = 0.5f;
    // Left is 0.5 * 1 * 0.8 = 0.4 and right is 0.5 * 0.5 * 0.8 = 0.2. A new voice has its full
    // gain from the first frame, with no glide up from zero.
    Publish(m, {{v}, 0.8f});
    const auto out = Render(m, 16);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    EXPECT_EQ(m.audibleVoices(), 1);
}

TEST(Mixer, VoicesAddUpAndTheSumIsClipped) {
    Mixer m;
    Publish(m, {{Voice(Constant(100, 0.7f), 1), Voice(Constant(100, 0.7f), 2)}, 1});
    const auto out = Render(m, 8);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(Mixer, PitchResamplesAndPositionCarriesAcrossBuffers) {
    Mixer m;
    MixVoice v = Voice(Ramp(1000));
    v.pitch = 2;
    Publish(m, {{v}, 1});
    auto out = Render(m, 4);
    // Every other sample: 0, 2, 4, 6 (thousandths).
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], 0.002f * i, 1e-6) << i;
    // Four frames at pitch 2 moved the position to 8, and these two move it on to 12, where the
    // half-speed part picks up.
    out = Render(m, 2);
    EXPECT_NEAR(out[0], 0.008f, 1e-6);

    v.pitch = 0.5f;  // same key and generation: keeps going from where it is, at half speed
    Publish(m, {{v}, 1});
    out = Render(m, 3);
    EXPECT_NEAR(out[0], 0.012f, 1e-6);
    EXPECT_NEAR(out[2], 0.0125f, 1e-6) << "halfway between two samples is interpolated";
}

TEST(Mixer, ANewGenerationStartsOverFromItsStartTime) {
    Mixer m;
    // The small step keeps sample 22050 at 0.2205; with the default step it would be 22.05 and be
    // clipped to 1.
    MixVoice v = Voice(Ramp(44100, 1e-5f));
    Publish(m, {{v}, 1});
    Render(m, 100);
    v.generation = 1;
    v.startTime = 0.5;  // seconds
    Publish(m, {{v}, 1});
    const auto out = Render(m, 1);
    EXPECT_NEAR(out[0], 0.2205f, 1e-5) << "clip sample 22050";
}

TEST(Mixer, NonLoopingVoiceEndsAndLoopingVoiceWraps) {
    Mixer once;
    Publish(once, {{Voice(Constant(10, 0.25f))}, 1});
    auto out = Render(once, 16);
    EXPECT_FLOAT_EQ(out[2 * 9], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
    out = Render(once, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "stays finished";

    Mixer looped;
    MixVoice v = Voice(Ramp(10));
    v.loop = true;
    Publish(looped, {{v}, 1});
    out = Render(looped, 13);
    EXPECT_NEAR(out[2 * 10], 0.0f, 1e-6);
    EXPECT_NEAR(out[2 * 12], 0.002f, 1e-6);
}

TEST(Mixer, PausedVoiceKeepsItsPlaceAndDroppedVoiceIsForgotten) {
    Mixer m;
    MixVoice v = Voice(Ramp(1000));
    Publish(m, {{v}, 1});
    Render(m, 50);
    v.paused = true;
    Publish(m, {{v}, 1});
    EXPECT_FLOAT_EQ(Render(m, 10)[0], 0.0f);
    v.paused = false;
    Publish(m, {{v}, 1});
    EXPECT_NEAR(Render(m, 1)[0], 0.050f, 1e-6);

    // Rendering one frame with an empty list runs the mixer while the key is absent, which is what
    // makes it forget the position.
    Publish(m, {{}, 1});
    Render(m, 1);
    Publish(m, {{v}, 1});  // the same voice again after it was dropped: a fresh start
    EXPECT_NEAR(Render(m, 1)[0], 0.0f, 1e-6);
}

TEST(Mixer, GainChangesGlideAcrossTheBuffer) {
    Mixer m;
    MixVoice v = Voice(Constant(1000, 1.0f));
    Publish(m, {{v}, 1});
    Render(m, 4);
    // The gain falls from 1 to 0 over the four frames and reaches its target on the last one:
    // 0.75, 0.5, 0.25, 0.
    v.gainLeft = v.gainRight = 0;
    Publish(m, {{v}, 1});
    const auto out = Render(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
}

}  // namespace
