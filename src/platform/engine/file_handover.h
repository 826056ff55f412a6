#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A file the player and the game hand each other.
struct HandedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Where the platform has dialogs of its own for giving the player a file and taking one from
// them (a browser's download and upload), rather than a folder the player can reach. The game
// asks; the platform answers between frames.
class FileHandover {
public:
    virtual ~FileHandover() = default;
    // Gives the player `file` (the browser saves it as a download).
    virtual void Offer(const HandedFile& file) = 0;
    // Asks the player for a file whose name ends in `extension`. `chosen` gets it later, or
    // never when the player cancels; a later Pick replaces an earlier one still waiting. At most
    // `maxBytes` + 1 bytes are read, so a file too large is told apart without reading it all.
    virtual void Pick(const std::string& extension, std::size_t maxBytes,
                      std::function<void(HandedFile)> chosen) = 0;
};

}  // namespace engine
