/*
 * Mixes the loops heard round the centre of the main map view. An update first takes a listener
 * (cell, radius, loudest volume) from the view, then runs the train pass on its own timer, and
 * runs the building and landscape passes when the view has changed or the caller forces them.
 * Trains and buildings are ranked by distance in a four-place table; a source that falls out of
 * the table is stopped, one that stays in only gets a new volume. g_last carries the previous view
 * and the stopped flags between calls, and the voice tables must stay in step with the voices
 * really playing.
 */
#include "mapview/ambient_sound.h"

#include "engine/display.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "mapview/map_camera.h"
#include "mapview/map_view.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/rolling_stock.h"
#include "world/screen_mode.h"
#include "world/tables/fixed_tables.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <map>

uint32_t g_ambientFarmVolume = 0;
uint32_t g_ambientJungleVolume = 0;
uint32_t g_ambientAirfieldNear = 0;
uint32_t g_ambientRestartPending = 0;
// A positive entry is a playing voice and 0 an empty slot. The slots below kLandscapeLoops are
// indexed by Landscape.
int32_t g_ambientVoices[kAmbientVoices] = {};

namespace {

// The order must match the Landscape enum: one index picks the file name here, the weight in
// landscapePass and the voice slot.
constexpr const char* kLandscapeNames[kLandscapeLoops] = {"birds61m.raw", "waves61m.raw", "swamp61m.raw",
                                                          "river61m.raw", "blizz61m.raw", "jungL61m.raw"};
enum Landscape { kBirds, kWaves, kSwamp, kRiver, kBlizzard, kJungle };
constexpr int32_t kPlaces = 4;
constexpr uint32_t kTrainPassMs = 750;
constexpr int32_t kStationKind = 0, kAirfieldKind = 47;
constexpr int32_t kEngineBaseRate = 11025;
constexpr int32_t kPanelShowsTrain = 2; // the information panel's train page
// Birds by the content kind of a decorated cell.
constexpr double kBirdShare[16] = {0, 1.0, 0.85, 0.3, 0.3, 0, 0, 0, 0.3, 0.3, 0.7, 0.5, 0.2, 0, 0, 0};

// The loops playing, by building and train id: handles of this machine only, kept out of the records
// so the world hash and the world files never see them.
std::map<uint32_t, int32_t> g_buildingVoices, g_trainVoices;
std::map<uint32_t, int32_t> g_trainVoiceRows; // the sound row each train's voice plays

// Loops whose building or train is gone.
template <typename T> void dropVanished(std::map<uint32_t, int32_t>& voices, T* (*get)(uint32_t)) {
    // erase returns the next iterator, so the loop steps forward by itself only past entries it
    // keeps. A null record and one marked deleted are treated alike.
    for (auto it = voices.begin(); it != voices.end();) {
        const T* record = get(it->first);
        if (record && !record->deleted) {
            ++it;
            continue;
        }
        stopVoice(it->second);
        it = voices.erase(it);
    }
}
void dropVanished() {
    dropVanished(g_buildingVoices, getBuilding);
    dropVanished(g_trainVoices, getTrain);
}

// What the last passes saw, so that a repeated call with nothing changed returns early and a stop
// is carried out once.
struct Remembered {
    int32_t x = 0, y = 0, zoom = 0, rotation = 0;
    uint32_t lastTrainPass = 0;
    bool trainSoundsStopped = false;
    // Until a first pass has run, lastTrainPass holds no real time, so the 750 ms wait must not be
    // measured from it.
    bool trainPassDone = false;
};
Remembered g_last;
// Stored in g_last.zoom in place of a real zoom once everything was stopped. It keeps the stop
// from repeating, and makes the comparison in updateAmbientSounds fail on the way back, so the
// loops restart even over the same cell.
constexpr int32_t kAllStopped = -10;

// Up to four sources, nearest first: a nearer one goes before the first held by a farther one.
template <typename T> struct Places {
    T* item[kPlaces] = {};
    double distance[kPlaces] = {};
    int32_t count = 0;
    // The source pushed out (or the one that found no place), null when none.
    T* offer(T* candidate, double d) {
        // With 5, 9, 9 and 20 held, a new 9 passes both equal ones and lands at index 3, and the
        // 20 is returned. Equal distances keep their order of arrival.
        int32_t at = 0;
        while (at < count && distance[at] <= d)
            ++at;
        // Four sources as near or nearer are held already; the candidate itself goes back, so the
        // caller stops it like one that was pushed out.
        if (at >= kPlaces) return candidate;
        T* dropped = count == kPlaces ? item[kPlaces - 1] : nullptr;
        // Starting at index 3 at most keeps the shift inside the arrays when the table is full;
        // the last item is overwritten, having been saved in dropped.
        for (int32_t i = std::min(count, kPlaces - 1); i > at; --i)
            item[i] = item[i - 1], distance[i] = distance[i - 1];
        item[at] = candidate, distance[at] = d;
        if (count < kPlaces) ++count;
        return dropped;
    }
};

// Falls in a straight line from loudest at distance 0 to 0 at the radius: distance 20 of 80 at
// loudest 100 gives 75. Beyond the radius the result is negative, so callers either leave such
// sources out or clamp.
int32_t volumeFor(double d, double radius, int32_t loudest) {
    if (radius <= 0) return 0;
    return int32_t((1.0 - d / radius) * loudest);
}

// The signed difference keeps the time comparison right when the 32-bit tick count wraps round.
bool heldOff() {
    return g_refreshSuspended != 0 || int32_t(getTickMs() - g_nextAmbientUpdateTime) < 0;
}

// Null when the kind lies outside the table or its sound row is 0 or out of range; the callers
// take that as a building without a loop.
const SoundEntry* kindSound(const Building* b) {
    if (b->kind >= kBuildingKinds.size()) return nullptr;
    const uint8_t row = kBuildingKinds[b->kind].sound;
    return row > 0 && row < kSoundTableRows ? &soundTable[row] : nullptr;
}

// Works from the stored handles and not from the train records, so it does not depend on the
// trains still being there.
void stopTrainLoops() {
    for (const auto& [id, voice] : g_trainVoices)
        stopVoice(voice);
    g_trainVoices.clear();
}

void stopAllBuildingLoops() {
    for (const auto& [id, voice] : g_buildingVoices)
        stopVoice(voice);
    g_buildingVoices.clear();
}

void stopAllVoices() {
    for (int32_t n = 0; n < kAmbientVoices; ++n)
        stopAmbientVoice(n);
}

// Hears buildings within 80% of the radius, 256 cells of 320 at zoom 2 and 8 of 10 at zoom 7.
// Distance here is the sum of the two axis distances, unlike the straight-line distance used for
// trains and one-shot sounds.
void buildingPass(const AmbientListener& l) {
    const int32_t reach = int32_t(l.radius * 0.8);
    g_ambientFarmVolume = 0;
    g_ambientAirfieldNear = 0;
    if (reach == 0) {
        stopAllBuildingLoops();
        stopAllVoices();
        return;
    }
    Places<Building> places;
    dropVanished();
    for (int32_t n = 0; Building* b = getNthBuilding(n); ++n) {
        if (b->kind == kStationKind || b->deleted) continue;
        const int32_t d = std::abs(b->anchorX - l.x) + std::abs(b->anchorY - l.y);
        // Tested before the reach check, so an airfield within 100 cells counts even when the zoom
        // puts it out of hearing or it is silent.
        if (b->kind == kAirfieldKind && d < 100) g_ambientAirfieldNear = 1;
        if (d >= reach || !kindSound(b) || b->silent) {
            stopObjectSound(b);
            continue;
        }
        // Taken before the ranking, so a farm in reach counts here even if four nearer buildings
        // hold the places.
        if (b->kind == 11 || b->kind == 16)
            g_ambientFarmVolume =
                std::max<uint32_t>(g_ambientFarmVolume, uint32_t(volumeFor(d, reach, l.loudest)));
        // The building pushed out may still be playing from an earlier pass; without this stop
        // more than four loops could sound.
        if (Building* out = places.offer(b, d)) stopObjectSound(out);
    }
    // Loops start after the ranking is finished, so none is started for a building that a later,
    // nearer one would push out.
    for (int32_t i = 0; i < places.count; ++i)
        playObjectSound(places.item[i], volumeFor(places.distance[i], reach, l.loudest));
}

// Samples twelve cells, four on each of three rings, weighted 32, 24 and 16 from the inside out.
// With all samples on the map total is 288, and a loop's share of it sets the volume.
void landscapePass(const AmbientListener& l, int32_t zoom) {
    double amount[kLandscapeLoops] = {};
    double total = 0;
    bool jungleSeen = false;
    for (int32_t k = 0; k < 3; ++k) {
        // The rings widen as the camera moves out: 2, 4 and 6 cells at zoom 7, but 64, 128 and 192
        // at zoom 2.
        const int32_t step = (k + 1) << std::max(0, 8 - zoom);
        const double w = 32 - 8 * k, w2 = 64 - 16 * k;
        const int32_t sx[4] = {l.x - step, l.x, l.x + step, l.x}, sy[4] = {l.y, l.y + step, l.y, l.y - step};
        for (int32_t i = 0; i < 4; ++i) {
            const MapCell* cell = cellAt(sx[i], sy[i]);
            // Samples off the map add nothing to total either, so near an edge the shares are
            // taken from the ground that exists.
            if (!cell) continue;
            total += w;
            if (cell->flags & kCellDecorated) {
                const int32_t content = cell->content & kCellKindMask;
                amount[kBirds] += w * kBirdShare[content];
                if (content == 8) amount[kJungle] += w, jungleSeen = true;
                if (content == 9) amount[kJungle] += w / 2;
            }
            switch (cellTerrainType(cell)) {
            case 7:
                amount[kSwamp] += w;
                break;
            case 8:
                // Counted double, so the share can reach 2; the clamp on the volume further down
                // holds the result at 100.
                amount[kBlizzard] += w2;
                break;
            case 12:
                amount[kBlizzard] += w / 2;
                break;
            case kWaterTerrainKind:
                amount[kWaves] += w;
                break;
            default:
                break;
            }
        }
    }
    // Looks along the diagonals, nearest first, up to 4 cells out; the margin of 5 keeps those
    // cells on the map. The nearest river tile sets the amount: the whole of total at 1 cell, 0.4
    // of it at 4 cells.
    if (l.x >= 5 && l.y >= 5 && l.x < g_mapWidth - 5 && l.y < g_mapHeight - 5)
        for (int32_t k = 1; k <= 4 && amount[kRiver] == 0; ++k) {
            const int32_t dx[4] = {k, k, -k, -k}, dy[4] = {k, -k, k, -k};
            for (int32_t i = 0; i < 4; ++i) {
                const MapCell* cell = cellAt(l.x + dx[i], l.y + dy[i]);
                if (cell && (cell->tile & kTileRiver)) {
                    amount[kRiver] = double(int32_t((6 - k) * 0.2 * total));
                    break;
                }
            }
        }
    // Content 9 adds half weight but does not make a jungle alone; at least one sample with
    // content 8 is needed.
    if (!jungleSeen) amount[kJungle] = 0;
    // A strong jungle silences the swamp and is raised by half: 96 of 288 becomes 144, a share of
    // 0.5.
    if (total > 0 && amount[kJungle] / total >= 0.3) {
        amount[kSwamp] = 0;
        amount[kJungle] = double(int32_t(amount[kJungle] * 1.5));
    }
    g_ambientJungleVolume = 0;
    for (int32_t n = 0; n < kLandscapeLoops; ++n) {
        const double a = total > 0 ? amount[n] / total : 0;
        if (a <= 0.3) {
            stopAmbientVoice(n);
            continue;
        }
        // Shares above 0.3 are stretched over the whole volume range: 0.65 gives half of loudest.
        // A loop past the threshold gets at least 1.
        const int32_t volume = std::clamp(int32_t((a - 0.3) / 0.7 * l.loudest), 1, 100);
        // A playing loop only changes volume, so it does not start over while the view moves. A
        // failed start is stored as 0, which leaves the slot free for a later pass to try again.
        if (g_ambientVoices[n] > 0)
            setVoiceVolume(g_ambientVoices[n], volume);
        else if (const SoundEntry* e = findSoundEntry(kLandscapeNames[n]))
            g_ambientVoices[n] = std::max(0, playSound(e, 1, uint8_t(volume), -1, 0));
        if (n == kJungle) g_ambientJungleVolume = uint32_t(volume);
    }
}

bool onMainMap() {
    return g_screenMode == kMainMapScreenMode && findMainMapView() != nullptr;
}

} // namespace

// The clamp holds the radius at 320 cells for zoom 2 and below and at 10 for zoom 7 and above.
int32_t ambientRadius(int32_t zoom) {
    return 10 << std::clamp(7 - zoom, 0, 5);
}

int32_t ambientLoudest(int32_t zoom) {
    static constexpr int32_t kLoudest[6] = {13, 23, 35, 50, 70, 100};
    return kLoudest[std::clamp(zoom, 2, 7) - 2];
}

AmbientListener ambientListener() {
    AmbientListener l{false, 0, 0, 0, 0};
    MapView* view = findMainMapView();
    if (!view) return l;
    // In this one layout the view counts as 487 high, which puts the listening point at row 243
    // instead of 254.
    const int32_t tall =
        view->height == 508 && g_displaySizeTable[currentDisplayMode()].width == 1024 ? 487 : view->height;
    // The second call, with the last argument false, is a fallback for a centre the first could
    // not turn into a cell. If both fail, the listener stays invalid and the callers leave the
    // loops as they are.
    int32_t cx = -1, cy = -1;
    if (!screenToCell(view, view->width / 2, tall / 2, &cx, &cy, true) &&
        !screenToCell(view, view->width / 2, tall / 2, &cx, &cy, false))
        return l;
    l.valid = true;
    l.x = cx, l.y = cy;
    l.radius = ambientRadius(view->zoom);
    l.loudest = ambientLoudest(view->zoom);
    return l;
}

int32_t ambientVolumeAt(int32_t x, int32_t y) {
    const AmbientListener l = ambientListener();
    if (!l.valid) return 0;
    const double d = std::hypot(double(x - l.x), double(y - l.y));
    return std::max(0, volumeFor(d, l.radius, l.loudest));
}

int32_t playSoundAtCell(int32_t row, int32_t x, int32_t y) {
    if (row <= 0 || row >= kSoundTableRows) return 0;
    // At zoom 2 (radius 320, loudest 13) a cell 160 away gets 6 and is played, while one 200 away
    // gets 4 and is not.
    const int32_t volume = ambientVolumeAt(x, y);
    return volume > 5 ? playSound(&soundTable[row], 0, uint8_t(std::min(volume, 100)), -1, 0) : 0;
}

void updateAmbientSounds(int32_t force, int32_t silence) {
    // A suspended refresh returns without leaving a mark. Past this line heldOff can be true only
    // because of the time, and that case records the owed pass.
    if (g_refreshSuspended != 0) return;
    if (heldOff()) {
        g_ambientRestartPending = 1;
        return;
    }
    g_ambientRestartPending = 0;
    // Stands before the checks for an unchanged view, because trains move while the camera rests.
    updateTrainRunningSounds(force, silence);
    if (!onMainMap() || silence) {
        if (g_last.zoom != kAllStopped) {
            g_last.zoom = kAllStopped;
            stopAllBuildingLoops();
            stopAllVoices();
        }
        return;
    }
    MapView* view = findMainMapView();
    const AmbientListener l = ambientListener();
    if (!l.valid) return;
    if (!force && l.x == g_last.x && l.y == g_last.y && view->zoom == g_last.zoom &&
        view->rotation == g_last.rotation)
        return;
    g_last.x = l.x, g_last.y = l.y, g_last.zoom = view->zoom, g_last.rotation = view->rotation;
    buildingPass(l);
    // With no reach buildingPass has already stopped the landscape voices; going on would start
    // them again.
    if (int32_t(l.radius * 0.8) == 0) return;
    landscapePass(l, view->zoom);
}

void updateTrainRunningSounds(int32_t force, int32_t silence) {
    if (heldOff()) return;
    const uint32_t now = getTickMs();
    // Unsigned subtraction measures the elapsed time correctly across a tick wrap. A call for
    // silence skips the wait, so the trains stop at once.
    if (!force && !silence && g_last.trainPassDone && now - g_last.lastTrainPass < kTrainPassMs) return;
    if (!onMainMap() || silence) {
        if (!g_last.trainSoundsStopped) {
            g_last.trainSoundsStopped = true;
            for (int32_t n = 0; Train* t = getNthTrain(n); ++n)
                stopTrainRunningSound(t);
        }
        return;
    }
    g_last.lastTrainPass = now;
    g_last.trainPassDone = true;
    const AmbientListener l = ambientListener();
    if (!l.valid) return;
    dropVanished();
    Places<Train> places;
    for (int32_t n = 0; Train* t = getNthTrain(n); ++n) {
        // Farther than the largest radius of 320, so a deleted train, or one whose first unit is
        // missing or off the map, falls into the stop branch below.
        double d = 999;
        const TrainUnit* engine = getTrainCar(t->firstUnit);
        if (!t->deleted && engine && engine->onMap)
            d = std::hypot(double(engine->x - l.x), double(engine->y - l.y));
        // The train the view follows is heard as if under the centre while its incident lasts.
        if (!t->deleted && g_followMode == kFollowTrain && g_followedObject == uint32_t(t->id) &&
            (t->crashed || t->brokenDown))
            d = 0;
        if (d >= l.radius) {
            stopTrainRunningSound(t);
            continue;
        }
        if (Train* out = places.offer(t, d)) stopTrainRunningSound(out);
    }
    // A loop may be playing again, so the next departure from the map has to carry out its stop.
    if (places.count > 0) g_last.trainSoundsStopped = false;
    for (int32_t i = 0; i < places.count; ++i)
        playTrainRunningSound(places.item[i], volumeFor(places.distance[i], l.radius, l.loudest),
                              trainRunningRate(places.item[i], kEngineBaseRate));
}

int32_t trainRunningRate(const Train* train, int32_t baseRate) {
    const int32_t type = trainEngineType(train);
    if (!isEngineTypeRow(type)) return baseRate;
    return runningRateFor(train->speed, g_engineTypes[size_t(type)].topSpeed, baseRate);
}

int32_t runningRateFor(int32_t speed, uint32_t pace, int32_t baseRate) {
    // An engine without a pace of its own keeps the sound's own rate.
    if (pace == 0) return baseRate;
    // Half the base rate when standing, the base rate at half pace, one and a half times at full
    // pace. With pace 40 and base 11025, speeds of 0, 20 and 40 give 5512, 11025 and 16537.
    const double p = double(speed) / (double(pace) * 65536.0) + 0.5;
    if (p >= 0.97 && p <= 1.03) return baseRate;
    return int32_t(baseRate * p);
}

// g_last keeps its view, so a following update over the same cell, zoom and rotation needs force
// to bring the building and landscape loops back.
void stopAmbientSounds() {
    stopAllBuildingLoops();
    stopAllVoices();
    // Train loops too: this is what leaving the map and replacing the world call.
    stopTrainLoops();
}

void stopAmbientVoice(int32_t n) {
    if (n < 0 || n >= kAmbientVoices) return;
    if (g_ambientVoices[n] > 0) stopVoice(g_ambientVoices[n]);
    g_ambientVoices[n] = 0;
}

// Shares its flag with updateTrainRunningSounds: whichever stops the loops first spares the other
// the work.
void stopAllTrainSounds() {
    if (g_last.trainSoundsStopped) return;
    g_last.trainSoundsStopped = true;
    stopTrainLoops();
}

void playObjectSound(Building* building, int32_t volume) {
    const SoundEntry* e = kindSound(building);
    if (!e) return;
    volume = std::clamp(volume, 0, 100);
    const auto it = g_buildingVoices.find(building->id);
    if (it != g_buildingVoices.end()) {
        setVoiceVolume(it->second, volume);
        return;
    }
    const int32_t voice = playSound(e, 1, uint8_t(volume), -1, 0);
    // Only a real voice is stored; after a failed start the building has no entry and a later call
    // tries again.
    if (voice > 0) g_buildingVoices[building->id] = voice;
}

// Does nothing for a building without a loop, so the pass can call it for whatever is out of
// reach.
void stopObjectSound(Building* building) {
    const auto it = g_buildingVoices.find(building->id);
    if (it == g_buildingVoices.end()) return;
    stopVoice(it->second);
    g_buildingVoices.erase(it);
}

int32_t objectSoundVoice(const Building* building) {
    const auto it = g_buildingVoices.find(building->id);
    return it == g_buildingVoices.end() ? 0 : it->second;
}

int32_t trainSoundVoice(const Train* train) {
    const auto it = g_trainVoices.find(uint32_t(train->id));
    return it == g_trainVoices.end() ? 0 : it->second;
}

int32_t trainLoopRow(const Train* train) {
    const int32_t type = trainEngineType(train);
    const bool steam = !isEngineTypeRow(type) || g_engineTypes[size_t(type)].powerKind == 0;
    // A crashed or broken-down train's running loop gives way to its incident loop.
    if (train->crashed) return 109;                  // "ENFIR61m.raw"
    if (train->brokenDown) return steam ? 107 : 112; // "ENBR261m.raw", "ENBR361m.raw"
    int32_t row = isEngineTypeRow(type) ? g_engineTypes[size_t(type)].runningSound : 19;
    if (row < 19 || row > 24) row = 19;
    // Two neighbouring loops alternate by the train's id, so trains side by side do not beat.
    if (row == 19 || row == 20) row = 19 + (train->id & 1);
    // Only a type with row 22 is spread over 22 and 23 by the id; one that names 23 itself keeps
    // it.
    if (row == 22) row = 22 + (train->id & 1);
    return row;
}

int32_t incidentLoopVolume(const Train* train, int32_t volume) {
    if (!train->crashed && !train->brokenDown) return volume;
    if (g_infoPanelMode != kPanelShowsTrain || g_infoPanelObject != uint32_t(train->id)) return volume;
    if (train->crashed) return 100;
    const int32_t type = trainEngineType(train);
    const bool steam = !isEngineTypeRow(type) || g_engineTypes[size_t(type)].powerKind == 0;
    return steam ? 78 : 85;
}

void playTrainRunningSound(Train* train, int32_t volume, int32_t rate) {
    // Only a train on the map is heard.
    if (!train->onMap) {
        stopTrainRunningSound(train);
        return;
    }
    volume = std::clamp(incidentLoopVolume(train, volume), 0, 100);
    const int32_t row = trainLoopRow(train);
    if (row >= 100) rate = kEngineBaseRate; // incident loops play at their own rate
    const auto it = g_trainVoices.find(uint32_t(train->id));
    // The row table can still hold a row for a train whose voice has ended, so it is read only
    // after the voice itself was found.
    if (it != g_trainVoices.end() && g_trainVoiceRows[uint32_t(train->id)] == row) {
        setVoiceVolume(it->second, volume);
        setVoiceFrequency(it->second, rate);
        return;
    }
    // Either nothing plays or the row has changed, as when a running train breaks down. A voice
    // cannot change its sample, so the old one ends before the new one starts.
    stopTrainRunningSound(train);
    const int32_t voice = playSound(&soundTable[row], 1, uint8_t(volume), rate, 0);
    if (voice > 0) g_trainVoices[uint32_t(train->id)] = voice, g_trainVoiceRows[uint32_t(train->id)] = row;
}

void stopTrainRunningSound(Train* train) {
    const auto it = g_trainVoices.find(uint32_t(train->id));
    if (it == g_trainVoices.end()) return;
    stopVoice(it->second);
    g_trainVoices.erase(it);
}

// Forgets the handles without stopping their voices. Loops still sounding must be stopped first,
// since nothing here could reach them afterwards.
void resetAmbientSoundState() {
    g_ambientFarmVolume = g_ambientJungleVolume = g_ambientAirfieldNear = g_ambientRestartPending = 0;
    std::fill(std::begin(g_ambientVoices), std::end(g_ambientVoices), 0);
    g_last = Remembered{};
    g_buildingVoices.clear();
    g_trainVoices.clear();
}
