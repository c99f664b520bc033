#pragma once
// The charging window's keeper: made on first use with its window (which shows at
// once), kept between animations, and released on request.

#include <memory>

class MMWirelessBatteryWindow;

class MMBatteryManager {
public:
    // shared — the manager, made (with its window, shown at once) on first use.
    static MMBatteryManager& shared();
    // releaseManager — drops the manager; the next shared() builds a new window.
    static void releaseManager();
    // Whether a manager exists now.
    static bool exists();

    ~MMBatteryManager();
    MMBatteryManager(const MMBatteryManager&) = delete;
    MMBatteryManager& operator=(const MMBatteryManager&) = delete;

    // setProgress:animated:afterhide:, show — passed on to the window.
    void setProgress(double progress, bool animated, bool afterhide);
    void show();
    // hide — hides the window and releases the manager.
    void hide();

    const std::shared_ptr<MMWirelessBatteryWindow>& batteryWindow() const { return m_batteryWindow; }

private:
    MMBatteryManager();

    std::shared_ptr<MMWirelessBatteryWindow> m_batteryWindow;
};
