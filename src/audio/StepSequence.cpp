/*
 * Turns a text pattern into steps and draws them as tones. parse splits the text and leaves note
 * names to noteNumber; render then walks the steps cyclically, joins each note with the holds
 * after it, and adds one Tone per note to the buffer.
 */
#include "audio/StepSequence.h"

#include <cctype>
#include <string>

namespace ks {

int StepSequence::noteNumber(std::string_view name) {
  if (name.size() < 2) return kRest;
  // Semitones above C, because octave numbers change at C; A and B therefore sit at the top, at 9
  // and 11.
  static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return kRest;
  int note = kOffsets[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++note;
    ++i;
  } else if (name[i] == 'b') {
    --note;
    ++i;
  }
  // Exactly one octave digit must remain, so "C", "C10" and "C-1" all become rests.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return kRest;
  const int octave = name[i] - '0';
  // "Bb3" gives 12 * (3 + 1) + 11 - 1 = 58.
  return 12 * (octave + 1) + note;
}

StepSequence StepSequence::parse(std::string_view text) {
  std::vector<int> steps;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    if (end == pos) break;
    const std::string_view token = text.substr(pos, end - pos);
    if (token == "-") {
      steps.push_back(kHold);
    } else if (token == ".") {
      steps.push_back(kRest);
    } else {
      steps.push_back(noteNumber(token));
    }
    pos = end;
  }
  return StepSequence(std::move(steps));
}

void StepSequence::append(const StepSequence& more) {
  steps_.insert(steps_.end(), more.steps_.begin(), more.steps_.end());
}

void StepSequence::render(SynthBuffer& out, const Voice& voice, double stepSeconds,
                          int totalSteps) const {
  // Also keeps the `% n` below from dividing by zero.
  if (steps_.empty()) return;
  const int n = static_cast<int>(steps_.size());
  int step = 0;
  while (step < totalSteps) {
    const int note = steps_[static_cast<size_t>(step % n)];
    int held = 1;
    // The look-ahead wraps, so a hold opening the pattern extends a note that ends the previous
    // round. It stops at `totalSteps`.
    while (step + held < totalSteps && steps_[static_cast<size_t>((step + held) % n)] == kHold) {
      ++held;
    }
    // Rests are silent, and so is a hold at the very first step, which has no note to extend.
    // Testing before transposing keeps a rest from becoming a note.
    if (note >= 0) {
      Tone tone;
      tone.start = step * stepSeconds;
      tone.length = held * stepSeconds;
      tone.freq = noteFrequency(note + voice.transpose);
      tone.wave = voice.wave;
      tone.amp = voice.amp;
      tone.attack = 0.004;
      tone.release = voice.release;
      tone.decay = voice.decay;
      tone.vibratoHz = voice.vibratoHz;
      tone.vibratoSemitones = voice.vibratoSemitones;
      out.addTone(tone);
    }
    step += held;
  }
}

}  // namespace ks
