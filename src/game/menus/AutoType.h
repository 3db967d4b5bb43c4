#pragma once
// Types out the text of its own text object one character at a time with a typing sound, then
// reveals two objects (on the consent panel: the privacy-policy and agree buttons). The text is
// laid out as the whole story from the first character, so no word moves as the rest appears.
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"

namespace ks {

class AutoType : public Script {
 public:
  float delay = 0.05f;               ///< seconds between two characters
  Ref<Text> txt;                     ///< the text on this object, found on creation
  std::string story;                 ///< the full text, taken from txt on creation
  Ref<AudioSource> typingSound;      ///< the audio source on this object, found on creation
  std::string soundClip = "typing";  ///< the typing sound
  Ref<Entity> pp;                    ///< revealed when typing ends
  Ref<Entity> agree;                 ///< revealed when typing ends

  void onCreate() override;
  Sequence PlayText();

  /// The text as 16-bit units (the characters typed one at a time).
  static std::u16string unitsOf(const std::string& utf8);
  /// UTF-8 bytes that typing unit `i` of `text` adds: nothing for the first half of a pair,
  /// the whole character for its second half.
  static std::string bytesOfUnit(const std::u16string& text, size_t i);

  static void describe(ClassBuilder<AutoType>& c);
};

}  // namespace ks
