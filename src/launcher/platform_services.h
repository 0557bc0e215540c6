// The launcher's services on the platform layer: the window and message boxes of the backend that
// plat::init chose, and the machine's registry stand-in, drives, folders and programs.
#pragma once
#include "launcher/launcher.h"

#include <mutex>

namespace launcher {

class PlatformServices : public LauncherServices {
  public:
    bool createWindow() override;
    void destroyWindow() override;
    void postMessage(uint32_t message, int32_t code) override;
    bool getMessage(uint32_t& message, int32_t& code) override;
    std::optional<std::string> readRegistry(const std::string& path) override;
    std::vector<std::string> cdromRoots() override;
    bool pathExists(const std::string& path) override;
    std::vector<Entry> listFolder(const std::string& folder) override;
    bool runAndWait(const std::string& program) override;
    std::optional<std::string> writeShortcut(const std::string& folder, const std::string& text) override;
    void removeFile(const std::string& path) override;
    void openShortcut(const std::string& path) override;
    void openUrl(const std::string& url) override;
    Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons) override;
    void showSearchDialog(const std::string& text) override;
    void hideSearchDialog() override;

  private:
    std::mutex searchLock_;
    std::string searchText_;
};

} // namespace launcher
