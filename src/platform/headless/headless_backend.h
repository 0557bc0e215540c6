// The headless backend: one driver per service (platform/drivers.h), each a fake a test can set
// and read through its service's own header.
#pragma once
#include "platform/drivers.h"

namespace plat::headless {

extern const ClockDriver kClockDriver;
extern const DisplayDriver kDisplayDriver;
extern const MessageBoxDriver kMessageBoxDriver;
extern const MusicDriver kMusicDriver;
extern const ProcessDriver kProcessDriver;
extern const SettingsDriver kSettingsDriver;
extern const SoundDriver kSoundDriver;
extern const WindowDriver kWindowDriver;

} // namespace plat::headless
