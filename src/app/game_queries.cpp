/*
 * Turns values of the running game into text, testing one possible type or component after
 * another; the first that matches decides the answer.
 */
#include "app/game_queries.h"

#include <sstream>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"

std::string DescribeStoredValue(const engine::Preferences::Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i) + " (int)";
    if (auto* f = std::get_if<float>(&v)) {
        // A stream drops trailing zeros: 0.5 prints as 0.5, where std::to_string would give
        // 0.500000.
        std::ostringstream s;
        s << *f << " (float)";
        return s.str();
    }
    return "\"" + std::get<std::string>(v) + "\" (string)";
}

std::optional<std::string> TextOf(const engine::GameObject& o) {
    if (auto* t = o.GetComponent<engine::Text>()) return t->text;
    if (auto* t = o.GetComponent<engine::TextMesh>()) return t->text;
    // A dropdown without a caption text falls through to the button test.
    if (auto* d = o.GetComponent<engine::Dropdown>(); d && d->captionText)
        return d->captionText->text;
    if (o.GetComponent<engine::Button>())
        if (auto* label = o.GetComponentInChildren<engine::Text>()) return label->text;
    return std::nullopt;
}
