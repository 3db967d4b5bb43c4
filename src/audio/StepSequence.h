#pragma once
#include <string_view>
#include <vector>

#include "audio/SynthBuffer.h"

namespace ks {

/// One line of a step pattern: a MIDI note per step, or a hold of the previous note, or a rest.
class StepSequence {
 public:
  static constexpr int kRest = -1;
  static constexpr int kHold = -2;

  StepSequence() = default;
  explicit StepSequence(std::vector<int> steps) : steps_(std::move(steps)) {}

  /// Parses space-separated steps: a note ("C4", "F#5", "Bb3"), "-" to hold, "." to rest.
  /// Unreadable tokens become rests, so a typo is heard as a gap and not a crash.
  static StepSequence parse(std::string_view text);
  /// MIDI number of a note name such as "C4" (60) or "F#5"; kRest when it is not a note.
  static int noteNumber(std::string_view name);

  const std::vector<int>& steps() const { return steps_; }
  void append(const StepSequence& more);

  /// Voice used to play the sequence's notes.
  struct Voice {
    Wave wave = Wave::Square;
    float amp = 0.2f;
    double decay = 0.0;     ///< per-note exponential decay, seconds (0 = held)
    double release = 0.03;  ///< fade at each note's end, seconds
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    int transpose = 0;  ///< semitones added to every note
  };

  /// Draws the notes into `out`, repeating the sequence until `totalSteps` have been played.
  void render(SynthBuffer& out, const Voice& voice, double stepSeconds, int totalSteps) const;

 private:
  std::vector<int> steps_;
};

}  // namespace ks
