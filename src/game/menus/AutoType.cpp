/*
 * Types a label's text out step by step with a sound, then shows two further objects. Creation
 * moves the text from the label into `story` and starts the sequence, which splits the story into
 * UTF-16 units and appends each one as UTF-8 after the last.
 */
#include "game/menus/AutoType.h"

#include "engine/Entity.h"
#include "engine/Utf8.h"

namespace ks {

std::u16string AutoType::unitsOf(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c >> 5) == 0x6) {
      cp = c & 0x1f;
      len = 2;
    } else if ((c >> 4) == 0xe) {
      cp = c & 0x0f;
      len = 3;
    } else if ((c >> 3) == 0x1e) {
      cp = c & 0x07;
      len = 4;
    } else {
      // A byte that cannot start a character becomes one replacement mark, and decoding resumes at
      // the next byte.
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // The text ends inside a character: one mark stands for the remainder.
    if (i + len > s.size()) {
      out += u'\uFFFD';
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (!ok) {
      out += u'\uFFFD';
      // Only the lead byte is skipped, so bytes C3 41 give a mark and then "A".
      ++i;
      continue;
    }
    i += len;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3ff));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string AutoType::bytesOfUnit(const std::u16string& text, size_t i) {
  char32_t cp = text[i];
  if (cp >= 0xD800 && cp < 0xDC00) return "";  // first half of a pair: shown with the second
  if (cp >= 0xDC00 && cp < 0xE000) {
    // A second half without its first becomes the replacement mark.
    if (i == 0 || text[i - 1] < 0xD800 || text[i - 1] >= 0xDC00) return "\xEF\xBF\xBD";
    cp = 0x10000 + ((char32_t(text[i - 1]) - 0xD800) << 10) + (cp - 0xDC00);
  }
  std::string out;
  appendUtf8(out, cp);
  return out;
}

void AutoType::onCreate() {
  txt = refTo(entity().get<Text>());
  if (txt) {
    story = txt->text;
    txt->set("");
    txt->layoutText = story;  // laid out as the whole story from the start: nothing jumps
  }
  typingSound = refTo(entity().get<AudioSource>());
  startSequence("PlayText");
}

Sequence AutoType::PlayText() {
  const std::u16string units = unitsOf(story);
  for (size_t i = 0;; ++i) {
    // An empty story arrives here at once, without a wait or a sound.
    if (i >= units.size()) {
      pp->setActive(true);
      agree->setActive(true);
      co_return;
    }
    // A pair takes two steps, the first adding nothing.
    if (Text* t = txt.get()) t->text += bytesOfUnit(units, i);
    co_await wait(delay);
    if (AudioSource* s = typingSound.get()) s->playOneShot(soundClip);
  }
}

void AutoType::describe(ClassBuilder<AutoType>& c) {
  c.field("delay", &AutoType::delay)
      .field("txt", &AutoType::txt, Need::Optional)
      .field("story", &AutoType::story)
      .field("typingSound", &AutoType::typingSound, Need::Optional)
      .field("soundClip", &AutoType::soundClip)
      .field("pp", &AutoType::pp)
      .field("agree", &AutoType::agree);
  c.sequence("PlayText", &AutoType::PlayText);
}

}  // namespace ks
