#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/engine_module.h"

namespace engine {

class Engine;
class Material;
class Mesh;
class Texture;

// The game's assets by path ("Material/RainWater_Mat"), for code that loads a resource by name
// instead of holding it. One registry per engine; it outlives scene loads. Loading a path that
// holds nothing, or something of another kind, gives null.
class Resources : public EngineModule {
public:
    using Asset =
        std::variant<std::shared_ptr<Material>, std::shared_ptr<Texture>, std::shared_ptr<Mesh>>;

    // The engine's registry, installed on first use.
    static Resources& Get(Engine& engine);

    // Puts an asset under a path, replacing what was there.
    void Add(std::string path, Asset asset);
    bool Has(std::string_view path) const;

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) const {
        auto it = assets_.find(path);
        if (it == assets_.end()) return nullptr;
        if (auto* p = std::get_if<std::shared_ptr<T>>(&it->second)) return *p;
        return nullptr;
    }

private:
    std::map<std::string, Asset, std::less<>> assets_;
};

}  // namespace engine
