/*
 * Lists a world text with the UI module while it is live.
 */
#include "platform/ui/text_mesh.h"

#include "platform/ui/ui_module.h"

namespace engine {

void TextMesh::OnBecameLive() {
    UiModule::Of(engine()).Add(*this);
}

void TextMesh::OnBecameDormant() {
    // Find installs nothing when the module is absent, unlike Of.
    if (UiModule* m = UiModule::Find(engine())) m->Remove(*this);
}

}  // namespace engine
