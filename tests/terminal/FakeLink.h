#pragma once
// A terminal link for tests of the VT console: what the far end sends is
// scripted against a clock of its own, which moves only as the console
// waits (no real time passes), and everything the console writes and does
// to the link is recorded.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/TerminalLink.h"

namespace meridox::test {

class FakeLink : public TerminalLink {
public:
    using milliseconds = std::chrono::milliseconds;

    // A wait with no limit and nothing scripted to end it: the console would
    // wait for ever.
    struct WaitsForever : std::logic_error {
        WaitsForever() : std::logic_error("the console waits with nothing to come") {}
    };

    // ---- The far end, as the test scripts it ----

    // Bytes the terminal sends `after` from now on the fake clock.
    void send(std::string bytes, milliseconds after = milliseconds{0}) {
        arrive(Arrival{now_ + after, std::move(bytes), std::nullopt});
    }
    // A host event `after` from now.
    void raise(HostEvent event, milliseconds after = milliseconds{0}) {
        arrive(Arrival{now_ + after, {}, event});
    }
    void resize(std::optional<TerminalSize> size) {
        size_ = size;
        raise({HostEvent::Kind::Resized});
    }
    // Time passing while the console does not wait (the run is busy).
    void advance(milliseconds by) { now_ += by; }
    // The terminal is gone: every read from now on says so, and so does
    // taking it again.
    void hangUp(int status) { goneStatus_ = status; }

    // ---- What the console did ----

    // Everything written, the give-back's bytes included, since the last call.
    std::string output() { return std::exchange(output_, {}); }
    bool taken() const { return taken_; }
    int stops() const { return stops_; }
    // Whether the terminal had been given back at every stop.
    bool givenBackAtEachStop() const { return givenBackAtStops_; }
    const std::string& preparedGiveBack() const { return giveBack_; }
    // Bytes sent that the console has not read.
    std::size_t unread() const {
        std::size_t n = 0;
        for (const Arrival& a : arrivals_) n += a.bytes.size();
        return n;
    }
    milliseconds elapsed() const { return std::chrono::duration_cast<milliseconds>(now_ - Clock::time_point{}); }

    // ---- What the link tells the console ----

    std::size_t readSize = 4096;
    // What every read and every wait costs on the clock, besides its wait.
    std::chrono::microseconds readTime{0};
    bool fromTerminal = true;
    bool enterIsLf = false;
    bool stdioConsole = false;

    // ---- TerminalLink ----

    void write(std::string_view bytes) override { output_ += bytes; }
    LinkInput read(std::optional<milliseconds> within) override { return wait(within, true); }
    void idle(std::optional<milliseconds> within) override { wait(within, false); }
    std::vector<HostEvent> events() override {
        takeEvents();
        return std::exchange(events_, {});
    }
    void stop() override {
        ++stops_;
        if (taken_) givenBackAtStops_ = false;
    }
    std::optional<TerminalSize> size() const override { return size_; }
    Clock::time_point now() const override { return now_; }
    void prepareGiveBack(std::string_view bytes) override { giveBack_ = bytes; }
    void giveBack() override {
        output_ += giveBack_;
        taken_ = false;
    }
    std::optional<int> take() override {
        if (goneStatus_) return goneStatus_;
        taken_ = true;
        return std::nullopt;
    }
    bool keysFromTerminal() const override { return fromTerminal; }
    bool earlyEnterIsLf() const override { return enterIsLf; }
    bool stdioIsConsole() const override { return stdioConsole; }

private:
    struct Arrival {
        Clock::time_point at;
        std::string bytes;
        std::optional<HostEvent> event;
    };

    void arrive(Arrival a) {
        const auto later = std::upper_bound(arrivals_.begin(), arrivals_.end(), a.at,
                                            [](Clock::time_point at, const Arrival& b) { return at < b.at; });
        arrivals_.insert(later, std::move(a));
    }

    // Moves the clock to the first arrival within the limit (or to the
    // limit), then takes what has arrived: its events, and one read's worth
    // of bytes when reading. A terminal that is gone is so at once.
    LinkInput wait(std::optional<milliseconds> within, bool reading) {
        now_ += readTime;
        if (reading && goneStatus_) return {{}, goneStatus_};
        const auto next = std::find_if(arrivals_.begin(), arrivals_.end(),
                                       [&](const Arrival& a) { return a.event || reading; });
        if (next != arrivals_.end() && (!within || next->at <= now_ + *within)) {
            now_ = std::max(now_, next->at);
        } else if (within) {
            now_ += *within;
        } else {
            throw WaitsForever();
        }
        takeEvents();
        if (!reading || arrivals_.empty() || arrivals_.front().at > now_) return {};
        Arrival& first = arrivals_.front();
        LinkInput input{first.bytes.substr(0, readSize), std::nullopt};
        first.bytes.erase(0, readSize);
        if (first.bytes.empty()) arrivals_.pop_front();
        return input;
    }

    void takeEvents() {
        for (auto a = arrivals_.begin(); a != arrivals_.end() && a->at <= now_;) {
            if (a->event) {
                events_.push_back(*a->event);
                a = arrivals_.erase(a);
            } else {
                ++a;
            }
        }
    }

    Clock::time_point now_{};
    std::deque<Arrival> arrivals_;
    std::vector<HostEvent> events_;
    std::optional<TerminalSize> size_ = TerminalSize{25, 80};
    std::optional<int> goneStatus_;
    std::string output_;
    std::string giveBack_;
    bool taken_ = true;
    int stops_ = 0;
    bool givenBackAtStops_ = true;
};

}  // namespace meridox::test
