// Language files: the .lng parser over arbitrary bytes.
#include "engine/language.h"
#include "platform/platform.h"

// Parses the input as a text table after a one-time headless start, then fetches each entry by
// number, passing over null ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (plat::init(plat::Backend::Headless), true);
    (void)ready;
    TextTable t = parseLanguageText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int n = 0; n < t.count; ++n)
        if (const std::string* s = t.get(n)) (void)s->size();
    return 0;
}
