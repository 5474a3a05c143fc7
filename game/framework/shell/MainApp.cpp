// The application core: settings, display, frame-rate counter and string table, and the three
// phases of the program (start-up, one frame, shut-down).
#include "framework/app/MainApp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/DatabaseManager.h"
#include "core/EventManager.h"
#include "core/FileUtilities.h"
#include "core/IFile.h"
#include "core/Periodical.h"
#include "core/ResourceManager.h"
#include "core/SystemClock.h"
#include "core/Trace.h"
#include "core/WinFileSpec.h"
#include "framework/app/ApplicationClock.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/InputEventInfo.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/app/RunSeams.h"
#include "framework/app/TellPlayer.h"
#include "framework/app/TxtDataManager.h"
#include "framework/nodes/NodeManager.h"
#include "framework/objects/GameSpriteLoader.h"
#include "framework/sound/MusicManager.h"
#include "graphics/surfaces/SurfaceRegistry.h"
#include "platform/win/kernel/CodePage.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/Path.h"
#include "platform/win/kernel/Timer.h"
#include "sound/SoundRegistry.h"
#include "sound/WinSoundManager.h"

uint8_t gCaptionsOn = 0;

namespace {

// A missing file is created empty, so a file that does not open is there but unusable: that is
// said on the trace, with what is done instead, and kept in why.
std::shared_ptr<Qel::Stream> OpenForReading(const char* path, const char* fallback,
                                            std::string* why = nullptr) {
  std::shared_ptr<Qel::Stream> stream;
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  if (!spec) return stream;
  spec->SetPath(path);
  Qel::OpenFileStream(spec, Qel::kFileRead, stream);
  if (stream) return stream;
  const std::string text =
      std::string(path) + " cannot be read: " + Qel::WhyNotOpened(spec) + "; " + fallback + ".";
  Qel::Trace("WARN: %s\n", text.c_str());
  if (why) *why = text;
  return stream;
}

// What stands at a data folder's path in the words of the messages: "there is no such folder", "it
// is a loop of symbolic links" or "it is not a folder" (a file, a pipe or a device); empty for a folder.
std::string NoFolderText(plat::win::ReadObstacle obstacle) {
  switch (obstacle) {
    case plat::win::ReadObstacle::kFolder:
      return "";
    case plat::win::ReadObstacle::kMissing:
      return "there is no such folder";
    case plat::win::ReadObstacle::kLinkLoop:
      return plat::win::ReadObstacleText(obstacle);
    default:
      return "it is not a folder";
  }
}

// " (why)" after a data folder's name when no folder is at its path, else nothing.
std::string NoFolderNote(const char* path) {
  const std::string why = NoFolderText(plat::win::WhyFileCannotBeRead(path));
  return why.empty() ? why : " (" + why + ")";
}

// Where the settings sent the game for its data, when not one database was found there. The paths
// are named as the settings wrote them; the lowered ones are what was looked in.
std::string MissingGameData(const AppOptions& options, const std::string& settingsNote) {
  std::string text = std::string("the hdpath folder ") +
                     plat::win::LinuxPathAsWritten(options.GetHdPathAsWritten()) + " holds no game data" +
                     NoFolderNote(options.GetHdPath());
  if (*options.GetCdPath()) {
    text += std::string(", nor does the cdpath folder ") +
            plat::win::LinuxPathAsWritten(options.GetCdPathAsWritten()) + NoFolderNote(options.GetCdPath());
  }
  // A folder the user never named: what the settings file did not give says why it was looked in.
  if (!options.IsHdPathGiven() && !settingsNote.empty()) text += "; " + settingsNote;
  return text;
}

// Whether the stream starts with a UTF-16 byte-order mark; the stream is back at its start after.
bool StartsWithUtf16Mark(Qel::Stream& stream) {
  char mark[2] = {};
  uint32_t size = sizeof mark;
  const bool read = stream.Read(mark, size) && size == sizeof mark;
  stream.Seek(0, Qel::kSeekStart);
  return read && plat::win::StartsWithUtf16Mark(std::string_view(mark, sizeof mark));
}

void PostKeyEvent(int id, uint16_t code) {
  InputEventInfo info;
  info.code = code;
  MainApp::PostInputEvent(id, info);
}

}  // namespace

MainApp::~MainApp() = default;

bool MainApp::Init() {
  ApplicationClock::Instance().SetTime(0);
  GameClock::Instance().SetTime(0);

  // Missing files leave the settings at their defaults and the texts empty.
  ReadSettings();
  if (std::shared_ptr<Qel::Stream> strings = OpenForReading("PiloStr.txt", "the texts stay empty")) {
    LoadStringTable(*strings);
  }

  // A missing data folder shows up later, as resources that cannot be found.
  Qel::DatabaseManager* databases = Qel::DatabaseManager::GetInstance();
  databases->Init(m_options.GetCdPath(), m_options.GetHdPath(), m_options.GetLanguage());
  for (const char* name : {"Global", "Movies", "Music"}) databases->AddDatabase(name);
  m_missingGameData.clear();
  m_settingsFault.clear();
  if (Qel::ResourceManager::GetInstance()->GetDatabaseCount() == 0) {
    m_missingGameData = MissingGameData(m_options, m_settingsNote);
    // Defaults the settings could not replace are where the game looked, so they head the message.
    m_settingsFault = m_settingsUnread;
    if (m_settingsFault.empty()) m_settingsFault = m_options.GetRefusedValues();
    if (!m_settingsFault.empty()) {
      m_settingsFault[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(m_settingsFault[0])));
      if (m_settingsFault.back() != '.') m_settingsFault += '.';
    }
  }

  // A language the game cannot use leaves it without its voice: said once here, trace or not, rather
  // than by each sound that cannot be found. Without any game data the fatal message says it.
  if (m_missingGameData.empty()) TellUnusableLanguage();

  if (!OpenDisplay()) return false;
  if (!RegisterSurfaceKinds()) return false;
  MouseCursor::Instance().Init("Cursor");
  InitSound();  // without a sound device the game goes on silent

  gCaptionsOn = m_options.AreCaptionsOn() ? 1 : 0;
  NodeManager::Instance().RequestNode(kNodeTitleScreen);  // built at the start of the first frame
  m_running = true;

  // Both buffers start black.
  ClearBackBuffer();
  m_display->Present();
  ClearBackBuffer();
  return true;
}

void MainApp::TellUnusableLanguage() const {
  std::string refused = m_options.GetRefusedLanguage();
  if (!refused.empty()) {
    refused[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(refused[0])));
    TellPlayer("WARN: " + refused + "; the language folder " + m_options.GetLanguage() +
               " is used instead.\n");
  }
  if (!Qel::DatabaseManager::IsLanguageFolderMissing()) return;
  const std::string hd = "the hdpath folder " + plat::win::LinuxPathAsWritten(m_options.GetHdPathAsWritten());
  const std::string cd = "the cdpath folder " + plat::win::LinuxPathAsWritten(m_options.GetCdPathAsWritten());
  // Something else under the language's name (a pipe, a link to a device, a loop of links) is no
  // absence: it is named with what it is.
  const auto inTheWay = [this](const char* root) {
    const std::string folder = std::string(root) + '\\' + m_options.GetLanguage();
    const plat::win::ReadObstacle obstacle = plat::win::WhyFileCannotBeRead(folder.c_str());
    return obstacle == plat::win::ReadObstacle::kMissing ? std::string() : NoFolderText(obstacle);
  };
  const std::string hdWhy = inTheWay(m_options.GetHdPath());
  const std::string cdWhy = *m_options.GetCdPath() ? inTheWay(m_options.GetCdPath()) : std::string();
  const auto clause = [](const std::string& folder, const std::string& why) {
    return why.empty() ? "is not in " + folder : "cannot be used from " + folder + " (" + why + ")";
  };
  std::string where = clause(hd, hdWhy);
  if (*m_options.GetCdPath()) {
    where = hdWhy.empty() && cdWhy.empty() ? "is in neither " + hd + " nor " + cd
                                           : where + ", and " + clause(cd, cdWhy);
  }
  TellPlayer(std::string("WARN: The language folder ") + m_options.GetLanguage() + " " + where +
             "; what the game has in that language cannot be found, so it has no voice (the trace names "
             "only the first sound missing).\n");
}

void MainApp::ReadSettings() {
  m_settingsNote.clear();
  m_settingsUnread.clear();
  std::shared_ptr<Qel::Stream> settings =
      OpenForReading("Pilo.ini", "the settings keep their defaults", &m_settingsUnread);
  if (!settings) return;
  const uint32_t size = settings->GetSize();
  // Read as 8-bit text, a UTF-16 file gives no setting, or only those of an 8-bit section someone
  // added to it: none of it is taken, as the settings tool writes none of it.
  if (StartsWithUtf16Mark(*settings)) {
    m_settingsNote = std::string("Pilo.ini is ") + plat::win::kUtf16SettingsText;
    Qel::Trace("WARN: %s; the settings keep their defaults.\n", m_settingsNote.c_str());
    return;
  }
  const int32_t understoodBefore = m_options.GetUnderstoodCount();
  if (!TxtDataManager::Instance().ParseStream(settings, m_options)) return;
  m_settingsNote = "no line of Pilo.ini sets hdpath";
  // An empty file has nothing to understand.
  if (size == 0 || m_options.GetUnderstoodCount() != understoodBefore) return;
  m_settingsNote = "no line of Pilo.ini was understood as a setting";
  Qel::Trace("WARN: %s; the settings keep their defaults.\n", m_settingsNote.c_str());
}

void MainApp::ClearBackBuffer() {
  m_display->FillRect(nullptr, Qel::Color(0, 0, 0, 255));
}

void MainApp::Frame() {
  // Under PILO_FRAME_MS the system time moves by its step here, once a frame, before any clock reads it.
  AdvanceFrameTime();
  ApplicationClock::Instance().Update();
  if (!m_paused) GameClock::Instance().Update();
  // After the clocks, so that the next frame's reading is a whole step after this one's.
  m_pacer.FrameStarts();

  // A movie that ends during the update is stopped in this frame, before the node switch and update.
  MoviePlayer& movies = MoviePlayer::Instance();
  const bool moviePlaying = movies.IsPlaying();
  Qel::Periodical::UpdateAll();
  if (moviePlaying && !movies.IsPlaying()) movies.Stop();

  NodeManager& nodes = NodeManager::Instance();
  if (nodes.IsChangePending()) nodes.SwitchNode();
  Qel::WinSoundManager::Instance()->Update();
  nodes.Update();

  if (m_display) {
    m_display->FillRect(nullptr, Qel::Color::Black(m_display->GetPixelFormat()));
    // A frame that cannot begin is neither drawn nor presented.
    if (m_display->BeginFrame() == 0) {
      nodes.Draw();
      DrawDebugInfo();
      m_display->EndFrame();
      m_display->Present();
    }
  }

  m_fps.CountFrame(*Qel::SystemClock::GetInstance());
}

void MainApp::StartFramePacing() {
  if (FramePacingOff()) {
    m_pacer.Stop();
    return;
  }
  const int32_t step = GetFrameTimeStep();
  if (step < 0) {
    m_pacer.Pace(&plat::win::timeGetTime, FramePacer::kShortestStepMs);
  } else {
    // The game's time follows the wall clock: a step of it each step of the wall clock.
    m_pacer.Pace(&plat::win::GetTickCount, static_cast<uint32_t>(step));
  }
}

void MainApp::DrawDebugInfo() {
  const bool debugInfo = m_options.ShowDebugInfo();
  const bool frameRate = m_options.ShowFrameRate();
  if (!debugInfo && !frameRate) return;
  std::string text;
  char line[64];
  if (debugInfo) {
    GetRendererText(text);
    text += "Node:     ";
    text += NodeManager::Instance().GetCurrentNodeName();
    text += "\n";
    const MouseCursor& cursor = MouseCursor::Instance();
    if (cursor.IsShown()) {
      Qel::Point2 position;
      cursor.GetPosition(position);
      std::snprintf(line, sizeof(line), "Mouse:    %d, %d\n", position.X(), position.Y());
      text += line;
    }
  }
  if (frameRate) {
    std::snprintf(line, sizeof(line), "fps:      %.02f\n", static_cast<double>(m_fps.GetFramesPerSecond()));
    text += line;
  }
  ShowDebugText(text);
}

void MainApp::Shutdown() {
  MouseCursor::Instance().Shutdown();
  NodeManager::Instance().Shutdown();
  MoviePlayer::Instance().Stop();
  MusicManager::Instance().Shutdown();
  // The cached sprite files hold surfaces of the display.
  ReleaseSpriteLoader();
  UnregisterSurfaceKinds();
  if (Qel::WinSoundManager::Exists()) Qel::WinSoundManager::Instance()->Shutdown();
  m_display.reset();
  Qel::SoundRegistry::Destroy();
  Qel::SurfaceRegistry::Destroy();
  Qel::DatabaseManager::DestroyInstance();
  Qel::ResourceManager::DestroyInstance();
  Qel::EventManager::DestroyInstance();
  m_running = false;
}

void MainApp::PauseGame() {
  if (m_paused) return;
  GameClock::Instance().Pause(true);
  m_paused = true;
}

void MainApp::ResumeGame() {
  if (!m_paused) return;
  GameClock::Instance().Pause(false);
  m_paused = false;
}

bool MainApp::OpenDisplay() {
  const bool created = CreateDisplay();
  m_alphaCapable = created && m_display && m_display->HasCapabilities(Qel::DisplayDevice::kCapsAlphaBlending);
  // A fall-back to a plainer renderer is otherwise seen only in the art. The line waits for the
  // blending to be known, so that it says what the debug text and the art go by.
  if (created) {
    std::string renderer;
    GetRendererText(renderer);
    Qel::Trace("INFO: %s", renderer.c_str());
  }
  return created;
}

void MainApp::OnActivate(bool active) {
  if (!m_running || active == m_active) return;
  m_active = active;
  ApplicationClock::Instance().Pause(!active);
  if (!m_display) return;
  if (active) {
    m_display->ReleaseGamma(1.0f, 1.0f, 1.0f);
    ShowSystemCursor(false);
  } else {
    m_display->SetGammaAndHold(1.0f, 1.0f, 1.0f);
    ShowSystemCursor(true);
  }
}

bool MainApp::ShowMessageOverGame(const char* caption, const char* text) {
  if (!m_running) return false;
  // Already in the background, the game stays there; the focus events the box caused come after it
  // through the queue and say where the focus went.
  const bool wasActive = m_active;
  OnActivate(false);
  const bool shown = ShowOwnedMessageBox(caption, text);
  if (wasActive) OnActivate(true);
  return shown;
}

void MainApp::PostInputEvent(int id, InputEventInfo& info) {
  if (Qel::EventManager::Exists()) Qel::EventManager::GetInstance()->PostEvent(kEventInput, id, &info);
}

void MainApp::PostCharEvent(uint16_t code) {
  PostKeyEvent(EventId::Char, code);
}
void MainApp::PostKeyUpEvent(uint16_t code) {
  PostKeyEvent(EventId::KeyUp, code);
}
void MainApp::PostKeyDownEvent(uint16_t code) {
  PostKeyEvent(EventId::KeyDown, code);
}

void MainApp::StoreStringTableLine(const char* text) {
  char* target = m_stringTableLines == 0   ? m_windowCaption
                 : m_stringTableLines == 1 ? m_secondText
                                           : m_lastText;
  std::strncpy(target, text, kTextCapacity - 1);
  target[kTextCapacity - 1] = '\0';
  if (m_stringTableLines < 2) ++m_stringTableLines;
}

void MainApp::ResetForTesting() {
  m_display.reset();
  m_displayPixelFormat = Qel::PixelFormat();
  m_rendererFormatName = "Unknown";
  m_running = false;
  m_active = true;
  m_paused = false;
  m_quitRequested = false;
  m_alphaCapable = false;
  m_options = AppOptions();
  m_fps = FpsCounter();
  m_stringTableLines = 0;
  m_windowCaption[0] = '\0';
  m_secondText[0] = '\0';
  m_lastText[0] = '\0';
  m_missingGameData.clear();
  m_settingsNote.clear();
  m_settingsUnread.clear();
  m_settingsFault.clear();
  gCaptionsOn = 0;
}
