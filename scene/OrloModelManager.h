#pragma once
// The process's scene manager. It turns the stored board of a screen slot into a
// view tree at the back of a host view (OrloModelManagerBuilding.cpp), starts, pauses
// and loops the videos of the built scenes (OrloModelManagerPlayback.cpp), and makes a
// home-screen board from the video that the companion cleaner has just saved to the
// photo library (OrloModelManagerIntake.cpp).
//
// One instance per process, reached through shared(), used on the main thread (the
// intake's photo-library answers arrive on other threads and touch only files).

#include "model/ScreenSlots.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class AVPlayer;
class NSTimer;
class UIBoardModel;
class UIView;

class OrloModelManager : public std::enable_shared_from_this<OrloModelManager> {
public:
    // What one build put where; the manager holds the host view strongly.
    struct SceneRecord {
        std::string identifier;
        std::shared_ptr<UIView> view;
        std::shared_ptr<UIView> boardView;
        double W = 0; // the host view's frame width at build time
    };

    // One video of a built scene. isPlaying is "1" while the video is meant to run
    // and "0" once the loop tick has seen it at its end, until it restarts it.
    struct PlayerRecord {
        std::string identifier;
        std::shared_ptr<AVPlayer> player;
        std::string isPlaying;
    };

    // A slot's player list is replaced whole, never edited in place.
    using PlayerList = std::shared_ptr<const std::vector<PlayerRecord>>;
    static constexpr size_t kSlotCount = nivora::kScreenSlots.size();

    // The process's manager: created on first use with its data and its loop tick.
    static const std::shared_ptr<OrloModelManager>& shared();
    // A manager of its own (initData and initTimer done), for tools and tests.
    static std::shared_ptr<OrloModelManager> create();

    ~OrloModelManager();
    OrloModelManager(const OrloModelManager&) = delete;
    OrloModelManager& operator=(const OrloModelManager&) = delete;

    void initData();
    void initTimer();

    // Building.
    std::string addModelViewToSuperView(const std::shared_ptr<UIView>& view, const std::string& identifier);
    void removeModelViewWithIdentifier(const std::string& identifier);
    std::shared_ptr<UIView> getCCScreenModelView();

    // Playback.
    void playHomeVideo();
    void pauseHomeVideo();
    void playLockVideo();
    void pauseLockVideo();
    void playControlCenterVideo();
    void pauseControlCenterVideo();
    void playNivoraSettingsApp();
    void pauseNivoraSettingsApp();
    void playWXVideo();
    void pauseWXVideo();
    void playCallVideo();
    void pauseCallVideo();
    void pauseAllVideo();
    void observerPlayEnd();

    // One-step video intake.
    void DYSetHomeScreenVideo();
    void createBoardModel(const std::string& videoUrl);

    // State, read by hooks, tools and tests.
    const std::vector<SceneRecord>& objects() const { return m_objects; }
    const std::array<PlayerList, kSlotCount>& players() const { return m_players; }
    const std::shared_ptr<NSTimer>& timer() const { return m_timer; }
    bool timerCanRun() const { return m_timerCanRun; }
    bool homePlaying() const { return m_playing[UIBoardSlotHome]; }
    bool lockPlaying() const { return m_playing[UIBoardSlotLock]; }
    bool controlCenterPlaying() const { return m_playing[UIBoardSlotControlCenter]; }
    bool psPlaying() const { return m_playing[UIBoardSlotSettings]; }
    bool wxPlaying() const { return m_playing[UIBoardSlotWeChat]; }
    bool callPlaying() const { return m_playing[UIBoardSlotCall]; }

private:
    OrloModelManager() = default;

    // Slots are kept by their code, which is also their place in m_players and
    // m_playing.
    void startSlot(const nivora::ScreenSlot& slot);
    void pauseSlot(const nivora::ScreenSlot& slot);
    void buildItems(const UIBoardModel& board, UIView& boardView, const UIView& host,
                    const std::string& identifier, std::vector<PlayerRecord>& players) const;

    std::vector<SceneRecord> m_objects;
    std::array<PlayerList, kSlotCount> m_players;
    std::shared_ptr<NSTimer> m_timer;
    bool m_timerCanRun = false;
    std::array<bool, kSlotCount> m_playing{};
};
