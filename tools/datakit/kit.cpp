/*
 * Gathers the registered generators, runs them in name order over one shared Output, and writes
 * the result as packs, name lists and loose files. Registration objects fill the registry, so it
 * must be complete before generateAll asks for the list. A name given twice is noted in the Output
 * instead of stopping the run, and writeDataFolder writes nothing while such an error or a hash
 * clash stands.
 */
#include "datakit/kit.h"

#include "datakit/pack_writer.h"
#include "datakit/worlds.h"
#include "platform/files.h"

#include <algorithm>

namespace kit {

namespace {
// The list is a static inside the function, so it is built on first use, whichever source file's
// Registration runs first.
std::vector<NamedGenerator>& registry() {
    static std::vector<NamedGenerator> list;
    return list;
}
} // namespace

Registration::Registration(const char* name, Generator generator) {
    registry().push_back({name, generator});
}

std::vector<NamedGenerator> generators() {
    std::vector<NamedGenerator> list = registry();
    std::sort(list.begin(), list.end(),
              [](const NamedGenerator& a, const NamedGenerator& b) { return std::string(a.name) < b.name; });
    return list;
}

void Output::addPackItem(const std::string& pack, const std::string& name, Bytes bytes) {
    // emplace keeps the bytes given first; the second item is dropped and reported.
    if (!packs_[pack].emplace(name, std::move(bytes)).second) fail("item given twice: " + pack + " " + name);
}

void Output::addFile(const std::string& path, Bytes bytes) {
    if (!files_.emplace(path, std::move(bytes)).second) fail("file given twice: " + path);
}

Output generateAll() {
    Output out;
    const KitTextsInPlace texts;
    for (const NamedGenerator& g : generators())
        g.generator(out);
    return out;
}

bool writeDataFolder(const Output& out, const std::string& folder, std::string* error) {
    auto failWith = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!out.errors().empty()) return failWith(out.errors().front());
    std::string clash = findHashClash(out.packs());
    if (!clash.empty()) return failWith(clash);
    // The file root is shared state, so every path from here on must reach the restore below.
    std::string previousRoot = plat::fileRoot();
    plat::setFileRoot(folder);
    bool ok = plat::makeDir("DATA");
    for (const auto& [pack, items] : out.packs()) {
        Bytes image = buildPack(items);
        std::string manifest;
        for (const auto& [name, bytes] : items)
            manifest += name + "\t" + std::to_string(bytes.size()) + "\n";
        // Once ok is false, the short circuit skips all later writes.
        ok = ok && plat::writeFileAtomic("DATA\\" + pack, image.data(), image.size());
        ok = ok && plat::writeFileAtomic("DATA\\" + pack + ".names", manifest.data(), manifest.size());
    }
    for (const auto& [path, bytes] : out.files()) {
        size_t slash = path.find_last_of("\\/");
        if (slash != std::string::npos) ok = ok && plat::makeDir(path.substr(0, slash));
        ok = ok && plat::writeFileAtomic(path, bytes.data(), bytes.size());
    }
    plat::setFileRoot(previousRoot);
    return ok || failWith("cannot write into " + folder);
}

} // namespace kit
