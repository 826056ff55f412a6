/*
 * Stores a material's shader and named properties, and works out its drawing order. Each object
 * gets its own id, and every setter here passes through a version increase, so id and version
 * together show whether a material has changed.
 */
#include "platform/graphics/material.h"

#include <atomic>

#include "platform/graphics/immediate.h"
#include "platform/graphics/texture.h"

namespace engine {

namespace {
// Atomic, so materials created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMaterialId{1};
}

Material::Material(ShaderKind kind, std::string n)
    : name(std::move(n)), shader_(kind), id_(g_nextMaterialId++) {
    properties_["_Color"] = Color::White();
}

// The copy takes a new id but shares the textures, since the properties hold shared pointers to
// them.
Material::Material(const Material& o)
    : name(o.name),
      shader_(o.shader_),
      renderQueue_(o.renderQueue_),
      properties_(o.properties_),
      id_(g_nextMaterialId++) {}

// Unlike copy construction, this keeps the object's own id and raises the version to mark the new
// contents. Self-assignment changes nothing.
Material& Material::operator=(const Material& o) {
    if (this == &o) return *this;
    name = o.name;
    shader_ = o.shader_;
    renderQueue_ = o.renderQueue_;
    properties_ = o.properties_;
    ++version_;
    return *this;
}

Material::~Material() = default;

void Material::SetShader(ShaderKind kind) {
    shader_ = kind;
    ++version_;
}

// Replaces the old value even if it had another type, so a name holds one value at a time. The
// version rises even when the value is the same.
void Material::SetProperty(std::string_view property, Value value) {
    auto it = properties_.find(property);
    if (it == properties_.end())
        properties_.emplace(std::string(property), std::move(value));
    else
        it->second = std::move(value);
    ++version_;
}

void Material::SetFloat(std::string_view property, float value) {
    SetProperty(property, value);
}

void Material::SetColor(std::string_view property, Color value) {
    SetProperty(property, value);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    SetProperty(property, std::move(texture));
}

// A missing name and a value of another type both give 0: asking for "_Color" as a float returns 0
// while it holds a colour. GetColor falls back to white and GetTexture to null in the same way.
float Material::GetFloat(std::string_view property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return 0.0f;
    const float* f = std::get_if<float>(&it->second);
    return f ? *f : 0.0f;
}

Color Material::GetColor(std::string_view property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return Color::White();
    const Color* c = std::get_if<Color>(&it->second);
    return c ? *c : Color::White();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return nullptr;
    const auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second);
    return t ? *t : nullptr;
}

// True for a value of any type, including a texture set to null.
bool Material::HasProperty(std::string_view property) const {
    return properties_.find(property) != properties_.end();
}

int Material::renderQueue() const {
    // A queue of zero or more is an explicit choice and overrides the shader; a negative one means
    // the shader decides.
    if (renderQueue_ >= 0) return renderQueue_;
    switch (shader_) {
        case ShaderKind::Sky:
            return kQueueBackground;
        case ShaderKind::LitTransparent:
        case ShaderKind::UnlitTransparent:
        case ShaderKind::SoftHole:
            return kQueueTransparent;
        case ShaderKind::UI:
            return kQueueOverlay;
        default:
            return kQueueGeometry;
    }
}

// An explicit queue counts here too, so a material with an opaque shader is treated as transparent
// once its queue reaches kQueueTransparent.
bool Material::transparent() const {
    if (renderQueue_ >= 0) return renderQueue_ >= kQueueTransparent;
    return renderQueue() >= kQueueTransparent;
}

bool Material::SetPass(Engine& engine, int /*pass*/) const {
    // The context keeps a plain pointer, so this material must outlive the batches drawn with it,
    // until another is set or the context is reset. Changes made before End still apply to the
    // batch.
    GL::Of(engine).SetMaterial(this);
    return true;
}

}  // namespace engine
