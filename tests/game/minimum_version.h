// The session's minimum version while the guard lives, as a session with an older peer reports it.
#pragma once
#include <cstdint>

#include "engine/hooks.h"

class SessionMinimumVersion {
  public:
    explicit SessionMinimumVersion(int32_t version) {
        s_version = version;
        g_netHooks.sessionMinimumVersion = [] { return s_version; };
    }
    ~SessionMinimumVersion() { g_netHooks.sessionMinimumVersion = nullptr; }
    SessionMinimumVersion(const SessionMinimumVersion&) = delete;
    SessionMinimumVersion& operator=(const SessionMinimumVersion&) = delete;

  private:
    static inline int32_t s_version = 9012;
};
