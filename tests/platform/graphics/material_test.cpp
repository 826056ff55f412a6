/*
 * Checks how materials store their named properties and how mesh renderers share them. A copied
 * material has its own properties and id but points to the same textures. A renderer uses the
 * material it was given until material() is called, which makes a private copy, puts it in the
 * renderer's slot and returns the same copy from then on.
 */
#include "platform/graphics/material.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "test_support.h"

namespace {

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

TEST(Material, CopiesAreIndependent) {
    engine::Material fog(engine::ShaderKind::UnlitTransparent, "Fog");
    auto tex = std::make_shared<engine::Texture>(4, 4);
    fog.SetMainTexture(tex);
    fog.SetFloat("_Softness", 0.3f);
    // The copy is taken after the texture and _Softness are set, so it starts with both; the
    // changes below must not travel back to fog.
    engine::Material copy(fog);
    copy.SetColor("_Color", {0, 0, 0, 1});
    copy.SetFloat("_Softness", 0.9f);
    copy.SetFloat("_Extra", 1);
    EXPECT_EQ(fog.color(), engine::Color::White());
    EXPECT_FLOAT_EQ(fog.GetFloat("_Softness"), 0.3f);
    EXPECT_FALSE(fog.HasProperty("_Extra"));
    EXPECT_EQ(copy.color(), (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(copy.shader(), engine::ShaderKind::UnlitTransparent);
    EXPECT_EQ(copy.mainTexture(), tex);  // textures are shared assets
    EXPECT_NE(copy.id(), fog.id());
}

TEST(Material, PropertiesReadAsDefaultsWhenAbsentOrOfAnotherType) {
    engine::Material m;
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_Rotation"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 0);
    m.SetColor("_Rotation", {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 0);
    // A name holds one value of one type. Setting the float replaces the colour, so GetColor
    // returns its white default afterwards and not the red stored before.
    m.SetFloat("_Rotation", 42);
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 42);
    EXPECT_EQ(m.GetColor("_Rotation"), engine::Color::White());
    EXPECT_EQ(m.GetTexture("_Rotation"), nullptr);
}

TEST(Material, QueueFollowsTheShaderUnlessSet) {
    EXPECT_FALSE(engine::Material(engine::ShaderKind::LitOpaque).transparent());
    EXPECT_TRUE(engine::Material(engine::ShaderKind::LitTransparent).transparent());
    EXPECT_TRUE(engine::Material(engine::ShaderKind::SoftHole).transparent());
    engine::Material m(engine::ShaderKind::Unlit);
    // A queue set by hand decides the result: 3100 counts as transparent although the shader is
    // Unlit.
    m.SetRenderQueue(3100);
    EXPECT_TRUE(m.transparent());
}

TEST(MeshRendererMaterials, SharedUntilAskedForTheOwnCopy) {
    engine::Engine e(Options());
    auto shared = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Brick");
    auto& a = e.CreateObject("A").AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), shared);
    auto& b = e.CreateObject("B").AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), shared);
    // Reading sharedMaterial makes no copy, so it has to be checked before material() is called.
    EXPECT_EQ(a.sharedMaterial(), shared);

    // The own copy: changes reach only this renderer.
    auto own = a.material();
    ASSERT_NE(own, shared);
    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(shared->color(), engine::Color::White());
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.material(), own);  // made once
    // The copy has taken the slot, so the shared getter now returns it as well.
    EXPECT_EQ(a.sharedMaterial(), own);

    // Putting a material into the first slot and back, the way the see-through fading does.
    auto glass = std::make_shared<engine::Material>(engine::ShaderKind::LitTransparent, "Glass");
    // This is a copy of the list, so changing an entry has no effect on the renderer until
    // SetMaterials is called.
    auto list = a.materials();
    list[0] = glass;
    a.SetMaterials(list);
    EXPECT_EQ(a.sharedMaterial(), glass);
    list[0] = own;
    a.SetMaterials(list);
    // The renderer must still recognise its own copy after the swap. If it took the material for a
    // shared one, it would copy it again and the pointer would differ.
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(a.material()->color(), (engine::Color{1, 0, 0, 1}));
}

}  // namespace
