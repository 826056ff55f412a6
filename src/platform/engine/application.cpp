/*
 * Opens web links outside the game and works out where its data is kept. OpenURL checks an address
 * with IsWebAddress, records it, and gives it to urlOpener_ if one is set, otherwise to the
 * desktop or browser. Process ids of started openers stay in openers_ until ReapOpeners collects
 * them. DefaultDataPath gathers the environment and account values, and DataPathFrom chooses among
 * them.
 */
#include "platform/engine/application.h"

#include <pwd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/engine/log.h"

// POSIX leaves it to the program to declare environ; the opener is started with this environment.
extern char** environ;

namespace engine {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// In the browser a link opens in a new tab, cut off from the game's page; no process is left
// to wait for.
int OpenWithDesktop(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return -1;
}
#else
// Hands the address to xdg-open as one argument of its own, without a shell. Returns the
// opener's process id, or -1.
int OpenWithDesktop(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and error go to /dev/null, so the opener's messages don't mix with the
    // game's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    int rc =
        posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        LogWarning("Could not start xdg-open to open " + url);
        return -1;
    }
    return static_cast<int>(pid);
}
#endif

}  // namespace

bool Application::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsWebAddress(address)) {
        LogWarning("Refused to open a link that is not an http or https address: " + address);
        return false;
    }
    openedUrls_.push_back(address);
    ReapOpeners();
    if (urlOpener_) {
        urlOpener_(address);
    } else if (int pid = OpenWithDesktop(address); pid > 0) {
        openers_.push_back(pid);
    }
    // True means the address was accepted, not that a page opened.
    return true;
}

void Application::ReapOpeners() {
    std::erase_if(openers_, [](int pid) {
        int status = 0;
        // With WNOHANG, 0 means still running, so the id stays. A finished child is collected here
        // and leaves no zombie; an error, such as no such child, drops the id too.
        return waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;
    });
}

std::filesystem::path Application::DataPathFrom(const char* xdgDataHome, const char* home,
                                                const char* accountHome, std::string& ignored) {
    // Unset and empty values are passed over silently; only a relative path is noted in ignored.
    auto usable = [&](const char* name, const char* value) {
        if (!value || !*value) return false;
        if (std::filesystem::path(value).is_absolute()) return true;
        ignored += std::string(ignored.empty() ? "" : "; ") + name + " \"" + value +
                   "\" is not an absolute path";
        return false;
    };
    if (usable("XDG_DATA_HOME", xdgDataHome))
        return std::filesystem::path(xdgDataHome) / "sideslip";
    // With XDG_DATA_HOME "data" and HOME "/home/me", the first is noted as ignored and the base is
    // /home/me. Later choices are not looked at once one is usable.
    const char* base = usable("HOME", home)                        ? home
                       : usable("the account's home", accountHome) ? accountHome
                                                                   : nullptr;
    if (!base) return {};
    return std::filesystem::path(base) / ".local" / "share" / "sideslip";
}

std::filesystem::path Application::DefaultDataPath() {
    std::string accountHome;
    // The name is copied because getpwuid returns storage that later calls may overwrite.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_dir)
        accountHome = account->pw_dir;
    std::string ignored;
    auto path = DataPathFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                             accountHome.empty() ? nullptr : accountHome.c_str(), ignored);
    if (!ignored.empty()) LogWarning("Data folder: ignoring " + ignored);
    if (path.empty())
        LogError(
            "No home folder found (HOME is not set and the account has none): settings and "
            "progress will not be saved; start the game with --data-dir DIR to keep them");
    return path;
}

}  // namespace engine
