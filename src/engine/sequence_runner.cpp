#include "engine/sequence_runner.h"

#include "engine/conversions.h"
#include "engine/point_table.h"

namespace vornick {
namespace {

// How a stretch of the run ended.
enum class Outcome {
  Continue,  // go on with the run
  Stop,      // a stop was requested (or the run is complete): finish the run
  Closing,   // the window is gone: leave without touching a control
  Refused,   // the desktop no longer lets the program click
};

std::int32_t TextToInt(std::string_view text) { return NumberToInteger(TextToNumber(text)); }

class Run {
 public:
  Run(Form& form, Input& input, RunState& run) : form_(form), input_(input), run_(run), table_(form) {}

  void Execute() {
    // The pass count is fixed for the whole run; the repeats of a row and the
    // end-of-pass test read the box again, so an edit during the run counts.
    // The counters are 64-bit so that a limit of INT32_MAX cannot wrap them.
    const std::int32_t pass_limit = TextToInt(table_.LoopCountText());
    for (std::int64_t pass = 1; pass <= pass_limit; ++pass) {
      if (run_.stop_flag == 1) break;
      form_.SetText(kStatusLabel, "当前状态：正在运行！");
      run_.stop_flag = 0;
      const Outcome outcome = Pass();
      if (outcome == Outcome::Closing) return;
      if (outcome == Outcome::Refused) {
        form_.Set(kMainWindow, Prop::PositionState, kPositionNormal);
        form_.SetText(kStatusLabel, kClicksRefusedStatus);
        return;
      }
      if (outcome == Outcome::Stop) break;
    }
    form_.Set(kMainWindow, Prop::PositionState, kPositionNormal);
    form_.SetText(kStatusLabel, "当前状态：循环结束！");
  }

 private:
  Outcome Pass() {
    for (int row = 1; row <= kRowCount; ++row) {
      if (run_.stop_flag == 1) return Outcome::Stop;
      if (table_.IsRowSkipped(row)) continue;
      if (const Outcome o = Row(row); o != Outcome::Continue) return o;
    }
    // A stop during the last delay of the pass ends the run here too.
    if (run_.stop_flag == 1) return Outcome::Stop;

    ++run_.pass_counter;
    form_.SetText(kPassCountLabel, "当前循环次数：" + IntegerToText(run_.pass_counter));
    if (!input_.PacedDelay(TextToInt(table_.EndDelayText()))) return Outcome::Closing;
    if (TextToInteger(table_.LoopCountText()) == run_.pass_counter) run_.stop_flag = 1;
    return Outcome::Continue;
  }

  Outcome Row(int row) {
    const std::int32_t repeat_limit = TextToInt(table_.LoopCountText());
    for (std::int64_t repeat = 1; repeat <= repeat_limit; ++repeat) {
      // With zero delays nothing else gets dispatched, so the emergency stop
      // gets its own chance before every click.
      input_.HandlePendingHotkey();
      if (!form_.Alive()) return Outcome::Closing;
      if (run_.stop_flag == 1) return Outcome::Stop;

      const std::int32_t x = TextToInt(table_.XText(row));
      const std::int32_t y = TextToInt(table_.YText(row));
      if (!input_.SimulateClick(x, y, ClickKindFromIndex(table_.KindIndex(row)))) return Outcome::Refused;
      if (!input_.PacedDelay(TextToInt(table_.DelayText(row)))) return Outcome::Closing;
      form_.SetText(kStatusLabel, "当前状态：正在循环.....");
    }
    return Outcome::Continue;
  }

  Form& form_;
  Input& input_;
  RunState& run_;
  PointTable table_;
};

}  // namespace

void SequenceRunner(Form& form, Input& input, RunState& run) { Run(form, input, run).Execute(); }

}  // namespace vornick
