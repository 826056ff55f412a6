#pragma once

namespace engine {

class GameObject;

// A subsystem that plugs into the frame (physics, UI, audio, rendering). See docs/frame-order.md.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // First thing in a frame: input sources write the frame's input.
    virtual void OnReadInput() {}
    // Before any component runs in a frame (after input has been read).
    virtual void OnFrameBegin() {}
    // After the frame's Start calls, just before its physics steps: the place to read the
    // player's devices for what the physics does in this very frame.
    virtual void OnBeforePhysics() {}
    // One physics step, after every FixedUpdate of the step.
    virtual void OnFixedStep(float /*dt*/) {}
    // After Update and the timed routines, before LateUpdate.
    virtual void OnAfterUpdate() {}
    // After every LateUpdate: drawing and sound.
    virtual void OnFrameEnd() {}
    // Before the engine destroys all of the old scene's objects in a scene change. After a
    // background load the incoming scene is already built by then (its objects are dormant), so
    // a module forgets only what belongs to objects that are neither dormant nor persistent.
    virtual void OnSceneUnloading() {}
};

}  // namespace engine
