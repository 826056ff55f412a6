/*
 * Turns the engine's file handover into browser actions: offering a file clicks a temporary
 * download link, and picking one clicks a hidden file input. A pick finishes later, when the
 * page's change handler copies the file into the program's heap and calls the exported C function,
 * which passes it to the one stored callback. Without Emscripten only an installer that does
 * nothing remains.
 */
#include "app/browser_files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// Who waits for the file the page's picker is open for (one at a time: a new pick replaces it).
std::function<void(engine::HandedFile)> waitingForFile;

class PageFiles final : public engine::FileHandover {
public:
    void Offer(const engine::HandedFile& file) override {
        // slice copies the bytes out of the heap, so the blob no longer depends on the file once
        // this call returns.
        EM_ASM(
            {
                var bytes = HEAPU8.slice($1, $1 + $2);
                var link = document.createElement('a');
                link.href = URL.createObjectURL(new Blob([bytes], {
                    type:
                        'application/octet-stream'
                }));
                link.download = UTF8ToString($0);
                link.style.display = 'none';
                document.body.appendChild(link);
                link.click();
                link.remove();
                // The download has its own copy long before then.
                setTimeout(
                    function() { URL.revokeObjectURL(link.href); }, 60000);
            },
            file.name.c_str(), file.bytes.data(), file.bytes.size());
    }

    // With maxBytes 1000, a file of 5000 bytes arrives cut to 1001. If the player chooses nothing,
    // the callback is not called and stays stored until the next pick.
    void Pick(const std::string& extension, std::size_t maxBytes,
              std::function<void(engine::HandedFile)> chosen) override {
        waitingForFile = std::move(chosen);
        EM_ASM(
            {
                var input = document.createElement('input');
                input.type = 'file';
                input.accept = UTF8ToString($0);
                input.style.display = 'none';
                document.body.appendChild(input);
                input.addEventListener(
                    'change', function() {
                        var file = input.files && input.files[0];
                        input.remove();
                        if (!file) return;
                        // One byte past the most the game takes tells it the file is too large.
                        file.slice(0, $1 + 1).arrayBuffer().then(
                            function(buffer) {
                                var bytes = new Uint8Array(buffer);
                                // An empty file still gets a one-byte block, since a request for
                                // zero bytes may return null; the length passed on stays 0.
                                var at = _malloc(Math.max(1, bytes.length));
                                HEAPU8.set(bytes, at);
                                Module.ccall('sideslip_page_file_chosen', null,
                                             [ 'string', 'number', 'number' ],
                                             [ file.name, at, bytes.length ]);
                                // Freed only after the call, which has copied the bytes into its
                                // own vector by then.
                                _free(at);
                            },
                            function(e) {
                                console.warn('sideslip: the file could not be read: ' + e);
                            });
                    });
                input.click();
            },
            extension.c_str(), static_cast<double>(maxBytes));
    }
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sideslip_page_file_chosen(const char* name,
                                                               const std::uint8_t* bytes,
                                                               int size) {
    if (!waitingForFile || size < 0) return;
    // The slot is emptied before the call, so a callback that starts another pick does not have
    // its new one wiped.
    auto chosen = std::exchange(waitingForFile, nullptr);
    chosen({name ? name : "", std::vector<std::uint8_t>(bytes, bytes + size)});
}
#endif

void HandFilesThroughPage([[maybe_unused]] engine::Application& app) {
#ifdef __EMSCRIPTEN__
    app.SetFileHandover(std::make_unique<PageFiles>());
#endif
}
