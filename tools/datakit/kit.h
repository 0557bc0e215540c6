// kdx-datakit: writes a data folder of our own, laid out as the game expects to find it.
// Each kind of item has its own generator source file, which registers itself with KIT_GENERATOR;
// the kit runs every registered generator, then writes the packs and loose files they produced.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit {

using Bytes = std::vector<uint8_t>;

// What the generators produce, before anything is written.
class Output {
  public:
    // An item of a pack under DATA\ ("kdx.PK2"), found by the game through the hash of its name.
    void addPackItem(const std::string& pack, const std::string& name, Bytes bytes);
    // A file outside the packs, by its Windows-style path relative to the game folder.
    void addFile(const std::string& path, Bytes bytes);

    // Pack name -> (item name -> bytes), and path -> bytes; names are kept as given.
    const std::map<std::string, std::map<std::string, Bytes>>& packs() const { return packs_; }
    const std::map<std::string, Bytes>& files() const { return files_; }
    // Problems found while generating (a name given twice, a text the format cannot hold).
    const std::vector<std::string>& errors() const { return errors_; }
    void fail(const std::string& message) { errors_.push_back(message); }

  private:
    std::map<std::string, std::map<std::string, Bytes>> packs_;
    std::map<std::string, Bytes> files_;
    std::vector<std::string> errors_;
};

constexpr const char* kMainPack = "kdx.PK2";

using Generator = void (*)(Output&);
struct Registration {
    Registration(const char* name, Generator generator);
};
struct NamedGenerator {
    const char* name;
    Generator generator;
};
// In name order, so the kit's output never depends on link order.
std::vector<NamedGenerator> generators();

#define KIT_GENERATOR(name, function)                                                                        \
    static const ::kit::Registration kitRegistration_##function(name, function)

// Runs every generator.
Output generateAll();
// Writes the output into a game folder (packs under DATA\, each with a list of its item names
// beside it); false with a message on the first problem.
bool writeDataFolder(const Output& out, const std::string& folder, std::string* error);
// Writes a contact sheet of every image set (PCX, named as the set) into the folder, made with its
// parents; false with a message when the folder can't be made or a sheet written.
bool writeSheets(const Output& out, const std::string& folder, std::string* error);

} // namespace kit
