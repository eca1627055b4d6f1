// The scripted runner: each action is applied when the program has taken all earlier input
// and waits for more.
#include "replay/runner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "replay/dump.h"
#include "screen/backend.h"
#include "shell/startup.h"

namespace sm::replay {

namespace {

using Clock = std::chrono::steady_clock;

// Ends the process when the program runs longer than the timeout without waiting.
class Watchdog {
  public:
    // The watching thread starts inside the initialiser list, and the time starts to count from
    // construction, as last_ begins at the current time.
    explicit Watchdog(double seconds)
        : limit_(
              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
          thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            // The lock is released before join(): watch() has to take the mutex again to come out
            // of wait_for, see done_ and return.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Called from the program's thread while watch() reads the value on its own thread, so last_
    // is atomic and needs no lock.
    void stamp() { last_.store(Clock::now().time_since_epoch().count()); }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            wake_.wait_for(lock, std::chrono::milliseconds(50));
            const Clock::time_point last{Clock::duration(last_.load())};
            // done_ is tested again because it may have been set during the wait. The time is
            // looked at about every 50 ms, so the process ends slightly after the limit, not
            // exactly on it.
            if (!done_ && Clock::now() - last > limit_) {
                std::fprintf(stderr,
                             "stridemonitor-replay: the program did not wait for input in time\n");
                // _Exit runs no destructors or exit handlers and need not flush streams, so the
                // message is flushed first.
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    Clock::duration limit_;
    std::atomic<Clock::rep> last_{Clock::now().time_since_epoch().count()};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    // Declared last so that it is initialised last: watch() uses all the members above as soon as
    // the thread starts.
    std::thread thread_;
};

// Feeds the script to the program from inside its own waits: onIdle calls applyNext, which queues
// the next input. It keeps references to the script, options and watchdog, so all three must
// outlive it, and the callback holds this, so the object must stay where it was built.
class ScriptedBackend : public HeadlessBackend {
  public:
    ScriptedBackend(const Script& script, const RunOptions& options, Watchdog& watchdog)
        : HeadlessBackend(options.display),
          script_(script),
          options_(options),
          watchdog_(watchdog) {
        onIdle = [this] { applyNext(); };
    }

    bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) override {
        // Stamped on both sides of the wait, so the limit is measured afresh from the moment the
        // program gets its event and goes back to work.
        watchdog_.stamp();
        const bool got = HeadlessBackend::wait(event, deadlineMs);
        watchdog_.stamp();
        return got;
    }

    std::size_t unused() const { return script_.actions.size() - next_; }

  private:
    // Shots are taken on the spot; the first input action is queued and ends the turn.
    void applyNext() {
        while (next_ < script_.actions.size()) {
            // next_ moves on before the action is applied, so an action counts as used once it is
            // taken up. With "shot, shot, key", one call writes both shots, queues the key and
            // returns.
            const Action& action = script_.actions[next_++];
            switch (action.kind) {
                case Action::Kind::Shot:
                    shoot(action.name);
                    continue;
                case Action::Kind::Keys:
                    for (const std::string& key : action.keys)
                        queueKey(key);
                    break;
                case Action::Kind::Move:
                    queueMove(action.x, action.y);
                    break;
                case Action::Kind::Buttons:
                    queueButtons(action.buttons);
                    break;
                case Action::Kind::Tap:
                    // One batch, as a quick tap on a touchpad arrives.
                    queueMove(action.x, action.y);
                    queueButtons(1);
                    queueButtons(0);
                    break;
                case Action::Kind::Close:
                    queueClose();
                    break;
            }
            return;
        }
    }

    void shoot(const std::string& name) {
        const std::filesystem::path folder(options_.shotsFolder);
        std::error_code error;
        // The error is not looked at here: without the folder the text file fails to open, and the
        // test of the stream below reports it. A failed shot does not stop the run.
        std::filesystem::create_directories(folder, error);
        std::ofstream text(folder / (name + ".txt"), std::ios::binary);
        text << textDump(shownFrame());
        if (!text ||
            !writePng(shownFrame(), (folder / (name + ".png")).string(), options_.pngSize)) {
            std::fprintf(stderr, "stridemonitor-replay: could not write shot %s\n", name.c_str());
        }
    }

    const Script& script_;
    const RunOptions& options_;
    Watchdog& watchdog_;
    std::size_t next_ = 0;
};

}  // namespace

RunResult runScript(const Script& script, const RunOptions& options) {
    // Built before the backend that refers to it, and so destroyed after it.
    Watchdog watchdog(options.timeoutSeconds);
    ScriptedBackend scripted(script, options, watchdog);
    installBackend(&scripted);
    RunResult result;
    result.programStatus = runProgram();
    result.unusedActions = scripted.unused();
    // Uninstalled before scripted goes out of scope, so that no pointer to a dead object stays
    // installed.
    installBackend(nullptr);
    return result;
}

}  // namespace sm::replay
