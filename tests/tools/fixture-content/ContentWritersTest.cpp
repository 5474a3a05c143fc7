// The content generator's writers: its command line, the sprites' colours and frame marks, the tones
// and their waves, the output tree's folders and archives (read back through the engine's archive
// reader) and the manifest's order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/IMemoryBlock.h"
#include "core/ResourceAddress.h"
#include "core/ResourceZipfile.h"
#include "core/WinFileSpec.h"
#include "fixture-content/ContentOptions.h"
#include "fixture-content/Manifest.h"
#include "fixture-content/OutputTree.h"
#include "fixture-content/SpriteContent.h"
#include "fixture-content/TextContent.h"
#include "fixture-content/WaveWriter.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

namespace {

namespace fs = std::filesystem;
using fixture::ContentForm;
using fixture::DatabaseRef;
using fixture::Locale;
using fixture::Storage;
using fixture::VoiceKind;

TEST(ContentOptions, ParsesTheCommandLineAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    ContentForm form;
    VoiceKind voice;
  };
  // Each case gives the arguments, whether they parse, and the form and voice that should result.
  // The first case shows the defaults, directory form and speech voice, when only --out is given.
  // The third shows that options may come in any order. The refused cases are: nothing at all, no
  // --out, --out with no value or an empty one, an unknown form or voice, and a stray word.
  const std::vector<Case> cases = {
      {{"--out", "x"}, true, ContentForm::kDirectory, VoiceKind::kSpeech},
      {{"--out", "x", "--form", "qel", "--voice", "tone"}, true, ContentForm::kArchive, VoiceKind::kTone},
      {{"--form", "both", "--out", "x"}, true, ContentForm::kBoth, VoiceKind::kSpeech},
      {{}, false, {}, {}},
      {{"--form", "dir"}, false, {}, {}},
      {{"--out"}, false, {}, {}},
      {{"--out", ""}, false, {}, {}},
      {{"--out", "x", "--form", "zip"}, false, {}, {}},
      {{"--out", "x", "--voice", "loud"}, false, {}, {}},
      {{"--out", "x", "extra"}, false, {}, {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = fixture::ParseContentOptions(c.arguments, error);
    // ASSERT rather than EXPECT, so that a refused line is never dereferenced below; printing the
    // arguments names the failing case.
    ASSERT_EQ(options.has_value(), c.ok) << testing::PrintToString(c.arguments);
    if (!c.ok) {
      // A refusal must also fill the error text.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(options->m_out, fs::path("x"));
    EXPECT_EQ(options->m_form, c.form);
    EXPECT_EQ(options->m_voice, c.voice);
  }
}

// Colours that a 5-6-5 back buffer keeps, distinct for neighbouring animations, never the marks'.
TEST(SpriteContent, ColoursPassA16BitBufferUnchanged) {
  // The empty name and names with underscores are in the list, with 41 animations each, so the
  // colour scheme is tried well past a handful of animations.
  for (const std::string name : {"Cursor", "Hub_1", "Pilo_Hub_R", "blank", "", "prog_numbers"}) {
    for (int animation = 0; animation < 41; ++animation) {
      const uint32_t colour = fixture::AnimationColour(name, animation);
      // The mask requires a zero alpha byte and zero low bits in each channel (three in red and
      // blue, two in green). A colour such as 0xF8FCF8 passes, so going to 5-6-5 and back loses
      // nothing.
      EXPECT_EQ(colour & 0xFF070307, 0u) << name << " " << animation;
      EXPECT_NE(colour, fixture::kMarkOn);
      EXPECT_NE(colour, fixture::kMarkOff);
      // The colour depends only on the name and animation, so two calls agree.
      EXPECT_EQ(colour, fixture::AnimationColour(name, animation));
      if (animation > 0) {
        // Neighbouring animations differ, so one animation can be told from the next on screen.
        EXPECT_NE(colour, fixture::AnimationColour(name, animation - 1)) << name << " " << animation;
      }
    }
  }
}

TEST(SpriteContent, EachFrameCarriesItsNumberInTheCorner) {
  fixture::SpriteSpec spec;
  spec.m_name = "marks";
  spec.m_width = 30;
  spec.m_height = 10;
  // Loop(1) makes one frame and Hold(6) makes six, so the file holds seven images.
  spec.m_animations = {fixture::Loop(1), fixture::Hold(6)};
  spec.m_animations[1].m_offsetX = 7;
  const fixture::SpriteFile file = fixture::MakeSprite(spec);
  ASSERT_EQ(file.m_images.size(), 7u);
  ASSERT_EQ(file.m_animations.size(), 2u);
  EXPECT_EQ(file.m_animations[1].m_playMode, 1);
  // Frame image numbers start at one. Animation 0 uses image 1, and animation 1's frames 0 to 5
  // use images 2 to 7, so frame 5 is image 7, stored at m_images[6].
  EXPECT_EQ(file.m_animations[1].m_frames[5].m_image, 7);
  const fixture::SpriteFileImage& frame5 = file.m_images[6];  // frame 5 of animation 1: cells 1, 0, 1, 0
  // The animation's offset is carried into each of its images.
  EXPECT_EQ(frame5.m_x, 7);
  // Pixels are stored row by row, 30 to a row; the mask drops the alpha byte.
  const auto pixel = [&](int x, int y) {
    return frame5.m_pixels[static_cast<size_t>(y * 30 + x)] & 0xFFFFFF;
  };
  for (int cell = 0; cell < fixture::kMarkCells; ++cell) {
    // The mark spells the frame number in binary, with cell 0 as the lowest bit: 5 is 101, so the
    // cells read on, off, on, off. Each sample is one pixel into its cell, with the cells starting
    // at x = 1, on row 2.
    const uint32_t expected = (5 >> cell) & 1 ? fixture::kMarkOn : fixture::kMarkOff;
    EXPECT_EQ(pixel(1 + cell * fixture::kMarkCell + 1, 2), expected) << cell;
  }
  // The corner pixel outside the cells is the off colour, so the mark has a border.
  EXPECT_EQ(pixel(0, 0), fixture::kMarkOff);
  // The far corner shows the animation's own colour: the mark covers only the top left.
  EXPECT_EQ(pixel(29, 9), fixture::AnimationColour("marks", 1));
  // An opaque sprite has a full alpha byte.
  EXPECT_EQ(frame5.m_pixels[0] >> 24, 0xFFu);

  // A transparent sprite is zero in every byte, mark included.
  spec.m_transparent = true;
  for (const fixture::SpriteFileImage& image : fixture::MakeSprite(spec).m_images) {
    for (const uint32_t value : image.m_pixels) ASSERT_EQ(value, 0u);
  }
}

// An outline stands apart from its picture in every channel and, like the pictures, keeps its colour
// in a 5-6-5 back buffer and is never a mark's; the pictures nearest mid-grey too.
TEST(SpriteContent, OutlineColoursStandApartAndPassA16BitBuffer) {
  // Hand-picked pictures come first: mid-grey, its nearest 5-6-5 neighbour, and two with one
  // channel at the middle. These are where an outline has the least room to move 0x40 in every
  // channel. The animation colours follow.
  std::vector<uint32_t> pictures = {0x808080, 0x787C78, 0x000000 + 0x800000, 0xF8FCF8 - 0x800000};
  for (const std::string name : {"Hub_1", "sdl_Hub_bkg3", "SignIn_bkg"}) {
    for (int animation = 0; animation < 41; ++animation)
      pictures.push_back(fixture::AnimationColour(name, animation));
  }
  for (const uint32_t picture : pictures) {
    SCOPED_TRACE(testing::Message() << std::hex << picture);
    const uint32_t outline = fixture::OutlineColour(picture);
    EXPECT_EQ(outline & 0xFF070307, 0u);
    EXPECT_NE(outline, fixture::kMarkOn);
    EXPECT_NE(outline, fixture::kMarkOff);
    // Red, green and blue in turn must each differ from the picture by at least 0x40.
    for (const int shift : {16, 8, 0}) {
      const int difference =
          static_cast<int>(outline >> shift & 0xFF) - static_cast<int>(picture >> shift & 0xFF);
      EXPECT_GE(difference < 0 ? -difference : difference, 0x40) << "channel at bit " << shift;
    }
  }
}

// Each area a frame of kOutlineWidth pixels inside its rectangle, cut at the picture's edges, in every
// frame; the frame mark stays on top, and a transparent sprite stays clear.
TEST(SpriteContent, ClickAreasAreOutlinedInsideTheirRectanglesInEveryFrame) {
  fixture::SpriteSpec spec;
  spec.m_name = "panel";
  spec.m_width = 60;
  spec.m_height = 30;
  spec.m_animations = {fixture::Loop(1), fixture::Hold(2)};
  // Areas are x, y, width, height. The first lies inside the picture. The second starts six pixels
  // left of it and runs past its bottom. The third covers the top left corner, under the mark.
  spec.m_outlines = {{20, 8, 14, 10}, {-6, 20, 10, 30}, {0, 0, 30, 7}};
  const fixture::SpriteFile file = fixture::MakeSprite(spec);
  // Loop(1) and Hold(2) give three images: image 0 is animation 0, and images 1 and 2 are
  // animation 1.
  ASSERT_EQ(file.m_images.size(), 3u);
  struct Point {
    int x, y;
    bool outline;
  };
  // The bands are three pixels wide. For the first area, x runs from 20 to 33, so the left band is
  // 20 to 22 and the right band is 31 to 33. For the second, x runs from -6 to 3, so only its
  // right band, 1 to 3, falls in the picture; its top band is rows 20 to 22.
  const Point points[] = {
      // Inside the first area: its band, the pixel inside it, and just outside.
      {20, 12, true},
      {22, 12, true},
      {23, 12, false},
      {19, 12, false},
      {33, 17, true},
      {31, 15, true},
      {30, 14, false},
      {34, 17, false},
      {27, 8, true},
      {27, 10, true},
      {27, 11, false},
      {27, 18, false},
      // The second crosses the left and bottom edges: only its right and top bands are in the picture.
      {0, 25, false},
      {1, 25, true},
      {3, 25, true},
      {4, 25, false},
      {0, 20, true},
      {0, 22, true},
      {0, 23, false},
      {0, 29, false},
      // The third reaches the corner, where the mark is drawn over it; its band shows past the mark.
      {19, 0, true},
      {29, 3, true},
      {26, 3, false},
      {10, 6, true},
      {10, 7, false}};
  for (size_t image = 0; image < file.m_images.size(); ++image) {
    const int animation = image == 0 ? 0 : 1;
    // Each animation's outline colour is derived from that animation's own colour.
    const uint32_t picture = fixture::AnimationColour("panel", animation);
    const auto pixel = [&](int x, int y) {
      return file.m_images[image].m_pixels[static_cast<size_t>(y * 60 + x)] & 0xFFFFFF;
    };
    for (const Point& p : points) {
      EXPECT_EQ(pixel(p.x, p.y), p.outline ? fixture::OutlineColour(picture) : picture)
          << "image " << image << " at " << p.x << ", " << p.y;
    }
    // The third area's band passes through (0, 0), yet the mark's border is there, so the mark is
    // drawn last.
    EXPECT_EQ(pixel(0, 0), fixture::kMarkOff);
    // (2, 2) lies in mark cell 0. It is on only in image 2, which is frame 1 of animation 1;
    // images 0 and 1 are the first frames of their animations.
    EXPECT_EQ(pixel(2, 2), image == 2 ? fixture::kMarkOn : fixture::kMarkOff) << "frame 1's mark";
  }

  spec.m_transparent = true;
  for (const fixture::SpriteFileImage& image : fixture::MakeSprite(spec).m_images) {
    for (const uint32_t value : image.m_pixels) ASSERT_EQ(value, 0u);
  }
  // A transparent sprite also lists no outlines in the manifest.
  EXPECT_TRUE(fixture::ManifestOf(spec).m_outlines.empty());
}

// An inset is a block of its own colour in its animation's frames only, cut at the picture's edges,
// with the outlines over it and the frame mark over both; a transparent sprite stays clear.
TEST(SpriteContent, InsetsFillTheirBlockInTheirAnimationOnlyUnderTheOutlines) {
  constexpr uint32_t kBall = 0x20A040;
  fixture::SpriteSpec spec;
  spec.m_name = "pipe";
  spec.m_width = 40;
  spec.m_height = 30;
  spec.m_animations = {fixture::Loop(2), fixture::Loop(1)};
  // The first inset spans x 10 to 21 and y 12 onwards, cut at row 29. The second lies off the top
  // left and shows only under the mark.
  spec.m_animations[0].m_insets = {{10, 12, 12, 30, kBall}, {-4, -4, 6, 6, kBall}};
  spec.m_outlines = {{0, 0, 40, 30}};
  const fixture::SpriteFile file = fixture::MakeSprite(spec);
  ASSERT_EQ(file.m_images.size(), 3u);
  struct Point {
    int x, y;
    char what;  // b the inset, o the outline, p the picture, m the mark
  };
  const Point points[] = {{10, 12, 'b'}, {21, 26, 'b'}, {22, 20, 'p'}, {9, 20, 'p'}, {15, 11, 'p'},
                          {15, 27, 'o'}, {15, 29, 'o'}, {0, 0, 'm'},   {3, 20, 'p'}, {39, 15, 'o'}};
  for (size_t image = 0; image < file.m_images.size(); ++image) {
    // Loop(2) then Loop(1): images 0 and 1 belong to animation 0, and image 2 to animation 1.
    const int animation = image < 2 ? 0 : 1;
    const uint32_t picture = fixture::AnimationColour("pipe", animation);
    for (const Point& p : points) {
      const uint32_t pixel = file.m_images[image].m_pixels[static_cast<size_t>(p.y * 40 + p.x)] & 0xFFFFFF;
      uint32_t want = picture;
      if (p.what == 'o') want = fixture::OutlineColour(picture);
      // The inset belongs only to animation 0; in animation 1 the same pixels show its picture
      // colour.
      if (p.what == 'b') want = animation == 0 ? kBall : picture;
      if (p.what == 'm') want = fixture::kMarkOff;
      EXPECT_EQ(pixel, want) << "image " << image << " at " << p.x << ", " << p.y;
    }
  }
  spec.m_transparent = true;
  for (const fixture::SpriteFileImage& image : fixture::MakeSprite(spec).m_images) {
    for (const uint32_t value : image.m_pixels) ASSERT_EQ(value, 0u);
  }
}

TEST(WaveWriter, TonesHaveTheirLengthAndLoopsJoinWithoutAStep) {
  const std::vector<int16_t> loop = fixture::Tone(4000, fixture::ToneFrequency("HUB_music_tempMSB"), true);
  // At 22050 samples a second, 4000 ms is 88200 samples.
  ASSERT_EQ(loop.size(), 88200u);
  // The sample after the last is the first again: a whole number of periods.
  EXPECT_EQ(loop.front(), 0);
  // For a sine starting at zero, the sample before the first is the negative of the second. The
  // last sample matching that within 40 shows that the wrap continues the wave without a step.
  EXPECT_LT(std::abs(loop.back() - (-loop[1])), 40) << loop.back() << " " << loop[1];
  const std::vector<int16_t> effect = fixture::Tone(250, 440.0);
  // 250 ms is 5512.5 samples, so a part sample is dropped.
  ASSERT_EQ(effect.size(), 5512u);
  EXPECT_EQ(effect.front(), 0);
  EXPECT_EQ(effect.back(), 0);

  const std::string wave = fixture::WriteWave({1, -2, 3});
  // A 44-byte header, then two bytes per sample.
  ASSERT_EQ(wave.size(), 44u + 6u);
  EXPECT_EQ(wave.compare(0, 4, "RIFF"), 0);
  EXPECT_EQ(wave.compare(8, 8, "WAVEfmt "), 0);
  EXPECT_EQ(wave.compare(36, 4, "data"), 0);
  uint32_t riffSize = 0, rate = 0, dataSize = 0;
  std::memcpy(&riffSize, wave.data() + 4, 4);
  std::memcpy(&rate, wave.data() + 24, 4);
  std::memcpy(&dataSize, wave.data() + 40, 4);
  // The RIFF size counts everything after its first eight bytes: 50 - 8 = 42.
  EXPECT_EQ(riffSize, wave.size() - 8);
  EXPECT_EQ(rate, 22050u);
  EXPECT_EQ(dataSize, 6u);
}

TEST(TextContent, ObjectFilesCaptionsAndTheStringTable) {
  fixture::ObjectFileSpec file{"objs",
                               {{"gamebutton", "Playbut", "PlayArt", 5, -6, {{"clicksound", "ButtonDown"}}},
                                {"ambient", "noSprite", "", 0, 0, {}}}};
  // An empty sprite name leaves its slot out of the section header. Lines end in CR LF, and each
  // section closes with a blank line.
  EXPECT_EQ(fixture::ObjectFileText(file),
            "[gamebutton Playbut PlayArt]\r\nx = 5\r\ny = -6\r\nclicksound = ButtonDown\r\n\r\n"
            "[ambient noSprite]\r\nx = 0\r\ny = 0\r\n\r\n");
  fixture::SpokenLineSpec line;
  line.m_name = "02001";
  line.m_speaker = "Tovin";
  line.m_caption = "Hello there.";
  // The name "02001" is written as the number 2001, without its leading zero.
  EXPECT_EQ(fixture::CaptionFileText({line}), "2001 Tovin Hello there.\r\n");
  // The explicit length of 14 keeps the embedded zero bytes of this UTF-16 text with its
  // byte-order mark.
  EXPECT_EQ(fixture::StringTableText(), std::string("\xFF\xFEP\0i\0l\0o\0\r\0\n\0", 14));
}

TEST(OutputTree, RefusesAMemberTwiceWhateverItsCase) {
  fixture::OutputTree tree;
  const DatabaseRef global{Locale::kUniversal, "Global"};
  tree.Add(global, "Cursor.qela", "a", Storage::kArchived);
  // Names match whatever their case, within one database and locale.
  EXPECT_THROW(tree.Add(global, "cursor.QELA", "b", Storage::kArchived), std::runtime_error);
  // An archived member may not have a folder in its name.
  EXPECT_THROW(tree.Add(global, "sub/x.txt", "b", Storage::kArchived), std::runtime_error);
  // Another database, or the other locale, may hold the same name.
  tree.Add({Locale::kEngUsa, "Global"}, "Cursor.qela", "c", Storage::kArchived);
  tree.Add({Locale::kUniversal, "HUB"}, "Cursor.qela", "d", Storage::kArchived);
  // Has also ignores case.
  EXPECT_TRUE(tree.Has(global, "CURSOR.qela"));
  tree.AddTopLevel("PiloStr.txt", "e");
  EXPECT_THROW(tree.AddTopLevel("PiloStr.txt", "f"), std::runtime_error);
}

std::string ReadAll(const fs::path& path) {
  // A file that does not open gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the engine's archive reader finds in the archive under that name and type.
std::optional<std::string> FromArchive(const fs::path& archive, const char* name, uint32_t type) {
  // The archive is opened through the engine's own file spec, with a Windows form of the path.
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  spec->SetPath(test::WindowsPathOf(archive));
  Qel::ResourceZipfile zip;
  // Throwing here makes a broken archive fail the test instead of reading as a missing member.
  if (!zip.Open(spec, 0)) throw std::runtime_error("the archive does not open");
  std::shared_ptr<Qel::IMemoryBlock> block;
  zip.Load(Qel::NameHash(name), type, block);
  // An empty block means nothing under that name and type.
  if (!block) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(block->GetData()), block->GetSize());
}

TEST(OutputTree, WritesFoldersOrArchivesWithSoundsBesideThem) {
  fixture::OutputTree tree;
  const DatabaseRef hub{Locale::kUniversal, "HUB"};
  const std::string big(5000, 'x');
  tree.Add(hub, "HubObjs.txt", big, Storage::kArchived);
  // Three bytes do not shrink when deflated, so the archive should store them as they are.
  tree.Add(hub, "noise.qela", "\x01\x7F\x33", Storage::kArchived);  // does not deflate: stored
  tree.Add(hub, "amb.wav", "RIFF", Storage::kPlain);
  tree.AddTopLevel("saves/SaveGame0.sav", "s");

  for (const ContentForm form : {ContentForm::kDirectory, ContentForm::kArchive, ContentForm::kBoth}) {
    test::TempDir out;
    // The stale file is there without the generator's mark, so it was not written by the
    // generator.
    test::WriteFile(out.Path() / "universal" / "HUB" / "stale.txt", "old");
    // Not written by the generator: left alone.
    EXPECT_THROW(fixture::WriteTree(tree, out.Path(), form), std::runtime_error);
    EXPECT_TRUE(fs::exists(out.Path() / "universal" / "HUB" / "stale.txt"));
    // A run cut short leaves the mark, and the next one goes ahead.
    test::WriteFile(out.Path() / fixture::kContentMark, "");
    fixture::WriteTree(tree, out.Path(), form);
    const fs::path folder = out.Path() / "universal" / "HUB";
    const fs::path archive = out.Path() / "universal" / "HUB.qel";
    EXPECT_FALSE(fs::exists(folder / "stale.txt"));
    EXPECT_EQ(ReadAll(folder / "amb.wav"), "RIFF");
    EXPECT_EQ(ReadAll(out.Path() / "saves" / "SaveGame0.sav"), "s");
    // Archived members appear as loose files only for the directory and both forms; plain members
    // and top-level files are always written.
    EXPECT_EQ(fs::exists(folder / "HubObjs.txt"), form != ContentForm::kArchive);
    ASSERT_EQ(fs::exists(archive), form != ContentForm::kDirectory);
    if (form == ContentForm::kDirectory) continue;
    // Members are looked up by their lower-case name without an extension, together with the type
    // that matches it.
    EXPECT_EQ(FromArchive(archive, "hubobjs", Qel::kTypeText), big);
    EXPECT_EQ(FromArchive(archive, "noise", Qel::kTypeSprite), "\x01\x7F\x33");
    // A plain member stays beside the archive, not inside it.
    EXPECT_EQ(FromArchive(archive, "amb", Qel::kTypeWave), std::nullopt);
    // The 5000-byte text fits in under 1000 bytes only if it was compressed.
    EXPECT_LT(fs::file_size(archive), 1000u);
  }
}

TEST(Manifest, SameTextWhateverTheOrderOfAdding) {
  const DatabaseRef global{Locale::kUniversal, "Global"};
  const DatabaseRef hub{Locale::kUniversal, "HUB"};
  fixture::ManifestSprite sprite;
  sprite.m_width = 4;
  sprite.m_animations = {{2, fixture::EndMode::kChain, 0, 0x102030, 0, 0}};
  fixture::Manifest first;
  first.AddSprite(global, "Cursor", sprite);
  first.AddSound(hub, "amb", {4000, 22050, 88200, true, false, false});
  fixture::Manifest second;
  second.AddSound(hub, "amb", {4000, 22050, 88200, true, false, false});
  second.AddSprite(global, "Cursor", sprite);
  // The text is the same whichever order the sprite and sound were added in.
  EXPECT_EQ(first.ToJson(), second.ToJson());
  EXPECT_NE(first.ToJson().find("\"end\": \"chain\", \"next\": 0, \"colour\": \"#102030\""),
            std::string::npos);
  // The same sprite name twice in one database is refused.
  EXPECT_THROW(first.AddSprite(global, "Cursor", sprite), std::runtime_error);
}

// A picture with click areas lists them and its outlines' colour; one without has neither.
TEST(Manifest, ListsThePicturesOutlines) {
  const DatabaseRef hub{Locale::kUniversal, "HUB"};
  fixture::SpriteSpec spec;
  spec.m_name = "Hub_1";
  spec.m_width = 800;
  spec.m_height = 600;
  spec.m_animations = {fixture::Loop(1)};
  fixture::Manifest manifest;
  // This entry is added before the outlines are set, so it has none.
  manifest.AddSprite(hub, "Plain", fixture::ManifestOf(spec));
  spec.m_outlines = {{0, 0, 527, 169}, {-189, 133, 264, 188}};
  manifest.AddSprite(hub, "Outlined", fixture::ManifestOf(spec));
  const std::string json = manifest.ToJson();
  // The expected tail: the animation's colour and outline colour as six upper-case hex digits,
  // then the close of the animation list.
  char colours[64];
  std::snprintf(colours, sizeof colours, "\"colour\": \"#%06X\", \"outline\": \"#%06X\"}]",
                static_cast<unsigned>(fixture::AnimationColour("Hub_1", 0)),
                static_cast<unsigned>(fixture::OutlineColour(fixture::AnimationColour("Hub_1", 0))));
  const size_t outlined = json.find("\"Outlined\": ");
  const size_t plain = json.find("\"Plain\": ");
  ASSERT_NE(outlined, std::string::npos);
  ASSERT_NE(plain, std::string::npos);
  // Each picture's entry sits on one line of the JSON, so cutting at the next newline isolates it.
  const std::string outlinedEntry = json.substr(outlined, json.find('\n', outlined) - outlined);
  const std::string plainEntry = json.substr(plain, json.find('\n', plain) - plain);
  EXPECT_NE(
      outlinedEntry.find(std::string(colours) +
                         ", \"outlineWidth\": 3, \"outlines\": [[0, 0, 527, 169], [-189, 133, 264, 188]]}"),
      std::string::npos)
      << outlinedEntry;
  // No outline colour, width or areas appear for a picture without areas.
  EXPECT_EQ(plainEntry.find("outline"), std::string::npos) << plainEntry;
}

// An animation that stands elsewhere lists its offset, and one with insets lists them with their
// colours; the others list neither.
TEST(Manifest, ListsTheAnimationsOffsetsAndInsets) {
  const DatabaseRef game{Locale::kUniversal, "GAME5"};
  fixture::SpriteSpec spec;
  spec.m_name = "pipe";
  spec.m_width = 60;
  spec.m_height = 50;
  spec.m_animations = {fixture::Loop(2), fixture::Loop(2)};
  spec.m_animations[0].m_insets = {{6, 15, 32, 32, 0x102030}};
  spec.m_animations[1].m_offsetX = -2000;
  spec.m_animations[1].m_offsetY = 7;
  fixture::Manifest manifest;
  manifest.AddSprite(game, "pipe", fixture::ManifestOf(spec));
  const std::string json = manifest.ToJson();
  char first[96];
  // Only animation 0 has an inset, listed with its colour in hex after the animation's colour.
  std::snprintf(first, sizeof first, "\"colour\": \"#%06X\", \"insets\": [[6, 15, 32, 32, \"#102030\"]]}",
                static_cast<unsigned>(fixture::AnimationColour("pipe", 0)));
  EXPECT_NE(json.find(first), std::string::npos) << json;
  EXPECT_NE(json.find("\"offset\": [-2000, 7], \"colour\""), std::string::npos) << json;
  // Searching on from the offset finds no further insets, so animation 1 lists none.
  EXPECT_EQ(json.find("insets", json.find("\"offset\"")), std::string::npos) << json;
}

}  // namespace
