/*
 * Edits a working copy of the control places, held in pixels, and writes it to the preferences
 * only on closing. Open fixes the layout and the screen size and loads the places; each Update
 * then rescales them if the screen changed, applies the pointer, applies the keys and the pad, and
 * redraws. Every edit passes through the rules, which may adjust or refuse it. Storage and drawing
 * use shares of the screen, so rules_.screen must match the pixels whenever the two are converted.
 */
#include "touch/touch_layout_editor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_manager.h"
#include "touch/touch_layout_keeper.h"
#include "touch/touch_layout_store.h"

namespace game::touch {
namespace {

using engine::Rect;
using engine::Vec2;
using vehicle::kTouchControlCount;
using vehicle::TouchControl;

const engine::Color kControl{0.1f, 0.1f, 0.12f, 0.6f};
const engine::Color kSelected{0.85f, 0.55f, 0.1f, 0.75f};

// Screen heights per second a held key or a full stick moves the control.
constexpr float kMoveSpeed = 0.5f;
// How much a held key or a full trigger grows or shrinks it each second.
constexpr float kScaleSpeed = 0.8f;

}  // namespace

// Without a keeper the stock places are computed at a scale of 1. The result is in shares and
// depends on rules_.screen, which must be set first.
vehicle::TouchPlaces TouchLayoutEditor::StockPlaces() const {
    return keeper ? keeper->StockPlaces(rules_.screen)
                  : vehicle::StockTouchPlaces(rules_.screen, 1);
}

bool TouchLayoutEditor::Shown(TouchControl c) const {
    return vehicle::LayoutShows(rules_.layout, c);
}

void TouchLayoutEditor::Open(std::function<void()> back) {
    back_ = std::move(back);
    // The screen and the layout come before the places, since both the lookup and the conversion
    // to pixels read them.
    rules_.screen = engine().input().screenSize();
    rules_.layout = vehicle::Settings(engine()).mobileLayout;
    pixels_ =
        rules_.ToPixels(keeper ? keeper->PlacesFor(rules_.layout, rules_.screen) : StockPlaces());
    selected_ = TouchControl::Gas;
    grab_ = Grab::None;
    open_ = true;
    if (root) root->SetActive(true);
    // The keys and the pad edit the controls here; no menu button is to take them.
    if (auto* es = engine::EventSystem::Of(engine())) {
        es->SetSelectedGameObject(nullptr);
        es->firstSelectedGameObject = nullptr;
    }
    Show();
}

void TouchLayoutEditor::Done() {
    if (!open_) return;
    // Cleared before anything else, so a second call, such as the button and a key in the same
    // frame, does nothing.
    open_ = false;
    grab_ = Grab::None;
    if (root) root->SetActive(false);
    engine::Preferences& store = engine().prefs();
    const vehicle::TouchPlaces shares = rules_.ToShares(pixels_);
    // Compares the encoded forms, which is what would be stored, instead of raw floats that have
    // been through pixels and back. Places equal to the stock ones are saved as stock, not as a
    // custom layout.
    if (EncodeTouchPlaces(shares) == EncodeTouchPlaces(StockPlaces())) {
        SaveStockPlaces(store, rules_.layout, rules_.screen);
    } else {
        SaveTouchPlaces(store, rules_.layout, rules_.screen, shares);
    }
    // The keeper reloads only when told or when the layout or the screen changes, so without this
    // the driving controls would stay at their old places.
    if (keeper) keeper->Invalidate();
    // Moved out of the member before the call, so a callback that opens the editor again can set a
    // new one. It runs after the places are saved and the canvas is hidden.
    if (auto back = std::move(back_)) back();
}

void TouchLayoutEditor::Reset() {
    if (!open_) return;
    // Changes the working copy alone; storage is untouched until Done. Dropping the grab means a
    // finger still held down must press again before it moves anything.
    pixels_ = rules_.ToPixels(StockPlaces());
    grab_ = Grab::None;
    Show();
}

void TouchLayoutEditor::Update() {
    if (!open_) return;
    // The window may change size while the editor is open: the places keep their shares.
    const Vec2 screen = engine().input().screenSize();
    if (screen.x != rules_.screen.x || screen.y != rules_.screen.y) {
        // Shares must be taken with the old size before it is replaced. A control at x 960 on a
        // 1920 wide screen has share 0.5 and lands at 640 when the width becomes 1280.
        const vehicle::TouchPlaces shares = rules_.ToShares(pixels_);
        rules_.screen = screen;
        pixels_ = rules_.ToPixels(shares);
    }
    PointerInput();
    if (!open_) return;
    // Unscaled time keeps held keys and sticks working while the game's clock is stopped. This
    // call may close the editor, hence the test before drawing.
    KeysAndPad(engine().time().unscaledDeltaTime);
    if (open_) Show();
}

Rect TouchLayoutEditor::HandleRect() const {
    const Rect& r = pixels_[static_cast<std::size_t>(selected_)];
    // The handle straddles the upper right corner. At a height of 1080 its side is 64.8 pixels, of
    // which 38.88 lie inside the control and 25.92 stick out.
    const float side = rules_.screen.y * 0.06f;
    return {r.xMax() - side * 0.6f, r.yMax() - side * 0.6f, side, side};
}

// Gathers the pointers that are down, then either continues the current grab or looks for a new
// press. Ended touches are left out, so a lifted finger is simply not found and its grab ends.
void TouchLayoutEditor::PointerInput() {
    const engine::Input& in = engine().input();
    std::vector<Pointer> down;
    for (const engine::Touch& t : in.touches())
        if (t.phase != engine::Touch::Phase::Ended)
            down.push_back({t.id, t.position, t.phase == engine::Touch::Phase::Began});
    // The mouse stands in as pointer -1 only while there are no touches, so one press cannot count
    // twice.
    if (in.GetMouseButton(engine::MouseButton::Left) && in.touches().empty()) {
        const engine::Vec3 m = in.mousePosition();
        down.push_back({-1, {m.x, m.y}, in.GetMouseButtonDown(engine::MouseButton::Left)});
    }
    auto find = [&](int id) -> const Pointer* {
        for (const Pointer& p : down)
            if (p.id == id) return &p;
        return nullptr;
    };
    if (grab_ != Grab::None) {
        const Pointer* first = find(grabId_);
        if (!first) {
            // Falls through to the search below, so another finger pressed in this same frame can
            // take over. When the first finger of a pinch lifts, the second has to press anew.
            grab_ = Grab::None;
        } else {
            const Pointer* second = nullptr;
            if (grab_ == Grab::Move || grab_ == Grab::Pinch) {
                // A second finger on the screen turns a drag into a pinch.
                for (const Pointer& p : down)
                    if (p.id != grabId_ && (grab_ == Grab::Pinch ? p.id == pinchId_ : p.began))
                        second = &p;
                // During a move only a finger that went down this frame can start a pinch;
                // afterwards it is followed by its id. The starting distance is at least 1 pixel
                // because it later divides.
                if (grab_ == Grab::Move && second) {
                    grab_ = Grab::Pinch;
                    pinchId_ = second->id;
                    pinchStart_ = std::max(1.0f, (second->position - first->position).Length());
                    startRect_ = pixels_[static_cast<std::size_t>(selected_)];
                } else if (grab_ == Grab::Pinch && !second) {
                    // One finger left: it drags on from where it is.
                    grab_ = Grab::Move;
                    const Rect& r = pixels_[static_cast<std::size_t>(selected_)];
                    grabOffset_ = Vec2{r.x, r.y} - first->position;
                }
            }
            FollowGrab(*first, second);
            return;
        }
    }
    for (const Pointer& p : down)
        if (p.began) {
            StartGrab(p);
            if (grab_ != Grab::None) return;
        }
}

void TouchLayoutEditor::StartGrab(const Pointer& p) {
    // Tested before the controls, because part of the handle lies over the selected control and
    // would otherwise start a move.
    if (HandleRect().Contains(p.position)) {
        grab_ = Grab::Resize;
        grabId_ = p.id;
        grabStart_ = p.position;
        startRect_ = pixels_[static_cast<std::size_t>(selected_)];
        return;
    }
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        const Rect& r = pixels_[static_cast<std::size_t>(i)];
        if (!Shown(c) || !r.Contains(p.position)) continue;
        selected_ = c;
        grab_ = Grab::Move;
        grabId_ = p.id;
        // Keeps the control from jumping to the pointer. Pressing at x 250 on a control at x 200
        // stores -50, so a pointer at 300 puts it at 250.
        grabOffset_ = Vec2{r.x, r.y} - p.position;
        return;
    }
}

void TouchLayoutEditor::FollowGrab(const Pointer& p, const Pointer* second) {
    const auto k = static_cast<std::size_t>(selected_);
    // The rules return a new rectangle by value, so pixels_ can be both their input and the target
    // of the result.
    Rect& place = pixels_[k];
    switch (grab_) {
        case Grab::Move: {
            const Vec2 to = p.position + grabOffset_;
            place = rules_.Move(pixels_, selected_, {to.x, to.y, place.width, place.height});
            break;
        }
        case Grab::Resize: {
            // The corner follows the pointer; the opposite corner stays.
            const Vec2 d = p.position - grabStart_;
            place = rules_.Resize(
                pixels_, selected_,
                {startRect_.x, startRect_.y, startRect_.width + d.x, startRect_.height + d.y});
            break;
        }
        case Grab::Pinch: {
            if (!second) break;
            // Measured against the start of the pinch, not the last frame, so refused steps do not
            // add up. Fingers 200 pixels apart that spread to 300 give 1.5, and a control 160 wide
            // asks for 240 about its old centre.
            const float scale = (second->position - p.position).Length() / pinchStart_;
            const Vec2 c = startRect_.center();
            const float w = startRect_.width * scale, h = startRect_.height * scale;
            place = rules_.Resize(pixels_, selected_, {c.x - w * 0.5f, c.y - h * 0.5f, w, h});
            break;
        }
        case Grab::None:
            break;
    }
}

void TouchLayoutEditor::Step(int direction) {
    int i = static_cast<int>(selected_);
    for (int tries = 0; tries < kTouchControlCount; ++tries) {
        // Adding the count keeps the index from going negative: stepping back from 0 gives the
        // last control. Hidden controls are passed over, and if no other is shown a full round
        // ends at the starting one.
        i = (i + direction + kTouchControlCount) % kTouchControlCount;
        if (Shown(static_cast<TouchControl>(i))) break;
    }
    selected_ = static_cast<TouchControl>(i);
}

void TouchLayoutEditor::MoveBy(Vec2 delta) {
    Rect& place = pixels_[static_cast<std::size_t>(selected_)];
    place = rules_.Move(pixels_, selected_,
                        {place.x + delta.x, place.y + delta.y, place.width, place.height});
}

void TouchLayoutEditor::ScaleBy(float factor) {
    Rect& place = pixels_[static_cast<std::size_t>(selected_)];
    const Vec2 c = place.center();
    const float w = place.width * factor, h = place.height * factor;
    place = rules_.Resize(pixels_, selected_, {c.x - w * 0.5f, c.y - h * 0.5f, w, h});
}

void TouchLayoutEditor::KeysAndPad(float dt) {
    const engine::Input& in = engine().input();
    const engine::GamepadState* pad = in.gamepad();
    auto padDown = [&](engine::PadButton b) { return pad && pad->WasPressedThisFrame(b); };
    using engine::Key;
    using engine::PadButton;
    // Closing comes first and returns, so no other key of this frame alters the places after they
    // are saved.
    if (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::Backspace) ||
        padDown(PadButton::South) || padDown(PadButton::East) || padDown(PadButton::Start))
        return Done();
    if (in.GetKeyDown(Key::R) || padDown(PadButton::North)) Reset();
    const bool back = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
    if (in.GetKeyDown(Key::Tab)) Step(back ? -1 : 1);
    if (padDown(PadButton::RightShoulder)) Step(1);
    if (padDown(PadButton::LeftShoulder)) Step(-1);

    Vec2 move{(in.GetKey(Key::Right) ? 1.f : 0.f) - (in.GetKey(Key::Left) ? 1.f : 0.f),
              (in.GetKey(Key::Up) ? 1.f : 0.f) - (in.GetKey(Key::Down) ? 1.f : 0.f)};
    float grow = (in.GetKey(Key::Plus) || in.GetKey(Key::KeypadPlus) ? 1.f : 0.f) -
                 (in.GetKey(Key::Minus) || in.GetKey(Key::KeypadMinus) ? 1.f : 0.f);
    if (pad) {
        move = move + pad->dpad() + pad->leftStick;
        grow += pad->rightTrigger - pad->leftTrigger;
    }
    // The single presses above work without elapsed time; the held inputs below are rates and need
    // it.
    if (dt <= 0) return;
    // Sums under 0.15 are ignored, which filters a stick resting off centre. A held key at 60
    // frames per second and a height of 1080 moves 9 pixels a frame. Keys, d-pad and stick add up
    // without a cap, whereas growth is limited to full speed.
    if (move.Length() > 0.15f) MoveBy(move * (kMoveSpeed * rules_.screen.y * dt));
    if (std::fabs(grow) > 0.15f) ScaleBy(1 + std::clamp(grow, -1.0f, 1.0f) * kScaleSpeed * dt);
}

// Redraws everything from pixels_. Pinning by shares keeps the previews right whatever units the
// canvas uses.
void TouchLayoutEditor::Show() {
    const vehicle::TouchPlaces shares = rules_.ToShares(pixels_);
    for (int i = 0; i < kTouchControlCount; ++i) {
        engine::Image* image = controls[static_cast<std::size_t>(i)].get();
        if (!image) continue;
        const auto c = static_cast<TouchControl>(i);
        image->gameObject().SetActive(Shown(c));
        vehicle::PinToShare(*image->gameObject().GetComponent<engine::RectTransform>(),
                            shares[static_cast<std::size_t>(i)]);
        image->color = c == selected_ ? kSelected : kControl;
    }
    if (handle) {
        const Rect h = HandleRect();
        vehicle::PinToShare(*handle->GetComponent<engine::RectTransform>(),
                            {h.x / rules_.screen.x, h.y / rules_.screen.y,
                             h.width / rules_.screen.x, h.height / rules_.screen.y});
    }
}

}  // namespace game::touch
