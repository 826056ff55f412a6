#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/math.h"

namespace engine {

class Engine;
class Texture;

// How a material is shaded. The backend has one program per kind.
enum class ShaderKind {
    LitOpaque,         // directional light, ambient and shadows; the default
    LitTransparent,    // the same, alpha blended and drawn after the opaque geometry
    Unlit,             // colour times texture, no lighting
    UnlitTransparent,  // the same, alpha blended
    Sky,               // the sky behind everything (see RenderSettings::skybox)
    UI,                // screen widgets and immediate-mode pictures: unlit, alpha blended
    // A round soft hole: over each quad (texture coordinates 0..1) it scales the target's alpha
    // down to zero in the middle, fading out toward the edge ("_Softness", 0..1, default 0.5, is
    // how much of the radius fades); the colour stays. Used to cut revealed circles out of a fog
    // layer.
    SoftHole,
};

// Render queues: lower draws earlier.
constexpr int kQueueBackground = 1000;
constexpr int kQueueGeometry = 2000;
constexpr int kQueueTransparent = 3000;
constexpr int kQueueOverlay = 4000;

// A shader kind plus named properties: floats, colours and textures. "_Color" is the main colour
// and "_MainTex" the main texture. Lit materials also read "_Pattern" (a surface pattern drawn
// from the world position: 1 facade, 2 asphalt, 3 paving, 4 barrier), "_Emission" (0..1, glows
// in its own colour) and "_DrawDistance" (metres; merged geometry farther away is not drawn,
// 0 means the quality level's distance). Copying a material copies its properties (textures are
// shared, as they are assets); the copy is independent from then on.
class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::LitOpaque, std::string name = "Material");
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material();

    std::string name;

    ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind kind);

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void SetFloat(std::string_view property, float value);
    void SetColor(std::string_view property, Color value);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    // An absent property, or one of another type, reads as 0, white or no texture.
    float GetFloat(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // -1 means the kind's own queue (geometry, transparent, background or overlay).
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    // Drawn alpha blended, back to front, after the opaque geometry.
    bool transparent() const;

    // Makes this the material of the engine's following immediate-mode drawing (see
    // platform/graphics/immediate.h).
    bool SetPass(Engine& engine, int pass = 0) const;

    // Unique per material object (copies get their own); the backend groups draws by it.
    uint64_t id() const { return id_; }
    // Grows with every change, so cached batches can tell.
    uint64_t version() const { return version_; }

    using Value = std::variant<float, Color, std::shared_ptr<Texture>>;
    const std::map<std::string, Value, std::less<>>& properties() const { return properties_; }

private:
    ShaderKind shader_;
    int renderQueue_ = -1;
    void SetProperty(std::string_view property, Value value);
    std::map<std::string, Value, std::less<>> properties_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
