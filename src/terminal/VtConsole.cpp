#include "terminal/VtConsole.h"

#include <algorithm>
#include <iterator>

#include "terminal/TerminalSequences.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;

// How often the keys typed before the start are read at most.
constexpr int kEarlyReads = 16;
// How often one look at the keys reads at most, without waiting.
constexpr int kAvailableReads = 64;

}  // namespace

VtConsole::VtConsole(TerminalLink& link, Charset charset, Erase erase, CodePage codePage)
    : link_(link), renderer_(charset, erase), decoder_(charset, KeyDecoder::kEscapeWait, codePage), lastTick_(link.now()) {
    prepareGiveBack();
    updateSize();
    takeEarlyInput();
}

VtConsole::~VtConsole() { giveBack(); }

// The terminal goes back as the host found it: attributes reset, the
// cursor shown in its default shape where the model has it, then its modes.
void VtConsole::giveBack() {
    awaitAnswers();
    link_.giveBack();
}

// Answers that came after the terminal was given back would be read by the
// shell as typed text: while they are still due, what the terminal sends
// is read first, up to DA1 (which ends them) or for kAnswersDue at most.
// Keys among them go to the type-ahead as far as it has room, for a run
// that goes on after a suspend; the host's events wait for the next look.
// A terminal that is gone sends nothing more. Nothing here ends the run.
void VtConsole::awaitAnswers() {
    giveUpLateAnswers();
    const auto until = std::min(link_.now() + kAnswersDue, askedAt_ + kAnswersAwaited);
    while (keyboard_.awaiting() && !gone_) {
        const auto left = std::chrono::ceil<milliseconds>(until - link_.now());
        if (left.count() <= 0) return;
        const LinkInput input = link_.read(left);
        std::vector<HostEvent> arrived = link_.events();
        heldEvents_.insert(heldEvents_.end(), std::make_move_iterator(arrived.begin()),
                           std::make_move_iterator(arrived.end()));
        if (input.goneStatus) gone_ = true;
        for (std::string& key : decoder_.feed(input.bytes)) {
            if (typeAhead_.hasRoom()) typeAhead_.add(std::move(key), false);
        }
        takeReplies();
    }
}

void VtConsole::prepareGiveBack() {
    // What was pushed for the keys is popped first. Before anything is
    // shown, the cursor stays where the shell left it; at the size notice it
    // goes below the notice.
    // A key script plays on under the notice, so its run can end while the
    // notice is up: the notice is erased then, and the cursor is left at
    // the top, so that none is left once the run has ended.
    const int below = renderer_.rowBelowNotice();
    if (below != 0 && !link_.keysFromTerminal()) {
        // The pen is put back first, so that the screen is cleared in the
        // terminal's own colours.
        link_.prepareGiveBack(keyboard_.popBytes() + Renderer::restoreSequence(CursorView{1, 1, CursorShape::Default}) +
                              std::string(seq::kClearScreen));
        return;
    }
    link_.prepareGiveBack(keyboard_.popBytes() +
                          (below != 0   ? Renderer::restoreSequence(CursorView{below, 1, CursorShape::Default})
                           : presented_ ? Renderer::restoreSequence(shownCursor_)
                                        : Renderer::restoreSequence()));
}

// ---- Output ------------------------------------------------------------------

void VtConsole::present(const ScreenCells& cells, const CursorView& cursor) {
    serviceEvents(false);
    shownCells_ = cells;
    shownCursor_ = cursor;
    std::string bytes = renderer_.render(shownCells_, shownCursor_);
    if (!presented_) bytes.insert(0, seq::kNormalKeysNoMouse);
    // The answers to a query come back with the keys: ask only a terminal
    // whose keys are read here.
    if (!presented_ && link_.keysFromTerminal()) {
        // With the first frame, in the same write: nothing waits for the
        // answers, which come in with the keys.
        bytes += KeyboardModes::kQuery;
        keyboard_.asked();
        askedAt_ = link_.now();
        decoder_.awaitReplies(true);
    }
    presented_ = true;
    link_.write(bytes);
    prepareGiveBack();
}

// The terminal's answers among the bytes read: once DA1 has come, what
// suits the terminal is pushed, and the way back pops it.
void VtConsole::takeReplies() {
    const std::vector<keyseq::TerminalReply> replies = decoder_.takeReplies();
    if (replies.empty() || !keyboard_.awaiting()) return;
    for (const keyseq::TerminalReply& reply : replies) {
        const std::string push = keyboard_.take(reply);
        if (!push.empty()) link_.write(push);
    }
    decoder_.awaitReplies(keyboard_.awaiting());
    prepareGiveBack();
}

void VtConsole::repaint() {
    if (!presented_) return;
    link_.write(renderer_.render(shownCells_, shownCursor_));
    prepareGiveBack();
}

void VtConsole::bell() { link_.write(seq::kBell); }

// ---- Host events and size ----------------------------------------------------

void VtConsole::serviceEvents(bool mayEnd) {
    using Kind = HostEvent::Kind;
    bool resized = false;
    bool resumed = false;
    for (std::vector<HostEvent> arrived = takeEvents(); !arrived.empty(); arrived = takeEvents()) {
        for (const HostEvent& event : arrived) {
            switch (event.kind) {
                case Kind::Resized: resized = true; break;
                case Kind::Resumed: resumed = true; break;
                case Kind::Suspend:
                    suspend();
                    resumed = true;
                    break;
                case Kind::End:
                    if (!endStatus_) endStatus_ = event.status;
                    break;
            }
        }
    }
    const bool taken = !resumed || resume();
    if (taken && (resized || resumed)) {
        updateSize();
        repaint();
    }
    if (mayEnd && endStatus_) throw HostEnded{*endStatus_};
}

// Looked at before what was read is decoded, so that no timer is needed:
// a terminal that leaves the query unanswered costs no wake-up.
void VtConsole::giveUpLateAnswers() {
    if (!keyboard_.awaiting() || link_.now() - askedAt_ < kAnswersAwaited) return;
    keyboard_.giveUp();
    decoder_.awaitReplies(false);
}

// Those held while the answers were awaited first, then the link's own.
std::vector<HostEvent> VtConsole::takeEvents() {
    std::vector<HostEvent> arrived = std::exchange(heldEvents_, {});
    std::vector<HostEvent> fresh = link_.events();
    arrived.insert(arrived.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    return arrived;
}

// The terminal goes back to the shell as it was, and the run stops.
void VtConsole::suspend() {
    giveBack();
    link_.stop();
}

// The terminal is taken again: what was pushed for the keys is pushed
// again, and what it shows is no longer known. A terminal that has gone
// meanwhile (a hang-up comes with a resume of its own) is not drawn on
// again; the run ends at the next wait, as if a read had found it gone.
bool VtConsole::resume() {
    if (const std::optional<int> status = link_.take()) {
        gone_ = true;
        if (!endStatus_) endStatus_ = status;
        return false;
    }
    link_.write(keyboard_.pushBytes());
    renderer_.forget();
    return true;
}

// A size the terminal does not report counts as 80 x 25.
void VtConsole::updateSize() {
    const TerminalSize size = link_.size().value_or(TerminalSize{kRows, kCols});
    renderer_.resize(size.rows, size.cols);
}

// ---- Input -------------------------------------------------------------------

// While the notice asks for a larger terminal, keys stay in the type-ahead.
bool VtConsole::keysHeldBack() const { return presented_ && renderer_.tooSmall(); }

std::string VtConsole::pollKey() {
    serviceEvents(true);
    readAvailable();
    expireEscape();
    return keysHeldBack() ? std::string() : typeAhead_.take();
}

std::string VtConsole::waitKey() {
    for (;;) {
        serviceEvents(true);
        if (!typeAhead_.empty() && !keysHeldBack()) return typeAhead_.take();
        waitForInput(std::nullopt);
    }
}

void VtConsole::pause(milliseconds length) {
    const auto until = link_.now() + length;
    for (;;) {
        serviceEvents(true);
        const auto left = std::chrono::ceil<milliseconds>(until - link_.now());
        if (left.count() <= 0) return;
        waitForInput(left);
    }
}

void VtConsole::discardTypeAhead() {
    readAvailable();
    typeAhead_.clear();
}

// Blocks until input, a host event, the end of an Esc wait or the limit.
// With the type-ahead full, the terminal's bytes are left where they wait.
void VtConsole::waitForInput(std::optional<milliseconds> limit) {
    std::optional<milliseconds> timeout = limit;
    if (decoder_.holding()) {
        const milliseconds left = decoder_.waitLeft();
        timeout = std::min(timeout.value_or(left), left);
    }
    if (typeAhead_.hasRoom()) {
        takeRead(link_.read(timeout));
    } else {
        link_.idle(timeout);
    }
    expireEscape();
}

// Keys typed before the terminal was taken went through its line mode: Enter
// arrives as LF when that mode turned CR into LF. Those bytes are read now
// and such an LF is Enter again. Nothing here ends the run; a terminal that
// is gone is found again by the first wait.
void VtConsole::takeEarlyInput() {
    const bool enterIsLf = link_.earlyEnterIsLf();
    for (int reads = 0; reads < kEarlyReads && typeAhead_.hasRoom(); ++reads) {
        LinkInput input = link_.read(milliseconds{0});
        if (input.goneStatus || input.bytes.empty()) return;
        if (enterIsLf) std::replace(input.bytes.begin(), input.bytes.end(), '\n', '\r');
        queueKeys(decoder_.feed(input.bytes));
    }
}

// Everything typed so far, without waiting, as far as the type-ahead has
// room; the rest waits in the terminal.
void VtConsole::readAvailable() {
    for (int reads = 0; reads < kAvailableReads && typeAhead_.hasRoom(); ++reads) {
        if (!takeRead(link_.read(milliseconds{0}))) return;
    }
}

// What one read brought during the run: the end of a terminal that is gone,
// or its bytes as keys and answers. False when nothing came.
bool VtConsole::takeRead(const LinkInput& input) {
    if (input.goneStatus) throw endGone(*input.goneStatus);
    if (input.bytes.empty()) return false;
    lastTick_ = link_.now();
    giveUpLateAnswers();
    queueKeys(decoder_.feed(input.bytes));
    return true;
}

// Tells the decoder how much time has passed since it last heard; the part
// of a millisecond not yet told is kept for the next time.
void VtConsole::expireEscape() {
    const auto now = link_.now();
    if (!decoder_.holding()) {
        lastTick_ = now;
        return;
    }
    const auto passed = std::chrono::floor<milliseconds>(now - lastTick_);
    lastTick_ += passed;
    queueKeys(decoder_.elapse(passed));
}

// The end of the run a terminal that is gone brings.
HostEnded VtConsole::endGone(int status) {
    gone_ = true;
    return HostEnded{status};
}

void VtConsole::queueKeys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) typeAhead_.add(key, keysHeldBack());
    takeReplies();
}

}  // namespace meridox
