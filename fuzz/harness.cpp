/*
 * Runs one program on a headless machine and checks invariants as it goes. The program keeps
 * control of its own loop: run_steps installs a StepFeeder as the machine's input source, and each
 * request for input lands in StepFeeder::next, which checks what the last step left before it
 * pushes another. A used-up input, a failed start-up or a broken invariant comes back as an
 * exception through the program's entry, and run_steps turns it into a RunReport. fuzz_one_input
 * wraps this for the fuzz targets and aborts on a finding.
 */
#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/host/run/keys.h>
#include <somarik/reset.h>

#include "fuzz/file_fixture.h"

namespace somarik::fuzz {

namespace {

// Thrown from between two steps to leave the program where it stands.
struct InvariantBroken {
    std::string what;
};

host::InputTransition paced(host::InputKind kind, uint16_t key = 0) {
    host::InputTransition t;
    t.kind = kind;
    t.key = key;
    t.after_wait = true;
    return t;
}

// Every button up, Alt up, then Escape over and over: from wherever the
// input left the program, this leads back to its main loop.
std::vector<Step> closing_steps(const host::Machine& m) {
    // The list fits the machine's state at the moment of the call. With a button held and Alt down
    // it has 1 + 1 + 12 = 14 steps, otherwise 12 or 13. It is never empty, which begin_closing
    // relies on when it takes the first step.
    std::vector<Step> steps;
    if (m.mouse.installed && m.feed.mouse_buttons() != 0) {
        host::InputTransition up = paced(host::InputKind::Mouse);
        // The release comes at the pointer's present position, so that it is not a move as well.
        up.x = m.feed.mouse_x();
        up.y = m.feed.mouse_y();
        up.buttons = 0;
        steps.push_back({up});
    }
    if (m.feed.shift_state() != 0) steps.push_back({paced(host::InputKind::AltUp)});
    for (size_t i = 0; i < CLOSING_ESCAPES; ++i) steps.push_back({paced(host::InputKind::Key, host::key::ESC)});
    return steps;
}

class StepFeeder {
public:
    StepFeeder(host::HeadlessMachine& m, const ProgramUnderTest& p, const DecodedInput& in, RunOptions options,
               RunReport* r)
        : machine_(m), program_(p), input_(in), options_(options), report_(r) {}

    // The machine's input source: checks what the last step left, then hands
    // out the next one.
    bool next() {
        bool changed = false;
        if (!machine_.feed.empty()) {
            // Nobody reads it (a mouse sample with the pointer off, say):
            // what it changes takes effect, and the input goes on.
            host::InputTransition t = machine_.feed.pop();
            // An unread key leaves no state behind, but Alt and mouse changes do, and
            // closing_steps reads that state.
            if (t.kind != host::InputKind::Key) machine_.feed.apply(t);
            ++report_->unread;
            changed = true;
        }
        // One transition is dropped per call, so the program gets another chance at the rest of
        // the step.
        if (!machine_.feed.empty()) return true;
        if (unchecked_) check();
        const Step* step = next_step();
        // When a drop emptied the feed and no step is left, this still reports true once, so the
        // program can react to the change. The next call finds nothing to drop and returns false.
        if (step == nullptr) return changed;
        for (const host::InputTransition& t : *step) machine_.feed.push(t);
        ++report_->steps;
        report_->transitions += step->size();
        unchecked_ = true;
        return true;
    }

    std::string after_step(const std::string& what) const {
        std::ostringstream s;
        s << what << " (after step " << report_->steps << ": " << input_steps_ << " of the input's "
          << input_.steps.size() << ", then " << closing_index_ << " closing)";
        return s.str();
    }

private:
    void check() {
        unchecked_ = false;
        ++report_->checks;
        if (machine_.heap.used() > report_->peak_heap) report_->peak_heap = machine_.heap.used();
        const HeapRules rules = {program_.owned, program_.open_blocks_max};
        std::string what = check_always(machine_, rules);
        // True only when the last closing step has been handed out and the feed is empty again, so
        // the program has had the whole sequence.
        if (what.empty() && settle_pending_ && closing_index_ == closing_.size()) {
            settle_pending_ = false;
            ++report_->settled_checks;
            what = check_settled(machine_, rules, Settled::MidRun);
            if (!what.empty()) what = "settled: " + what;
        }
        // This unwinds through the program's own frames up to the handler in run_steps.
        if (!what.empty()) throw InvariantBroken{after_step(what)};
    }

    // Closing steps under way go first, then the input's steps, then one final closing sequence,
    // then null.
    const Step* next_step() {
        if (closing_index_ < closing_.size()) return &closing_[closing_index_++];
        if (input_steps_ < input_.steps.size()) {
            // With settle_every at 10, the closing steps come in after input step 10. When they
            // run out input_steps_ is still 10, and settled_at_ is what lets step 11 through
            // instead of closing again.
            if (options_.settle_every != 0 && input_steps_ > 0 && input_steps_ % options_.settle_every == 0 &&
                !settled_at_ ) {
                settled_at_ = true;
                return begin_closing(true);
            }
            settled_at_ = false;
            return &input_.steps[input_steps_++];
        }
        if (!final_closing_) {
            final_closing_ = true;
            // No settled check is asked for here, because run_steps makes its own after the
            // program stops.
            return begin_closing(false);
        }
        return nullptr;
    }

    const Step* begin_closing(bool settle_after) {
        closing_ = closing_steps(machine_);
        closing_index_ = 0;
        settle_pending_ = settle_after;
        // The pointer is into closing_ and holds until the next begin_closing replaces the vector.
        // next copies the transitions out before that can happen.
        return &closing_[closing_index_++];
    }

    host::HeadlessMachine& machine_;
    const ProgramUnderTest& program_;
    const DecodedInput& input_;
    RunOptions options_;
    RunReport* report_;
    size_t input_steps_ = 0;
    std::vector<Step> closing_;
    size_t closing_index_ = 0;
    bool settled_at_ = false;  // the closing steps at this point of the input came already
    bool final_closing_ = false;
    bool settle_pending_ = false;
    bool unchecked_ = false;
};

void configure(host::HeadlessMachine& m, const MachineSetup& setup) {
    host::HostOptions options;
    options.heap = setup.heap;
    options.no_mouse = !setup.mouse;
    host::configure_machine(m, options);
    m.mouse.variant = setup.mouse_variant;
    m.echo_stdout = false;
    // The file selector walks a small fixed tree, the same in every run.
    const FileFixture& files = file_fixture();
    host::DosFilesSettings dos;
    dos.drives = {{'C', files.drive_c}, {'D', files.drive_d}};
    dos.process_dir = files.drive_c;
    dos.report = false;
    m.dos.configure(dos);
}

}  // namespace

RunReport run_steps(const ProgramUnderTest& program, const DecodedInput& input, RunOptions options) {
    RunReport report;
    host::HeadlessMachine machine;
    configure(machine, input.setup);
    StepFeeder feeder(machine, program, input, options, &report);
    machine.input_source = [&feeder] { return feeder.next(); };
    host::set_current(&machine);
    // A fuzzer runs many inputs in one process, so the library's state and the program's are both
    // put back, or one run would depend on those before it.
    somarik_reset();
    program.reset();
    try {
        report.exit_code = program.entry();
        report.end = RunEnd::Exited;
    } catch (const host::ScriptEnded&) {
        report.end = RunEnd::InputUsedUp;
    } catch (const host::ProgramAborted& abort) {
        report.end = RunEnd::NoMemoryToStart;
        report.message = abort.message;
        // Running out of memory at start-up is a finding only if the heap should have been enough.
        // If startup_bytes were 5096, a heap of 5000 would be an ordinary end and one of 5096 a
        // finding.
        if (input.setup.heap >= program.startup_bytes)
            report.finding = "start-up stopped with a heap of " + std::to_string(input.setup.heap) +
                             " bytes, enough for its " + std::to_string(program.startup_bytes) + ": " + abort.message;
    } catch (const InvariantBroken& broken) {
        report.finding = broken.what;
    }
    // After a broken invariant the first finding is kept, and a program that never started has no
    // settled state to check.
    if (report.finding.empty() && report.end != RunEnd::NoMemoryToStart) {
        ++report.checks;
        ++report.settled_checks;
        std::string what = check_settled(machine, {program.owned, program.open_blocks_max},
                                         report.end == RunEnd::Exited ? Settled::Ended : Settled::AtMainLoop);
        if (!what.empty()) report.finding = "settled: " + feeder.after_step(what);
    }
    host::set_current(nullptr);
    return report;
}

std::string describe(const RunReport& r) {
    std::ostringstream s;
    // The finding is tested first because a broken invariant leaves r.end at its initial
    // InputUsedUp.
    const char* end = !r.finding.empty()                ? "stopped at a finding"
                      : r.end == RunEnd::Exited          ? "the program exited"
                      : r.end == RunEnd::NoMemoryToStart ? "start-up had no memory"
                                                         : "the input was used up";
    s << end << " after " << r.steps << " steps (" << r.transitions << " transitions, " << r.unread
      << " unread), " << r.checks << " checks (" << r.settled_checks << " settled), peak heap " << r.peak_heap
      << " bytes";
    if (!r.finding.empty()) s << "; FINDING: " << r.finding;
    return s.str();
}

int fuzz_one_input(const ProgramUnderTest& program, const uint8_t* data, size_t size) {
    DecodedInput input = decode_input({data, size}, FUZZ_MAX_TRANSITIONS);
    // With default options settle_every is 0, so closing steps come only at the end.
    RunReport r = run_steps(program, input);
    if (!r.finding.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.name, describe(r).c_str());
        std::abort();
    }
    return 0;
}

}  // namespace somarik::fuzz
