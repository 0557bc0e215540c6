// .win layouts: the parser must refuse or accept any bytes without reading past them, and what it
// accepts must write back to bytes that parse to the same layout.
#include "ui/win_layout.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WinLayout layout;
    std::string error;
    if (!parseWinLayout(data, size, layout, error)) return 0;
    std::vector<uint8_t> again = writeWinLayout(layout);
    WinLayout back;
    if (!parseWinLayout(again.data(), again.size(), back, error)) std::abort();
    if (writeWinLayout(back) != again) std::abort();
    return 0;
}
