/*
 * Stores assets in a map held by an engine module, which Get adds when the engine has none.
 */
#include "platform/graphics/resources.h"

#include "platform/engine/engine.h"

namespace engine {

Resources& Resources::Get(Engine& engine) {
    if (Resources* r = engine.Module<Resources>()) return *r;
    return engine.AddModule<Resources>();
}

void Resources::Add(std::string path, Asset asset) {
    assets_[std::move(path)] = std::move(asset);
}

bool Resources::Has(std::string_view path) const {
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    return assets_.find(path) != assets_.end();
}

}  // namespace engine
