#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/file_handover.h"
#include "platform/engine/ref.h"

namespace engine {
class Button;
class Dropdown;
class Text;
}  // namespace engine

namespace game::transfer {

struct TransferResult;

// The settings' "Progress" page. Export writes the progress into a new file of the data folder's
// "exports" folder (a fixed folder the page names, from which it can be copied to another
// machine); Import offers the progress files found there and the backup of the last import, and
// replaces the progress with the chosen one when pressed a second time to confirm. A refused
// file says why and changes nothing; where the platform has its own dialogs for files (a
// browser), Export hands the file over as a download and Import offers first "A file from this
// device", which asks for one. An import that is done closes the store around it, loads the city
// again from the imported progress and says what came in.
class ProgressPage : public engine::Component {
public:
    engine::Ref<engine::GameObject> page;  // "ProgressPage"
    engine::Ref<engine::Dropdown> choice;  // "ImportChoice"
    engine::Ref<engine::Button> importButton;
    engine::Ref<engine::Text> status;  // "ProgressStatus"
    engine::Ref<engine::Text> folderText;

    void Update() override;

    void Export();
    // Arms on the first press, imports on the second.
    void Import();
    // Lists the files there are to import.
    void Refresh();

    std::filesystem::path exportsFolder() const;
    const std::vector<std::filesystem::path>& choices() const { return choices_; }

private:
    void Say(const std::string& line);
    void Arm(const std::string& shownName);
    void Disarm();
    void AskForFile();
    // Runs `import` with the store closed; when it is done, the city starts again from it.
    void Finish(const std::function<TransferResult()>& import);

    std::vector<std::filesystem::path> choices_;
    std::optional<engine::HandedFile> picked_;  // the player's own file, until imported
    bool armed_ = false;
    bool shown_ = false;
};

// Adds the page to the settings' pages. Needs the menus.
void AddProgressPage(engine::Engine& engine);

}  // namespace game::transfer
