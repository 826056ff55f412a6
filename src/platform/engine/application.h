#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/file_handover.h"

namespace engine {

enum class Platform { Desktop, AndroidLike };

// How the player wants the window shown. The game sets it; the windowed client (the one part
// with a window) follows it every frame, and does nothing with it where there is no window.
struct DisplayRequest {
    bool fullscreen = false;
    bool vsync = true;
    int frameCap = 0;  // frames a second at most; 0 for no cap

    bool operator==(const DisplayRequest&) const = default;
};

// The running program as the game sees it: where it keeps files, which platform it pretends to
// be, quitting and opening links.
class Application {
public:
    Platform platform = Platform::Desktop;
    std::filesystem::path persistentDataPath;
    DisplayRequest display;

    // Whether the player's first controls here are a keyboard (a desktop) rather than touch (a
    // phone): the control mode a fresh start takes.
    bool keyboardFirst() const { return keyboardFirst_.value_or(platform == Platform::Desktop); }
    // Where the platform alone cannot tell: a browser's page on a desktop is played with keys
    // first, on a phone with touch.
    void SetKeyboardFirst(bool keyboard) { keyboardFirst_ = keyboard; }

    bool quitRequested() const { return quitRequested_; }
    void Quit() { quitRequested_ = true; }

    // Opens an http or https address in the user's browser. Anything else is refused with a
    // warning. The address never passes through a shell. Returns whether it was handed on.
    bool OpenURL(std::string_view url);
    // Replaces how addresses are opened (tests and the headless host record them instead).
    void SetUrlOpener(std::function<void(const std::string&)> opener) {
        urlOpener_ = std::move(opener);
    }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // The platform's own dialogs for handing files over, where it has them (a browser's
    // download and upload); null where the player reaches the data folder instead.
    FileHandover* fileHandover() const { return fileHandover_.get(); }
    void SetFileHandover(std::unique_ptr<FileHandover> handover) {
        fileHandover_ = std::move(handover);
    }

    static bool IsWebAddress(std::string_view url);
    // Where the game keeps its files unless told otherwise: `$XDG_DATA_HOME/sideslip`, else
    // `$HOME/.local/share/sideslip`, else the same under the home folder of the user's account
    // (the password database). A relative path in either variable is ignored, as the XDG rules
    // say: it would put the saves wherever the game happened to be started. Empty, with an error
    // line, when no home folder can be found at all.
    static std::filesystem::path DefaultDataPath();
    // The rule above on given values (null: unset), saying in `ignored` which it passed over.
    static std::filesystem::path DataPathFrom(const char* xdgDataHome, const char* home,
                                              const char* accountHome, std::string& ignored);

private:
    // Link openers still running; reaped without waiting, so a slow opener never stalls a frame.
    // Any left at exit pass to init.
    void ReapOpeners();
    std::vector<int> openers_;
    bool quitRequested_ = false;
    std::optional<bool> keyboardFirst_;
    std::function<void(const std::string&)> urlOpener_;
    std::vector<std::string> openedUrls_;
    std::unique_ptr<FileHandover> fileHandover_;
};

}  // namespace engine
