// Sound that follows the main map view: six looping landscape sounds weighed from the ground round
// the view's centre, the loops of the four nearest sounding buildings and the running sounds of the
// four nearest trains, each louder nearer the centre and the closer the camera is zoomed in. All of it
// is local to this machine: nothing here touches shared state or the game's random stream.
#pragma once
#include <cstdint>

struct Building;
struct Train;

constexpr int32_t kAmbientVoices = 24, kLandscapeLoops = 6;

// The cell under the main view's centre, the hearing radius and the loudest volume at its zoom.
struct AmbientListener {
    bool valid;
    int32_t x, y, radius, loudest;
};
AmbientListener ambientListener();
// 10 << (7 - zoom) cells; 13, 23, 35, 50, 70, 100 from zoom 2 to 7.
int32_t ambientRadius(int32_t zoom);
int32_t ambientLoudest(int32_t zoom);
// The volume of a one-shot sound at the cell, by the real distance from the listener; 0 out of reach.
int32_t ambientVolumeAt(int32_t x, int32_t y);
// A sound row played once at the volume the cell has, only when that is above 5 (a faint one-shot is
// not worth a voice): a train's brakes and whistle. The voice, 0 when nothing was played.
int32_t playSoundAtCell(int32_t row, int32_t x, int32_t y);

void updateAmbientSounds(int32_t force, int32_t silence);
void updateTrainRunningSounds(int32_t force, int32_t silence);
void stopAmbientSounds();
void stopAmbientVoice(int32_t n);
void stopAllTrainSounds();

// A building's looping sound from its kind's row; a playing loop only changes volume.
void playObjectSound(Building* building, int32_t volume);
void stopObjectSound(Building* building);
// A train's running loop at a volume and rate; a playing loop only changes volume and rate. Nothing
// plays for a train off the map.
void playTrainRunningSound(Train* train, int32_t volume, int32_t rate);
// The volume a train's loop plays at: the given one, except for the incident loop of the train the
// information panel shows (100 for a crash; a breakdown 78 with steam, 85 otherwise).
int32_t incidentLoopVolume(const Train* train, int32_t volume);
void stopTrainRunningSound(Train* train);
// The voice of a building's or a train's loop on this machine, 0 when none plays.
int32_t objectSoundVoice(const Building* building);
int32_t trainSoundVoice(const Train* train);
// The sound row a train's loop plays: its engine's running sound (rows 19 and 20, 22 and 23 alternating
// by the train's id), or while crashed or broken down its incident loop (109; 107 steam, 112 others).
int32_t trainLoopRow(const Train* train);
// The running loop's rate for a train's speed: the sound's base rate near the engine's own pace.
int32_t trainRunningRate(const Train* train, int32_t baseRate);
// speed 16.16 against the engine type's first performance value (0: the base rate).
int32_t runningRateFor(int32_t speed, uint32_t pace, int32_t baseRate);

// What the screen ambience reads from the last pass: the loudest farm (kinds 11 and 16), the jungle
// loop's volume, and whether an airfield (kind 47) lies within 100 cells.
extern uint32_t g_ambientFarmVolume;
extern uint32_t g_ambientJungleVolume;
extern uint32_t g_ambientAirfieldNear;
// A pass is owed (set while held off, after tools and world loads).
extern uint32_t g_ambientRestartPending;
// The voice ids of the landscape loops (0..5) and the rest of the table.
extern int32_t g_ambientVoices[kAmbientVoices];

void resetAmbientSoundState();
