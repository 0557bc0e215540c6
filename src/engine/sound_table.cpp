// Every sound effect the program plays, by row: the sample's pack item name and its PCM format.
#include "engine/sound.h"

#include <strings.h>

// The loader takes a sample's format from its row alone and copies the item's bytes unchanged, so
// a wrong rate or depth here plays at the wrong speed or as noise. Rows are known by position: add
// new ones at the end and raise kSoundTableRows, since one inserted earlier renumbers those after
// it. The blank rows 0 and 114 hold their places for the same reason. A name has at most 12
// characters, leaving the thirteenth byte for the terminator. Row 5 is 8-bit at 22050 Hz, the
// others 16-bit at 11025 Hz, so both kinds use 22050 bytes a second, the figure playSound divides
// by.
const SoundEntry soundTable[kSoundTableRows] = {
    {"            ", 1, 16, 11025, 0}, // 0: unused
    {"buttu61m.raw", 1, 16, 11025, 0}, {"buttd61m.raw", 1, 16, 11025, 0},
    {"scrol61m.raw", 1, 16, 11025, 0}, {"scro261m.raw", 1, 16, 11025, 0},
    {"clock82m.raw", 1, 8, 22050, 0},  {"birds61m.raw", 1, 16, 11025, 0},
    {"waves61m.raw", 1, 16, 11025, 0}, {"swamp61m.raw", 1, 16, 11025, 0},
    {"river61m.raw", 1, 16, 11025, 0}, {"blizz61m.raw", 1, 16, 11025, 0},
    {"jungL61m.raw", 1, 16, 11025, 0}, {"paget61m.raw", 1, 16, 11025, 0},
    {"page261m.raw", 1, 16, 11025, 0}, {"addbu61m.raw", 1, 16, 11025, 0},
    {"chain61m.raw", 1, 16, 11025, 0}, {"bulld61m.raw", 1, 16, 11025, 0},
    {"swtch61m.raw", 1, 16, 11025, 0}, {"tab__61m.raw", 1, 16, 11025, 0},
    {"chug161m.raw", 1, 16, 11025, 1}, {"chug261m.raw", 1, 16, 11025, 1},
    {"chug361m.raw", 1, 16, 11025, 1}, {"chug461m.raw", 1, 16, 11025, 1},
    {"chug561m.raw", 1, 16, 11025, 1}, {"chug661m.raw", 1, 16, 11025, 1},
    {"whis161m.raw", 1, 16, 11025, 0}, {"whis261m.raw", 1, 16, 11025, 0},
    {"whis361m.raw", 1, 16, 11025, 0}, {"whis461m.raw", 1, 16, 11025, 0},
    {"whis561m.raw", 1, 16, 11025, 0}, {"whis661m.raw", 1, 16, 11025, 0},
    {"whis761m.raw", 1, 16, 11025, 0}, {"whis861m.raw", 1, 16, 11025, 0},
    {"whis961m.raw", 1, 16, 11025, 0}, {"horse61m.raw", 1, 16, 11025, 0},
    {"trdtl61m.raw", 1, 16, 11025, 0}, {"cargo61m.raw", 1, 16, 11025, 0},
    {"radio61m.raw", 1, 16, 11025, 0}, {"nexts61m.raw", 1, 16, 11025, 0},
    {"brake61m.raw", 1, 16, 11025, 0}, {"brak261m.raw", 1, 16, 11025, 0},
    {"brak361m.raw", 1, 16, 11025, 0}, {"brak461m.raw", 1, 16, 11025, 0},
    {"LUMBR61M.RAW", 1, 16, 11025, 0}, {"PAPER61M.RAW", 1, 16, 11025, 0},
    {"GRAVL61M.RAW", 1, 16, 11025, 0}, {"CMINE61M.RAW", 1, 16, 11025, 0},
    {"STEEL61M.RAW", 1, 16, 11025, 0}, {"CATTL61M.RAW", 1, 16, 11025, 0},
    {"LOGGI61M.RAW", 1, 16, 11025, 0}, {"cemnt61M.RAW", 1, 16, 11025, 0},
    {"auto_61M.RAW", 1, 16, 11025, 0}, {"caner61M.RAW", 1, 16, 11025, 0},
    {"grain61M.RAW", 1, 16, 11025, 0}, {"nuker61M.RAW", 1, 16, 11025, 0},
    {"textl61M.RAW", 1, 16, 11025, 0}, {"elect61M.RAW", 1, 16, 11025, 0},
    {"baux_61M.RAW", 1, 16, 11025, 0}, {"MEATP61M.RAW", 1, 16, 11025, 0},
    {"LANDF61M.RAW", 1, 16, 11025, 0}, {"STATN61M.RAW", 1, 16, 11025, 0},
    {"SHEEP61M.RAW", 1, 16, 11025, 0}, {"TIREF62M.RAW", 1, 16, 11025, 0},
    {"OILRF61M.RAW", 1, 16, 11025, 0}, {"BAKER61M.RAW", 1, 16, 11025, 0},
    {"alum_61M.RAW", 1, 16, 11025, 0}, {"uran_61m.raw", 1, 16, 11025, 0},
    {"sugar61m.raw", 1, 16, 11025, 0}, {"oilwl61m.raw", 1, 16, 11025, 0},
    {"port_61m.raw", 1, 16, 11025, 0}, {"dairp61m.raw", 1, 16, 11025, 0},
    {"fert_61m.raw", 1, 16, 11025, 0}, {"chin161m.raw", 1, 16, 11025, 0},
    {"chin261m.raw", 1, 16, 11025, 0}, {"chin361m.raw", 1, 16, 11025, 0},
    {"laytr61m.raw", 1, 16, 11025, 0}, {"tr_in61m.raw", 1, 16, 11025, 0},
    {"layrv61m.raw", 1, 16, 11025, 0}, {"addtr61m.raw", 1, 16, 11025, 0},
    {"raise61m.raw", 1, 16, 11025, 0}, {"buckt61m.raw", 1, 16, 11025, 0},
    {"bella61m.raw", 1, 16, 11025, 0}, {"bellb61m.raw", 1, 16, 11025, 0},
    {"adds161m.raw", 1, 16, 11025, 0}, {"adds261m.raw", 1, 16, 11025, 0},
    {"adds361m.raw", 1, 16, 11025, 0}, {"whtab61m.raw", 1, 16, 11025, 0},
    {"hawk_61m.raw", 1, 16, 11025, 0}, {"cargr61m.raw", 1, 16, 11025, 0},
    {"book_61m.raw", 1, 16, 11025, 0}, {"noteb61m.raw", 1, 16, 11025, 0},
    {"buybu61m.raw", 1, 16, 11025, 0}, {"brush61m.raw", 1, 16, 11025, 0},
    {"resou61m.raw", 1, 16, 11025, 0}, {"trdtd61m.raw", 1, 16, 11025, 0},
    {"papfl61m.raw", 1, 16, 11025, 0}, {"papnw61m.raw", 1, 16, 11025, 0},
    {"stock61m.raw", 1, 16, 11025, 0}, {"roost61m.raw", 1, 16, 11025, 0},
    {"trdte61m.raw", 1, 16, 11025, 0}, {"LOCKC61m.raw", 1, 16, 11025, 0},
    {"LOCKO61m.raw", 1, 16, 11025, 0}, {"GEESE61m.raw", 1, 16, 11025, 0},
    {"AFRIC61m.raw", 1, 16, 11025, 0}, {"GAMES61m.raw", 1, 16, 11025, 0},
    {"pigeo61m.raw", 1, 16, 11025, 0}, {"ENBRE61m.raw", 1, 16, 11025, 0},
    {"ENBR261m.raw", 1, 16, 11025, 0}, {"ENCRA61m.raw", 1, 16, 11025, 0},
    {"ENFIR61m.raw", 1, 16, 11025, 0}, {"ENROB61m.raw", 1, 16, 11025, 0},
    {"ANNCL61m.raw", 1, 16, 11025, 0}, {"ENBR361m.raw", 1, 16, 11025, 0},
    {"CMBKG61m.raw", 1, 16, 11025, 0}, {"            ", 1, 16, 11025, 0}, // 114: unused
    {"STOCS61m.raw", 1, 16, 11025, 0}, {"campg61m.raw", 1, 16, 11025, 0},
    {"cmbk261m.raw", 1, 16, 11025, 0}, {"barrk61m.raw", 1, 16, 11025, 0},
    {"Distl61m.raw", 1, 16, 11025, 0}, {"geoc_61m.raw", 1, 16, 11025, 0},
    {"Munit61m.raw", 1, 16, 11025, 0}, {"weapf61m.raw", 1, 16, 11025, 0},
    {"airpt61m.raw", 1, 16, 11025, 0}, {"flyby61m.raw", 1, 16, 11025, 0},
};

// Compares up to 13 characters, terminator included, so only a full name matches: "BUTTU61M.RAW"
// finds row 1, while "buttu61m" stops short at the dot and "buttu61m.raw2" differs at the
// terminator. Ignoring case matters because the table itself mixes upper and lower case. fileName
// must not be null. The result points into the table, so it stays valid for the whole run and must
// not be freed.
const SoundEntry* findSoundEntry(const char* fileName) {
    // A plain scan from row 0 in which the first match wins, so a name of 12 blanks gives row 0
    // and never row 114.
    for (const SoundEntry& e : soundTable)
        if (strncasecmp(e.name, fileName, sizeof e.name) == 0) return &e;
    // A caller may pass this null straight on: playSound answers -1 for it, and soundCommand,
    // preloadSound and releaseSound do nothing.
    return nullptr;
}
