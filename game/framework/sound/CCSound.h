// A game sound with a closed-caption line of its owner's caption display.
#pragma once

#include <cstdint>

#include "framework/sound/GameSound.h"

class ClosedCaption;

class CCSound : public GameSound {
public:
  // The caption display belongs to the owner and must outlive the sound.
  CCSound(const char* name, const char* file, ClosedCaption* caption, uint32_t captionNumber, bool pausable,
          bool streamed);
  ~CCSound() override;

  // Plays the sound and shows its caption for the sound's length; a sound without a caption display
  // only plays.
  void Play(bool loop, bool restart) override;
  // Stops the sound and hides the caption display.
  void Stop() override;

  // A numbered voice line is named by its caption line in decimal ("0100" is line 100): the number
  // its leading digits give, held at the largest u32; 0 for none. Blanks and signs are no part of a
  // line's name, so they end the number like any other character.
  static uint32_t LineNumberOf(const char* name);

  ClosedCaption* GetCaption() const { return m_caption; }
  uint32_t GetCaptionNumber() const { return m_captionNumber; }

private:
  uint32_t m_captionNumber;
  ClosedCaption* m_caption;
};
