// Test helper for the boot's and the main loop's ordered steps: a table of
// rows, each naming a step, the effect it must leave, what to dirty before
// it runs and how to see its effect afterwards. Fed with the step numbers
// the step observer hears (before each step runs), it checks the previous
// row and dirties the next, so a step whose body is removed fails its row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MAIN_STEP_ROW {
    int32_t step;
    const char* effect;
    void (*dirty)();  // null: nothing to dirty
    bool (*check)();
};

class MAIN_STEP_CHECKER {
public:
    template <size_t N>
    void Begin(const MAIN_STEP_ROW (&rows)[N]) {
        rows_ = rows;
        count_ = N;
        pending_.clear();
        failed.clear();
    }
    // Called with each step number before that step runs.
    void Observe(int32_t step) {
        CheckPending();
        for (size_t i = 0; i < count_; ++i) {
            if (rows_[i].step != step) continue;
            if (rows_[i].dirty) rows_[i].dirty();
            pending_.push_back(&rows_[i]);
        }
    }
    // After the last step: checks the row still pending.
    void Finish() { CheckPending(); }

    // "step effect" of every row whose effect was missing.
    std::vector<std::string> failed;

private:
    void CheckPending() {
        for (const MAIN_STEP_ROW* row : pending_)
            if (!row->check()) failed.push_back(std::to_string(row->step) + " " + row->effect);
        pending_.clear();
    }

    const MAIN_STEP_ROW* rows_ = nullptr;
    size_t count_ = 0;
    // The rows of the step that runs now (a step may leave several effects).
    std::vector<const MAIN_STEP_ROW*> pending_;
};
