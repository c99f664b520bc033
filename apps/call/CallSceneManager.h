#pragma once
// The call screen's scene manager: shows the board stored for one contact and one
// call direction as a backdrop inside a view of the call screen, keeps its videos
// looping with a 10 ms tick, and pauses, resumes and removes it. It has one scene at
// a time, keyed by contact and direction instead of by screen slot.
//
// One instance per process, reached through shared(), used on the main thread.

#include <memory>
#include <string>
#include <vector>

class AVPlayer;
class NSTimer;
class UIView;

namespace nivora::call {

class OrloModelManager : public std::enable_shared_from_this<OrloModelManager> {
public:
    // The shown scene; W and H are the superview's frame size at build time.
    struct SceneRecord {
        std::shared_ptr<UIView> view;
        std::shared_ptr<UIView> boardView;
        double W = 0;
        double H = 0;
    };
    // One video of the shown scene: isPlaying is "1" while it is meant to run and
    // "0" once the tick has seen it at its end, until the next tick restarts it.
    struct PlayerRecord {
        std::shared_ptr<AVPlayer> player;
        std::string isPlaying;
    };

    // The process's manager. Its first call makes the shared audio session mix the
    // videos' sound with other audio, then sets up its data and its loop tick.
    static const std::shared_ptr<OrloModelManager>& shared();
    // A manager of its own (initData and initTimer done, audio session untouched), for
    // tests.
    static std::shared_ptr<OrloModelManager> create();

    ~OrloModelManager();
    OrloModelManager(const OrloModelManager&) = delete;
    OrloModelManager& operator=(const OrloModelManager&) = delete;

    void initData();
    void initTimer();

    // Builds the contact's board for the direction (YES incoming) behind everything
    // in the superview, its players stopped. Answers "success", "model 无效" (no
    // valid board: any shown scene removed) or "home 无需刷新" (the superview's size
    // is the shown scene's: nothing changed).
    std::string addModelViewToSuperView(const std::shared_ptr<UIView>& view, const std::string& contactKey,
                                        bool isInComming);
    void removeCallElements();
    void pauseCallVideo();
    void playCallVideo();
    void pauseAllVideo();
    void observerPlayEnd();

    const std::vector<SceneRecord>& objects() const { return m_objects; }
    const std::vector<PlayerRecord>& players() const { return m_players; }
    const std::shared_ptr<NSTimer>& timer() const { return m_timer; }
    bool timerCanRun() const { return m_timerCanRun; }
    bool isCreating() const { return m_isCreating; }

private:
    OrloModelManager() = default;

    std::vector<SceneRecord> m_objects;
    std::vector<PlayerRecord> m_players;
    std::shared_ptr<NSTimer> m_timer;
    bool m_timerCanRun = false;
    bool m_isCreating = false;
};

} // namespace nivora::call
